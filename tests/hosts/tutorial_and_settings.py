#!/usr/bin/env python3
"""The tutorial and the settings end to end, on the real runner.

1. A new player launches the game with the autoplay: the hub's start plays the tutorial, whose lessons the
   autoplay follows to the end box; the box pays 40 diamonds, the profile forgets that this is the first
   time, the game is back on the hub, and its next start is a normal run, which goes on past the
   tutorial's nine chunks. A second tutorial pays nothing.
2. The jump side switched in the settings: back on the hub, the next run has the halves swapped, and a
   finger on the left half presses attack instead of jump.

Usage: tutorial_and_settings.py RUNNER
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RUNNER = sys.argv[1]
CLOCK = "2026-12-24 10:00:00"
DIAMOND = "itemid_currency_diamond"
TUTORIAL_CHUNKS = 9
LESSONS = 10
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def run(data, args):
    cmd = [RUNNER, "--headless", "--seed", "1", "--clock", CLOCK, "--data-dir", data] + args
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=240)
    if out.returncode != 0:
        raise SystemExit("runner failed: %s\n%s" % (out.returncode, out.stderr[-2000:]))
    return json.loads(out.stdout.strip().splitlines()[-1])


def stored(data):
    """The settings store's entries."""
    root = ET.parse(os.path.join(data, "UserDefault.xml")).getroot()
    return {e.get("key"): e.text for e in root.iter("entry")}


def balance(data, item):
    db = sqlite3.connect(os.path.join(data, "inventory.db"))
    row = db.execute("SELECT balance FROM balances WHERE item_id = ?", (item,)).fetchone()
    db.close()
    return row[0] if row else 0


def tutorial_from_launch():
    data = tempfile.mkdtemp()
    line = run(data, ["--autoplay", "--frames", "9000"])
    check(line["autoplay"]["lessons"] == LESSONS, "the autoplay followed every lesson: %s" % line["autoplay"])
    check(line["autoplay"]["first_loss_chunk"] is None, "the tutorial lost no hero")
    check(stored(data).get("isFirst") == "false", "the profile no longer starts with the tutorial")
    check(balance(data, DIAMOND) == 40, "the end box paid 40 diamonds: %d" % balance(data, DIAMOND))
    check(line["runs"] >= 2, "the hub started another run after the tutorial: runs %d" % line["runs"])
    check(line["scene_stack"] == [2, 1], "that run stands over the hub: %s" % line["scene_stack"])
    check(line["run"]["map_index"] > TUTORIAL_CHUNKS,
          "and is a normal run, past the tutorial's chunks: chunk %d" % line["run"]["map_index"])

    again = run(data, ["--autoplay", "--scene", "tutorial", "--frames", "4000"])
    check(again["autoplay"]["lessons"] == LESSONS and again["autoplay"]["screen_taps"] >= 1,
          "a second tutorial is played to its end box")
    check(balance(data, DIAMOND) == 40, "and pays nothing: %d diamonds" % balance(data, DIAMOND))


# A person on the hub: the day's reward, then the settings (their jump switch when asked), back, and the
# start button twice; a finger held on the left half once the run has begun. The dump is taken while the
# finger is down.
def hub_then_left_finger(switch_jump):
    data = tempfile.mkdtemp()
    script = os.path.join(data, "script.txt")
    dump = os.path.join(data, "dump.json")
    lines = ["40 touch 410 54", "80 touch 95 446"]
    if switch_jump:
        lines.append("100 touch 400 158")
    lines += ["120 touch 50 445", "160 touch 584 80", "220 touch 584 80", "455 down 200 240",
              "461 dump " + dump]
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    line = run(os.path.join(data, "store"),
               ["--scene", "hub", "--profile-set", "isFirst=false", "--script", script, "--frames", "462"])
    return line, dump, stored(os.path.join(data, "store"))


def pressed_buttons(dump_file):
    """The HUD's jump and attack buttons by picture: their x and whether they show their pressed image."""
    with open(dump_file) as f:
        root = json.load(f)
    found = {}

    def walk(node):
        pictures = [c for c in node.get("children", [])
                    if c.get("frame") in ("btn_jump.png", "btn_attack.png")]
        if node.get("kind") == "MenuItemSprite" and pictures:
            selected = [c for c in pictures if c.get("tag") == 2]
            found[pictures[0]["frame"]] = (node["position"][0], bool(selected and selected[0]["visible"]))
        for c in node.get("children", []):
            walk(c)

    walk(root)
    return found


def jump_side():
    for switch_jump, pressed, other, jumps in ((True, "btn_attack.png", "btn_jump.png", 0),
                                               (False, "btn_jump.png", "btn_attack.png", 1)):
        what = "switched to the right" if switch_jump else "left as it was"
        line, dump, store = hub_then_left_finger(switch_jump)
        check(store.get("jump") == ("false" if switch_jump else None),
              "jump side %s: stored %s" % (what, store.get("jump")))
        check(line["scene_stack"] == [2, 1] and not line["run"]["ended"], "jump side %s: the run is on" % what)
        buttons = pressed_buttons(dump)
        check(buttons.get(pressed) == (80, True),
              "jump side %s: the left finger presses %s: %s" % (what, pressed, buttons))
        check(buttons.get(other) == (720, False), "jump side %s: %s waits on the right" % (what, other))
        check(line["hero"]["jump_num"] == jumps, "jump side %s: jumps %d" % (what, line["hero"]["jump_num"]))


tutorial_from_launch()
jump_side()
if failures:
    sys.exit("%d checks failed" % len(failures))
