// Playing against the terminal's reference: a session's keys given to the
// page, and what its terminal then shows compared with what a real terminal
// shows for the native program given the same keys.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { LineDiscipline } from '../web/line_discipline.mjs';
import { give, typedAs } from './browser_input.mjs';
import { fail, waitFor } from './browser_waits.mjs';

// The text a terminal in the page shows, scrollback and all: the page's own,
// or given the bytes of a pseudo-terminal, another of the same size.
export const screenText = (bytes) =>
    new Promise((resolve) => {
        const { terminal } = window.vending;
        const shown =
            bytes === null ? terminal : new terminal.constructor({ cols: terminal.cols, rows: terminal.rows });
        shown.write(bytes === null ? '' : Uint8Array.from(bytes, (c) => c.charCodeAt(0)), () => {
            const { active } = shown.buffer;
            resolve(
                Array.from({ length: active.length }, (_, y) => active.getLine(y).translateToString(true))
                    .join('\n')
                    .trimEnd(),
            );
        });
    });

const table = JSON.parse(await readFile(new URL('../web/line_discipline.json', import.meta.url), 'utf8'));

// What each of KEYS, as a terminal is given it, brings the program: "line"
// where it hands over a whole line or the end of input, "signal" where it
// stops it, or null. The page's line discipline tells, which the line
// discipline's test holds to a real terminal; New wallet starts afresh.
function brought(keys) {
    let brings = null;
    const start = () =>
        new LineDiscipline(table, {
            toScreen: () => {},
            toProgram: (text) => (brings ||= text === '' || text.endsWith('\n') ? 'line' : null),
            onSignal: () => (brings = 'signal'),
        });
    let discipline = start();
    return keys.map((key) => {
        brings = null;
        if (key.startsWith('New wallet')) {
            discipline = start();
        } else {
            discipline.type(table.keys[key] ?? key);
        }
        return brings;
    });
}

// What a terminal shows for the native program given the keys of each of
// SESSIONS, played all at once, whatever the engine or the page's size: a
// promise for each, of the session, what the terminal player gives, and
// which keys the program answers.
export const playAtTerminal = (sessions, python, nativeProgram) =>
    sessions.map(async (session) => {
        const keys = session.keys.map(typedAs);
        const brings = brought(keys);
        const typed = JSON.stringify(keys.map((key, index) => [key, brings[index]]));
        const command = [fileURLToPath(new URL('terminal_keys.py', import.meta.url)), typed, nativeProgram];
        const { stdout } = await promisify(execFile)(python, command, { timeout: 60000 });
        return { session, ...JSON.parse(stdout), answers: brings.map(Boolean) };
    });

// What the status line says once it tells that the program has ended, which
// it does a moment after, for a screen reader to speak.
export async function endTold(page) {
    await waitFor(page, () => document.getElementById('status').textContent.includes('has ended'));
    return page.run(() => document.getElementById('status').textContent);
}

// Types the keys, each once the page has settled: a key that gives the
// program a line, or a signal, at a terminal (as ANSWERED says) is answered
// when the program waits again or has ended. Where a screen reader listens
// (LISTENER, from what it had said before the session), waits until it has
// spoken each answer before the next key, as a person would wait to hear
// it, and notes the answers, the first screen among them and the end: what
// it had said before each key, and what the answer brought to the screen.
async function play(page, keys, answered, listener) {
    const hear = async (answer) => answer.text.trim() && (await listener?.speaks(answer.text, answer.from));
    const answers = listener ? [{ from: listener.from, text: await page.run(screenText, null) }] : [];
    await (listener && hear(answers[0]));
    for (const [index, key] of keys.entries()) {
        const [waits, before, from] = [
            await page.run(() => window.vending.waits),
            await page.run(screenText, null),
            listener?.said.length,
        ];
        await give(page, key);
        if (answered[index]) {
            await waitFor(page, (w) => window.vending.waits > w || window.vending.exitStatus !== null, waits);
            answers.push({ from, text: (await page.run(screenText, null)).slice(before.length) });
            await (listener && hear(answers.at(-1)));
        }
    }
    // Each session ends the program.
    await waitFor(page, () => window.vending.exitStatus !== null);
    const end = { from: answers.at(-1)?.from, text: await (listener ? endTold(page) : '') };
    await (listener && hear(end));
    return {
        text: await page.run(screenText, null),
        status: await page.run(() => window.vending.exitStatus),
        answers,
        end,
    };
}

// Plays the session of REFERENCE, one of playAtTerminal's, from the page's
// first screen, and compares what it shows with what a terminal shows.
export async function playSession(page, reference, mode, listener) {
    const native = await reference;
    const shown = await play(page, native.session.keys, native.answers, listener);
    const expected = { text: await page.run(screenText, native.screen), status: native.status };
    const same = shown.text === expected.text && shown.status === expected.status;
    const showed = `the page showed (status ${shown.status})\n${shown.text}`;
    const shows = `where a terminal shows (status ${expected.status})\n${expected.text}`;
    const session = `${mode}, ${native.session.name}`;
    (same ? console.log : fail)(
        `${session}: ${same ? `as at a terminal, status ${shown.status}` : `${showed}\n${shows}`}`,
    );
    return [session, shown];
}
