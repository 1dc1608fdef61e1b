# Plays the program at a real pseudo-terminal, as a person would.
#
# A terminal echoes what is typed and shows each line end as CR LF. Every wait
# has a time limit, so a program that hangs or never prompts fails the test.
# Usage: terminal_session.py [--no-hang-up] [EMULATOR...] PROGRAM
#        terminal_session.py --keys KEYS_JSON PROGRAM
# Plays each session of terminal_sessions.json beside this file: types its
# keys (texts, and the key names of the line discipline's table, which the
# web page reads too), each once the program has answered the last, and fails
# unless the program waits for every key, ends with the session's status, and
# the terminal shows the session's lines, joined by CR LF. Then, unless told
# not to, loses the terminal while the program answers a long script (below).
# With --keys, plays the keys of KEYS_JSON, where "New wallet" (and "New
# wallet twice") starts the program afresh, and prints as JSON what the
# terminal showed since (its bytes as code points 0 to 255), the exit status
# as a shell gives it, and for each key whether the program was given a line
# to answer, or a signal that ends it.
# With --discipline, reads a JSON list of sessions' keys, each ending on a
# signal, from standard input, and plays each at a terminal of its own to a
# program that only reads, a line at a time; prints as JSON, for each, what
# the terminal showed, the texts that the program read (an empty one at the
# end of input) and its exit status.
import difflib
import json
import os
import pty
import re
import resource
import select
import signal
import sys
import tempfile
import termios
import time

TIMEOUT = 60.0
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "line_discipline.json")) as table:
    LINE_DISCIPLINE = json.load(table)
KEYS = LINE_DISCIPLINE["keys"]
# What the erasing characters leave of the line; Ctrl-W, as Linux has it: the
# characters that end the last word, then its letters, digits and underscores.
ERASED = {
    "erase": lambda line: line[:-1],
    "kill": lambda line: "",
    "werase": lambda line: re.sub(r"\w*\W*$", "", line, flags=re.ASCII),
}
# What the program's every answer ends with, once it waits for more.
ANSWERED = ("beverage: ", "wallet!")


class Session:
    def __init__(self, command, input_file=None, error_pipe=None, notes=None):
        # Starts the program at a new terminal; it may read a file instead,
        # send its standard error down a pipe, and outlive a hang-up, or
        # write notes to a pipe as its descriptor 3.
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # Ctrl-\ ends the program with no core dump left behind.
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            if input_file:
                os.dup2(os.open(input_file, os.O_RDONLY), 0)
            if error_pipe:
                os.dup2(error_pipe, 2)
                signal.signal(signal.SIGHUP, signal.SIG_IGN)
            if notes:
                os.dup2(notes, 3)
            os.execvp(command[0], command)
        self.seen = ""
        self.status = None

    def read_until(self, done, waiting_for):
        # Reads what the terminal shows, noting when it has been quiet for
        # a moment and when the program has ended, until done() holds.
        deadline = time.monotonic() + TIMEOUT
        self.quiet = False
        while not done():
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                sys.exit(f"timed out waiting for {waiting_for}; the terminal showed {self.seen!r}")
            ready = self.fd is not None and select.select([self.fd], [], [], 0.2)[0]
            try:
                self.seen += os.read(self.fd, 4096).decode("latin-1") if ready else ""
                self.quiet = not ready
            except OSError:  # the terminal is gone with the program
                self.quiet = True
            if self.quiet and self.status is None:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
                self.status = os.waitstatus_to_exitcode(status) if pid else None
            time.sleep(0.05 if self.fd is None else 0)

    def exit_status(self):
        self.read_until(lambda: self.status is not None, "the end of the program")
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None
        return 128 - self.status if self.status < 0 else self.status


def check(condition, failure):
    if not condition:
        sys.exit(failure)


def typed(line, text):
    # The line after TEXT is typed on LINE; whether the program is given a line
    # to answer (Enter, or Ctrl-D on an empty line, the end of input), and
    # whether a signal ends it.
    answered = ends = False
    for character in text:
        special = LINE_DISCIPLINE["special"].get(character)
        answered = answered or special == "eol" or (special == "eof" and not line)
        ends = ends or special in ("intr", "quit")
        line = "" if special in ("eol", "eof") else ERASED[special](line) if special in ERASED else line + character
    return line, answered, ends


def play_keys(command, keys):
    # Gives what the terminal showed, the exit status and which keys the
    # program answered or ended on.
    def settled(answer):
        return session.quiet and (session.status is not None or not answer or session.seen.endswith(ANSWERED))

    session, answers = None, []
    for key in ["New wallet"] + keys:
        if key.startswith("New wallet"):
            if session and session.status is None:
                os.kill(session.pid, signal.SIGKILL)
                session.exit_status()
            session, line = Session(command), ""
            session.read_until(lambda: settled(True), "the first screen")
            answers.append(False)
            continue
        check(session.status is None, f"the program ended before the key {key!r}; the terminal showed {session.seen!r}")
        text = KEYS.get(key, key)
        # Lines given at once are all at the terminal, and echoed, before the
        # program reads the first, as where they come faster than it answers.
        several = sum(map(text.count, "\r\n")) > 1
        if several:
            os.kill(session.pid, signal.SIGSTOP)
        os.write(session.fd, text.encode())
        if several:
            session.read_until(lambda: session.quiet, f"the echo of {key!r}")
            os.kill(session.pid, signal.SIGCONT)
        line, answered, ends = typed(line, text)
        answers.append(answered or ends)
        session.read_until(lambda: settled(answered) and (not ends or session.status is not None), key)
    return session.seen, session.exit_status(), answers[1:]


# Reads its terminal as a program does, and notes that it is ready, then each
# read, in hex (nothing for the end of input), a line each.
READER = """import os, signal
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.write(3, b"ready\\n")
while True:
    os.write(3, os.read(0, 4096).hex().encode() + b"\\n")
"""


def play_discipline(keys):
    # Gives what the terminal showed, what the reader read and its exit
    # status, once the keys' last, a signal, has ended it. Each key is typed
    # once the reader has read every line handed over before it.
    reads, notes = os.pipe()
    session = Session([sys.executable, "-c", READER], notes=notes)
    os.close(notes)
    # A signal drops what the terminal has yet to show, where a person would
    # have seen the echo of each key long before typing the next.
    attributes = termios.tcgetattr(session.fd)
    attributes[3] |= termios.NOFLSH
    termios.tcsetattr(session.fd, termios.TCSANOW, attributes)
    deadline, noted, handed_over = time.monotonic() + TIMEOUT, b"", 0

    def next_bytes(fd):
        check(select.select([fd], [], [], max(deadline - time.monotonic(), 0))[0], f"timed out playing {keys!r}")
        try:
            return os.read(fd, 4096)
        except OSError:  # the terminal is gone with the program
            return b""

    # Nothing is typed before the reader is ready, which the first note says.
    for text in [""] + [KEYS.get(key, key) for key in keys]:
        os.write(session.fd, text.encode())
        handed_over += sum(LINE_DISCIPLINE["special"].get(character) in ("eol", "eof") for character in text)
        while noted.count(b"\n") <= handed_over:
            noted += next_bytes(reads)
    while shown := next_bytes(session.fd):
        session.seen += shown.decode("latin-1")
    os.close(reads)
    read = [bytes.fromhex(note).decode("latin-1") for note in noted.decode().split("\n")[1:-1]]
    return {"screen": session.seen, "read": read, "status": session.exit_status()}


def play_sessions(command, hang_up):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "terminal_sessions.json")) as sessions:
        for session in json.load(sessions):
            expected, status = "\r\n".join(session["screen"]), session["status"]
            screen, shown_status, _ = play_keys(command, session["keys"])
            difference = "".join(
                difflib.unified_diff(expected.splitlines(True), screen.splitlines(True), "expected", "shown")
            )
            check(
                (screen, shown_status) == (expected, status),
                f"{session['name']}: status {shown_status}, expected {status}; the screen differs:\n{difference}",
            )
    if not hang_up:
        return
    # The terminal goes away while a long script is answered: the answer that
    # fails is reported, the rest is not written, and the status is 1.
    # The script is far longer than a terminal holds unread, so the program is
    # still writing when it hangs up.
    with tempfile.NamedTemporaryFile(suffix=".in") as script:
        script.write(b"1\n" * 30 + b"x\n" * 5000)
        script.flush()
        errors, error_pipe = os.pipe()
        session = Session(command, input_file=script.name, error_pipe=error_pipe)
        os.close(error_pipe)
        session.read_until(lambda: "beverage: " in session.seen, "the first screen")
        os.close(session.fd)
        session.fd = None
        status = session.exit_status()
    report = os.read(errors, 4096).decode()
    check(
        (status, report) == (1, "vending: write error: Input/output error\n"),
        f"a hang-up gave status {status} and {report!r}",
    )


# The program comes last, after whatever runs it (an emulator).
if sys.argv[1] == "--discipline":
    json.dump([play_discipline(keys) for keys in json.load(sys.stdin)], sys.stdout)
elif sys.argv[1] == "--keys":
    screen, status, answers = play_keys(sys.argv[3:], json.loads(sys.argv[2]))
    json.dump({"screen": screen, "status": status, "answers": answers}, sys.stdout)
else:
    hang_up = sys.argv[1] != "--no-hang-up"
    play_sessions(sys.argv[1 if hang_up else 2 :], hang_up)
