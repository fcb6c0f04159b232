#!/usr/bin/env python3
"""The screen tour: plays the headless runner through the screens a player meets, writes a screen check
frame of each (the runner's "check" script event), makes sure each screen was reached (from its node
tree: the pictures and texts that show it), and runs tools/screencheck over all of them.

  tour.py [--build DIR] [--out DIR] [--only NAME...]

Exit status 0 when every screen was reached and the check found nothing; the frames stay in --out
(default: a temporary folder, removed afterwards) for a person to look at.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# No screen of the tour talks to a ranking server: this port has nothing listening.
NO_SERVER = "http://127.0.0.1:9"
HUB = ["--scene", "hub", "--clock", "2026-12-28 10:00:00", "--profile-set", "isFirst=false"]

# Buttons of the hub, in design points (origin bottom-left).
CLAIM = (408, 54)
SETTINGS = (95, 455)
HELP = (33, 447)
HERO = (715, 364)
START = (585, 80)


def touch(frame, point):
    return "%d touch %d %d" % (frame, point[0], point[1])


# Each session is one launch: its options, its input, and the screens it checks at given frames with
# what shows that screen was reached (a picture's frame name or a text, shown on the screen).
SESSIONS = [
    {
        "name": "launch",
        "options": [],
        "input": [],
        "checks": [
            (60, "logo", ["logo-Animation-walk.png"]),
            (300, "story-1", ["storyScene_1.png", "Tap the screen to start"]),
            (380, "story-2", ["storyScene_2.png"]),
            (460, "story-3", ["storyScene_3.png"]),
            (500, "story-4", ["storyScene_4.png"]),
        ],
    },
    {
        "name": "hub",
        "options": HUB,
        "input": [touch(240, CLAIM), touch(420, SETTINGS), "500 back", touch(560, HELP), "640 back",
                  touch(700, START), "800 back", touch(860, HERO)],
        "checks": [
            (200, "daily-reward", ["Daily Reward", "Claim"]),
            (400, "hub", ["HERO", "READY"]),
            (480, "settings", ["Music: ON"]),
            (620, "help", ["Tap the jump side to jump (twice in the air), the other side to attack. Full mana: tap the skill!"]),
            (780, "shop", ["Item Shop", "Buy"]),
            (940, "heroes", ["No special skill. A steady all-rounder."]),
        ],
    },
    {
        "name": "run",
        "options": ["--scene", "run", "--seed", "1", "--profile-set", "isFirst=false"],
        "input": [],
        "checks": [
            (300, "run-hud", ["Score", "JUMP", "ATTACK"]),
        ],
    },
    {
        "name": "tutorial",
        "options": ["--scene", "tutorial", "--seed", "1"],
        "input": [],
        "checks": [
            (400, "tutorial-lesson", ["JUMP", "Score"]),
        ],
    },
]


def shown_names(node, shown=True, out=None):
    """Frame names and texts of the nodes a player sees."""
    out = set() if out is None else out
    shown = shown and node.get("visible", True) and node.get("shown_opacity", 255) > 0
    if shown:
        for key in ("frame", "text"):
            if node.get(key):
                out.add(node[key])
    for child in node.get("children", []):
        shown_names(child, shown, out)
    return out


def picture_texts(assets):
    """Picture name -> the texts the generator drew into it."""
    texts = {}
    with open(os.path.join(assets, "text-pictures.txt")) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 12:
                continue
            texts.setdefault(fields[0], set()).add(fields[11])
    return texts


def reached(prefix, wanted, pictures):
    """What of `wanted` the screen lacks: a picture shows a name, or the text drawn into it."""
    with open(prefix + ".json") as f:
        names = shown_names(json.load(f))
    for name in list(names):
        names |= pictures.get(name, set())
    return [w for w in wanted if w not in names]


def play(runner, session, out):
    folder = os.path.join(out, session["name"])
    os.makedirs(folder, exist_ok=True)
    lines = list(session["input"])
    for frame, name, _ in session["checks"]:
        lines.append("%d check %s" % (frame, os.path.join(out, name)))
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    last = max(frame for frame, _, _ in session["checks"])
    command = [runner, "--headless", "--frames", str(last + 1), "--script", script,
               "--data-dir", os.path.join(folder, "data"), "--ranking-url", NO_SERVER] + session["options"]
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        print("FAIL  session %s: the runner failed (%d)\n%s" % (session["name"], result.returncode,
                                                             result.stderr[-2000:]))
        return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--out")
    parser.add_argument("--only", nargs="*", help="sessions to play (all by default)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    runner = os.path.join(build, "hosts", "runner")
    tool = os.path.join(build, "tools", "screencheck")
    assets = os.path.join(build, "assets")
    out = args.out or tempfile.mkdtemp(prefix="screen-tour-")
    os.makedirs(out, exist_ok=True)
    pictures = picture_texts(assets)
    ok = True
    prefixes = []
    for session in SESSIONS:
        if args.only and session["name"] not in args.only:
            continue
        if not play(runner, session, out):
            ok = False
            continue
        for _, name, wanted in session["checks"]:
            prefix = os.path.join(out, name)
            missing = reached(prefix, wanted, pictures)
            if missing:
                print("FAIL  %s not reached: it shows no %s" % (name, ", ".join(missing)))
                ok = False
            else:
                print("ok    %s reached" % name)
            prefixes.append(prefix)
    check = subprocess.run([tool, "--assets", assets, "--exemptions", os.path.join(HERE, "exemptions.txt"),
                            "--quiet"] + prefixes)
    ok = ok and check.returncode == 0
    if not args.out:
        shutil.rmtree(out, ignore_errors=True)
    else:
        print("screens in %s" % out)
    print("tour: %s" % ("every screen reached, no finding" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
