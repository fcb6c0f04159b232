#!/usr/bin/env python3
"""One game at a time on a data folder, and what a player sees when the folder or its files are damaged.

  - two runners on one new folder, the second started while the first holds the folder: the second says
    so on one line of stderr naming the folder, prints no JSON line, exits non-zero and changes nothing;
    the folder holds one first hero and the first runner's profile;
  - a kill -9 of the first leaves the folder usable at once;
  - an inventory file that is no database: the hub shows its notice, the log names the failure;
  - a read-only folder (run as another user, since root writes through any mode): the real balances and
    the notice show, nothing is written;
  - a tree dump of a profile whose nickname is not UTF-8 succeeds.

  data_folder_session.py RUNNER
"""
import fcntl
import os
import sqlite3
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import runner_session as rs  # noqa: E402

NOWHERE = ["--ranking-url", "http://127.0.0.1:9"]
HUB = ["--scene", "hub", "--clock", "2027-01-05 10:00:00", "--profile-set", "isFirst=false"]
NOTICE = "Purchases and rewards not saved"


def held(folder):
    """True while a game holds the folder's lock."""
    path = os.path.join(folder, "runner.lock")
    if not os.path.exists(path):
        return False
    with open(path) as f:
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return True
        fcntl.flock(f, fcntl.LOCK_UN)
        return False


def wait_held(folder, process):
    for _ in range(400):
        if held(folder) or process.poll() is not None:
            return held(folder)
        time.sleep(0.025)
    return False


def texts(tree):
    return {n.get("text") for n in rs.nodes(tree) if n.get("text")}


def two_launches(runner, work):
    data = os.path.join(work, "two")
    script = os.path.join(work, "wait.txt")
    with open(script, "w") as f:
        f.write("5 wait 4000\n")
    first = subprocess.Popen(runner.command(["--data-dir", data, "--frames", "60", "--script", script,
                                             "--profile-set", "highestScore=4321",
                                             "--profile-set", "weeklyConsume=20"] + NOWHERE),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    rs.check(wait_held(data, first), "the first runner holds the folder")
    second = runner.launch("--data-dir", data, "--frames", "30", "--give", "itemid_good_role_0=1",
                           "--profile-set", "highestScore=1", *NOWHERE)
    out, _ = first.communicate(timeout=120)
    lines = second.stderr.strip().splitlines()
    rs.check(second.returncode != 0, "the second runner exits non-zero (%d)" % second.returncode)
    rs.check(second.stdout.strip() == "", "the second runner prints no JSON line")
    rs.check(len(lines) == 1 and data in lines[0] and "in use" in lines[0],
             "the second runner says on one line that the folder is in use: %r" % lines)
    rs.check(first.returncode == 0 and '"frames":60' in out, "the first runner ends as usual")
    with sqlite3.connect(os.path.join(data, "inventory.db")) as connection:
        heroes = dict(connection.execute("SELECT item_id, balance FROM balances")).get("itemid_good_role_0")
    rs.check(heroes == 1, "the folder holds one first hero (%r)" % heroes)
    profile = {e.get("key"): e.text for e in ET.parse(os.path.join(data, "UserDefault.xml")).getroot()}
    rs.check(profile.get("highestScore") == "4321" and profile.get("weeklyConsume") == "20",
             "the first runner's best and consume are stored (%s, %s)" % (profile.get("highestScore"),
                                                                          profile.get("weeklyConsume")))
    killed = subprocess.Popen(runner.command(["--data-dir", data, "--frames", "60", "--script", script] +
                                             NOWHERE), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_held(data, killed)
    killed.kill()
    killed.wait()
    after = runner.launch("--data-dir", data, "--frames", "30", *NOWHERE)
    rs.check(after.returncode == 0, "after a kill -9 of the holder the folder is usable at once")


def hub_shows(runner, data, work, name, user=None):
    tree_path = os.path.join(work, name + ".json")
    command = runner.command(["--data-dir", data, "--frames", "120", "--dump", tree_path] + HUB + NOWHERE)
    if user:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    out = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if out.returncode != 0 or not os.path.exists(tree_path):
        rs.check(False, "%s: the runner ran (%d) %s" % (name, out.returncode, out.stderr[-500:]))
        return set(), out.stderr
    return texts(rs.dump(tree_path)), out.stderr


def damaged_inventory(runner, work):
    data = os.path.join(work, "damaged")
    os.makedirs(data)
    with open(os.path.join(data, "inventory.db"), "wb") as f:
        f.write(b"\x5a" * 4096)
    shown, log = hub_shows(runner, data, work, "damaged")
    rs.check(NOTICE in shown, "a damaged inventory: the hub shows the notice")
    rs.check("file is not a database" in log, "a damaged inventory: the log names the failure")


def read_only_folder(runner, work):
    data = os.path.join(work, "readonly")
    runner.launch("--data-dir", data, "--frames", "30", "--give", "itemid_currency_goldcoin=5500",
                  "--give", "itemid_currency_diamond=100", *HUB, *NOWHERE)
    before = {name: open(os.path.join(data, name), "rb").read() for name in os.listdir(data)}
    os.chmod(data, 0o555)
    user = 65534 if os.geteuid() == 0 else None
    if user is not None:
        probe = subprocess.run(["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups",
                                runner.path, "--help"], capture_output=True)
        if probe.returncode != 0:
            os.chmod(data, 0o755)
            print("skip  a read-only folder: another user cannot run the runner in this build tree")
            return
    shown, log = hub_shows(runner, data, work, "readonly", user)
    os.chmod(data, 0o755)
    rs.check(NOTICE in shown and "5500" in shown and "100" in shown,
             "a read-only folder: the real balances and the notice show (%s)" % sorted(t for t in shown if t.isdigit()))
    rs.check("cannot be written" in log, "a read-only folder: the log names the failure")
    after = {name: open(os.path.join(data, name), "rb").read() for name in os.listdir(data)}
    rs.check(after == before, "a read-only folder: nothing in it changed")


def invalid_nickname(runner, work):
    data = os.path.join(work, "nick")
    tree = os.path.join(work, "nick.json")
    out = runner.launch("--data-dir", data, "--frames", "120", "--dump", tree,
                        "--profile-set", "nick=\udcff\udcfeRunner", *HUB, *NOWHERE)
    rs.check(out.returncode == 0 and os.path.exists(tree), "a dump of a nickname that is not UTF-8 succeeds")


def main():
    runner = rs.Runner(sys.argv[1])
    work = rs.scratch("data-folder-")
    os.chmod(work, 0o777)
    two_launches(runner, work)
    damaged_inventory(runner, work)
    read_only_folder(runner, work)
    invalid_nickname(runner, work)
    rs.finish()


if __name__ == "__main__":
    main()
