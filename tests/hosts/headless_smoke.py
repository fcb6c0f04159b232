#!/usr/bin/env python3
"""Runs the headless runner end to end: frames, JSON line, tree dump, script and screenshot."""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, check, dump, finish, store


def main():
    runner = Runner(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        tree_file = os.path.join(tmp, "tree.json")
        line = runner.line("--frames", "600", "--data-dir", store(tmp), "--dump", tree_file, timeout=120)
        check(line["frames"] == 600, f"the line counts the 600 frames run ({line['frames']})")
        check("scene_tag" in line and line["sim_fps"] > 0,
              f"the line has the scene and the speed ({line.get('sim_fps')})")
        tree = dump(tree_file)
        check(isinstance(tree.get("kind"), str) and isinstance(tree.get("children"), list),
              f"the dump is a tree of nodes ({str(tree)[:80]})")

        middump = os.path.join(tmp, "mid.json")
        shot = os.path.join(tmp, "shot.png")
        runner.play(tmp, ["5 touch 400 70", f"10 dump {middump}", f"12 screenshot {shot}"], 20)
        check(os.path.exists(middump), "the script's dump was written")
        with open(shot, "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "the screenshot is a PNG")

        script = os.path.join(tmp, "bad.txt")
        with open(script, "w") as f:
            f.write("5 touch 400\n")
        out = runner.launch("--frames", "20", "--data-dir", store(tmp), "--script", script, timeout=120)
        check(out.returncode == 2 and "line 1" in out.stderr,
              f"a bad script line is named: {out.returncode} {out.stderr}")
    finish()


if __name__ == "__main__":
    main()
