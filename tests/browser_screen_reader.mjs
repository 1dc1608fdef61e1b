// The screen reader of the browser test: Orca, listening to the page, and
// what it speaks held to the answers that the page showed.
import { execFile, spawn } from 'node:child_process';
import { createWriteStream } from 'node:fs';
import { promisify } from 'node:util';
import { fail, killGroup, until } from './browser_waits.mjs';

// What Orca's log gives for each utterance, in a line of its own.
const utterance = /SPEECH OUTPUT: '(.*?)' ?(?:\{|$)/;
// A text as a screen reader speaks it, its blanks and line ends run together.
const asSpoken = (text) => text.replace(/\s+/g, ' ').trim();

// Orca, the screen reader, started for the test on its display and session
// bus; ready once the accessibility registry has its listener for inserted
// text. Its debug log, also kept in LOG to look at, goes to a terminal of
// script's, where Orca writes it a line at a time, so what it speaks is
// read as it speaks. Gives what it has spoken so far (`said`), a wait for
// it to speak a text, and a function that ends it.
export async function startScreenReader(log) {
    // Its first line is Orca's process, which script ends with, reaping it:
    // script itself, stopped, would leave Orca to a parent that may never
    // reap it, and a later Orca would wait for it to go.
    const script = spawn('script', ['-qfec', 'echo $$; exec orca --replace --debug-file=/dev/tty', '/dev/null'], {
        stdio: ['pipe', 'pipe', 'ignore'],
    });
    let orca = null;
    process.on('exit', () => orca && killGroup(orca, 'SIGKILL'));
    const said = [];
    const kept = createWriteStream(log);
    let partial = '';
    script.stdout.setEncoding('utf8').on('data', (chunk) => {
        kept.write(chunk);
        const lines = (partial + chunk).split('\n');
        partial = lines.pop();
        if (orca === null && lines.length) {
            orca = Number(lines.shift());
        }
        said.push(...lines.flatMap((line) => utterance.exec(line)?.[1] ?? []));
    });
    // Calls METHOD of the object at PATH of the service NAME on the bus.
    const call = async (bus, name, path, method) =>
        (await promisify(execFile)('gdbus', ['call', ...bus, '-d', name, '-o', path, '-m', `${name}.${method}`]))
            .stdout;
    const events = async () => {
        const [, bus] = /'([^']*)'/.exec(await call(['--session'], 'org.a11y.Bus', '/org/a11y/bus', 'GetAddress'));
        return call(['--address', bus], 'org.a11y.atspi.Registry', '/org/a11y/atspi/registry', 'GetRegisteredEvents');
    };
    await until(
        () =>
            events().then(
                (listened) => listened.includes('Object:TextChanged:Insert'),
                () => false,
            ),
        'Orca to listen',
    );
    return {
        said,
        // Waits until Orca has spoken TEXT, whole, since it had said FROM
        // utterances.
        speaks: (text, from) => until(() => said.indexOf(asSpoken(text), from) >= 0, `Orca to speak: ${text}`),
        // What it said is read already, so it need not end in good order:
        // under load, its own shutdown once took longer than a wait here may.
        stop: async () => {
            killGroup(orca, 'SIGKILL');
            await until(() => script.exitCode !== null || script.signalCode !== null, 'Orca to end');
            kept.end();
        },
    };
}

// Fails unless Orca spoke each answer that brought text, and then the end,
// once and whole after its key, and after the one before: SAID is what it
// spoke, and each answer's FROM how many utterances came before its key.
export function checkSpoken(said, mode, { answers, end }) {
    const heard = [...answers.filter(({ text }) => text.trim()), end].map(({ text, from }) => [
        text,
        said.flatMap((spoken, index) => (index >= from && spoken === asSpoken(text) ? [index] : [])),
    ]);
    const unheard = heard.filter(([, at], i) => at.length !== 1 || at[0] < (heard[i - 1]?.[1][0] ?? 0));
    (unheard.length ? fail : console.log)(
        `${mode}: Orca spoke each answer and the end once, whole and in order` +
            unheard.map(([text]) => `, but not: ${text}`).join(''),
    );
}
