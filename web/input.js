// The browser's ways of giving the terminal text, each brought to TYPE as
// the characters that a terminal sends: keys, paste, and the input events of
// a phone's keyboard, an input method, suggestions and voice typing.

// Edits that come as input events alone, as a phone's keyboard gives them
// under a key of code 229, and the characters a terminal has for them.
// Ctrl+Backspace, which xterm.js gives as Ctrl-H, erases the last word in the
// line discipline's table, as a desktop's text fields do: most browsers keep
// Ctrl+W for closing the tab.
const inputKeys = {
    insertLineBreak: '\r',
    insertParagraph: '\r',
    deleteContentBackward: '\x7f',
    deleteWordBackward: '\x17',
    deleteSoftLineBackward: '\x15',
    deleteHardLineBackward: '\x15',
};

// Ctrl+V (Cmd+V on a Mac) is the browser's paste, not a control character. A
// key of code 229 is a phone keyboard's or an input method's, whose text and
// edits come as input events.
const pasteKey = (event) => (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'v';
const backTab = (event) => event.key === 'Tab' && event.shiftKey;
const asTyped = (text) => text.replace(/\r?\n/g, '\r');

export function takeInput(terminal, type) {
    // Keys come from xterm.js, as a terminal sends them: ESC and what follows
    // for the arrows, Home, F1 or Alt+3, a tab for Tab, each of which the
    // browser would otherwise act on itself (moving the focus, say). Shift+Tab
    // is left to the browser, the keyboard's way out of the terminal.
    let keyTaken = false;
    terminal.onData(type);
    terminal.onKey(({ key, domEvent }) => {
        keyTaken = true;
        if (key === '\t' || key.startsWith('\x1b')) {
            domEvent.preventDefault();
        }
    });
    addEventListener('keydown', () => (keyTaken = false), true);
    addEventListener('keyup', () => (keyTaken = false), true);
    terminal.attachCustomKeyEventHandler((event) => event.keyCode !== 229 && !pasteKey(event) && !backTab(event));
    // Text and edits that no key of xterm.js's brought come as the browser
    // puts them into the terminal's text field, announced by one event each: a
    // suggestion strip's word, voice typing, a phone keyboard's text and
    // edits, text with line ends, each line end as Enter. xterm.js, which takes
    // every key it sees, also takes an input method's composition whole, at its
    // end. A paste, however given, is taken at its own event, as WebKit leaves
    // a pasted text's last line end out of the insertion that follows: the
    // browser then inserts nothing, and xterm.js, which would take it a second
    // time, is not told.
    terminal.element.addEventListener(
        'paste',
        (event) => {
            event.stopPropagation();
            if (event.clipboardData) {
                event.preventDefault();
                type(asTyped(event.clipboardData.getData('text/plain')));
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
        type(inputKeys[event.inputType] ?? asTyped(inserted || ''));
    });
}
