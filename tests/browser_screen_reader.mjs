// The screen reader of the browser test: Orca, listening to the page, and
// what it spoke held to the answers that the page showed.
import { execFile, spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { promisify } from 'node:util';
import { fail, until } from './browser_waits.mjs';

// How long a screen reader is given to speak an answer.
export const answerTime = 4000;

// Orca, the screen reader, started for the test on its display and session
// bus; ready once the accessibility registry has its listener for inserted
// text. Gives a function that ends it and reads what it spoke: it writes its
// LOG (to look at) in blocks, so the log is whole only once Orca has ended.
export async function startScreenReader(log) {
    const orca = spawn('orca', ['--replace', `--debug-file=${log}`], { stdio: 'ignore' });
    process.on('exit', () => orca.kill('SIGKILL'));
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
    return async () => {
        orca.kill('SIGTERM');
        await until(() => orca.exitCode !== null || orca.signalCode !== null, 'Orca to end');
        return readFile(log, 'utf8');
    };
}

// Fails unless Orca spoke each answer that brought text, and then the end,
// once and whole after its key, and after the one before (on a busy machine,
// maybe after the next key): its log gives each utterance in a line of its
// own, with its time of day.
export function checkSpoken(said, mode, { answers, end }) {
    const spoken = [...said.matchAll(/^(\d\d):(\d\d):(\d\d)\.(\d{3})\d* - SPEECH OUTPUT: '(.*?)' ?(?:\{|$)/gm)].map(
        ([, hour, minute, second, ms, said]) => ({ at: new Date().setHours(hour, minute, second, ms), said }),
    );
    const heard = [...answers.filter(({ text }) => text.trim()), end].map(({ text, at }) => [
        text,
        spoken.filter((u) => u.at >= at && u.said === text.replace(/\s+/g, ' ').trim()).map((u) => u.at),
    ]);
    const unheard = heard.filter(([, times], i) => times.length !== 1 || times[0] < (heard[i - 1]?.[1][0] ?? 0));
    (unheard.length ? fail : console.log)(
        `${mode}: Orca spoke each answer and the end once, whole and in order` +
            unheard.map(([text]) => `, but not: ${text}`).join(''),
    );
}
