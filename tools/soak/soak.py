#!/usr/bin/env python3
"""The long soak: headless autoplay for a given time on a release build, judging its resident memory,
then as long again on a sanitizer build, judging its reports. See run.sh."""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from runner_options import NO_RANKING_SERVER

SAMPLE_SECONDS = 10
WARM_UP_SECONDS = 60
MAX_GROWTH_KB = 2048
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "WARNING: AddressSanitizer")


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def play_round(runner, frames, seed, env, deadline, stop_at_deadline, log_path):
    """One runner process of `frames` frames; its RSS samples (age in s, kB), JSON line and end."""
    data_dir = tempfile.mkdtemp(prefix="soak-data-")
    command = [runner, "--headless", "--autoplay", "--scene", "run", "--frames", str(frames),
               "--seed", str(seed), "--data-dir", data_dir] + NO_RANKING_SERVER
    with open(log_path, "w") as log:
        started = time.monotonic()
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, env=env, text=True)
        samples = []
        stopped = False
        next_sample = started + SAMPLE_SECONDS
        while process.poll() is None:
            now = time.monotonic()
            if stop_at_deadline and now >= deadline and not stopped:
                process.send_signal(signal.SIGTERM)
                stopped = True
            wake = min(next_sample, deadline) if stop_at_deadline and not stopped else next_sample
            try:
                process.wait(timeout=max(0.0, wake - now))
            except subprocess.TimeoutExpired:
                pass
            if time.monotonic() >= next_sample:
                rss = rss_kb(process.pid)
                if rss is not None and process.poll() is None:
                    samples.append((round(time.monotonic() - started), rss))
                next_sample += SAMPLE_SECONDS
        out = process.stdout.read()
        seconds = time.monotonic() - started
    shutil.rmtree(data_dir, ignore_errors=True)
    line = None
    for text in reversed(out.splitlines()):
        if text.startswith("{"):
            try:
                line = json.loads(text)
            except ValueError:
                pass
            break
    return samples, line, process.returncode, stopped, seconds


def growth_of(samples):
    """RSS growth after the first minute of the process, or None when it did not live that long."""
    later = [rss for age, rss in samples if age >= WARM_UP_SECONDS]
    return (max(later) - later[0], later[0]) if len(later) >= 2 else (None, None)


def sanitizer_reports(log_path):
    reports = []
    with open(log_path, errors="replace") as f:
        for text in f:
            if any(mark in text for mark in SANITIZER_MARKS):
                reports.append(text.rstrip())
    return reports


def describe(line):
    if not line:
        return "no JSON line"
    hero = line.get("hero", {})
    autoplay = line.get("autoplay", {})
    return (f"frames {line.get('frames')}, sim_fps {line.get('sim_fps')}, chunks passed "
            f"{autoplay.get('chunks_passed')}, hero x {hero.get('x')}")


def phase(name, runner, frames, seconds, env, judge_memory, work):
    print(f"== {name}: {runner}, rounds of {frames} frames for {seconds / 60:g} min", flush=True)
    deadline = time.monotonic() + seconds
    failures = []
    rounds = 0
    total_frames = 0
    worst_growth = None
    while time.monotonic() < deadline:
        rounds += 1
        log_path = os.path.join(work, f"{name}-{rounds}.log")
        samples, line, code, stopped, wall = play_round(runner, frames, rounds, env, deadline,
                                                        judge_memory, log_path)
        growth, baseline = growth_of(samples)
        if line:
            total_frames += int(line.get("frames", 0))
        ended = "stopped at the time limit" if stopped else f"exit {code}"
        figures = f"round {rounds}: {wall:.0f} s, {ended}; {describe(line)}"
        if samples:
            figures += (f"; RSS {samples[0][1]} kB at {samples[0][0]} s, {samples[-1][1]} kB at "
                        f"{samples[-1][0]} s")
        if growth is not None:
            figures += f", growth after the first minute {growth} kB (from {baseline} kB)"
            worst_growth = growth if worst_growth is None else max(worst_growth, growth)
        print(figures, flush=True)
        if judge_memory and samples:
            print("   samples (s:kB): " + " ".join(f"{age}:{rss}" for age, rss in samples), flush=True)
        if not stopped and code != 0:
            failures.append(f"{name} round {rounds} ended with {code} (log {log_path})")
        if judge_memory and growth is not None and growth > MAX_GROWTH_KB:
            failures.append(f"{name} round {rounds}: resident memory grew by {growth} kB after the first "
                            f"minute (limit {MAX_GROWTH_KB} kB)")
        if not judge_memory:
            reports = sanitizer_reports(log_path)
            for report in reports[:20]:
                print("   " + report)
            if reports:
                failures.append(f"{name} round {rounds}: {len(reports)} sanitizer report lines (log {log_path})")
    print(f"== {name}: {rounds} rounds, {total_frames} frames finished"
          + (f", worst growth after the first minute {worst_growth} kB" if worst_growth is not None else ""),
          flush=True)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("minutes", type=float)
    parser.add_argument("release_runner")
    parser.add_argument("sanitizer_runner")
    parser.add_argument("--round-frames", type=int, default=30_000_000)
    parser.add_argument("--sanitizer-round-frames", type=int, default=500_000)
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="soak-")
    os.makedirs(work, exist_ok=True)
    seconds = args.minutes * 60
    release_env = dict(os.environ)
    # The allocator would otherwise keep the pages of a large short-lived buffer (the autoplay's
    # occasional full search takes about 2 MB) as a high-water mark, which reads as growth although
    # nothing is held; with a fixed threshold such buffers go back to the system when freed, so the
    # samples follow the memory the runner holds.
    release_env["MALLOC_MMAP_THRESHOLD_"] = "131072"
    failures = phase("release", args.release_runner, args.round_frames, seconds, release_env, True, work)
    env = dict(os.environ)
    # The quarantine keeps freed memory poisoned to catch late uses; capped, so that an hour of play
    # does not grow it into gigabytes.
    env["ASAN_OPTIONS"] = ("detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:"
                           "thread_local_quarantine_size_kb=256:malloc_context_size=20")
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    failures += phase("sanitizers", args.sanitizer_runner, args.sanitizer_round_frames, seconds, env, False,
                      work)
    for failure in failures:
        print("soak: FAILED:", failure, file=sys.stderr)
    print(f"soak: {'failed' if failures else 'passed'} (logs in {work})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
