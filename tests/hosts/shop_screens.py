#!/usr/bin/env python3
"""The daily reward, the item shop and the gold exchange end to end, on the real runner started at the hub.

1. Launches on fixed days (--clock): the first launch shows the day-1 reward and taking it credits 500
   gold once, also when the game ended before it was taken; eight launches on consecutive days from
   Saturday 2026-12-26 show days 1 to 7 and then 1, and credit exactly each day's reward; the first
   launch of the next week clears the weekly figures of the profile.
2. With --give of enough gold and diamonds, buying each shop good and each gold pack changes the
   inventory's balances by exactly the catalogue's prices (and the hub's labels show them); with too
   little the shortage path opens (the gold-lack exchange, or nothing) and nothing changes.

Usage: shop_screens.py RUNNER
"""
import json
import os
import shutil
import sys

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, balances, check, dump, finish, profile, scratch, store, windows

RUNNER = Runner(sys.argv[1], "--scene", "hub", "--ranking-url", "http://127.0.0.1:9", "--profile-set", "isFirst=false")
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "..", "assets", "config", "catalogue.json")
GOLD, DIAMOND = "itemid_currency_goldcoin", "itemid_currency_diamond"
# The seven days' rewards: the item and the amount.
REWARDS = {1: (GOLD, 500), 2: ("itemid_good_sprint", 2), 3: (GOLD, 800), 4: ("itemid_good_double_gold", 2),
           5: (GOLD, 1500), 6: ("itemid_good_fight", 2), 7: (DIAMOND, 30)}
SHOP = ["itemid_good_random_tool_2", "itemid_good_random_tool", "itemid_good_sprint_2", "itemid_good_sprint",
        "itemid_good_protect", "itemid_good_fight", "itemid_good_double_gold"]
WEEKLY = ("weeklyScore", "weeklyConsume", "weeklyScoreRank", "weeklyFortuneRank")
PACKS = ["itemid_currency_gold_pack_%d" % n for n in range(1, 5)]
WINDOWS = ("DailyRewardLayer", "OpenBoxLayer", "PurchaseLayer", "GoldLayer")
TAKE = "410 54"        # the daily reward's take button
START = "584 80"       # the hub's start button
GOLD_ADD = "571 450"   # the gold balance's add button
SHOP_SHOWN = 110       # the first tap on start at frame 30 has slid the item shop in by then
PURCHASE_EXCHANGE = "itemid_currency_gold_pack_5"  # the gold-lack exchange of the purchase dialog


def run(data, lines, frames, clock, extra=()):
    return RUNNER.play(data, lines, frames, "--clock", clock, *extra)


def dump_of(data, name):
    return dump(os.path.join(data, name))


def open_windows(root):
    return windows(root, WINDOWS)


def labels(root):
    """The hub's balance labels: gold and diamonds, as shown."""
    shown = {}
    for child in root.get("children", []):
        if child.get("kind") == "LabelBMFont" and child.get("position") in ([506.0, 450.0], [685.0, 450.0]):
            shown[GOLD if child["position"][0] == 506.0 else DIAMOND] = child.get("text")
    return shown


def moved(before, after):
    """Every balance that changed, by how much (ledgers of the inventory itself left out)."""
    return {item: after.get(item, 0) - before.get(item, 0)
            for item in set(before) | set(after)
            if not item.startswith("ledger_") and after.get(item, 0) != before.get(item, 0)}


def fresh():
    return scratch("shop-")


def first_launch():
    data = fresh()
    try:
        lines = ["5 dump %s/open.json" % data, "10 touch " + TAKE, "11 touch " + TAKE, "20 dump %s/after.json" % data]
        run(data, lines, 30, "2026-12-26 10:00:00")
        shown = open_windows(dump_of(data, "open.json")).get("DailyRewardLayer")
        check(shown is not None and shown.get("day") == 1, "the first launch shows the day-1 reward")
        after = dump_of(data, "after.json")
        check("DailyRewardLayer" not in open_windows(after), "taking it closes the dialog")
        check(balances(data).get(GOLD) == 500, "taking it credits 500 gold, once for two taps")
        check(labels(after).get(GOLD) == "500", "the hub's gold label shows the 500 gold")
        run(data, ["5 dump %s/again.json" % data], 10, "2026-12-26 22:00:00")
        check("DailyRewardLayer" not in open_windows(dump_of(data, "again.json")) and balances(data).get(GOLD) == 500,
              "a second launch the same day shows nothing and credits nothing")
    finally:
        shutil.rmtree(data)

    # The game ends with the dialog open (as when it is killed): the reward waits for the next launch.
    data = fresh()
    try:
        run(data, [], 10, "2026-12-26 10:00:00")
        run(data, ["5 dump %s/open.json" % data, "10 touch " + TAKE], 20, "2026-12-26 10:30:00")
        shown = open_windows(dump_of(data, "open.json")).get("DailyRewardLayer")
        check(shown is not None and shown.get("day") == 1, "a reward left open is offered again the same day")
        run(data, ["5 dump %s/again.json" % data], 10, "2026-12-26 11:00:00")
        check("DailyRewardLayer" not in open_windows(dump_of(data, "again.json")) and balances(data).get(GOLD) == 500,
              "and once taken it is credited once")
    finally:
        shutil.rmtree(data)


def eight_days():
    data = fresh()
    days = ["2026-12-%d" % d for d in range(26, 32)] + ["2027-01-01", "2027-01-02"]
    weekly = [k + "=" + v for k, v in zip(WEEKLY, ("4321", "55", "3", "7"))] + ["weeklyReward=true"]
    shown_days = []
    try:
        for n, day in enumerate(days):
            extra = []
            if n == 1:
                for entry in weekly:
                    extra += ["--profile-set", entry]
            before = balances(data) if n else {}
            run(data, ["5 dump %s/d%d.json" % (data, n), "10 touch " + TAKE], 20, day + " 09:00:00", extra)
            dialog = open_windows(dump_of(data, "d%d.json" % n)).get("DailyRewardLayer")
            shown = int(dialog["day"]) if dialog else 0
            shown_days.append(shown)
            if shown:
                item, amount = REWARDS[shown]
                want = {item: amount}
                if n == 0:
                    want["itemid_good_role_0"] = 1  # the very first launch also grants hero 0
                check(moved(before, balances(data)) == want,
                      "%s: taking day %d credits exactly %d of %s" % (day, shown, amount, item))
            stored = profile(data)
            if n == 6:
                kept = {k: stored.get(k) for k in WEEKLY}
                check(kept == dict(zip(WEEKLY, ("4321", "55", "3", "7"))),
                      "the week's figures stay through its last day, Friday (%s)" % kept)
        check(shown_days == [1, 2, 3, 4, 5, 6, 7, 1],
              "eight consecutive days from Saturday show days 1-7 and then 1 (shown %s)" % shown_days)
        stored = profile(data)
        cleared = [stored.get(k, "0") for k in WEEKLY]
        check(cleared == ["0", "0", "0", "0"] and stored.get("weeklyReward", "false") in ("false", "0"),
              "the first launch of the next week clears the weekly fields (%s)" % cleared)
        check(stored.get("rewardDay") == "1", "and the calendar stands on day 1 (%s)" % stored.get("rewardDay"))
        totals = balances(data)
        check(totals.get(GOLD) == 3300 and totals.get(DIAMOND) == 30 and totals.get("itemid_good_sprint") == 2,
              "the eight rewards add up: 3300 gold, 30 diamonds, 2 sprints")
    finally:
        shutil.rmtree(data)


def catalogue():
    with open(CATALOGUE) as f:
        items = json.load(f)["items"]
    return {i["itemId"]: i for i in items}


def shop_row_taps(row):
    """Touches that tap the shop row's buy button, scrolling the list when the row is below its view."""
    if row < 4:
        return ["%d touch 330 %d" % (SHOP_SHOWN, 260 - 61 * row)]
    drag = ["%d down 200 100" % SHOP_SHOWN] + ["%d move 200 %d" % (SHOP_SHOWN + 2 * k, 100 + 48 * k)
                                               for k in range(1, 5)] + ["%d up 200 292" % (SHOP_SHOWN + 10)]
    return drag + ["%d touch 330 %d" % (SHOP_SHOWN + 40, 260 - 61 * row + 184)]


def buy(row_taps, gifts, clock="2026-12-26 10:00:00", opener="30 touch " + START):
    """One launch that takes the day's reward, opens the shop or the exchange and taps; the balances
    before (after the reward) and after, and the last dump."""
    data = fresh()
    try:
        extra = []
        for item, n in gifts.items():
            extra += ["--give", "%s=%d" % (item, n)]
        run(data, ["10 touch " + TAKE], 20, clock, extra)
        before = balances(data)
        shutil.rmtree(store(data))
        lines = ["10 touch " + TAKE, opener] + row_taps + ["199 dump %s/end.json" % data]
        run(data, lines, 200, clock, extra)
        return before, balances(data), dump_of(data, "end.json")
    finally:
        shutil.rmtree(data)


def purchases():
    items = catalogue()
    for row, item in enumerate(SHOP):
        entry = items[item]
        before, after, end = buy(shop_row_taps(row), {GOLD: 5000, DIAMOND: 100})
        want = {item: 1, entry["currency"]: -int(entry["price"])}
        check(moved(before, after) == want, "shop row %d: %s costs exactly %d %s (moved %s)"
              % (row, item, entry["price"], entry["currency"], moved(before, after)))
        check(labels(end).get(GOLD) == str(after.get(GOLD)) and labels(end).get(DIAMOND) == str(after.get(DIAMOND)),
              "shop row %d: the hub's labels show the new balances" % row)
        if row < 2:
            box = open_windows(end).get("OpenBoxLayer")
            check(box is not None and box.get("box_kind") == (1 - row), "shop row %d: the treasure box opens" % row)
    for n, pack in enumerate(PACKS):
        entry = items[pack]
        taps = ["60 touch %d 75" % (48 + 176 * n + 86), "150 touch 65 390"]
        before, after, end = buy(taps, {DIAMOND: 100}, opener="30 touch " + GOLD_ADD)
        check("GoldLayer" not in open_windows(end), "gold pack %d: the back button leaves the exchange" % (n + 1))
        want = {DIAMOND: -int(entry["price"]), GOLD: entry["gives"]["amount"]}
        check(moved(before, after) == want, "gold pack %d: %d diamonds for %d gold (moved %s)"
              % (n + 1, entry["price"], entry["gives"]["amount"], moved(before, after)))
        check(labels(end).get(GOLD) == str(after.get(GOLD)), "gold pack %d: the gold label shows it" % (n + 1))


def shortages():
    items = catalogue()
    tool = int(items["itemid_good_random_tool"]["price"])
    senior = int(items["itemid_good_random_tool_2"]["price"])
    dash = int(items["itemid_good_sprint_2"]["price"])
    pack = int(items[PACKS[0]]["price"])
    # The day's reward leaves 500 gold, less than the gold random tool and the double gold cost, and
    # gold never pays for a diamond good.
    assert tool > 500 and int(items["itemid_good_double_gold"]["price"]) > 500
    cases = [("the gold random tool with 50 diamonds", shop_row_taps(1), {DIAMOND: 50}, "30 touch " + START,
              PURCHASE_EXCHANGE),
             ("the gold random tool with 49 diamonds", shop_row_taps(1), {DIAMOND: 49}, "30 touch " + START, None),
             ("the double gold with 50 diamonds", shop_row_taps(6), {DIAMOND: 50}, "30 touch " + START,
              PURCHASE_EXCHANGE),
             ("the double gold with 49 diamonds", shop_row_taps(6), {DIAMOND: 49}, "30 touch " + START, None),
             ("the diamond random tool one diamond short", shop_row_taps(0), {DIAMOND: senior - 1},
              "30 touch " + START, None),
             ("the diamond dash one diamond short", shop_row_taps(2), {DIAMOND: dash - 1}, "30 touch " + START,
              None),
             ("the first gold pack one diamond short", ["60 touch 134 75"], {DIAMOND: pack - 1},
              "30 touch " + GOLD_ADD, None)]
    for name, taps, gifts, opener, dialog in cases:
        before, after, end = buy(taps, gifts, opener=opener)
        opened = open_windows(end).get("PurchaseLayer")
        check((opened or {}).get("item") == dialog and "OpenBoxLayer" not in open_windows(end),
              "%s: %s" % (name, "the gold-lack exchange opens" if dialog else "nothing opens"))
        check(moved(before, after) == {}, "%s: nothing changes" % name)


first_launch()
eight_days()
purchases()
shortages()
finish()
