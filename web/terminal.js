// The terminal that the page plays at: xterm.js, as wide and as high as the
// page lets it be, with the rows that it shows kept for a screen reader.
import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';
import '@xterm/xterm/css/xterm.css';

export function openTerminal(element) {
    // On a phone, a smaller font, still legible, puts the prompt and an
    // answer on one row from about 410 CSS pixels on.
    const fontSize = matchMedia('(max-width: 36rem)').matches ? 12 : 15;
    const terminal = new Terminal({ convertEol: true, cursorBlink: true, fontSize, screenReaderMode: true });
    const fit = new FitAddon();
    terminal.loadAddon(fit);
    terminal.open(element);
    fit.fit();
    addEventListener('resize', () => fit.fit());
    keepCursorInView(terminal);
    terminal.focus();
    return terminal;
}

// Keeps the row with the cursor on screen as the cursor moves and where the
// visible height shrinks (a phone's keyboard opening, a window made
// shorter), by scrolling the page as little as that takes; a page scrolled
// away from it stays so until then.
function keepCursorInView(terminal) {
    const reveal = () => {
        const rows = terminal.element.querySelector('.xterm-rows')?.children;
        const row = rows?.[terminal.buffer.active.cursorY]?.getBoundingClientRect();
        const { offsetTop, height } = globalThis.visualViewport ?? { offsetTop: 0, height: innerHeight };
        if (row?.bottom > offsetTop + height) {
            scrollBy(0, row.bottom - offsetTop - height);
        } else if (row?.top < offsetTop) {
            scrollBy(0, row.top - offsetTop);
        }
    };
    terminal.onCursorMove(reveal);
    globalThis.visualViewport?.addEventListener('resize', reveal);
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
