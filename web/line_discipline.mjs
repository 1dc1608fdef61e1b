// A terminal's line discipline in its usual line mode, for a program that
// reads lines and writes its own prompt: given the characters that a
// terminal sends for each key, it echoes them, edits the line, hands each
// line (or the end of input) over, and stops the program on a signal. It
// knows nothing of the page: the page and the tests give it what to do with
// each.
//
// What each special character does is the table's `special` (as stty names
// them: eol, eof, erase, kill, werase, intr, quit); every other character
// goes into the line, echoed as stty's echoctl has it: a control character
// as a caret and a letter (ESC as ^[), erased as the two characters it
// shows, and a tab as a tab, whose erase goes back to where it began.
const edits = {
    eol: (discipline) => discipline.enter(),
    eof: (discipline) => discipline.handOver(discipline.line.join('')),
    erase: (discipline) => discipline.eraseTo(discipline.line.length - 1),
    kill: (discipline) => discipline.eraseTo(0),
    // The characters that end the word before the cursor, then its letters,
    // digits and underscores, as Linux's terminals take Ctrl-W.
    werase: (discipline) => discipline.eraseTo(Array.from(discipline.line.join('').replace(/\w*\W*$/, '')).length),
    // Ctrl-C and Ctrl-\ stop the program, as SIGINT and SIGQUIT would, with
    // the status a shell shows (128 + signal).
    intr: (discipline, key) => discipline.signal(key, 130),
    quit: (discipline, key) => discipline.signal(key, 131),
};

const isControl = (character) => character < ' ' || character === '\x7f';
const echoOf = (character) =>
    isControl(character) && character !== '\t' ? `^${String.fromCharCode(character.charCodeAt(0) ^ 0x40)}` : character;

// The column of the cursor after BYTE, as a terminal's line discipline
// counts it from all that it was given to show.
function nextColumn(column, byte) {
    if (byte === 0x0a || byte === 0x0d) {
        return 0;
    }
    if (byte === 0x09) {
        return (column | 7) + 1;
    }
    if (byte === 0x08) {
        return Math.max(column - 1, 0);
    }
    // Neither a control character nor the continuation of a UTF-8 one.
    return byte >= 0x20 && byte !== 0x7f && (byte & 0xc0) !== 0x80 ? column + 1 : column;
}

export class LineDiscipline {
    // SPECIAL is the table's special characters; SHOW(text) shows a text at
    // the terminal, HANDOVER(text) gives the program a line, or the end of
    // input as an empty text, and STOP(status) stops it.
    constructor(special, { show, handOver, stop }) {
        Object.assign(this, { special, shows: show, handsOver: handOver, stops: stop });
        this.line = [];
        this.lineColumn = 0;
        this.column = 0;
        this.stopped = false;
    }

    // Shows TEXT, the program's or an echo, a string or bytes, counting the
    // columns it moves the cursor by.
    show(text) {
        const bytes = typeof text === 'string' ? new TextEncoder().encode(text) : text;
        bytes.forEach((byte) => (this.column = nextColumn(this.column, byte)));
        this.shows(text);
    }

    // Takes the characters that a terminal sends; none once a signal has
    // stopped the program.
    type(data) {
        for (const key of data) {
            if (this.stopped) {
                return;
            }
            const edit = edits[this.special[key]];
            if (edit) {
                edit(this, key);
                continue;
            }
            if (this.line.length === 0) {
                this.lineColumn = this.column;
            }
            this.line.push(key);
            this.show(echoOf(key));
        }
    }

    enter() {
        this.show('\r\n');
        this.handOver(`${this.line.join('')}\n`);
    }

    handOver(text) {
        this.line = [];
        this.handsOver(text);
    }

    // Keeps the first LENGTH characters of the line, erasing the rest on the
    // screen one by one, as a terminal echoes an erase.
    eraseTo(length) {
        while (this.line.length > Math.max(length, 0)) {
            const erased = this.line.pop();
            this.show(erased === '\t' ? '\b'.repeat(this.tabWidth()) : '\b \b'.repeat(echoOf(erased).length));
        }
    }

    // The columns that the tab at the end of the line took: from the tab
    // before it, or from where the line began, to the next multiple of 8.
    tabWidth() {
        const tab = this.line.lastIndexOf('\t');
        const since = this.line.slice(tab + 1).reduce((columns, character) => columns + echoOf(character).length, 0);
        return 8 - ((since + (tab < 0 ? this.lineColumn : 0)) % 8);
    }

    signal(key, status) {
        this.show(echoOf(key));
        this.stopped = true;
        this.stops(status);
    }
}
