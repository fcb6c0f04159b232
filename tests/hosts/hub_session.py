#!/usr/bin/env python3
"""The game from launch to the hub and back, on the real headless runner.

1. From the logo: the logo, the story, the hub with the ranking panel at rest, the day's reward taken,
   the start tapped twice (the item shop at rest, then a run pushed over the hub).
2. With --clock: the first launch offers day 1, whose 500 gold are credited once; launches on eight
   consecutive days from Saturday 2026-12-26 offer days 1 to 7 and then 1; a launch in the next week
   clears the week's figures of the profile.
3. The autoplay from the logo plays the hub as a player: it takes the reward and starts a run, and the
   next one after the first has ended.
4. Without --seed, two sessions with the same --clock play the same run.
5. With --give: each good of the item shop and each gold pack, bought by a tap on its button, changes the
   balances by exactly the catalogue's price (and gives the pack's gold); with too little the gold-lack
   exchange opens or nothing happens, and nothing changes.

Usage: hub_session.py RUNNER CATALOGUE
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RUNNER, CATALOGUE = sys.argv[1], sys.argv[2]
GOLD, DIAMOND = "itemid_currency_goldcoin", "itemid_currency_diamond"
DAY_ONE_GOLD = 500
TAKE_REWARD = "410 54"
START = "584 80"
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def run(data, lines, frames, extra=(), seed=("--seed", "1")):
    script = os.path.join(data, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    cmd = [RUNNER, "--headless"] + list(seed) + ["--data-dir", os.path.join(data, "store"), "--script", script,
                                                 "--frames", str(frames), "--profile-set", "isFirst=false"] + list(extra)
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=240)
    if out.returncode != 0:
        raise SystemExit("runner failed: %s\n%s" % (out.returncode, out.stderr[-2000:]))
    return json.loads(out.stdout.strip().splitlines()[-1])


def load(path):
    with open(path) as f:
        return json.load(f)


def ignores_anchor(node):
    """Scenes, layers and menus cover the screen and are placed by their corner, whatever their anchor."""
    return node.get("size") == [800.0, 480.0] and node.get("anchor") == [0.5, 0.5]


def nodes(node, parent_origin=(0.0, 0.0)):
    """Every node with the screen point of its bottom-left corner (no node here is scaled or turned)."""
    w, h = node.get("size", [0, 0])
    ax, ay = (0, 0) if ignores_anchor(node) else node.get("anchor", [0, 0])
    x, y = node.get("position", [0, 0])
    origin = (parent_origin[0] + x - ax * w, parent_origin[1] + y - ay * h)
    yield node, origin
    for child in node.get("children", []):
        yield from nodes(child, origin)


def find(root, kind):
    return [n for n, _ in nodes(root) if n.get("kind") == kind]


def centre_of_button_in_cell(root, picture):
    """The screen centre of the buy button in the list cell that shows `picture`."""
    for cell, origin in nodes(root):
        if cell.get("kind") != "TableViewCell":
            continue
        if not any(c.get("frame") == picture for c in cell.get("children", [])):
            continue
        for node, corner in nodes(cell, (origin[0] - cell["position"][0], origin[1] - cell["position"][1])):
            if node.get("kind") == "ZoButton" and node.get("visible"):
                return corner[0] + node["size"][0] / 2, corner[1] + node["size"][1] / 2
    return None


def balances(data):
    db = sqlite3.connect(os.path.join(data, "store", "inventory.db"))
    out = dict(db.execute("SELECT item_id, balance FROM balances"))
    db.close()
    return out


def profile(data):
    root = ET.parse(os.path.join(data, "store", "UserDefault.xml")).getroot()
    return {e.get("key"): (e.text or "") for e in root}


def from_launch():
    data = tempfile.mkdtemp(prefix="hub-launch-")
    lines = ["100 dump %s/logo.json" % data, "400 dump %s/story.json" % data, "700 touch " + TAKE_REWARD,
             "760 dump %s/hub.json" % data, "800 touch " + START, "900 dump %s/shop.json" % data,
             "950 touch " + START]
    line = run(data, lines, 4000)
    logo = find(load(data + "/logo.json"), "StartLogoScene")
    check(bool(logo) and any(n.get("kind") == "Armature" and n.get("visible") for n in logo[0]["children"]),
          "the launch shows the logo")
    story = find(load(data + "/story.json"), "StartLogoScene")
    pictures = [n.get("frame") for n in story[0]["children"]] if story else []
    check("storyScene_1.png" in pictures, "then the story (%s)" % [p for p in pictures if p])
    hub = load(data + "/hub.json")
    ranking = find(hub, "RankPanel")
    check(hub.get("kind") == "MainScene" and ranking and ranking[0]["position"] == [0.0, 0.0],
          "then the hub, its ranking panel at rest")
    check(not find(hub, "DailyRewardLayer"), "the day's reward was taken")
    store = find(load(data + "/shop.json"), "StorePanel")
    check(store and store[0]["position"] == [0.0, 0.0], "the first start tap brings the item shop to rest")
    check(line["scene_stack"] == [2, 1] and line["scene_tag"] == 1,
          "the second starts a run over the hub: %s" % line["scene_stack"])
    check(balances(data).get(GOLD) == DAY_ONE_GOLD, "the day's reward credited %d gold" % DAY_ONE_GOLD)


def autoplay_from_launch():
    data = tempfile.mkdtemp(prefix="hub-autoplay-")
    line = run(data, [], 60000, ["--autoplay"])
    check(line["runs"] >= 2 and line["runs_settled"] >= 1 and line["scene_stack"][0] == 2,
          "the autoplay plays from the logo through the hub, run after run (%d runs)" % line["runs"])
    check(balances(data).get(GOLD, 0) >= DAY_ONE_GOLD, "and took the day's reward")


def same_clock_same_run():
    """The draws of a session: the gold box's random item, then the run's scenery."""
    lines = ["5 touch " + TAKE_REWARD, "40 touch " + START, "100 touch 330 199", "160 touch 400 216",
             "200 touch 400 216", "240 touch 400 216", "300 touch " + START]
    draws = []
    for _ in range(2):
        data = tempfile.mkdtemp(prefix="hub-clock-seed-")
        line = run(data, lines + ["290 dump %s/badge.json" % data], 1700,
                   ["--scene", "hub", "--clock", "2026-12-26 10:00:00", "--give", GOLD + "=500"], seed=())
        badge = find(load(data + "/badge.json"), "RandomItemBadge")
        item = [c.get("frame") or c.get("text") for c in badge[0]["children"]] if badge else None
        draws.append((item, line.get("run", {}).get("scenery_type")))
    check(draws[0] == draws[1] and draws[0][0] and draws[0][1],
          "without --seed, the same --clock draws the same: %s" % (draws,))


def day_shown(data, clock, extra=()):
    """Launches at `clock`, takes the reward offered; the day it showed, 0 when none."""
    line = run(data, ["5 dump %s/day.json" % data, "6 touch " + TAKE_REWARD], 20,
               ["--scene", "hub", "--clock", clock] + list(extra))
    rewards = find(load(data + "/day.json"), "DailyRewardLayer")
    return int(rewards[0]["day"]) if rewards else 0, line


def calendar():
    data = tempfile.mkdtemp(prefix="hub-clock-")
    first, _ = day_shown(data, "2026-12-26 09:00:00")
    again, _ = day_shown(data, "2026-12-26 21:00:00")
    check(first == 1 and again == 0, "the first launch offers day 1, a second that day nothing (%d, %d)" %
          (first, again))
    check(balances(data).get(GOLD) == DAY_ONE_GOLD, "day 1 credited %d gold once" % DAY_ONE_GOLD)

    data = tempfile.mkdtemp(prefix="hub-week-")
    dates = ["2026-12-%02d" % d for d in range(26, 32)] + ["2027-01-01", "2027-01-02"]
    shown = [day_shown(data, d + " 10:00:00")[0] for d in dates]
    check(shown == [1, 2, 3, 4, 5, 6, 7, 1], "eight consecutive days from a Saturday offer %s" % shown)

    data = tempfile.mkdtemp(prefix="hub-newweek-")
    week = ["--profile-set", "weeklyScore=4105", "--profile-set", "weeklyConsume=40",
            "--profile-set", "weeklyScoreRank=3", "--profile-set", "weeklyFortuneRank=7"]
    day_shown(data, "2026-12-30 10:00:00")
    day_shown(data, "2026-12-31 10:00:00", week)
    kept = profile(data)
    day_shown(data, "2027-01-04 10:00:00")
    cleared = profile(data)
    fields = ("weeklyScore", "weeklyConsume", "weeklyScoreRank", "weeklyFortuneRank")
    check(all(kept.get(k, "0") != "0" for k in fields), "a launch in the same week keeps the week's figures")
    check(all(cleared.get(k, "0") == "0" for k in fields) and cleared.get("rewardDay") == "1",
          "a launch in the next week clears them: %s" % {k: cleared.get(k) for k in fields})


def prices():
    with open(CATALOGUE) as f:
        items = json.load(f)
    out = {}
    for group in items.values() if isinstance(items, dict) else [items]:
        for item in group if isinstance(group, list) else []:
            if "price" in item:
                out[item["itemId"]] = item
    return out


SHOP = [("itemid_good_random_tool_2", "store_item_do_box.png"), ("itemid_good_random_tool", "store_item_gold_box.png"),
        ("itemid_good_sprint_2", "store_item_dash_2.png"), ("itemid_good_sprint", "store_item_dash.png"),
        ("itemid_good_protect", "store_item_protect.png"), ("itemid_good_fight", "store_item_fight.png"),
        ("itemid_good_double_gold", "random_gold_add.png")]
# A slow drag up the list shows its last rows.
SCROLL = ["200 down 200 80"] + ["%d move 200 %d" % (201 + i, 80 + 12 * (i + 1)) for i in range(20)] + ["221 up 200 320"]


def buy_in_shop(item, picture, gold, diamonds):
    """Taps the buy button of a shop row; the balances before and after, and the dump after the tap."""
    data = tempfile.mkdtemp(prefix="hub-buy-")
    give = []
    if gold:
        give += ["--give", "%s=%d" % (GOLD, gold)]
    if diamonds:
        give += ["--give", "%s=%d" % (DIAMOND, diamonds)]
    extra = ["--scene", "hub"] + give
    lines = ["5 touch " + TAKE_REWARD, "40 touch " + START]
    lines += SCROLL if picture in [p for _, p in SHOP[4:]] else []
    run(data, lines + ["300 dump %s/list.json" % data], 301, extra)
    at = centre_of_button_in_cell(load(data + "/list.json"), picture)
    if at is None:
        return None
    before = balances(data)
    os.remove(os.path.join(data, "store", "inventory.db"))
    os.remove(os.path.join(data, "store", "UserDefault.xml"))
    run(data, lines + ["310 touch %d %d" % at, "400 dump %s/after.json" % data], 401, extra)
    return before, balances(data), load(data + "/after.json")


def shop():
    catalogue = prices()
    for item, picture in SHOP:
        entry = catalogue[item]
        result = buy_in_shop(item, picture, 5000, 200)
        if result is None:
            check(False, "%s: its row is on the list" % item)
            continue
        before, after, _ = result
        paid = entry["currency"]
        other = DIAMOND if paid == GOLD else GOLD
        check(before[paid] - after[paid] == entry["price"] and before[other] == after[other],
              "%s costs exactly %d %s" % (item, entry["price"], paid))
        check(after.get(item, 0) == before.get(item, 0) + 1, "%s is held once more" % item)
    # Short of gold: 500 of the day's reward, 600 asked. With 50 diamonds the exchange opens.
    for diamonds, opens in ((50, True), (49, False)):
        before, after, dump = buy_in_shop("itemid_good_double_gold", "random_gold_add.png", 0, diamonds)
        offers = find(dump, "PurchaseLayer")
        check(bool(offers) == opens and before == after,
              "gold short with %d diamonds: the exchange %s, nothing changes" %
              (diamonds, "opens" if opens else "stays shut"))
    before, after, dump = buy_in_shop("itemid_good_sprint_2", "store_item_dash_2.png", 0, 4)
    check(not find(dump, "PurchaseLayer") and before == after, "diamonds short: nothing happens, nothing changes")


def gold_packs():
    catalogue = prices()
    for i in range(4):
        item = "itemid_currency_gold_pack_%d" % (i + 1)
        entry = catalogue[item]
        data = tempfile.mkdtemp(prefix="hub-pack-")
        extra = ["--scene", "hub", "--give", "%s=%d" % (DIAMOND, 100)]
        lines = ["5 touch " + TAKE_REWARD, "40 touch 571 450", "100 touch %d 75" % (134 + 176 * i)]
        run(data, lines[:2], 60, extra)
        before = balances(data)
        os.remove(os.path.join(data, "store", "inventory.db"))
        os.remove(os.path.join(data, "store", "UserDefault.xml"))
        run(data, lines, 200, extra)
        after = balances(data)
        check(before[DIAMOND] - after[DIAMOND] == entry["price"] and
              after[GOLD] - before[GOLD] == entry["gives"]["amount"],
              "gold pack %d: %d diamonds for %d gold" % (i + 1, entry["price"], entry["gives"]["amount"]))
    data = tempfile.mkdtemp(prefix="hub-pack-short-")
    extra = ["--scene", "hub", "--give", "%s=%d" % (DIAMOND, 9)]
    run(data, ["5 touch " + TAKE_REWARD, "40 touch 571 450", "100 touch 134 75"], 200, extra)
    check(balances(data).get(DIAMOND) == 9 and balances(data).get(GOLD) == DAY_ONE_GOLD,
          "a pack the diamonds do not cover: nothing changes")


from_launch()
autoplay_from_launch()
same_clock_same_run()
calendar()
shop()
gold_packs()
if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
