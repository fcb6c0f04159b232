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
import os
import sys

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, balances, check, dump, finish, nodes, profile, scratch, store

RUNNER = Runner(sys.argv[1], "--seed", "1", "--clock", "2026-12-24 10:00:00")
DIAMOND = "itemid_currency_diamond"
TUTORIAL_CHUNKS = 9
LESSONS = 10


def tutorial_from_launch():
    data = scratch()
    line = RUNNER.line("--data-dir", store(data), "--autoplay", "--frames", "9000")
    check(line["autoplay"]["lessons"] == LESSONS, "the autoplay followed every lesson: %s" % line["autoplay"])
    check(line["autoplay"]["first_loss_chunk"] is None, "the tutorial lost no hero")
    check(profile(data).get("isFirst") == "false", "the profile no longer starts with the tutorial")
    diamonds = balances(data).get(DIAMOND, 0)
    check(diamonds == 40, "the end box paid 40 diamonds: %d" % diamonds)
    check(line["runs"] >= 2, "the hub started another run after the tutorial: runs %d" % line["runs"])
    check(line["scene_stack"] == [2, 1], "that run stands over the hub: %s" % line["scene_stack"])
    check(line["run"]["map_index"] > TUTORIAL_CHUNKS,
          "and is a normal run, past the tutorial's chunks: chunk %d" % line["run"]["map_index"])

    again = RUNNER.line("--data-dir", store(data), "--autoplay", "--scene", "tutorial", "--frames", "4000")
    check(again["autoplay"]["lessons"] == LESSONS and again["autoplay"]["screen_taps"] >= 1,
          "a second tutorial is played to its end box")
    diamonds = balances(data).get(DIAMOND, 0)
    check(diamonds == 40, "and pays nothing: %d diamonds" % diamonds)


# A person on the hub: the day's reward, then the settings (their jump switch when asked), back, and the
# start button twice; a finger held on the left half once the run has begun. The dump is taken while the
# finger is down.
def hub_then_left_finger(switch_jump):
    data = scratch()
    dump_file = os.path.join(data, "dump.json")
    lines = ["40 touch 410 54", "80 touch 95 446"]
    if switch_jump:
        lines.append("100 touch 400 158")
    lines += ["120 touch 50 445", "160 touch 584 80", "220 touch 584 80", "455 down 200 240",
              "461 dump " + dump_file]
    line = RUNNER.play(data, lines, 462, "--scene", "hub", "--profile-set", "isFirst=false")
    return line, dump(dump_file), profile(data)


def pressed_buttons(root):
    """The HUD's jump and attack buttons by picture: their x and whether a finger holds them down (a held
    button shows it by its press scale, under 1)."""
    found = {}
    for node in nodes(root):
        pictures = [c for c in node.get("children", [])
                    if c.get("frame") in ("btn_jump.png", "btn_attack.png")]
        if node.get("kind") == "ZoButton" and pictures:
            found[pictures[0]["frame"]] = (node["position"][0], node["scale"][0] < 0.99)
    return found


def jump_side():
    for switch_jump, pressed, other, jumps in ((True, "btn_attack.png", "btn_jump.png", 0),
                                               (False, "btn_jump.png", "btn_attack.png", 1)):
        what = "switched to the right" if switch_jump else "left as it was"
        line, tree, stored = hub_then_left_finger(switch_jump)
        check(stored.get("jump") == ("false" if switch_jump else None),
              "jump side %s: stored %s" % (what, stored.get("jump")))
        check(line["scene_stack"] == [2, 1] and not line["run"]["ended"], "jump side %s: the run is on" % what)
        buttons = pressed_buttons(tree)
        check(buttons.get(pressed) == (80, True),
              "jump side %s: the left finger presses %s: %s" % (what, pressed, buttons))
        check(buttons.get(other) == (720, False), "jump side %s: %s waits on the right" % (what, other))
        check(line["hero"]["jump_num"] == jumps, "jump side %s: jumps %d" % (what, line["hero"]["jump_num"]))


tutorial_from_launch()
jump_side()
finish()
