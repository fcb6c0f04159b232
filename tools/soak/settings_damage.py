#!/usr/bin/env python3
"""Damage the settings file once at a random place, relaunch, and check what the player keeps.

A prepared data folder (a profile with a dozen entries and an inventory holding gold) is copied for each
trial; its settings file gets one damage: a truncation, a flipped byte or a zeroed block, at a random
place. The runner then launches on it as a player would. After it:
  - every entry the damage did not touch reads back with the value an undamaged launch leaves;
  - every entry the damage touched and that did not read back, whose key is still in the file, is named
    in the log;
  - the damaged file is kept aside whenever the file no longer read whole;
  - the inventory is exactly as an undamaged launch leaves it.
An entry whose value took a changed byte but still reads whole is kept as changed (the file carries no
checksum); the trials count those.

  settings_damage.py RUNNER [--trials N] [--seed S]

Prints the trials and the counts; exits non-zero on a failure.
"""
import argparse
import glob
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

CLOCK = "2027-01-05 10:00:00"
NOWHERE = ["--ranking-url", "http://127.0.0.1:9"]
PROFILE = ["nick=Rookie", "highestScore=4321", "furthestDist=777", "weeklyScore=900", "weeklyConsume=20",
           "roleId=0", "isFirst=false", "isGuided=true", "randomId=5", "account=abc123",
           "weeklyScoreRank=12", "expLevel=3"]
ENTRY = re.compile(rb'<entry key="([^"]*)"[^>]*?(?:/>|>.*?</entry>)', re.S)


def launch(runner, folder, extra=()):
    command = [runner, "--headless", "--frames", "30", "--data-dir", folder, "--clock", CLOCK, "--seed", "1"]
    command += NOWHERE + list(extra)
    return subprocess.run(command, capture_output=True, timeout=120)


def entries(path):
    """The entries of a settings file as key: the entry's bytes (as the game wrote them)."""
    try:
        with open(path, "rb") as f:
            text = f.read()
    except OSError:
        return None
    return {m.group(1).decode("utf-8", "replace"): m.group(0) for m in ENTRY.finditer(text)}


def inventory(folder):
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(folder, "inventory.db"), uri=True)
    try:
        return sorted(db.execute("SELECT item_id, balance FROM balances").fetchall())
    finally:
        db.close()


def damage(text, rng):
    kind = rng.choice(["truncate", "flip", "zero"])
    at = rng.randrange(len(text))
    if kind == "truncate":
        return kind, text[:at], (at, len(text))
    if kind == "flip":
        damaged = bytearray(text)
        damaged[at] ^= 1 << rng.randrange(8)
        return kind, bytes(damaged), (at, at + 1)
    count = min(rng.randint(1, 64), len(text) - at)
    return kind, text[:at] + b"\0" * count + text[at + count:], (at, at + count)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runner")
    parser.add_argument("--trials", type=int, default=300)
    parser.add_argument("--seed", type=int, default=29)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="settings-damage-")
    try:
        base = os.path.join(work, "base")
        sets = sum((["--profile-set", p] for p in PROFILE), [])
        launch(args.runner, base, sets + ["--give", "itemid_currency_goldcoin=5500",
                                          "--give", "itemid_currency_diamond=100"])
        control = os.path.join(work, "control")
        shutil.copytree(base, control)
        launch(args.runner, control)
        expected, expected_inventory = entries(os.path.join(control, "UserDefault.xml")), inventory(control)
        with open(os.path.join(base, "UserDefault.xml"), "rb") as f:
            original = f.read()
        spans = [(m.start(), m.end(), m.start(1), m.end(1), m.group(1).decode()) for m in ENTRY.finditer(original)]
        failures, counts = [], {"truncate": 0, "flip": 0, "zero": 0, "salvaged": 0, "kept changed": 0,
                                "named": 0}
        for trial in range(args.trials):
            folder = os.path.join(work, "trial")
            shutil.rmtree(folder, ignore_errors=True)
            shutil.copytree(base, folder)
            kind, text, (lo, hi) = damage(original, rng)
            counts[kind] += 1
            with open(os.path.join(folder, "UserDefault.xml"), "wb") as f:
                f.write(text)
            result = launch(args.runner, folder)
            log = result.stderr.decode("utf-8", "replace")
            got = entries(os.path.join(folder, "UserDefault.xml")) or {}
            whole = "entries read back" not in log
            label = "trial %d (%s at %d..%d)" % (trial, kind, lo, hi)
            if result.returncode != 0:
                failures.append("%s: the runner failed (%d)" % (label, result.returncode))
            if not whole:
                counts["salvaged"] += 1
                copies = glob.glob(os.path.join(folder, "UserDefault.xml.broken-*"))
                if not any(open(c, "rb").read() == text for c in copies):
                    failures.append("%s: the damaged file was not kept aside" % label)
            for start, end, key_start, key_end, key in spans:
                touched = lo < end and hi > start
                if not touched:
                    if got.get(key) != expected.get(key):
                        failures.append("%s: untouched entry %s reads %r, not %r" % (label, key, got.get(key),
                                                                                    expected.get(key)))
                    continue
                if got.get(key) == expected.get(key):
                    continue
                key_intact = not (lo < key_end + 1 and hi > key_start - 5) and (kind != "truncate" or lo >= key_end + 1)
                if whole:
                    counts["kept changed"] += 1
                elif key_intact and '"%s"' % key not in log:
                    failures.append("%s: lost entry %s is not named in the log:\n%s\n%r" % (
                        label, key, log, text[max(0, lo - 40):hi + 40]))
                elif key_intact:
                    counts["named"] += 1
            if inventory(folder) != expected_inventory:
                failures.append("%s: the inventory changed" % label)
        for failure in failures[:40]:
            print("FAIL  " + failure)
        print("settings damage: %d trials (%s); %d failure(s)" % (
            args.trials, ", ".join("%s %d" % kv for kv in counts.items()), len(failures)))
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
