# Reads a JSON list of sessions' keys, each ending on a signal, from standard
# input, and plays each at a real pseudo-terminal of its own to a program
# that only reads, a line at a time; prints as JSON, for each, what the
# terminal showed, the texts that the program read (an empty one at the end
# of input) and its exit status: what the line discipline's test holds the
# page's line discipline to.
# Usage: terminal_discipline.py <SESSIONS_JSON
import json
import os
import select
import sys
import termios
import time

from pseudo_terminal import KEYS, LINE_DISCIPLINE, TIMEOUT, Session, check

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
    session.set_local_modes(on=termios.NOFLSH)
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


json.dump([play_discipline(keys) for keys in json.load(sys.stdin)], sys.stdout)
