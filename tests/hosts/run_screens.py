#!/usr/bin/env python3
"""The run's screens end to end, on the real runner over the hub.

1. A scripted run: pause, continue, the 3-2-1 countdown, the hero's death, the result screen's continue
   once its figures are final, back on the hub; the profile and the inventory hold the settlement.
2. The revive offer with a ranking server on a free loopback port: the offer shows the server's
   temporary rank; buying revives the hero after the countdown for 20 diamonds; the second death goes
   straight to the result; in the next run, declining leads to the result.
3. Kill -9 during settlements: a player who never jumps plays runs in a row (each ends soon, its result
   is continued and the hub starts the next) and the runner is killed, often just as a settlement is
   being stored; at the next launch the gold paid and the profile's best always match a whole number of
   settlements of the same runs played without a kill.

Usage: run_screens.py RUNNER RANKING_SERVER
"""
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, balances, check, dump, finish, profile, scratch, store, windows

RUNNER, SERVER = Runner(sys.argv[1]), sys.argv[2]
START_X = "24000"  # far enough for a settlement worth some gold
# Every session plays runs over the hub from the same seed and start.
RUN = ("--scene", "run", "--seed", "1", "--start-x", START_X, "--profile-set", "isFirst=false")
LOAD_END = 215     # the run's loading is over by then
DAY_ONE_GOLD = 500  # the first launch's daily reward
WINDOWS = ("PauseLayer", "ZoCountDownAnim", "ScoreLayer", "PurchaseLayer", "MainScene")


def run(data, script_lines, frames, extra=()):
    return RUNNER.play(data, script_lines, frames, *RUN, *extra)


def opened(dump_file):
    """The windows open in a dump file."""
    return windows(dump(dump_file), WINDOWS)


def probe(data, script_lines, first, last, step, extra=()):
    """Dumps every `step` frames from `first` to `last`; the windows open at each."""
    lines = list(script_lines) + ["%d dump %s/p%d.json" % (f, data, f) for f in range(first, last + 1, step)]
    run(data, lines, last + 1, extra)
    return {f: opened("%s/p%d.json" % (data, f)) for f in range(first, last + 1, step)}


def first_frame(seen, kind, after=0, test=lambda w: True):
    for f in sorted(seen):
        if f > after and kind in seen[f] and test(seen[f][kind]):
            return f
    return None


def balance(data, item):
    return balances(data).get(item, 0)


def scripted_run():
    data = scratch("screens-")
    pause = ["%d touch 763 446" % LOAD_END, "%d touch 400 265" % (LOAD_END + 25)]
    seen = probe(data, pause, LOAD_END + 10, 1500, 10)
    result_final = first_frame(seen, "ScoreLayer", test=lambda w: w.get("finished"))
    check(result_final is not None, "the hero dies and the result's figures become final")
    if result_final is None:
        return
    tap = result_final + 20
    lines = pause + ["%d dump %s/pause.json" % (LOAD_END + 10, data),
                     "%d dump %s/countdown.json" % (LOAD_END + 35, data),
                     "%d dump %s/result.json" % (tap - 1, data),
                     "%d touch 400 55" % tap]
    shutil.rmtree(store(data), ignore_errors=True)
    line = run(data, lines, tap + 30)
    check("PauseLayer" in opened(data + "/pause.json"), "the pause menu is open after the pause button")
    countdown = opened(data + "/countdown.json")
    check("ZoCountDownAnim" in countdown and "PauseLayer" not in countdown,
          "continue closes the menu and the countdown runs")
    result = opened(data + "/result.json").get("ScoreLayer")
    check(result is not None and result.get("finished"), "the result screen is open with final figures")
    check(line["scene_tag"] == 2 and line["scene_stack"] == [2], "the run ends on the hub")
    check(line["runs"] == 1 and line["runs_settled"] == 1 and line["run"]["ended"], "one run, settled")
    stored = profile(data)
    res = line["result"]
    check(int(stored.get("highestScore", 0)) == res["score"] > 0, "the profile holds the best score %s" % res)
    check(int(stored.get("furthestDist", 0)) == res["distance"] > 0, "the profile holds the distance")
    check(balance(data, "itemid_currency_goldcoin") == res["gold"] > 0, "the inventory holds the gold")
    check(stored.get("pendingSettlement", "") == "" and not pending_records(data), "no settlement is left pending")


def pending_records(data):
    """The settlement records left in the data folder."""
    folder = os.path.join(store(data), "settlements")
    return [n for n in os.listdir(folder) if n.endswith(".pending")] if os.path.isdir(folder) else []


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_server(data):
    port = free_port()
    server = subprocess.Popen([SERVER, "--listen", "127.0.0.1:%d" % port, "--db", os.path.join(data, "rank.db")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
            return server, port
        except OSError:
            time.sleep(0.05)
    server.kill()
    raise SystemExit("the ranking server did not start")


def revive_offer():
    data = scratch("revive-")
    server, port = start_server(data)
    try:
        extra = ["--give", "itemid_currency_diamond=40", "--ranking-url", "http://127.0.0.1:%d" % port]
        # The offer waits for the player; the paused run is cheap, so the wait is long in frames and the
        # rank's reply has the wall-clock time it needs.
        seen = probe(data, [], LOAD_END, 1200, 5, extra)
        offer = first_frame(seen, "PurchaseLayer")
        check(offer is not None, "the first death opens the revive offer")
        if offer is None:
            return
        wait = offer + 20000
        buy = ["%d dump %s/offer.json" % (wait, data), "%d touch 420 132" % (wait + 1)]
        shutil.rmtree(store(data), ignore_errors=True)
        seen = probe(data, buy, wait + 2, wait + 3000, 10, extra)
        text = opened(data + "/offer.json").get("PurchaseLayer", {}).get("text", "")
        check(text.isdigit(), "the offer shows the temporary rank from the server (%r)" % text)
        check("ZoCountDownAnim" in seen[wait + 2], "buying starts the countdown")
        result = first_frame(seen, "ScoreLayer", wait, lambda w: w.get("finished"))
        check(result is not None and "PurchaseLayer" not in seen[result] and
              all("PurchaseLayer" not in seen[f] for f in seen if f > wait + 2),
              "the second death goes straight to the result")
        if result is None:
            return
        # Continue, take the day's reward waiting on the hub, start the next run (the first tap on
        # start shows the item shop, the second starts), and decline its offer.
        tap = result + 10
        nxt = buy + ["%d touch 400 55" % tap, "%d touch 410 54" % (tap + 20), "%d touch 584 80" % (tap + 40),
                     "%d touch 584 80" % (tap + 100)]
        shutil.rmtree(store(data), ignore_errors=True)
        seen = probe(data, nxt, tap + 110, tap + 1600, 10, extra)
        second = first_frame(seen, "PurchaseLayer", tap + 110)
        check(second is not None, "the next run's death offers the revive again")
        if second is None:
            return
        decline = nxt + ["%d touch 251 132" % (second + 20)]
        shutil.rmtree(store(data), ignore_errors=True)
        seen = probe(data, decline, second + 21, second + 400, 10, extra)
        check(first_frame(seen, "ScoreLayer", second) is not None, "declining leads to the result")
        shutil.rmtree(store(data), ignore_errors=True)
        line = run(data, decline, second + 400, extra)
        check(line["runs"] == 2 and line["runs_settled"] == 2, "two runs, both settled: %s" % line["runs"])
        check(line["run"]["revive_times"] == 0, "the declined run was not revived")
        diamonds = balance(data, "itemid_currency_diamond")
        check(diamonds == 20, "one revive cost 20 of the 40 diamonds (%d left)" % diamonds)
    finally:
        server.terminate()
        server.wait()


# Continue on the result screen (which also takes the day's reward waiting on the hub) and start on the
# hub (twice: the item shop, then the run), over and over; during a run these touches only swing the
# sword.
TAPS = ["%d touch %s" % (f, "400 55" if (f // 40) % 2 else "584 80") for f in range(40, 30000, 40)]


def settlements(data, frames):
    """The settlements of an uninterrupted session, in order: (score, gold)."""
    seen = probe(data, TAPS, 10, frames, 10)
    out, last = [], None
    for f in sorted(seen):
        w = seen[f].get("ScoreLayer")
        if w and (last is None or last[0] != f - 10):
            out.append((int(w["score"]), int(w["gold"])))
        last = (f, w) if w else None
    return out


def kill_trials():
    trials = int(os.environ.get("RUNNER_KILL_TRIALS", "0")) or 24
    frames = 30000
    ref_dir = scratch("kill-ref-")
    ref = settlements(ref_dir, frames)
    check(len(ref) >= 3, "the runs are settled one after another (%d)" % len(ref))
    interrupted = 0
    rng = random.Random(20141220)
    for trial in range(trials):
        data = scratch("kill-")
        script = os.path.join(data, "taps.txt")
        with open(script, "w") as f:
            f.write("\n".join(TAPS) + "\n")
        child = RUNNER.start(*RUN, "--data-dir", store(data), "--frames", str(frames), "--script", script)
        # Half the kills land as soon as a settlement record appears after a random moment, the others
        # at a random moment.
        watch = trial % 2 == 0
        start = time.time() + (rng.uniform(0.0, 1.0) if watch else 0)
        deadline = time.time() + (3.0 if watch else rng.uniform(0.05, 1.5))
        while child.poll() is None and time.time() < deadline:
            if watch and time.time() >= start and pending_records(data):
                break
        child.send_signal(signal.SIGKILL)
        child.wait()
        pending = bool(pending_records(data))
        interrupted += pending
        # The next launch completes what the kill interrupted.
        RUNNER.launch("--scene", "run", "--data-dir", store(data), "--frames", "1", timeout=60)
        # The day's reward, once taken, is the only gold that no settlement paid.
        reward = DAY_ONE_GOLD if balance(data, "ledger_daily_reward") > 0 else 0
        gold = balance(data, "itemid_currency_goldcoin") - reward
        best = int(profile(data).get("highestScore", "0") or 0)
        left = profile(data).get("pendingSettlement", "") + "".join(pending_records(data))
        matches = [k for k in range(len(ref) + 1)
                   if sum(g for _, g in ref[:k]) == gold and max([0] + [s for s, _ in ref[:k]]) == best]
        check(matches and left == "", "trial %d: gold %d and best %d are those of whole settlements%s" %
              (trial, gold, best, " (killed mid-settlement)" if pending else ""))
        shutil.rmtree(data, ignore_errors=True)
    print("%d of %d kills fell inside a settlement" % (interrupted, trials))
    check(interrupted > 0, "some kills fell inside a settlement")


scripted_run()
revive_offer()
kill_trials()
finish()
