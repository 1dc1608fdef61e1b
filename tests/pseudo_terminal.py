# The pseudo-terminal that the terminal player's programs play at, as a
# person would: terminal_session.py (the transcript cases played at a
# terminal), terminal_keys.py (given keys, for the browser test) and
# terminal_discipline.py (a line discipline's sessions). A terminal echoes
# what is typed and shows each line end as CR LF. Every wait has a time
# limit, so a program that hangs or never prompts fails.
import json
import os
import pty
import resource
import select
import signal
import sys
import termios
import time

TIMEOUT = 60.0
HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "web", "line_discipline.json")) as table:
    LINE_DISCIPLINE = json.load(table)
KEYS = LINE_DISCIPLINE["keys"]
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

    def set_local_modes(self, on=0, off=0):
        # Turns the terminal's local modes (termios' ECHO, NOFLSH...) on and off.
        attributes = termios.tcgetattr(self.fd)
        attributes[3] = attributes[3] & ~off | on
        termios.tcsetattr(self.fd, termios.TCSANOW, attributes)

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
