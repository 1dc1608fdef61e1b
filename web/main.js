// Plays vending in the page: the WebAssembly program reads what is typed at
// an xterm.js terminal and writes to it, as it would at a terminal in its
// usual line mode. The program waits for a line inside the page thanks to
// asyncify: its read unwinds, the page waits for Enter, the read resumes.
import { ConsoleStdout, Fd, WASI, WASIProcExit, wasi } from '@bjorn3/browser_wasi_shim';
import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';
import '@xterm/xterm/css/xterm.css';
import './style.css';
// The line discipline's table, which the tests play at a real terminal too.
// In it Ctrl+Backspace, which xterm.js gives as Ctrl-H, erases the last word,
// as a desktop's text fields do: most browsers keep Ctrl+W for closing the tab.
import lineDiscipline from './line_discipline.json';
import { LineDiscipline } from './line_discipline.mjs';
import programBytes from './vending.wasm';

// Edits that come as input events alone, as a phone's keyboard gives them
// under a key of code 229, and the characters a terminal has for them.
const inputKeys = {
    insertLineBreak: '\r',
    insertParagraph: '\r',
    deleteContentBackward: '\x7f',
    deleteWordBackward: '\x17',
    deleteSoftLineBackward: '\x15',
    deleteHardLineBackward: '\x15',
};

// On a phone, a smaller font keeps the prompt on one line.
const fontSize = matchMedia('(max-width: 36rem)').matches ? 10 : 15;
const terminal = new Terminal({ convertEol: true, cursorBlink: true, fontSize, screenReaderMode: true });
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(document.getElementById('terminal'));
fit.fit();
addEventListener('resize', () => fit.fit());
terminal.focus();

// For tests, and for people looking on from the browser's console.
const vending = { terminal, waits: 0, exitStatus: null };
window.vending = vending;

const status = document.getElementById('status');

class Stopped extends Error {}

// One run of the program, and the keyboard as its standard input, through a
// terminal's line discipline: a line is handed over on Enter, or as it
// stands on Ctrl-D, which on an empty line makes one read meet the end of
// input. A run that New wallet has replaced shows nothing more.
class Run {
    constructor() {
        this.discipline = new LineDiscipline(lineDiscipline.special, {
            show: (text) => this.show(text),
            handOver: (text) => this.handOver(text),
            stop: (status) => this.stop(status),
        });
        this.handedOver = [];
        this.lineRead = false;
        this.wakeReader = null;
        this.stopped = null;
        this.ended = false;
    }

    isCurrent() {
        return current === this;
    }

    show(text, shown) {
        if (this.isCurrent()) {
            terminal.write(text, shown);
        }
    }

    type(data) {
        if (!this.ended && this.stopped === null) {
            this.discipline.type(data);
        }
    }

    handOver(text) {
        this.handedOver.push(new TextEncoder().encode(text));
        this.wake();
    }

    // Ends the run with STATUS at its next read, or at once where it waits
    // for one, or before it starts.
    stop(status) {
        this.stopped = status;
        this.wake();
    }

    wake() {
        const wake = this.wakeReader;
        this.wakeReader = null;
        wake?.();
    }

    // Standard input as the WASI host reads it: at most one handed-over line
    // a read, as from a terminal; an empty one is the end of input.
    stdin() {
        const run = this;
        return new (class extends Fd {
            fd_fdstat_get() {
                const fdstat = new wasi.Fdstat(wasi.FILETYPE_CHARACTER_DEVICE, 0);
                fdstat.fs_rights_base = BigInt(wasi.RIGHTS_FD_READ);
                return { ret: wasi.ERRNO_SUCCESS, fdstat };
            }

            // Called once for each buffer of one read; the read ends with
            // the line, even if a buffer is left.
            fd_read(size) {
                const [next] = run.handedOver;
                if (run.lineRead || size === 0 || !next) {
                    return { ret: wasi.ERRNO_SUCCESS, data: new Uint8Array() };
                }
                const data = next.subarray(0, size);
                if (data.length === next.length) {
                    run.handedOver.shift();
                    run.lineRead = true;
                } else {
                    run.handedOver[0] = next.subarray(size);
                }
                return { ret: wasi.ERRNO_SUCCESS, data };
            }
        })();
    }

    // The read that the program waits in: it resumes once a line is handed
    // over, and never once the run is stopped.
    async waitForInput() {
        while (this.stopped === null && this.handedOver.length === 0) {
            await new Promise((resolve) => {
                this.wakeReader = resolve;
                // Counted once the terminal shows all that was written.
                this.show('', () => this.isCurrent() && vending.waits++);
            });
        }
        if (this.stopped !== null) {
            throw new Stopped();
        }
    }

    async play(module) {
        const output = new ConsoleStdout((bytes) => this.discipline.show(bytes));
        const host = new WASI(['vending'], [], [this.stdin(), output, output]);
        const read = host.wasiImport.fd_read;
        const imports = {
            wasi_snapshot_preview1: {
                ...host.wasiImport,
                fd_read: (fd, ...rest) => {
                    const readLine = () => {
                        this.lineRead = false;
                        return read(fd, ...rest);
                    };
                    if (fd === 0 && (this.stopped !== null || this.handedOver.length === 0)) {
                        return this.waitForInput().then(readLine);
                    }
                    return readLine();
                },
            },
        };
        // Loaded only where WebAssembly is, which it builds on.
        const Asyncify = await import('asyncify-wasm');
        const instance = await Asyncify.instantiate(module, imports);
        // New wallet while it loaded: this run never starts.
        if (this.stopped !== null) {
            return this.stopped;
        }
        host.initialize(instance);
        this.started = true;
        try {
            await instance.exports._start();
            return 0;
        } catch (error) {
            if (error instanceof WASIProcExit) {
                return error.code;
            }
            if (error instanceof Stopped) {
                return this.stopped;
            }
            throw error;
        }
    }
}

const programModule = globalThis.WebAssembly
    ? WebAssembly.compile(programBytes)
    : Promise.reject(new Error('This browser has no WebAssembly'));
// Told where it is awaited.
programModule.catch(() => {});
let current = null;

// Keys come from xterm.js, as a terminal sends them: ESC and what follows for
// the arrows, Home, F1 or Alt+3, a tab for Tab, each of which the browser
// would otherwise act on itself (moving the focus, say). Shift+Tab is left to
// the browser, the keyboard's way out of the terminal.
let keyTaken = false;
terminal.onData((data) => current?.type(data));
terminal.onKey(({ key, domEvent }) => {
    keyTaken = true;
    if (key === '\t' || key.startsWith('\x1b')) {
        domEvent.preventDefault();
    }
});
addEventListener('keydown', () => (keyTaken = false), true);
addEventListener('keyup', () => (keyTaken = false), true);
// Ctrl+V (Cmd+V on a Mac) is the browser's paste, not a control character. A
// key of code 229 is a phone keyboard's or an input method's, whose text and
// edits come as input events.
const pasteKey = (event) => (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'v';
const backTab = (event) => event.key === 'Tab' && event.shiftKey;
terminal.attachCustomKeyEventHandler((event) => event.keyCode !== 229 && !pasteKey(event) && !backTab(event));
// Text and edits that no key of xterm.js's brought come as the browser puts
// them into the terminal's text field, announced by one event each: a
// suggestion strip's word, voice typing, a phone keyboard's text and edits,
// text with line ends, each line end as Enter. xterm.js, which takes every key
// it sees, also takes an input method's composition whole, at its end. A
// paste, however given, is taken at its own event, as WebKit leaves a pasted
// text's last line end out of the insertion that follows: the browser then
// inserts nothing, and xterm.js, which would take it a second time, is not
// told.
const asTyped = (text) => text.replace(/\r?\n/g, '\r');
terminal.element.addEventListener(
    'paste',
    (event) => {
        event.stopPropagation();
        if (event.clipboardData) {
            event.preventDefault();
            current?.type(asTyped(event.clipboardData.getData('text/plain')));
        }
    },
    true,
);
terminal.textarea.addEventListener('beforeinput', (event) => {
    if (keyTaken || event.isComposing || event.inputType.includes('Composition')) {
        return;
    }
    const inserted =
        /^insert(Text|FromPaste|FromDrop)$/.test(event.inputType) &&
        (event.data ?? event.dataTransfer?.getData('text/plain'));
    current?.type(inputKeys[event.inputType] ?? asTyped(inserted || ''));
});

// A browser without WebAssembly, or with it turned off, cannot play, and
// says so rather than leave the page blank.
function cannotPlay(error) {
    const why =
        'vending cannot play in this browser: it runs as WebAssembly, which this browser lacks or has turned ' +
        "off (as iPhone's Lockdown Mode, Tor Browser's safer security levels and some managed browsers do).";
    status.textContent = `${why} ${error.message}.`;
    terminal.write(`${why}\r\n${error.message}.\r\n`);
}

// Served, the page plays offline once it has been opened, through a service
// worker, which browsers register only for pages from http or https: a page
// opened from disk plays as it is. A new version waits for New wallet, or for
// the page's next start, never breaking a session; the status line says that
// it is ready.
let newVersion = null;
const readyNote = () => (newVersion ? ' A new version is ready: New wallet plays it.' : '');
function waitForNewVersion(registration) {
    // The newest, should one come while another waits.
    const ready = (worker) => {
        const told = newVersion;
        newVersion = navigator.serviceWorker.controller ? worker : null;
        status.textContent += told ? '' : readyNote();
    };
    const installed = (worker) => worker?.state === 'installed' && ready(worker);
    installed(registration.waiting);
    registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => installed(worker));
    });
}
// Asks the new version to take over, and starts it once it has.
function playNewVersion() {
    const { serviceWorker } = navigator;
    if (serviceWorker.controller === newVersion) {
        return location.reload();
    }
    serviceWorker.addEventListener('controllerchange', () => location.reload());
    newVersion.postMessage('play-new-version');
}
// The manifest too, which a page from disk may not read.
if (/^https?:$/.test(location.protocol) && navigator.serviceWorker) {
    const manifest = Object.assign(document.createElement('link'), { rel: 'manifest', href: 'manifest.webmanifest' });
    document.head.append(manifest);
    // Without it, the page plays all the same, only not offline.
    navigator.serviceWorker.register('service-worker.js').then(waitForNewVersion, () => {});
}

let endTold = null;
async function newWallet() {
    // A run still waiting for a line, or still loading, ends unseen, and so
    // does the end of the last: whatever of theirs the terminal still has to
    // show comes before its reset.
    current?.stop(0);
    clearTimeout(endTold);
    if (newVersion) {
        status.textContent = 'Starting the new version.';
        return playNewVersion();
    }
    const thisRun = new Run();
    current = thisRun;
    terminal.write('\x1bc');
    terminal.focus();
    vending.waits = 0;
    vending.exitStatus = null;
    status.textContent = 'Playing: type a number from 1 to 5 and press Enter.';
    let exitStatus;
    try {
        exitStatus = await thisRun.play(await programModule);
    } catch (error) {
        if (!thisRun.isCurrent()) {
            return;
        }
        if (!thisRun.started) {
            return cannotPlay(error);
        }
        // A trap: never an ordinary end.
        thisRun.show(`\r\nvending: ${error.message}\r\n`);
        exitStatus = 70;
    }
    thisRun.ended = true;
    // Settled once the terminal shows all that the program wrote. The status
    // line tells the end once a screen reader has had the last answer too:
    // xterm.js hands it new text at most once a second, and a screen reader
    // may drop a message that comes within a tenth of a second of other new
    // text. Both the terminal and the status line are assertive, which a
    // screen reader speaks in the order they come; a polite status it would
    // speak ahead of an answer still waiting, or drop for it.
    thisRun.show('', () => {
        if (thisRun.isCurrent()) {
            vending.exitStatus = exitStatus;
            const told = `vending has ended with status ${exitStatus}. New wallet plays again.`;
            endTold = setTimeout(() => (status.textContent = told + readyNote()), 1500);
        }
    });
}

document.getElementById('new-wallet').addEventListener('click', newWallet);
newWallet();
