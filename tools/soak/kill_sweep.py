#!/usr/bin/env python3
"""Kill -9 at every call that changes a file of the data folder, then relaunch and check what the player keeps.

For each case (a clean session of the headless runner on a prepared data folder), strace first lists the
calls that change a file (write, pwrite64, fsync, fdatasync, rename, unlink, ftruncate, in every thread);
each call that touches the data folder is then a trial: the same session again, killed by strace at that
call, then a plain relaunch. After it:
  - every balance moved by exactly what the purchase record paid and gave, plus the case's grants (the
    day's reward by its ledger, the run's gold by the settlement's ledger), and nothing else;
  - a treasure box's draw is held exactly when a box was paid;
  - the weekly consume equals the diamonds the record shows spent in this ranking week;
  - a run's gold is paid at most once and no settlement record is left behind.

  kill_sweep.py RUNNER RANKING_SERVER [--cases shop,hero,daily,run,settle] [--sample N]

--sample N runs N trials per case, spread over the kill points (the everyday test run); without it every
kill point is tried. Prints the trials, the kills and the failures per case; exits non-zero on a failure.
"""
import argparse
import datetime
import json
import os
import re
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from runner_options import NO_RANKING_SERVER as NOWHERE

CALLS = ("write", "pwrite64", "fsync", "fdatasync", "rename", "unlink", "ftruncate")
GOLD, DIAMOND = "itemid_currency_goldcoin", "itemid_currency_diamond"
DOUBLE_GOLD = "itemid_good_double_gold"
BOXES = ("itemid_good_random_tool", "itemid_good_random_tool_2")
CLOCK = "2027-01-05 10:00:00"  # a Tuesday
SETTLE_CLOCK = "2027-01-09 10:00:00"  # the Saturday after: the week of CLOCK is settled
TAKE, START, GOLD_ADD, DISMISS = "410 54", "584 80", "571 450", "400 240"
SHOP = 110  # the item shop has slid in after the first start tap at 30


def shop_script():
    lines = ["10 touch " + TAKE, "30 touch " + START]
    f = SHOP
    for row, is_box in ((2, False), (0, True), (1, True), (3, False)):
        lines.append("%d touch 330 %d" % (f, 260 - 61 * row))
        f += 30
        if is_box:  # the box's dialog takes three taps to open and close
            lines += ["%d touch %s" % (f + 10 * k, DISMISS) for k in range(3)]
            f += 60
    lines += ["%d touch %s" % (f, GOLD_ADD), "%d touch 134 75" % (f + 40), "%d touch 65 390" % (f + 100)]
    return lines, f + 140


def hero_script():
    f = 40
    lines = ["10 touch " + TAKE, "%d touch 716 364" % f, "%d touch 310 75" % (f + 30), "%d touch 312 230" % (f + 50),
             "%d touch 310 75" % (f + 70)]
    lines += ["%d touch 510 77" % (f + 100 + 10 * i) for i in range(3)]
    return lines, f + 160


CASES = {
    "shop": {"gives": {GOLD: 5000, DIAMOND: 100}, "script": shop_script(), "scene": "hub"},
    "hero": {"gives": {GOLD: 60000}, "script": hero_script(), "scene": "hub"},
    "daily": {"gives": {}, "script": (["10 touch " + TAKE], 30), "scene": "hub"},
    "run": {"gives": {DOUBLE_GOLD: 1}, "script": ([], 1401), "scene": "run",
            "extra": ["--seed", "1", "--start-x", "24000"]},
    # The week played on CLOCK with a score on the board, settled on the Saturday after: the reward
    # dialog, then the settlement's confirm button (which pays), tapped at its right end until the screen
    # has come: on the hub that place is clear of the ranking panel's tip, which opens the ranking rules.
    "settle": {"gives": {}, "scene": "hub", "clock": SETTLE_CLOCK, "server": True,
               "setup": ["--profile-set", "weeklyScore=5000", "--profile-set", "lastYear=2027",
                         "--profile-set", "lastDay=5", "--frames", "3000"],
               "script": (["10 touch " + TAKE] + ["%d touch 455 30" % f for f in range(60, 6000, 20)], 6000)},
}


def day_stamp(clock):
    year, month, day = (int(x) for x in clock.split()[0].split("-"))
    return year * 1000 + datetime.date(year, month, day).timetuple().tm_yday


class Session:
    def __init__(self, runner, server, catalogue):
        self.runner = runner
        self.server_path = server
        self.catalogue = catalogue
        self.ranking = NOWHERE
        self.clock = CLOCK

    def command(self, data, case, script, frames):
        c = CASES[case]
        return [self.runner, "--headless", "--profile-set", "isFirst=false", "--clock", self.clock, *self.ranking,
                "--scene", c["scene"], *c.get("extra", []), "--data-dir", data, "--script", script,
                "--frames", str(frames)]

    def relaunch(self, data):
        subprocess.run([self.runner, "--headless", "--profile-set", "isFirst=false", "--clock", self.clock, *NOWHERE,
                        "--scene", "hub", "--data-dir", data, "--frames", "5"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)

    def start_server(self, folder, now):
        """The project's ranking server on a free loopback port, its clock at `now`."""
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        server = subprocess.Popen([self.server_path, "--listen", "127.0.0.1:%d" % port, "--db",
                                   os.path.join(folder, "rank.db"), "--now", now],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
                self.ranking = ["--ranking-url", "http://127.0.0.1:%d" % port]
                return server
            except OSError:
                time.sleep(0.05)
        server.kill()
        raise SystemExit("kill_sweep: the ranking server did not start")


def read_state(data):
    db = sqlite3.connect(os.path.join(data, "inventory.db"))
    try:
        balances = dict(db.execute("SELECT item_id, balance FROM balances"))
        purchases = db.execute("SELECT item_id, currency, price, week FROM purchases ORDER BY id").fetchall()
    finally:
        db.close()
    root = ET.parse(os.path.join(data, "UserDefault.xml")).getroot()
    profile = {e.get("key"): (e.text or "") for e in root.iter("entry")}
    folder = os.path.join(data, "settlements")
    pending = [n for n in os.listdir(folder) if n.endswith(".pending")] if os.path.isdir(folder) else []
    return balances, purchases, profile, pending


def expected_balances(before, purchases, balances, catalogue, run_gold, settle_reward, stamp):
    """What the record and the ledgers explain: the balances before, each purchase's payment and goods,
    the day's reward by its ledger and each settled run's gold by its ledger."""
    want = {k: v for k, v in before.items() if not k.startswith("ledger_")}
    def add(item, n):
        want[item] = want.get(item, 0) + n
    for item, currency, price, _ in purchases:
        add(currency, -price)
        gives = catalogue.get(item, {}).get("gives")
        add(gives["itemId"] if gives else item, gives["amount"] if gives else 1)
    if balances.get("ledger_daily_reward") == stamp and before.get("ledger_daily_reward") != stamp:
        add(GOLD, 500)  # the day's reward: day 1 in every case
    if balances.get("ledger_settle_week", 0) != before.get("ledger_settle_week", 0):
        add(DIAMOND, settle_reward)
    runs = [k for k in balances if k.startswith("ledger_run_") and k not in before]
    for _ in runs:
        add(GOLD, run_gold)
        add(DOUBLE_GOLD, -1)
    return {k: v for k, v in want.items() if v != 0}, len(runs)


def check_trial(state, before, week, catalogue, grants):
    balances, purchases, profile, pending = state
    faults = []
    want, runs = expected_balances(before, purchases, balances, catalogue, *grants)
    have = {k: v for k, v in balances.items() if not k.startswith("ledger_") and v != 0}
    if have != want:
        faults.append("balances %s, the record explains %s" % (have, want))
    boxes = [p for p in purchases if p[0] in BOXES]
    draw = int(profile.get("randomId", "-1") or -1)
    stored = balances.get("ledger_random_draw", 0) - 2
    if boxes and (draw < 0 or draw != stored):
        faults.append("a box was paid but the draw held is %d (stored %d)" % (draw, stored))
    if not boxes and draw != -1:
        faults.append("no box was paid but a draw %d is held" % draw)
    spent = sum(p[2] for p in purchases if p[1] == DIAMOND and p[3] == week)
    consume = int(profile.get("weeklyConsume", "0") or 0)
    if consume != spent:
        faults.append("weekly consume %d, the record shows %d spent this week" % (consume, spent))
    if runs > 1 or pending:
        faults.append("run gold paid %d times, records left %s" % (runs, pending))
    return faults


def traced_env():
    """A sanitizer build's leak check stops the world through ptrace, which a traced process cannot."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    return env


def kill_points(session, base, case, work):
    """The (call, K) pairs, K counted per thread and call as strace counts them, whose call changes a
    file of the data folder in a clean session."""
    data = os.path.join(work, "points")
    shutil.copytree(base, data)
    script, frames = CASES[case]["script"]
    script_file = os.path.join(work, "script.txt")
    with open(script_file, "w") as f:
        f.write("\n".join(script) + "\n")
    log = os.path.join(work, "strace.log")
    subprocess.run(["strace", "-f", "-qq", "-y", "-o", log, "-e", "trace=" + ",".join(CALLS),
                    *session.command(data, case, script_file, frames)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True, env=traced_env())
    counts, points = {}, set()
    real = os.path.realpath(data)
    line_re = re.compile(r"^(\d+)\s+(\w+)\((.*)$")
    with open(log) as f:
        for line in f:
            m = line_re.match(line)
            if not m or m.group(2) not in CALLS:
                continue
            tid, call, args = m.groups()
            k = counts[(tid, call)] = counts.get((tid, call), 0) + 1
            if real in args or data in args:
                points.add((call, k))
    return sorted(points), script_file, frames


def sweep(session, case, sample, work_root):
    c = CASES[case]
    work = tempfile.mkdtemp(prefix="sweep-%s-" % case, dir=work_root)
    base = os.path.join(work, "base")
    gifts = sum((["--give", "%s=%d" % kv] for kv in c["gives"].items()), [])
    server = session.start_server(work, CLOCK) if c.get("server") else None
    try:
        session.clock = CLOCK
        # With a server, launched again until the server's account has arrived in time to be stored.
        for _ in range(5 if server else 1):
            subprocess.run([session.runner, "--headless", "--profile-set", "isFirst=false", "--clock", CLOCK,
                            *session.ranking, "--scene", "hub", "--data-dir", base, "--frames", "5", *gifts,
                            *c.get("setup", [])],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
            gifts = []
            if not server or read_state(base)[2].get("account"):
                break
        session.clock = c.get("clock", CLOCK)
        if server:
            server.terminate()
            server.wait()
            server = session.start_server(work, session.clock)
        return sweep_from(session, case, sample, work, base)
    finally:
        if server:
            server.terminate()
            server.wait()
        session.ranking = NOWHERE
        shutil.rmtree(work, ignore_errors=True)


def sweep_from(session, case, sample, work, base):
    before = read_state(base)[0]
    points, script_file, frames = kill_points(session, base, case, work)
    # The run's gold, from the same session without a kill.
    # The server's reply takes wall-clock time: a clean session that missed the settlement is tried again.
    for attempt in range(3):
        clean = os.path.join(work, "clean%d" % attempt)
        shutil.copytree(base, clean)
        out = subprocess.run(session.command(clean, case, script_file, frames), capture_output=True, text=True,
                             timeout=300, check=True)
        run_gold = (json.loads(out.stdout.strip().splitlines()[-1]).get("result") or {}).get("gold") or 0
        session.relaunch(clean)
        settle_reward = read_state(clean)[0].get(DIAMOND, 0) - before.get(DIAMOND, 0)
        if not CASES[case].get("server") or settle_reward > 0:
            break
    else:
        return len(points), 0, 0, ["%s: no clean session was paid the settlement" % case]
    grants = (run_gold, settle_reward, day_stamp(session.clock))
    # The ranking week the game gave this session's purchases (a case without purchases spends nothing).
    clean_rows = read_state(clean)[1]
    week = clean_rows[0][3] if clean_rows else None
    chosen = points if not sample or sample >= len(points) else \
        [points[i * len(points) // sample] for i in range(sample)]
    trials = kills = 0
    failures = []
    for n, (call, k) in enumerate(chosen):
        data = os.path.join(work, "t%d" % n)
        shutil.copytree(base, data)
        result = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + ",".join(CALLS),
                                 "-e", "inject=%s:signal=KILL:when=%d" % (call, k),
                                 *session.command(data, case, script_file, frames)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, env=traced_env())
        trials += 1
        kills += result.returncode != 0
        session.relaunch(data)
        faults = check_trial(read_state(data), before, week, session.catalogue, grants)
        if faults:
            failures.append("%s %s#%d: %s" % (case, call, k, "; ".join(faults)))
        shutil.rmtree(data, ignore_errors=True)
    return len(points), trials, kills, failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runner")
    parser.add_argument("server", help="the ranking server, for the weekly settlement")
    parser.add_argument("--cases", default=",".join(CASES))
    parser.add_argument("--sample", type=int, default=0)
    args = parser.parse_args()
    if not shutil.which("strace"):
        sys.exit("kill_sweep: strace is needed (scripts/setup.sh installs it)")
    assets = os.path.join(os.path.dirname(os.path.abspath(args.runner)), "..", "assets", "config", "catalogue.json")
    with open(assets) as f:
        catalogue = {i["itemId"]: i for i in json.load(f)["items"]}
    session = Session(args.runner, args.server, catalogue)
    root = tempfile.mkdtemp(prefix="kill-sweep-")
    total_failures = []
    try:
        for case in args.cases.split(","):
            points, trials, kills, failures = sweep(session, case, args.sample, root)
            print("kill-sweep %s: %d kill points, %d trials, %d kills, %d failures" %
                  (case, points, trials, kills, len(failures)))
            for failure in failures[:20]:
                print("FAIL  " + failure)
            total_failures += failures
    finally:
        shutil.rmtree(root, ignore_errors=True)
    sys.exit(1 if total_failures else 0)


if __name__ == "__main__":
    main()
