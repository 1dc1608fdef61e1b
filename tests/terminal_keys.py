# Plays keys to the program at a real pseudo-terminal, where "New wallet"
# (and "New wallet twice") starts the program afresh, and prints as JSON what
# the terminal showed since (its bytes as code points 0 to 255) and the exit
# status as a shell gives it: what the browser test holds the page to. Each
# key of KEYS_JSON comes with what it brings the program, as the page's line
# discipline (held to a real terminal by the line discipline's test) tells:
# "line" (a line or the end of input), "signal", or nothing, which says how
# long to wait for its answer.
# Usage: terminal_keys.py KEYS_JSON [EMULATOR...] PROGRAM
import json
import os
import signal
import sys

from pseudo_terminal import ANSWERED, KEYS, Session, check


def play_keys(command, keys):
    def settled(brings):
        return session.quiet and (session.status is not None or not brings or session.seen.endswith(ANSWERED))

    session = None
    for key, brings in [["New wallet", None]] + keys:
        if key.startswith("New wallet"):
            if session and session.status is None:
                os.kill(session.pid, signal.SIGKILL)
                session.exit_status()
            session = Session(command)
            session.read_until(lambda: settled(True), "the first screen")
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
        session.read_until(lambda: settled(brings) and (brings != "signal" or session.status is not None), key)
    return session.seen, session.exit_status()


screen, status = play_keys(sys.argv[2:], json.loads(sys.argv[1]))
json.dump({"screen": screen, "status": status}, sys.stdout)
