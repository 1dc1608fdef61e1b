// One run of the WebAssembly program under WASI. Its standard input is what
// it is given, at most one line a read, as from a terminal, where an empty
// text is the end of input. It waits for a line inside the page thanks to
// asyncify: its read unwinds, the page waits for a line, the read resumes.
import { ConsoleStdout, Fd, WASI, WASIProcExit, wasi } from '@bjorn3/browser_wasi_shim';

class Stopped extends Error {}

export class ProgramRun {
    // OUTPUT(bytes) takes what the program writes; AWAITING() is told each
    // time that it waits for a line.
    constructor({ output, awaiting }) {
        Object.assign(this, { output, awaiting });
        this.lines = [];
        this.lineRead = false;
        this.wakeReader = null;
        // Once ended, by its own end or stopped, it reads nothing more.
        this.ended = false;
        this.status = null;
        this.started = false;
    }

    give(text) {
        this.lines.push(new TextEncoder().encode(text));
        this.wake();
    }

    // Ends the run with STATUS at its next read, or at once where it waits
    // for one, or before it starts.
    stop(status) {
        if (!this.ended) {
            this.ended = true;
            this.status = status;
            this.wake();
        }
    }

    wake() {
        const wake = this.wakeReader;
        this.wakeReader = null;
        wake?.();
    }

    // Standard input as the WASI host reads it.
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
                const [next] = run.lines;
                if (run.lineRead || size === 0 || !next) {
                    return { ret: wasi.ERRNO_SUCCESS, data: new Uint8Array() };
                }
                const data = next.subarray(0, size);
                if (data.length === next.length) {
                    run.lines.shift();
                    run.lineRead = true;
                } else {
                    run.lines[0] = next.subarray(size);
                }
                return { ret: wasi.ERRNO_SUCCESS, data };
            }
        })();
    }

    // The read that the program waits in: it resumes once a line is given,
    // and never once the run has ended.
    async waitForInput() {
        while (!this.ended && this.lines.length === 0) {
            await new Promise((resolve) => {
                this.wakeReader = resolve;
                this.awaiting();
            });
        }
        if (this.ended) {
            throw new Stopped();
        }
    }

    // Plays MODULE, and gives its exit status; a trap is thrown.
    async play(module) {
        const output = new ConsoleStdout((bytes) => this.output(bytes));
        const host = new WASI(['vending'], [], [this.stdin(), output, output]);
        const read = host.wasiImport.fd_read;
        const readLine = (...args) => {
            this.lineRead = false;
            return read(...args);
        };
        const fd_read = (fd, ...rest) =>
            fd === 0 && (this.ended || this.lines.length === 0)
                ? this.waitForInput().then(() => readLine(fd, ...rest))
                : readLine(fd, ...rest);
        // Loaded only where WebAssembly is, which it builds on.
        const Asyncify = await import('asyncify-wasm');
        const imports = { wasi_snapshot_preview1: { ...host.wasiImport, fd_read } };
        const instance = await Asyncify.instantiate(module, imports);
        // Stopped while it loaded: this run never starts.
        if (this.ended) {
            return this.status;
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
                return this.status;
            }
            throw error;
        } finally {
            this.ended = true;
        }
    }
}
