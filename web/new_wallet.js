// New wallet: ends the run under way, unseen, and plays a fresh one at the
// terminal, or the page's new version where one is ready. Keys go through the
// run's line discipline to the screen and to the program; the program's
// output goes through it to the screen too, so that it counts every column
// shown.
import lineDiscipline from './line_discipline.json';
import { LineDiscipline } from './line_discipline.mjs';
import { cannotPlay } from './no_webassembly.js';
import { hasNewVersion, playNewVersion } from './offline.js';
import { ProgramRun } from './program_run.js';
import { say } from './status_line.js';
import { screenOf } from './terminal.js';

// How far the run under way has come: the reads it has waited in, and its
// exit status once the terminal shows its end. For the tests, and for people
// looking on from the browser's console.
export const progress = { waits: 0, exitStatus: null };
// Loaded and compiled by vending-start.js (program_start.js) as the page
// started.
const program = globalThis.vendingProgram;
let current = null;
let endTold = null;

// Keys for the run under way, while it takes them.
export function type(data) {
    if (current && !current.run.ended) {
        current.discipline.type(data);
    }
}

// Whatever of the last run's the terminal still has to show comes before its
// reset, and nothing after.
function leaveRun() {
    current?.screen.detach();
    current?.run.stop(0);
    clearTimeout(endTold);
}

export async function newWallet(terminal) {
    leaveRun();
    if (hasNewVersion()) {
        return playNewVersion(() => newWallet(terminal));
    }
    const screen = screenOf(terminal);
    const run = new ProgramRun({
        output: (bytes) => discipline.show(bytes),
        // Counted once the terminal shows all that was written.
        awaiting: () => screen.write('', () => progress.waits++),
    });
    const discipline = new LineDiscipline(lineDiscipline, {
        toScreen: screen.write,
        toProgram: (text) => run.give(text),
        onSignal: (status) => run.stop(status),
    });
    // A fresh terminal has nothing to reset, and resetting it would have it
    // drawn once more before the program's first screen.
    if (current) {
        terminal.write('\x1bc');
    }
    current = { screen, run, discipline };
    terminal.focus();
    Object.assign(progress, { waits: 0, exitStatus: null });
    say('Playing: type a number from 1 to 5 and press Enter.');
    let exitStatus;
    try {
        exitStatus = await run.play(await program);
    } catch (error) {
        if (!run.started) {
            return cannotPlay(screen, error);
        }
        // A trap: never an ordinary end.
        screen.write(`\r\nvending: ${error.message}\r\n`);
        exitStatus = 70;
    }
    // Settled once the terminal shows all that the program wrote. The status
    // line tells the end once a screen reader has had the last answer too:
    // xterm.js hands it new text at most once a second, and a screen reader
    // may drop a message that comes within a tenth of a second of other new
    // text. Both the terminal and the status line are assertive, which a
    // screen reader speaks in the order they come; a polite status it would
    // speak ahead of an answer still waiting, or drop for it.
    screen.write('', () => {
        progress.exitStatus = exitStatus;
        const told = `vending has ended with status ${exitStatus}. New wallet plays again.`;
        endTold = setTimeout(() => say(told), 1500);
    });
}
