# Plays each session of terminal_sessions.json beside this file at a real
# pseudo-terminal: types its keys (texts, and the key names of the line
# discipline's table, which the web page reads too), each once the program
# has answered the last, and fails unless the program waits for every key,
# ends with the session's status, and the terminal shows the session's
# lines, joined by CR LF. Then, unless told not to, loses the terminal while
# the program answers a long script (below).
# Usage: terminal_session.py [--no-hang-up] [EMULATOR...] PROGRAM
import difflib
import json
import os
import sys
import tempfile

from pseudo_terminal import HERE, Session, check, play_keys


def play_sessions(command, hang_up):
    with open(os.path.join(HERE, "terminal_sessions.json")) as sessions:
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
hang_up = sys.argv[1] != "--no-hang-up"
play_sessions(sys.argv[1 if hang_up else 2 :], hang_up)
