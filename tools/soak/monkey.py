#!/usr/bin/env python3
"""The monkey over many sessions: `runner --headless --monkey SEED` for each seed (or, with --minutes,
for new seeds until the time is up), a few side by side. A session fails when the runner exits
non-zero (a broken rule of the monkey, a crash, a sanitizer report) or prints a sanitizer report; its
stderr, with the seed, the frame, the last events and the replay script's path, is shown. Prints each
session's monkey figures, the screens seen over all of them, and a closing 'N passed, N failed'.
  tools/soak/monkey.py --runner build-san/hosts/runner --seeds 1-10 --frames 20000 --jobs 2
  tools/soak/monkey.py --runner build/hosts/runner --minutes 30 --frames 200000 --jobs 8"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "WARNING: AddressSanitizer")
# Nothing listens on the discard port: the sessions never reach the pack's ranking address.
NOBODY = "http://127.0.0.1:9"


def seed_range(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def start(runner, seed, frames, keep):
    data = tempfile.mkdtemp(prefix=f"monkey-{seed}-")
    err = open(os.path.join(data, "stderr.txt"), "w+")
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:quarantine_size_mb=64")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    command = [runner, "--headless", "--monkey", str(seed), "--frames", str(frames), "--data-dir", data,
               "--ranking-url", NOBODY]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=err, text=True, env=env)
    return {"seed": seed, "process": process, "data": data, "err": err, "started": time.monotonic(),
            "keep": keep}


def finish(session):
    out, _ = session["process"].communicate()
    session["err"].seek(0)
    err = session["err"].read()
    session["err"].close()
    code = session["process"].returncode
    seconds = time.monotonic() - session["started"]
    line = {}
    try:
        line = json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        pass
    reported = [m for m in SANITIZER_MARKS if m in err]
    ok = code == 0 and not reported and "monkey" in line
    monkey = line.get("monkey", {})
    figures = {k: monkey.get(k) for k in ("events", "screens", "purchases", "runs")}
    print(f"seed {session['seed']}: {'ok' if ok else 'FAILED'} in {seconds:.0f} s, monkey {figures}, "
          f"runs_settled {line.get('runs_settled')}, sim_fps {line.get('sim_fps')}", flush=True)
    if not ok:
        print(f"  exit {code}{', ' + ', '.join(reported) if reported else ''}\n" + err[-6000:], flush=True)
        kept = os.path.join(session["keep"], f"monkey-{session['seed']}")
        shutil.rmtree(kept, ignore_errors=True)
        shutil.copytree(session["data"], kept)
        print(f"  its data folder and replay script are kept in {kept}", flush=True)
    shutil.rmtree(session["data"], ignore_errors=True)
    return ok, monkey


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", default="build-san/hosts/runner")
    parser.add_argument("--seeds", default="1-10", help="FIRST-LAST (ignored with --minutes)")
    parser.add_argument("--frames", type=int, default=20000, help="frames of each session")
    parser.add_argument("--jobs", type=int, default=2, help="sessions side by side")
    parser.add_argument("--minutes", type=float, help="new seeds (from 1001 on) until the time is up")
    parser.add_argument("--keep", default=tempfile.gettempdir(), help="where a failed session's folder goes")
    args = parser.parse_args()

    seeds = seed_range(args.seeds)
    deadline = time.monotonic() + args.minutes * 60 if args.minutes else None
    next_seed = 1001
    running, passed, failed, screens = [], 0, 0, set()
    started = time.monotonic()
    while True:
        while len(running) < args.jobs:
            if deadline is None and seeds:
                running.append(start(args.runner, seeds.pop(0), args.frames, args.keep))
            elif deadline is not None and time.monotonic() < deadline:
                running.append(start(args.runner, next_seed, args.frames, args.keep))
                next_seed += 1
            else:
                break
        if not running:
            break
        done = next((s for s in running if s["process"].poll() is not None), None)
        if done is None:
            time.sleep(0.2)
            continue
        running.remove(done)
        ok, monkey = finish(done)
        passed += ok
        failed += not ok
        screens.update(monkey.get("screen_names", []))
    print(f"screens seen over all sessions ({len(screens)}): {', '.join(sorted(screens))}")
    print(f"monkey sessions took {time.monotonic() - started:.0f} s")
    print(f"monkey: {passed} passed, {failed} failed")
    sys.exit(1 if failed or not passed else 0)


if __name__ == "__main__":
    main()
