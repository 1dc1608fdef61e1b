// A terminal's line discipline in its usual line mode, for a program that
// reads lines and writes its own prompt: given the characters that a
// terminal sends for each key, it echoes them, edits the line, hands each
// line (or the end of input) over, and stops the program on a signal. It
// knows nothing of the page: the page and the tests give it where each goes.
//
// What each special character does is the table's `special` (as stty names
// them: eol, eof, erase, kill, werase, intr, quit). An erase leaves what its
// pattern in the table's `erases` does not match at the end of the line:
// for werase, the characters that end the word before the cursor and then
// its letters, digits and underscores, as Linux's terminals take Ctrl-W.
// Every other character goes into the line, echoed as stty's echoctl has it:
// a control character as a caret and a letter (ESC as ^[), erased as the two
// characters it shows, and a tab as a tab, whose erase goes back to where it
// began.
const edits = {
    eol: (discipline) => {
        discipline.show('\r\n');
        discipline.handOver('\n');
    },
    eof: (discipline) => discipline.handOver(''),
};
// Ctrl-C and Ctrl-\ stop the program, as SIGINT and SIGQUIT would, with the
// status a shell shows (128 + signal).
const signals = { intr: 130, quit: 131 };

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
    // TABLE is the line discipline's table. What it gives goes on one way:
    // TOSCREEN(text) shows a text at the terminal, TOPROGRAM(text) gives the
    // program a line, or the end of input as an empty text, and
    // ONSIGNAL(status) stops it.
    constructor({ special, erases }, { toScreen, toProgram, onSignal }) {
        this.special = special;
        this.erases = Object.fromEntries(Object.entries(erases).map(([name, rule]) => [name, new RegExp(rule, 'u')]));
        Object.assign(this, { toScreen, toProgram, onSignal });
        this.line = [];
        this.lineColumn = 0;
        this.column = 0;
    }

    // Shows TEXT, the program's or an echo, a string or bytes, counting the
    // columns it moves the cursor by.
    show(text) {
        const bytes = typeof text === 'string' ? new TextEncoder().encode(text) : text;
        bytes.forEach((byte) => (this.column = nextColumn(this.column, byte)));
        this.toScreen(text);
    }

    // Takes the characters that a terminal sends, up to a signal, which stops
    // the program and drops the rest.
    type(data) {
        for (const key of data) {
            const name = this.special[key];
            if (name in this.erases) {
                this.eraseTo(Array.from(this.line.join('').replace(this.erases[name], '')).length);
            } else if (name in signals) {
                this.show(echoOf(key));
                return this.onSignal(signals[name]);
            } else if (name in edits) {
                edits[name](this);
            } else {
                this.lineColumn = this.line.length === 0 ? this.column : this.lineColumn;
                this.line.push(key);
                this.show(echoOf(key));
            }
        }
    }

    // Hands the line over, ending with END.
    handOver(end) {
        const text = this.line.join('') + end;
        this.line = [];
        this.toProgram(text);
    }

    // Keeps the first LENGTH characters of the line, erasing the rest on the
    // screen one by one, as a terminal echoes an erase.
    eraseTo(length) {
        while (this.line.length > length) {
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
}
