"""The screen check end to end on one real frame: the runner's check event writes the tree with screen
boxes, the frame and the frame without texts; the tour tells a reached screen from one that is not; the
tool reads the three files and says what it checked.

  screen_tour_test.py RUNNER SCREENCHECK ASSETS
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "screencheck"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "hosts"))
import runner_session as rs  # noqa: E402
import tour  # noqa: E402

runner_path, tool, assets = sys.argv[1:4]
data = rs.scratch("screen-tour-")
prefix = os.path.join(data, "hub")
runner = rs.Runner(runner_path, "--ranking-url", tour.NO_SERVER, *tour.HUB)
runner.play(data, ["200 check " + prefix], 201)

for suffix in (".json", ".png", ".notext.png"):
    rs.check(os.path.exists(prefix + suffix), "the check event writes " + suffix)
tree = rs.dump(prefix + ".json")


def labels(node):
    if "lines" in node:
        yield node
    for child in node["children"]:
        yield from labels(child)


found = list(labels(tree))
rs.check(bool(found), "labels are in the tree")
rs.check(all(len(n["box"]) == 4 and "font_size" in n and "missing" in n for n in found),
         "every label has its screen box, its size and its missing characters")
with open(prefix + ".png", "rb") as a, open(prefix + ".notext.png", "rb") as b:
    rs.check(a.read() != b.read(), "the frame without texts differs from the frame")

pictures = tour.picture_texts(assets)
rs.check(pictures.get("alert_button.png") == {"OK"}, "the pack lists the text drawn into a picture")
rs.check(tour.reached(prefix, ["Daily Reward", "kind:DailyRewardLayer"], pictures) == [],
         "the day's reward is reached, by a picture's text and by a node kind")
rs.check(tour.reached(prefix, ["kind:PauseLayer"], pictures) == ["kind:PauseLayer"],
         "a screen not shown is not reached")
rs.check(tour.reached(prefix, [tour.SelectedTab("Score"), tour.SelectedTab("Fortune")], pictures)
         == ["selected tab Fortune"], "the ranking panel opens on the score board, not the fortune board")

out = subprocess.run([tool, "--assets", assets, prefix], capture_output=True, text=True)
rs.check(out.returncode in (0, 1), "the screen check reads the frame (exit %d)" % out.returncode)
rs.check("texts checked" in out.stdout and "checked " in out.stdout, "it says what it checked")
bad = subprocess.run([tool, "--assets", assets, os.path.join(data, "nothing")], capture_output=True, text=True)
rs.check(bad.returncode == 2, "a frame that is not there is an error, not a pass")
rs.finish()
