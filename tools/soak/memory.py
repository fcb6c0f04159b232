#!/usr/bin/env python3
"""The runner's memory over an hour of autoplay: its peak resident size, and how much it grows from
the start of the second run to the end. See the README's "Soak and crash trials".

The runner plays FRAMES frames headless with the autoplay (216,000 frames: an hour of play at 60
frames a second). Its input script dumps the node tree every EVERY frames into a file of its own;
each file is the sign that the frame was reached, and the runner's VmRSS is read from /proc as it
appears, so every sample belongs to a known frame. The peak is the process's maximum resident size
as the kernel counts it (what `/usr/bin/time -v` prints). The frame at which the second run starts
is found by replaying the same seed for fewer frames (the game plays a seed the same way every
time) and reading `runs` from the runner's line. Exit status 1 when a limit is broken."""
import argparse
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

from runner_options import NO_RANKING_SERVER

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def command(args, frames, data_dir):
    ranking = [] if "--ranking-url" in args.runner_args else NO_RANKING_SERVER  # unless the caller names one
    return [args.runner, "--headless", "--autoplay", "--frames", str(frames), "--seed", str(args.seed),
            "--profile-set", "isFirst=false", "--data-dir", data_dir] + ranking + args.runner_args


def last_line(text):
    for line in reversed(text.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    raise SystemExit("memory: the runner printed no line")


def memory_kb(pid):
    """VmRSS and VmHWM of a live process, or None."""
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(("VmRSS:", "VmHWM:")):
                    fields[line.split(":")[0]] = int(line.split()[1])
    except OSError:
        return None
    return (fields["VmRSS"], fields["VmHWM"]) if len(fields) == 2 else None


def measured_run(args, work):
    """Plays the frames once; the (frame, kB) samples, the peak in kB, the line and the wall time."""
    marks = os.path.join(work, "marks")
    os.makedirs(marks)
    checkpoints = list(range(args.every, args.frames + 1, args.every))
    script = os.path.join(work, "checkpoints.txt")
    with open(script, "w") as f:
        for frame in checkpoints:
            f.write(f"{frame - 1} dump {marks}/{frame}\n")  # script frames count from 0
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    out_path, err_path = os.path.join(work, "out"), os.path.join(work, "err")
    started = time.monotonic()
    with open(out_path, "w") as out, open(err_path, "w") as err:
        process = subprocess.Popen(command(args, args.frames, data_dir) + ["--script", script], stdout=out,
                                   stderr=err)
        samples = []
        high_water_kb = 0
        pending = list(checkpoints)
        while pending and process.poll() is None:
            if os.path.exists(os.path.join(marks, str(pending[0]))):
                memory = memory_kb(process.pid)
                if memory is not None:
                    samples.append((pending.pop(0), memory[0]))
                    high_water_kb = max(high_water_kb, memory[1])
                continue
            time.sleep(0.0005)
        code = process.wait()
    seconds = time.monotonic() - started
    if code != 0:
        with open(err_path) as err:
            raise SystemExit(f"memory: the runner ended with {code}: {err.read().strip()}")
    # The peak of the whole process as the kernel kept it, frames after the last sample included (the
    # runner is the first child this script waited for); the kernel brings its high-water mark up to
    # date lazily, so the samples' own figures count too.
    peak_kb = max([resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, high_water_kb] +
                  [kb for _, kb in samples])
    with open(out_path) as out:
        line = last_line(out.read())
    return samples, peak_kb, line, seconds


def runs_after(args, frames, work):
    data_dir = tempfile.mkdtemp(dir=work)
    out = subprocess.run(command(args, frames, data_dir), capture_output=True, text=True, check=True).stdout
    shutil.rmtree(data_dir)
    return last_line(out)["runs"]


def second_run_checkpoint(args, work):
    """The first checkpoint frame at which the second run has started."""
    low, high = 0, args.frames // args.every  # runs < 2 after low checkpoints, >= 2 after high
    while high - low > 1:
        middle = (low + high) // 2
        if runs_after(args, middle * args.every, work) >= 2:
            high = middle
        else:
            low = middle
    return high * args.every


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runner", default=os.path.join(ROOT, "build", "hosts", "runner"))
    parser.add_argument("--frames", type=int, default=216_000)
    parser.add_argument("--every", type=int, default=3_600, help="frames between samples (a minute)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-peak-mb", type=float, default=64)
    parser.add_argument("--max-growth-mb", type=float, default=2)
    parser.add_argument("runner_args", nargs="*", help="more runner options, after --")
    args = parser.parse_args()
    if args.every <= 0 or args.frames < 2 * args.every:
        parser.error("--frames must hold at least two samples of --every frames")

    work = tempfile.mkdtemp(prefix="runner-memory-")
    try:
        samples, peak_kb, line, seconds = measured_run(args, work)
        failures = []
        if line.get("runs", 0) < 2:
            failures.append(f"{line.get('runs')} runs in {args.frames} frames; the growth needs two")
            second = None
        else:
            second = second_run_checkpoint(args, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"runner: {' '.join(command(args, args.frames, 'DIR')[1:])}")
    print(f"frames {line['frames']}, runs {line.get('runs')}, runs settled {line.get('runs_settled')}, "
          f"sim_fps {line.get('sim_fps')}, wall {seconds:.1f} s (sampling included)")
    print("samples (frame:kB): " + " ".join(f"{frame}:{kb}" for frame, kb in samples))
    print(f"peak resident: {peak_kb} kB ({peak_kb / 1024:.1f} MB; limit {args.max_peak_mb:g} MB)")
    if peak_kb > args.max_peak_mb * 1024:
        failures.append(f"peak resident {peak_kb} kB over {args.max_peak_mb:g} MB")
    later = [kb for frame, kb in samples if second is not None and frame >= second]
    if len(later) >= 2:
        growth = max(later) - later[0]
        print(f"second run started by frame {second}: resident {later[0]} kB there, at most {max(later)} kB "
              f"after, growth {growth} kB (limit {args.max_growth_mb:g} MB)")
        if growth > args.max_growth_mb * 1024:
            failures.append(f"grew by {growth} kB after the second run started")
    elif second is not None:
        failures.append(f"fewer than two samples after frame {second}; use a smaller --every")
    for failure in failures:
        print("memory: FAILED:", failure, file=sys.stderr)
    print(f"memory: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
