#!/usr/bin/env python3
"""Runs the headless runner end to end: frames, JSON line, tree dump, script and screenshot."""
import json
import os
import subprocess
import sys
import tempfile


def run(runner, *args):
    proc = subprocess.run([runner, "--headless", *args], capture_output=True, text=True, timeout=120)
    return proc.returncode, proc.stdout, proc.stderr


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def main():
    runner = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        dump = os.path.join(tmp, "tree.json")
        code, out, err = run(runner, "--frames", "600", "--data-dir", data, "--dump", dump)
        check(code == 0, f"exit code {code}: {err}")
        line = json.loads(out.strip().splitlines()[-1])
        check(line["frames"] == 600, f"frames in {line}")
        check("scene_tag" in line and line["sim_fps"] > 0, f"figures in {line}")
        tree = json.load(open(dump))
        check(isinstance(tree.get("kind"), str) and isinstance(tree.get("children"), list), f"tree root: {str(tree)[:200]}")

        script = os.path.join(tmp, "input.txt")
        middump = os.path.join(tmp, "mid.json")
        shot = os.path.join(tmp, "shot.png")
        with open(script, "w") as f:
            f.write(f"5 touch 400 70\n10 dump {middump}\n12 screenshot {shot}\n")
        code, out, err = run(runner, "--frames", "20", "--data-dir", data, "--script", script)
        check(code == 0, f"scripted run exit code {code}: {err}")
        check(os.path.exists(middump), "the script's dump was written")
        with open(shot, "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "the screenshot is a PNG")

        with open(script, "w") as f:
            f.write("5 touch 400\n")
        code, out, err = run(runner, "--frames", "20", "--data-dir", data, "--script", script)
        check(code == 2 and "line 1" in err, f"a bad script line is named: {code} {err}")
    print("ok")


if __name__ == "__main__":
    main()
