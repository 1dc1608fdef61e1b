# Plays the keys of KEYS_JSON to the program at a real pseudo-terminal, where
# "New wallet" (and "New wallet twice") starts the program afresh, and prints
# as JSON what the terminal showed since (its bytes as code points 0 to 255),
# the exit status as a shell gives it, and for each key whether the program
# was given a line to answer, or a signal that ends it: what the browser
# test holds the page to.
# Usage: terminal_keys.py KEYS_JSON [EMULATOR...] PROGRAM
import json
import sys

from pseudo_terminal import play_keys

screen, status, answers = play_keys(sys.argv[2:], json.loads(sys.argv[1]))
json.dump({"screen": screen, "status": status, "answers": answers}, sys.stdout)
