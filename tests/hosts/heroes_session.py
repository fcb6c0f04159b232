#!/usr/bin/env python3
"""Heroes and the skill end to end, on the real runner from the logo on.

A first launch gives the currency and takes the day's login reward, so that the second launch opens the
hub with nothing over it. In the second launch a player opens the hero selection, buys hero 1, chooses
it, opens its level-up screen and buys 29 levels (1 to 30, where the third heart comes), goes back to
the hub, raises the skill once and starts a run. Between the two launches the inventory and the profile
change by exactly those purchases and their prices, and the run's line has hero 1 at level 30 with the
tables' health and fight value and its shield up at the start.

Usage: heroes_session.py RUNNER
"""
import os
import sqlite3
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # ctest runs the scripts in the source tree, which stays clean
from runner_session import Runner, balances, check, dump, finish, nodes, profile, store

RUNNER = Runner(sys.argv[1])
GOLD_GIVEN, DIAMONDS_GIVEN = 60000, 10
HERO_PRICE = 12000
LEVEL_PRICES = [100 * level for level in range(1, 30)]  # from level L to L + 1
SKILL_PRICE = 2
LOGO_TAPS = range(260, 360, 20)  # the logo takes a tap once it has played
HUB_READY = 420


def launch(work, script_lines, frames, extra=()):
    today = time.localtime()
    return RUNNER.play(work, script_lines, frames, "--seed", "7", "--profile-set", "isFirst=false",
                       "--profile-set", "lastYear=%d" % today.tm_year, "--profile-set",
                       "lastDay=%d" % today.tm_yday, "--profile-set", "rewardDay=1",
                       # No ranking server answers there, so the profile changes only by what the player does.
                       "--ranking-url", "http://127.0.0.1:9", *extra)


def purchases(work):
    with sqlite3.connect(os.path.join(store(work), "inventory.db")) as db:
        return db.execute("SELECT item_id, currency, price FROM purchases ORDER BY id").fetchall()


def kinds(dump_file):
    return {n.get("kind") for n in nodes(dump(dump_file))}


def main():
    with tempfile.TemporaryDirectory() as work:
        taps = ["%d touch 400 240" % f for f in LOGO_TAPS]
        # The day's reward, taken, so that the next launch of the day shows the hub alone.
        first = launch(work, taps + ["%d touch 409 53" % HUB_READY], HUB_READY + 30,
                       ["--give", "itemid_currency_goldcoin=%d" % GOLD_GIVEN,
                        "--give", "itemid_currency_diamond=%d" % DIAMONDS_GIVEN])
        check(first["scene_tag"] == 2, "the first launch ends on the hub")
        before, bought_before, profile_before = balances(work), purchases(work), profile(work)

        f = HUB_READY
        steps = taps + ["%d dump %s/hub.json" % (f - 2, work)]
        steps.append("%d touch 716 364" % f)              # the change-hero button
        steps.append("%d dump %s/select.json" % (f + 20, work))
        steps.append("%d touch 310 75" % (f + 30))        # hero 1's buy button
        steps.append("%d touch 312 230" % (f + 50))       # hero 1's card: choose it
        steps.append("%d touch 310 75" % (f + 70))        # its level-up screen
        steps.append("%d dump %s/upgrade.json" % (f + 90, work))
        level_up = f + 100
        for i in range(len(LEVEL_PRICES)):
            steps.append("%d touch 510 77" % (level_up + 10 * i))
        f = level_up + 10 * len(LEVEL_PRICES) + 20
        steps.append("%d touch 142 397" % f)              # back from the level-up screen
        steps.append("%d touch 65 390" % (f + 20))        # back from the hero selection
        steps.append("%d touch 584 80" % (f + 50))        # start: the item shop and the side buttons
        steps.append("%d touch 716 267" % (f + 120))      # the skill button
        steps.append("%d dump %s/skill.json" % (f + 140, work))
        steps.append("%d touch 511 120" % (f + 150))      # one skill level
        steps.append("%d touch 140 395" % (f + 170))      # back to the hub
        start = f + 200
        steps.append("%d dump %s/back.json" % (start - 5, work))
        steps.append("%d touch 584 80" % start)           # start the run
        line = launch(work, steps, start + 230)

        check("MainScene" in kinds(work + "/hub.json"), "the hub is up")
        check("RoleSelectLayer" in kinds(work + "/select.json"), "the change-hero button opens the hero selection")
        check("UpgradeLayer" in kinds(work + "/upgrade.json"), "hero 1's button opens its level-up screen")
        check("SkillUpgradeLayer" in kinds(work + "/skill.json"), "the skill button opens the skill screen")
        back = kinds(work + "/back.json")
        check(not back & {"RoleSelectLayer", "UpgradeLayer", "SkillUpgradeLayer", "PurchaseLayer"},
              "every screen and dialog is closed again")

        after, bought, profile_after = balances(work), purchases(work), profile(work)
        spent_gold = HERO_PRICE + sum(LEVEL_PRICES)
        check(after.get("itemid_currency_goldcoin") == before["itemid_currency_goldcoin"] - spent_gold,
              "gold fell by the hero's and the levels' prices (%d)" % spent_gold)
        check(after.get("itemid_currency_diamond") == before["itemid_currency_diamond"] - SKILL_PRICE,
              "diamonds fell by the skill level's price")
        check(after.get("itemid_good_role_1") == 30, "hero 1 is at level 30")
        check(after.get("itemid_good_skill_0") == 1, "the skill is at level 1")
        changed = {k for k in set(before) | set(after) if before.get(k) != after.get(k)}
        check(changed == {"itemid_currency_goldcoin", "itemid_currency_diamond", "itemid_good_role_1",
                          "itemid_good_skill_0"}, "nothing else in the inventory changed: %s" % sorted(changed))
        new = bought[len(bought_before):]
        expected = ([("itemid_good_role_1", "itemid_currency_goldcoin", HERO_PRICE)] +
                    [("itemid_good_role_1", "itemid_currency_goldcoin", p) for p in LEVEL_PRICES] +
                    [("itemid_good_skill_0", "itemid_currency_diamond", SKILL_PRICE)])
        check(new == expected, "the purchase record holds each price paid, once")
        check(profile_after.get("roleId") == "1", "the profile's hero is hero 1")
        changed = {k for k in set(profile_before) | set(profile_after)
                   if profile_before.get(k) != profile_after.get(k)}
        check(changed <= {"roleId", "weeklyConsume", "randomId"},
              "the profile changed only in the hero, the week's diamonds and the run's bonus: %s" % sorted(changed))
        check(profile_after.get("weeklyConsume") == str(int(profile_before.get("weeklyConsume") or 0) + SKILL_PRICE),
              "the skill's diamonds count for the week")

        hero = line.get("hero", {})
        check(line.get("scene_tag") == 1, "the run is on")
        check(hero.get("role_id") == 1 and hero.get("level") == 30, "the run plays hero 1 at level 30: %s" %
              {k: hero.get(k) for k in ("role_id", "level")})
        check(hero.get("max_hp") == 3 and hero.get("fight") == 1420,
              "with three hearts and a fight value of 1420: %s" % {k: hero.get(k) for k in ("max_hp", "fight")})
        check(hero.get("shield") is True, "and its shield up at the start")


main()
finish()
