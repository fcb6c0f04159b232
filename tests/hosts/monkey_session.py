#!/usr/bin/env python3
"""The monkey end to end: a short session keeps every rule and reports its figures; each fault the
monkey found replays from its recorded script with every rule held; the issue's two taps on the
result screen's continue leave only the run."""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, check, finish, store

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "monkey")
# Nothing listens on the discard port: no test reaches the pack's ranking address.
NOBODY = "http://127.0.0.1:9"

# Recorded sessions that once broke a rule (seed, script, frames): a card pressed before a window
# covered it and released after bought the skill; a button that moved away from a resting finger as
# its window grew in bought a hero level.
REPLAYS = [(6, "covered-card-seed6.script", 3110), (5, "grown-dialog-seed5.script", 5285)]


def main():
    runner = Runner(sys.argv[1], "--ranking-url", NOBODY)
    with tempfile.TemporaryDirectory() as tmp:
        line = runner.line("--monkey", "3", "--frames", "4000", "--data-dir", store(tmp), timeout=600)
        monkey = line.get("monkey", {})
        check(monkey.get("events", 0) > 500 and monkey.get("screens", 0) >= 5,
              f"the monkey sent its events and saw the screens ({monkey})")
        check(monkey.get("purchases", 0) >= 1 and monkey.get("runs", 0) >= 1,
              f"it bought and played runs ({monkey})")
        check(line["scene_stack"] and line["scene_stack"][0] == 2, f"the hub is still there ({line['scene_stack']})")

    for seed, script, frames in REPLAYS:
        with tempfile.TemporaryDirectory() as tmp:
            out = runner.launch("--monkey", str(seed), "--script", os.path.join(FIXTURES, script),
                                "--frames", str(frames), "--data-dir", store(tmp), timeout=600)
            check(out.returncode == 0, f"{script} replays with every rule held ({out.returncode}) "
                                       f"{out.stderr[-600:]}")

    with tempfile.TemporaryDirectory() as tmp:
        line = runner.play(tmp, ["600 touch 400 55", "600 touch 400 55"], 700, "--scene", "run", "--seed", "1",
                           "--start-x", "24000")
        check(line["scene_stack"] == [2], f"two taps on continue leave the run only ({line['scene_stack']})")

    finish()


if __name__ == "__main__":
    main()
