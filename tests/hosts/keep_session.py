#!/usr/bin/env python3
"""What a player keeps, end to end on the real runner: each payment, grant and reward is stored once.

1. Three launches to the hub against the ranking server (on a free loopback port) make one server
   account, stored in the profile.
2. Launches on 2027-01-04, 01-05, 01-04, 01-05, 01-06, 01-04 pay exactly the day rewards of days 1, 2 and 3;
   the other launches show no reward.
3. Diamonds spent on the long sprint and the first gold pack are in the stored weekly consume after a
   clean exit, and the box bought holds its draw in the stored profile.
4. With the inventory unusable at a run's end the result screen says the gold is not stored yet; the
   next launch with a working inventory pays it once, also with a --give of gold in between.
5. A damaged settings file grants hero 0 no second time.
6. The week that spans 31 December 2026 is settled on its Saturday and shown and paid once, also when the
   server is asked again on its Friday, 1 January 2027, and dates the settlement otherwise.

Usage: keep_session.py RUNNER RANKING_SERVER
"""
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, balances, check, dump, finish, profile, scratch, store, windows

RUNNER, SERVER = Runner(sys.argv[1], "--profile-set", "isFirst=false"), sys.argv[2]
NOWHERE = ("--ranking-url", "http://127.0.0.1:9")
GOLD, DIAMOND, SPRINT = "itemid_currency_goldcoin", "itemid_currency_diamond", "itemid_good_sprint"
TAKE = "410 54"       # the daily reward's take button
START = "584 80"      # the hub's start button
GOLD_ADD = "571 450"  # the gold balance's add button


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_server(data, now=None):
    port = free_port()
    clock = ["--now", now] if now else []
    server = subprocess.Popen([SERVER, "--listen", "127.0.0.1:%d" % port, "--db", os.path.join(data, "rank.db"), *clock],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
            return server, port
        except OSError:
            time.sleep(0.05)
    server.kill()
    raise SystemExit("the ranking server did not start")


def one_account():
    data = scratch("keep-account-")
    server, port = start_server(data)
    try:
        accounts = []
        for n in range(3):
            # Enough frames for the server's replies to arrive; the day's reward is left open.
            RUNNER.play(data, [], 20000, "--scene", "hub", "--ranking-url", "http://127.0.0.1:%d" % port)
            accounts.append(profile(data).get("account", ""))
    finally:
        server.terminate()
        server.wait()
    db = sqlite3.connect(os.path.join(data, "rank.db"))
    try:
        made = db.execute("SELECT COUNT(*) FROM roles").fetchone()[0]
    finally:
        db.close()
    check(accounts[0] != "" and len(set(accounts)) == 1, "the first launch's account is stored and kept (%s)" % accounts)
    check(made == 1, "three launches made one server account (%d)" % made)


def day_rewards():
    data = scratch("keep-days-")
    shown = []
    for n, date in enumerate(["04", "05", "04", "05", "06", "04"]):
        lines = ["5 dump %s/d%d.json" % (data, n), "10 touch " + TAKE]
        RUNNER.play(data, lines, 30, "--scene", "hub", "--clock", "2027-01-%s 10:00:00" % date, *NOWHERE)
        dialog = windows(dump("%s/d%d.json" % (data, n)), ("DailyRewardLayer",)).get("DailyRewardLayer")
        shown.append(int(dialog["day"]) if dialog else 0)
    check(shown == [1, 2, 0, 0, 3, 0], "moving the clock back and forth shows days 1, 2 and 3 once (%s)" % shown)
    paid = balances(data)
    check(paid.get(GOLD, 0) == 500 + 800 and paid.get(SPRINT, 0) == 2,
          "exactly three rewards paid: 500 gold, 2 sprints, 800 gold (%s gold, %s sprints)"
          % (paid.get(GOLD), paid.get(SPRINT)))


def consume_and_box():
    data = scratch("keep-consume-")
    shop = 110  # the item shop has slid in
    lines = ["10 touch " + TAKE, "30 touch " + START, "%d touch 330 %d" % (shop, 260 - 61 * 2),
             "%d touch 330 %d" % (shop + 30, 260 - 61 * 0), "%d touch 400 240" % (shop + 90),
             "%d touch 400 240" % (shop + 100), "%d touch 400 240" % (shop + 110),
             "%d touch %s" % (shop + 160, GOLD_ADD), "%d touch 134 75" % (shop + 200)]
    clock = ("--clock", "2027-01-05 10:00:00")
    RUNNER.play(data, lines, shop + 260, "--scene", "hub", "--give", DIAMOND + "=200", *clock, *NOWHERE)
    db = sqlite3.connect(os.path.join(store(data), "inventory.db"))
    try:
        spent = db.execute("SELECT COALESCE(SUM(price), 0) FROM purchases WHERE currency = ?", (DIAMOND,)).fetchone()[0]
        items = sorted(r[0] for r in db.execute("SELECT item_id FROM purchases"))
    finally:
        db.close()
    stored = profile(data)
    check(len(items) == 3 and spent > 0, "the long sprint, the diamond box and the first gold pack were bought (%s)" % items)
    check(int(stored.get("weeklyConsume", "0")) == spent,
          "the stored weekly consume is the %d diamonds spent (%s)" % (spent, stored.get("weeklyConsume")))
    check(int(stored.get("randomId", "-1")) >= 100, "the box's draw is stored (%s)" % stored.get("randomId"))


def unstored_gold():
    data = scratch("keep-gold-")
    os.makedirs(store(data))
    broken = os.path.join(store(data), "inventory.db")
    with open(broken, "w") as f:
        f.write("not a database " * 20)
    run = ("--scene", "run", "--seed", "1", "--start-x", "24000", *NOWHERE)
    RUNNER.play(data, ["1400 dump %s/result.json" % data], 1401, *run)
    result = windows(dump(data + "/result.json"), ("ScoreLayer",)).get("ScoreLayer") or {}
    gold = int(result.get("gold", 0))
    check(gold > 0 and result.get("gold_stored") is False, "the result screen says the gold is not stored yet (gold %d, stored %s)" % (gold, result.get("gold_stored")))
    os.remove(broken)
    RUNNER.play(data, [], 5, "--scene", "hub", "--give", GOLD + "=7", *NOWHERE)
    check(balances(data).get(GOLD) == gold + 7, "the next launch pays the %d gold beside the 7 given" % gold)
    RUNNER.play(data, [], 5, "--scene", "hub", *NOWHERE)
    check(balances(data).get(GOLD) == gold + 7, "and only once")


def first_hero():
    data = scratch("keep-hero-")
    RUNNER.play(data, [], 5, "--scene", "hub", *NOWHERE)
    for damage in ("", "<?xml version=\"1.0\"?><userDefaultRoot><entry key=", "\x01garbage"):
        with open(os.path.join(store(data), "UserDefault.xml"), "w") as f:
            f.write(damage)
        RUNNER.play(data, [], 5, "--scene", "hub", *NOWHERE)
    check(balances(data).get("itemid_good_role_0") == 1, "damaged settings files grant hero 0 no second level")


def settled_once():
    data = scratch("keep-settle-")
    played, saturday, friday = "2026-12-22 10:00:00", "2026-12-26 10:00:00", "2027-01-01 10:00:00"
    server, port = start_server(data, played)
    url = ("--ranking-url", "http://127.0.0.1:%d" % port)
    # The server's replies take wall-clock time while the frames do not wait: a launch whose reply came
    # after it ended is followed by another, as a player would launch again.
    try:
        for _ in range(5):
            RUNNER.play(data, ["10 touch " + TAKE], 3000, "--scene", "hub", "--clock", played, *url, "--profile-set",
                        "weeklyScore=5000", "--profile-set", "lastYear=2026", "--profile-set", "lastDay=356")
            if profile(data).get("account"):
                break
    finally:
        server.terminate()
        server.wait()
    shown = []
    diamonds = []
    for now in (saturday, friday):
        server, port = start_server(data, now)
        url = ("--ranking-url", "http://127.0.0.1:%d" % port)
        # The confirm button at its right end, which on the hub is clear of the tip that opens the rules.
        lines = ["10 touch " + TAKE] + ["%d touch 455 30" % f for f in range(60, 6000, 20)]
        lines += ["%d dump %s/s%d.json" % (f, data, f) for f in range(100, 6000, 100)]
        seen = 0
        try:
            for _ in range(3 if now == saturday else 1):
                RUNNER.play(data, lines, 6000, "--scene", "hub", "--clock", now, *url)
                seen += sum(1 for f in range(100, 6000, 100)
                            if windows(dump("%s/s%d.json" % (data, f)), ("SettleRewardLayer",)))
                if balances(data).get(DIAMOND, 0) > 0:
                    break
        finally:
            server.terminate()
            server.wait()
        shown.append(seen)
        diamonds.append(balances(data).get(DIAMOND, 0))
    check(shown[0] > 0 and diamonds[0] > 0, "the settlement shows on Saturday and pays %d diamonds" % diamonds[0])
    check(shown[1] == 0 and diamonds[1] == diamonds[0],
          "on Friday 1 January the same week is neither shown nor paid again (shown in %d dumps, %d diamonds)"
          % (shown[1], diamonds[1]))


one_account()
day_rewards()
consume_and_box()
unstored_gold()
first_hero()
settled_once()
finish()
