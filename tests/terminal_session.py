# Plays a transcript case at a real pseudo-terminal, as a person would type
# its input: each line, then Enter, once the program has answered the last;
# a last line without a line end, then Ctrl-D twice (the line, then the end
# of input); and at the end of input, where the program still waits, Ctrl-D.
# Fails unless the program waits for every line, ends with STATUS, and the
# terminal, which echoes nothing here, shows EXPECTED with CR LF line ends.
# Or, given hang-up, loses the terminal while the program answers a long
# script (below).
# Usage: terminal_session.py INPUT EXPECTED STATUS [EMULATOR...] PROGRAM
#        terminal_session.py hang-up [EMULATOR...] PROGRAM
import difflib
import os
import sys
import tempfile
import termios

from pseudo_terminal import ANSWERED, Session, check


def play_case(case, expected, status, command):
    with open(case, "rb") as typed, open(expected, "rb") as shown:
        *lines, last = typed.read().decode("latin-1").split("\n")
        expected = shown.read().decode("latin-1").replace("\n", "\r\n")
    session = Session(command)
    session.set_local_modes(off=termios.ECHO)

    def answered(before):
        grown = len(session.seen) > before and session.seen.endswith(ANSWERED)
        return session.quiet and (grown or session.status is not None)

    session.read_until(lambda: answered(0), "the first screen")
    for number, text in enumerate([line + "\r" for line in lines] + ([last + "\x04\x04"] if last else []), 1):
        check(session.status is None, f"the program ended before line {number} was typed:\n{session.seen}")
        before = len(session.seen)
        os.write(session.fd, text.encode("latin-1"))
        session.read_until(lambda: answered(before), f"the answer to line {number}")
    if not last and session.status is None:
        os.write(session.fd, b"\x04")
    shown_status = session.exit_status()
    difference = "".join(
        difflib.unified_diff(expected.splitlines(True), session.seen.splitlines(True), "expected", "shown")
    )
    check(
        (session.seen, shown_status) == (expected, status),
        f"{os.path.basename(case)}: status {shown_status}, expected {status}; the terminal shows:\n{difference}",
    )


def hang_up(command):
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
if sys.argv[1] == "hang-up":
    hang_up(sys.argv[2:])
else:
    play_case(sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:])
