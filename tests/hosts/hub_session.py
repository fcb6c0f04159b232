#!/usr/bin/env python3
"""The game from launch to the hub and back, on the real headless runner.

1. From the logo: the logo, the story, the hub with the ranking panel at rest, the day's reward taken,
   the start tapped twice (the item shop at rest, then a run pushed over the hub).
2. The autoplay from the logo plays the hub as a player: it takes the reward and starts a run, and the
   next one after the first has ended.
3. Without --seed, two sessions with the same --clock play the same run.

The reward's calendar and the shop's purchases are checked by shop_screens.py.

Usage: hub_session.py RUNNER
"""
import sys

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, balances, check, dump, find, finish, scratch

GOLD = "itemid_currency_goldcoin"
DAY_ONE_GOLD = 500
TAKE_REWARD = "410 54"
START = "584 80"
RUNNER = Runner(sys.argv[1], "--profile-set", "isFirst=false")
SEEDED = ("--seed", "1")


def from_launch():
    data = scratch("hub-launch-")
    lines = ["100 dump %s/logo.json" % data, "400 dump %s/story.json" % data, "700 touch " + TAKE_REWARD,
             "760 dump %s/hub.json" % data, "800 touch " + START, "900 dump %s/shop.json" % data,
             "950 touch " + START]
    # The session ends while the run's hero, over the clear first chunk and into the second, still runs:
    # no run has settled, so the gold held is the reward's alone.
    line = RUNNER.play(data, lines, 1500, *SEEDED)
    logo = find(dump(data + "/logo.json"), "StartLogoScene")
    check(bool(logo) and any(n.get("kind") == "Armature" and n.get("visible") for n in logo[0]["children"]),
          "the launch shows the logo")
    story = find(dump(data + "/story.json"), "StartLogoScene")
    pictures = [n.get("frame") for n in story[0]["children"]] if story else []
    check("storyScene_1.png" in pictures, "then the story (%s)" % [p for p in pictures if p])
    hub = dump(data + "/hub.json")
    ranking = find(hub, "RankPanel")
    check(hub.get("kind") == "MainScene" and ranking and ranking[0]["position"] == [0.0, 0.0],
          "then the hub, its ranking panel at rest")
    check(not find(hub, "DailyRewardLayer"), "the day's reward was taken")
    store = find(dump(data + "/shop.json"), "StorePanel")
    check(store and store[0]["position"] == [0.0, 0.0], "the first start tap brings the item shop to rest")
    check(line["scene_stack"] == [2, 1] and line["scene_tag"] == 1,
          "the second starts a run over the hub: %s" % line["scene_stack"])
    check(balances(data).get(GOLD) == DAY_ONE_GOLD, "the day's reward credited %d gold" % DAY_ONE_GOLD)


def autoplay_from_launch():
    data = scratch("hub-autoplay-")
    line = RUNNER.play(data, [], 60000, *SEEDED, "--autoplay")
    check(line["runs"] >= 2 and line["runs_settled"] >= 1 and line["scene_stack"][0] == 2,
          "the autoplay plays from the logo through the hub, run after run (%d runs)" % line["runs"])
    check(balances(data).get(GOLD, 0) >= DAY_ONE_GOLD, "and took the day's reward")


def same_clock_same_run():
    """The draws of a session: the gold box's random item, then the run's scenery."""
    lines = ["5 touch " + TAKE_REWARD, "40 touch " + START, "100 touch 330 199", "160 touch 400 216",
             "200 touch 400 216", "240 touch 400 216", "300 touch " + START]
    draws = []
    for _ in range(2):
        data = scratch("hub-clock-seed-")
        line = RUNNER.play(data, lines + ["290 dump %s/badge.json" % data], 1700, "--scene", "hub", "--clock",
                           "2026-12-26 10:00:00", "--give", GOLD + "=500")
        badge = find(dump(data + "/badge.json"), "RandomItemBadge")
        item = [c.get("frame") or c.get("text") for c in badge[0]["children"]] if badge else None
        draws.append((item, line.get("run", {}).get("scenery_type")))
    check(draws[0] == draws[1] and draws[0][0] and draws[0][1],
          "without --seed, the same --clock draws the same: %s" % (draws,))


from_launch()
autoplay_from_launch()
same_clock_same_run()
finish()
