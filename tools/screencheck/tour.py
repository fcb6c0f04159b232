#!/usr/bin/env python3
"""The screen tour: plays the headless runner through the screens a player meets, writes a screen check
frame of each (the runner's "check" script event), makes sure each screen was reached (from its node
tree: the pictures and texts that show it), and runs tools/screencheck over all of them.

  tour.py [--build DIR] [--out DIR] [--only SESSION...]

A screen is reached when its node tree shows the pictures, texts (those drawn into pictures included),
node kinds ("kind:NAME") or selected tabs listed for it. Exit status 0 when every screen was reached
and the check found nothing; the frames stay in --out (default: a temporary folder, removed
afterwards) for a person to look at.
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
# No screen of the tour talks to a ranking server: this port has nothing listening.
NO_SERVER = "http://127.0.0.1:9"
HUB = ["--scene", "hub", "--clock", "2026-12-28 10:00:00", "--profile-set", "isFirst=false"]

# Buttons of the hub, in design points (origin bottom-left).
CLAIM = (408, 54)
SETTINGS = (95, 455)
HELP = (33, 447)
HERO = (715, 364)
START = (585, 80)


# Other players of the week: long names in several scripts, each as its game would upload it.
NAMES = ["Maximilian Alexander Longstride-Worthington", "Александра Быстрая", "Χριστόφορος Δρομέας", "王小明超级跑者",
         "محمد العداء السريع", "אליעזר הרץ המהיר", "राहुल तेज़ धावक", "สมชาย นักวิ่งเร็ว",
         "Jean-Baptiste Coureur", "김민준 달리기선수", "Ólafur Hlaupari", "Zofia Biegaczka"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def player_name(i):
    return NAMES[i % len(NAMES)] + ("" if i < len(NAMES) else " %d" % (i // len(NAMES)))


class RankingServer:
    """The project's ranking server on a free loopback port, with `players` other players seeded."""

    def __init__(self, build, folder, players=0, spends=False, now=None):
        self.port = free_port()
        self.url = "http://127.0.0.1:%d" % self.port
        command = [os.path.join(build, "server", "ranking-server"), "--listen", "127.0.0.1:%d" % self.port,
                   "--db", os.path.join(folder, "ranking.db"), "--accounts-per-hour", "0"] + (["--now", now] if now else [])
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_ready()
        # The fortune board's first rows are other players than the score board's, so that both show
        # names of other scripts.
        for i in range(players):
            self.seed(player_name(i), 90000 - i * 1700, (400 - ((i - 4) % players) * 11) if spends else 0, i)

    def wait_ready(self):
        for _ in range(100):
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                time.sleep(0.05)
        raise SystemExit("the ranking server did not start")

    def seed(self, nick, run, diamond, i):
        """Uploads a player's week; their account id."""
        body = json.dumps({"gameid": 1, "version": 1, "chnlid": "", "account": "", "nick": nick,
                           "roleid": i % 3, "level": 1 + i % 9, "run": run, "diamond": diamond}).encode()
        request = urllib.request.Request(self.url + "/updaterole", body)
        return json.loads(urllib.request.urlopen(request, timeout=5).read())["account"]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def touch(frame, point):
    return "%d touch %d %d" % (frame, point[0], point[1])


class SelectedTab:
    """A tab button shown selected (its plate "title_select.png") with the caption `caption`."""

    def __init__(self, caption):
        self.caption = caption

    def __str__(self):
        return "selected tab " + self.caption

    def __call__(self, tree, pictures):
        def buttons(node):
            if node.get("kind") == "ZoButton":
                yield node
            for child in node.get("children", []):
                yield from buttons(child)

        for button in buttons(tree):
            frames = [c.get("frame") for c in button.get("children", [])]
            captions = set().union(*(pictures.get(f, set()) for f in frames if f))
            if "title_select.png" in frames and self.caption in captions:
                return True
        return False


# Each session is one launch: its options, its input, and the screens it checks at given frames with
# what shows that screen was reached (a picture's frame name or a text, shown on the screen).
SESSIONS = [
    {
        "name": "launch",
        "options": [],
        "input": [],
        "checks": [
            (60, "logo", ["logo-Animation-walk.png"]),
            (300, "story-1", ["storyScene_1.png", "Tap the screen to start"]),
            (380, "story-2", ["storyScene_2.png"]),
            (460, "story-3", ["storyScene_3.png"]),
            (500, "story-4", ["storyScene_4.png"]),
        ],
    },
    {
        "name": "hub",
        "options": HUB,
        "input": [touch(240, CLAIM), touch(420, SETTINGS), "500 back", touch(560, HELP), "640 back",
                  touch(700, START), "800 back", touch(860, HERO)],
        "checks": [
            (200, "daily-reward", ["Daily Reward", "Claim"]),
            (400, "hub", ["HERO", "READY"]),
            (480, "settings", ["Music: ON"]),
            (620, "help", ["Controls", "Items", "The boss"]),
            (780, "shop", ["Item Shop", "Buy"]),
            (940, "heroes", ["A steady all-rounder"]),
        ],
    },
    {
        # An inventory file that is no database: the hub's notice that nothing bought or won is saved.
        "name": "store-notice",
        "options": HUB,
        "damaged_inventory": True,
        "input": [touch(240, CLAIM)],
        "checks": [(400, "store-notice", ["Purchases and rewards not saved", "HERO"])],
    },
    {
        # Both boards filled by 35 players; a listed player's information, the own information, the
        # nickname editor and the rules.
        "name": "ranking",
        "options": HUB + ["--profile-set", "nick=Rookie"],
        "ranking": (35, True),
        "input": [touch(240, CLAIM), "300 wait 1500", touch(420, (291, 388)), "430 wait 500",
                  touch(500, (200, 260)), "510 wait 500", touch(580, (137, 397)), touch(640, (200, 330)),
                  "650 wait 500", touch(720, (328, 328)), "800 back", "840 back", touch(900, (218, 25)),
                  "910 wait 500"],
        "checks": [
            (400, "ranking-score", [SelectedTab("Score"), "Maximilian Alexander L\u2026"]),
            (480, "ranking-fortune", [SelectedTab("Fortune"), "محمد العداء السريع"]),
            (560, "ranking-player", ["Run far, hit hard!"]),
            (700, "ranking-own", ["Rookie"]),
            (780, "nickname-editor", ["kind:EditNickLayer", "kind:EditBox"]),
            (980, "ranking-rules", ["kind:RankRuleLayer"]),
        ],
    },
    {
        # Nobody has spent diamonds this week: the fortune board is empty.
        "name": "ranking-empty-fortune",
        "options": HUB,
        "ranking": (35, False),
        "input": [touch(240, CLAIM), "300 wait 1500", touch(420, (291, 388)), "430 wait 500"],
        "checks": [
            (500, "fortune-empty", [SelectedTab("Fortune")]),
        ],
    },
] + [
    {
        # The first launch of a week shows last week's settlement, with the player's place on it.
        "name": "settlement-%d" % place,
        "options": HUB,
        "last_week_place": place,
        "input": ["60 wait 1500", touch(240, CLAIM), "250 wait 500", touch(420, (400, 25))],
        "checks": [
            (400, "settlement-top-%d" % place, ["kind:SettleRewardLayer"]),
            # Places in the top 30 win diamonds; further down the week ends on the hub.
            (480, "settlement-place-%d" % place, ["You placed this week!"] if place <= 30 else ["READY"]),
        ],
    }
    for place in (1, 12, 120)
] + [
    {
        # The item shop's two treasure boxes, each closed, opening and open; the gold exchange.
        "name": "boxes",
        "options": HUB + ["--give", "itemid_currency_goldcoin=2000", "--give", "itemid_currency_diamond=200"],
        "input": [touch(240, CLAIM), touch(320, START), touch(400, (330, 199)), touch(460, (400, 216)),
                  touch(600, (400, 216)), touch(660, (330, 260)), touch(720, (400, 216)), touch(860, (400, 216)),
                  touch(920, (571, 450))],
        "checks": [
            (440, "box-closed", ["kind:OpenBoxLayer"]),
            (470, "box-opening", ["kind:OpenBoxLayer"]),
            (580, "box-open", ["kind:OpenBoxLayer"]),
            (700, "great-box-closed", ["kind:OpenBoxLayer"]),
            (730, "great-box-opening", ["kind:OpenBoxLayer"]),
            (840, "great-box-open", ["kind:OpenBoxLayer"]),
            (980, "gold-exchange", ["kind:GoldLayer"]),
        ],
    },
    {
        # Buying with too little gold offers the exchange.
        "name": "gold-lack",
        "options": HUB + ["--give", "itemid_currency_diamond=50"],
        "input": [touch(240, CLAIM), touch(320, START), touch(400, (330, 199))],
        "checks": [
            (460, "gold-lack", ["text_gold_lack.png"]),
        ],
    },
    {
        # Hero selection with a locked, a bought (owned, selected) hero; the level-up at a low level.
        "name": "heroes-low",
        "options": HUB + ["--give", "itemid_currency_goldcoin=20000", "--give", "itemid_currency_diamond=10"],
        "input": [touch(240, CLAIM), touch(300, HERO), touch(360, (310, 75)), touch(420, (310, 75))],
        "checks": [
            (340, "heroes-locked", ["kind:RoleSelectLayer"]),
            (400, "heroes-owned", ["kind:RoleSelectLayer"]),
            (460, "level-up-low", ["kind:UpgradeLayer"]),
        ],
    },
    {
        # Every hero owned, the first one level below the top: its level-up screen, raised to the top
        # level, and then its card.
        "name": "heroes-top",
        "options": HUB + ["--give", "itemid_good_role_0=98", "--give", "itemid_good_role_1=1",
                          "--give", "itemid_good_role_2=1", "--give", "itemid_currency_goldcoin=9000000"],
        "input": [touch(240, CLAIM), touch(300, HERO), touch(320, (135, 75)), touch(360, (510, 77)),
                  touch(440, (142, 397))],
        "checks": [
            (420, "level-up-top", ["kind:UpgradeLayer"]),
            (480, "heroes-top", ["kind:RoleSelectLayer"]),
        ],
    },
] + [
    {
        # The skill screen at levels 0, 5 and 10.
        "name": "skill-%d" % level,
        "options": HUB + ([] if level == 0 else ["--give", "itemid_good_skill_0=%d" % level]),
        "input": [touch(240, CLAIM), touch(320, START), touch(400, (716, 267))],
        "checks": [
            (460, "skill-%d" % level, ["kind:SkillUpgradeLayer"]),
        ],
    }
    for level in (0, 5, 10)
] + [
    {
        # A run's HUD, the pause menu and the count back in.
        "name": "run",
        "options": ["--scene", "run", "--seed", "1", "--profile-set", "isFirst=false"],
        "input": [touch(320, (763, 446)), touch(360, (400, 265))],
        "checks": [
            (300, "run-hud", ["Score", "JUMP", "ATTACK"]),
            (340, "pause", ["kind:PauseLayer"]),
            (370, "countdown", ["kind:ZoCountDownAnim"]),
        ],
    },
    {
        # The boss in a run of a hero at the top level.
        "name": "boss",
        "options": ["--scene", "run", "--seed", "1", "--bonus", "0", "--profile-set", "isFirst=false", "--autoplay",
                    "--give", "itemid_good_role_0=99", "--give", "itemid_good_skill_0=20"],
        "input": [],
        "checks": [
            (1700, "run-boss", ["kind:Boss"]),
        ],
    },
    {
        # A death with diamonds enough: the revive offer; declined, the result.
        "name": "revive",
        "options": ["--scene", "run", "--seed", "1", "--start-x", "24000", "--profile-set", "isFirst=false",
                    "--give", "itemid_currency_diamond=20"],
        # The second run scores no more than the first: its result has no medal.
        "input": [touch(720, (250, 132)), touch(1310, (400, 55)), touch(1400, CLAIM), touch(1460, START),
                  touch(1520, START), touch(2260, (250, 132))],
        "checks": [
            (700, "revive-offer", ["Current Rank"]),
            (1300, "result-medal", ["kind:ScoreLayer", "medal_history.png"]),
            (2860, "result-plain", ["kind:ScoreLayer"]),
        ],
    },
    {
        # A run ended over an inventory that cannot take its gold: the result says the next launch pays it.
        "name": "gold-unstored",
        "options": ["--scene", "run", "--seed", "1", "--start-x", "24000", "--profile-set", "isFirst=false"],
        "damaged_inventory": True,
        "input": [],
        "checks": [(1000, "result-unstored", ["kind:ScoreLayer", "Gold not stored yet: the next launch pays it"])],
    },
    {
        # The tutorial as the autoplay follows it: each lesson as it stops the world, and the end box.
        "name": "tutorial",
        "options": ["--scene", "tutorial", "--seed", "1", "--autoplay"],
        "input": [],
        "checks": [(frame + 8, "lesson-%d" % (n + 1), ["text_guide_%d.png" % (n + 1)])
                   for n, frame in enumerate([266, 374, 562, 702, 790, 906, 1510, 1638, 1842, 2154])]
                  + [(2878, "tutorial-end", ["guide_title.png"])],
    },
]


def shown_names(node, shown=True, out=None):
    """Frame names, texts and "kind:KIND" of the nodes a player sees."""
    out = set() if out is None else out
    shown = shown and node.get("visible", True) and node.get("shown_opacity", 255) > 0
    if shown:
        out.add("kind:" + node.get("kind", ""))
        for key in ("frame", "text"):
            if node.get(key):
                out.add(node[key])
    for child in node.get("children", []):
        shown_names(child, shown, out)
    return out


def picture_texts(assets):
    """Picture name -> the texts the generator drew into it."""
    texts = {}
    with open(os.path.join(assets, "text-pictures.txt")) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(fields) < 12:
                continue
            texts.setdefault(fields[0], set()).add(fields[11])
    return texts


def reached(prefix, wanted, pictures):
    """What of `wanted` the screen lacks: a picture shows a name, or the text drawn into it; a
    callable judges the tree itself."""
    if not os.path.exists(prefix + ".json"):
        return ["frame (the runner wrote none)"]
    with open(prefix + ".json") as f:
        tree = json.load(f)
    names = shown_names(tree)
    for name in list(names):
        names |= pictures.get(name, set())
    return [str(w) for w in wanted if not (w(tree, pictures) if callable(w) else w in names)]


LAST_WEEK = "2026-12-24 10:00:00"  # a Thursday; the week after starts on Saturday the 26th


def last_week_place(build, folder, place):
    """Last week's score board, 150 players long, with the player's account at `place` on it; the
    options that make the game that player."""
    server = RankingServer(build, folder, now=LAST_WEEK)
    try:
        for i in range(150):
            server.seed(player_name(i), 100000 - i * 500, 0, i)
        score = 200000 if place == 1 else 100000 - (place - 2) * 500 - 250
        account = server.seed("Rookie", score, 0, 0)
    finally:
        server.stop()
    return ["--profile-set", "account=" + account, "--profile-set", "nick=Rookie"]


def play(build, session, out):
    runner = os.path.join(build, "hosts", "runner")
    folder = os.path.join(out, session["name"])
    os.makedirs(folder, exist_ok=True)
    server = None
    ranking = NO_SERVER
    session = dict(session)
    if "last_week_place" in session:
        session["options"] = session["options"] + last_week_place(build, folder, session["last_week_place"])
        server = RankingServer(build, folder, now=HUB[3])
        ranking = server.url
    if "ranking" in session:
        server = RankingServer(build, folder, *session["ranking"])
        ranking = server.url
    try:
        return launch(runner, session, folder, out, ranking)
    finally:
        if server:
            server.stop()


def launch(runner, session, folder, out, ranking):
    lines = list(session["input"])
    for frame, name, _ in session["checks"]:
        lines.append("%d check %s" % (frame, os.path.join(out, name)))
    if session.get("damaged_inventory"):
        os.makedirs(os.path.join(folder, "data"), exist_ok=True)
        with open(os.path.join(folder, "data", "inventory.db"), "wb") as f:
            f.write(b"\x5a" * 4096)
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    last = max(frame for frame, _, _ in session["checks"])
    command = [runner, "--headless", "--frames", str(last + 1), "--script", script,
               "--data-dir", os.path.join(folder, "data"), "--ranking-url", ranking] + session["options"]
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        print("FAIL  session %s: the runner failed (%d)\n%s" % (session["name"], result.returncode,
                                                             result.stderr[-2000:]))
        return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--out")
    parser.add_argument("--only", nargs="*", help="sessions to play (all by default)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    tool = os.path.join(build, "tools", "screencheck")
    assets = os.path.join(build, "assets")
    out = args.out or tempfile.mkdtemp(prefix="screen-tour-")
    os.makedirs(out, exist_ok=True)
    pictures = picture_texts(assets)
    ok = True
    prefixes = []
    for session in SESSIONS:
        if args.only and session["name"] not in args.only:
            continue
        if not play(build, session, out):
            ok = False
            continue
        for _, name, wanted in session["checks"]:
            prefix = os.path.join(out, name)
            missing = reached(prefix, wanted, pictures)
            if missing:
                print("FAIL  %s not reached: it shows no %s" % (name, ", ".join(missing)))
                ok = False
                continue
            print("ok    %s reached" % name)
            prefixes.append(prefix)
    check = subprocess.run([tool, "--assets", assets, "--exemptions", os.path.join(HERE, "exemptions.txt"),
                            "--quiet"] + prefixes)
    ok = ok and check.returncode == 0
    if not args.out:
        shutil.rmtree(out, ignore_errors=True)
    else:
        print("screens in %s" % out)
    print("tour: %s" % ("every screen reached, no finding" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
