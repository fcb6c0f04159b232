#!/usr/bin/env python3
"""A person who knows the level: plays a timed plan of key presses, clicks and screenshots.

A plan is a text file, one step a line: `SECONDS ACTION [ARGS]`, where SECONDS count from the moment
the run shows on screen (the loading screen gives way to the level), and ACTION is one of
  jump | attack          the jump key (Space) or the attack key (J)
  click X Y              the mouse at a design point (origin bottom left, 800 x 480)
  back                   the back key (Escape)
  shot NAME              a screenshot of the whole screen, NAME.png
The line `options ...` gives the runner's options the plan was made for, `frames N` how many frames
a headless check plays, and each line `expect PYTHON` a condition the runner's JSON line meets
after the plan (over `line`, `hero` and `run`); `#` starts a comment.

  person.py play PLAN WINDOW X Y WIDTH HEIGHT SHOTS
      On the desktop: waits for the run to show, then plays the plan with xdotool and import.
  person.py options PLAN
      Prints the plan's runner options.
  person.py expect PLAN LINE_FILE
      Tests the plan's expectations on the last JSON line of LINE_FILE.
  person.py check RUNNER PLAN TRIALS JITTER [SHOTS]
      Plays the plan headless TRIALS times, each step moved by a random whole number of frames
      within +-JITTER (the first trial without jitter, the moves the same on every call), and tests
      the expectations after each; with SHOTS the first trial saves the plan's screenshots there.
      Exits 1 unless every trial meets them.
"""

import ctypes
import json
import os
import random
import shlex
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from runner_session import NO_RANKING_SERVER  # noqa: E402 (the shared helpers live one folder up)

# The headless runner shows the run after this many frames of loading (its first frame on screen is
# the last of them); plan seconds count from there at 60 frames a second.
RUN_SHOWN_FRAMES = 208
FPS = 60
# A point of the screen that is black while loading and the level's sky once the run shows.
PROBE = (700, 200)
LOADING_SECONDS = 1.0
KEYS = {"jump": "space", "attack": "j", "back": "Escape"}
# Where the runner's keys put their finger (the jump half is the left one unless swapped).
TOUCHES = {"jump": (200, 240), "attack": (600, 240)}
# Each action and the number of its arguments.
ACTIONS = {"jump": 0, "attack": 0, "back": 0, "click": 2, "shot": 1}


class Plan:
    """A plan file: its steps in time order, the runner options, the headless frames and the
    expectations. A step the file gets wrong stops the program, naming its line."""

    def __init__(self, path):
        self.steps, self.options, self.expects = [], [], []
        self.frames = RUN_SHOWN_FRAMES
        with open(path) as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                words = line.split()
                if words[0] == "options":
                    self.options = words[1:]
                elif words[0] == "frames" and len(words) == 2 and words[1].isdigit():
                    self.frames = int(words[1])
                elif words[0] == "expect":
                    self.expects.append(line[len("expect"):].strip())
                else:
                    try:
                        step = (float(words[0]), words[1], words[2:])
                    except (ValueError, IndexError):
                        step = None
                    if not step or ACTIONS.get(step[1]) != len(step[2]):
                        sys.exit(f"{path}:{number}: bad step: {raw.strip()}")
                    self.steps.append(step)
        self.steps.sort(key=lambda s: s[0])

    def unmet(self, line):
        """The expectations the JSON line does not meet."""
        names = {"line": line, "hero": line.get("hero", {}), "run": line.get("run", {})}
        return [e for e in self.expects if not eval(e, {}, names)]


class Screen:
    """Reads single pixels of the X screen, as the eye that sees the loading end."""

    def __init__(self):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            sys.exit("person: no X display")
        self.root = x.XDefaultRootWindow(self.display)

    def pixel(self, px, py):
        image = self.x.XGetImage(self.display, self.root, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return 0
        value = self.x.XGetPixel(image, 0, 0)
        # XDestroyImage is a macro: free the pixels (the XImage's `data`, after four ints) and the
        # image itself.
        self.x.XFree(ctypes.c_void_p.from_address(image + 16).value)
        self.x.XFree(image)
        return value & 0xFFFFFF


def wait_for_run(screen, px, py):
    """The moment the level first shows after at least a second of the black loading screen (a
    scene shown before the loading, such as a hub, is not taken for the run)."""
    deadline = time.monotonic() + 30
    black_since = None
    while time.monotonic() < deadline:
        now = time.monotonic()
        if screen.pixel(px, py) == 0:
            black_since = black_since or now
        elif black_since is not None and now - black_since >= LOADING_SECONDS:
            return now
        else:
            black_since = None
        time.sleep(0.001)
    sys.exit("person: the run never showed")


def play(plan, window, wx, wy, width, height, shots):
    def screen_point(x, y):
        return wx + int(x) * width // 800, wy + (480 - int(y)) * height // 480

    shown = wait_for_run(Screen(), *screen_point(*PROBE))
    pending = []
    for seconds, action, args in plan.steps:
        wait = shown + seconds - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        if action in KEYS:
            subprocess.run(["xdotool", "key", "--window", window, KEYS[action]], check=True)
        elif action == "click":
            sx, sy = screen_point(args[0], args[1])
            subprocess.run(["xdotool", "mousemove", str(sx), str(sy), "click", "1"], check=True)
        elif action == "shot":
            pending.append(subprocess.Popen(["import", "-window", "root",
                                             os.path.join(shots, args[0] + ".png")]))
    for p in pending:
        p.wait()


def script_for(steps, jitter, rng, shots):
    lines = []
    for seconds, action, args in steps:
        frame = RUN_SHOWN_FRAMES + round(seconds * FPS)
        if jitter:
            frame += rng.randint(-jitter, jitter)
        if action in TOUCHES:
            lines.append(f"{frame} touch {TOUCHES[action][0]} {TOUCHES[action][1]}")
        elif action == "click":
            lines.append(f"{frame} touch {args[0]} {args[1]}")
        elif action == "back":
            lines.append(f"{frame} back")
        elif action == "shot" and shots:
            lines.append(f"{frame} screenshot {os.path.join(shots, args[0] + '.png')}")
    lines.sort(key=lambda l: int(l.split()[0]))
    return "\n".join(lines) + "\n"


def check(runner, plan, trials, jitter, shots=None):
    rng = random.Random(1)
    passed = 0
    for trial in range(trials):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "plan.txt")
            with open(script, "w") as f:
                moves = jitter if trial else 0
                f.write(script_for(plan.steps, moves, rng, None if trial else shots))
            out = subprocess.run([runner, "--headless", "--data-dir", os.path.join(tmp, "data"),
                                  "--frames", str(plan.frames), "--script", script,
                                  "--ranking-url", NO_RANKING_SERVER] + plan.options,
                                 capture_output=True, text=True, check=True).stdout
        line = json.loads(out.splitlines()[-1])
        unmet = plan.unmet(line)
        passed += not unmet
        hero, run = line.get("hero", {}), line.get("run", {})
        print(f"trial {trial}: {'ok' if not unmet else 'FAILED ' + '; '.join(unmet)}: "
              f"powerups={hero.get('powerups')} "
              f"hurts={ {k: v for k, v in line['hurts'].items() if v} } "
              f"deaths={ {k: v for k, v in line['deaths'].items() if v} } "
              f"bosses_killed={run.get('bosses_killed')} reward_maps={run.get('reward_maps')} "
              f"coins={run.get('coins')} map={run.get('map_index')}")
    print(f"{passed} of {trials} trials hold")
    return passed == trials


def expect(plan, line_file):
    with open(line_file) as f:
        line = json.loads(f.read().splitlines()[-1])
    unmet = plan.unmet(line)
    for e in unmet:
        print(f"FAIL: {e}")
    if unmet:
        print(json.dumps(line))
    return not unmet


def main(argv):
    if len(argv) == 9 and argv[1] == "play":
        play(Plan(argv[2]), argv[3], *map(int, argv[4:8]), argv[8])
    elif len(argv) == 3 and argv[1] == "options":
        print(" ".join(shlex.quote(o) for o in Plan(argv[2]).options))
    elif len(argv) == 4 and argv[1] == "expect":
        sys.exit(0 if expect(Plan(argv[2]), argv[3]) else 1)
    elif len(argv) in (6, 7) and argv[1] == "check":
        shots = argv[6] if len(argv) == 7 else None
        ok = check(argv[2], Plan(argv[3]), int(argv[4]), int(argv[5]), shots)
        sys.exit(0 if ok else 1)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
