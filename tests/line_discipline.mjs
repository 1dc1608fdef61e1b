// Plays a few hundred random sessions of keys through the page's line
// discipline and, by the terminal player, at a real terminal to a program
// that only reads, and fails unless each shows the same bytes, hands the
// same lines over and ends with the same status. The keys are digits,
// letters, blanks, Tab, the edits, the keys that a terminal sends as escape
// sequences, Enter and Ctrl-D, and each session ends with Ctrl-C or Ctrl-\.
// A failure names its seed, which plays the same sessions again.
// Usage: node line_discipline.mjs PYTHON [SEED]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { LineDiscipline } from '../web/line_discipline.mjs';

const [python, seed = `${Date.now() % 1e9}`] = process.argv.slice(2);
const path = (name) => fileURLToPath(new URL(name, import.meta.url));
const table = JSON.parse(readFileSync(path('../web/line_discipline.json'), 'utf8'));
const count = 300;

// A generator of numbers from 0 to 1 that the seed decides (mulberry32).
function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let mixed = Math.imul(state ^ (state >>> 15), state | 1);
        mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
        return ((mixed ^ (mixed >>> 14)) >>> 0) / 2 ** 32;
    };
}
const random = generator(Number(seed));
const pick = (items) => items[Math.floor(random() * items.length)];

// Characters more often than edits, and those more often than the rest.
const typing = [...'0123456789abcxyz_ ', '3', '5', ' '];
const editing = ['Tab', 'Backspace', 'Control+U', 'Control+W', 'Control+Backspace', 'Enter', 'Control+D'];
const escaping = ['ArrowLeft', 'ArrowRight', 'Home', 'End', 'Delete', 'F1', 'Alt+3'];
const sessions = Array.from({ length: count }, () => [
    ...Array.from({ length: 1 + Math.floor(random() * 24) }, () =>
        pick(random() < 0.6 ? typing : random() < 0.8 ? editing : escaping),
    ),
    pick(['Control+C', 'Control+C', 'Control+\\']),
]);

// What the page's line discipline shows, hands over and stops with.
function played(keys) {
    const shown = { screen: '', read: [], status: null };
    const discipline = new LineDiscipline(table, {
        toScreen: (text) => (shown.screen += text),
        toProgram: (text) => shown.read.push(text),
        onSignal: (status) => (shown.status = status),
    });
    keys.forEach((key) => discipline.type(table.keys[key] ?? key));
    return shown;
}

const started = Date.now();
const player = [path('terminal_discipline.py')];
const atTerminal = JSON.parse(
    execFileSync(python, player, { input: JSON.stringify(sessions), timeout: 120000, maxBuffer: 1 << 26 }),
);
const differing = sessions.filter((keys, index) => JSON.stringify(played(keys)) !== JSON.stringify(atTerminal[index]));
for (const keys of differing.slice(0, 3)) {
    const index = sessions.indexOf(keys);
    console.error(`keys ${JSON.stringify(keys)}`);
    console.error(`  the page's line discipline: ${JSON.stringify(played(keys))}`);
    console.error(`  a terminal:                 ${JSON.stringify(atTerminal[index])}`);
}
const seconds = ((Date.now() - started) / 1000).toFixed(1);
console.log(`${count} sessions of seed ${seed} in ${seconds} s: ${differing.length} differ from a terminal's`);
process.exitCode = differing.length ? 1 : 0;
