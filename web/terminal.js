// The terminal that the page plays at: xterm.js, as wide and as high as the
// page lets it be, with the rows that it shows kept for a screen reader.
import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';
import '@xterm/xterm/css/xterm.css';

export function openTerminal(element) {
    // On a phone, a smaller font keeps the prompt on one line.
    const fontSize = matchMedia('(max-width: 36rem)').matches ? 10 : 15;
    const terminal = new Terminal({ convertEol: true, cursorBlink: true, fontSize, screenReaderMode: true });
    const fit = new FitAddon();
    terminal.loadAddon(fit);
    terminal.open(element);
    fit.fit();
    addEventListener('resize', () => fit.fit());
    terminal.focus();
    return terminal;
}

// A way of writing to TERMINAL that can be cut: once detached, it writes
// nothing more, and calls back for nothing that it wrote before.
export function screenOf(terminal) {
    let attached = true;
    return {
        write: (text, shown) => attached && terminal.write(text, shown && (() => attached && shown())),
        detach: () => (attached = false),
    };
}
