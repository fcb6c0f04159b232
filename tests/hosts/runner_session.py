"""What the end-to-end scripts share: starting the headless runner and reading its line, the tree dumps it
writes, the stored profile and inventory, and the tally of checks.

A session folder holds the input script, the dumps and, under store/, the runner's data (the profile and
the inventory), so that each check reads exactly what one session wrote.
"""
import atexit
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def finish():
    """Ends the script: its exit code tells ctest whether every check held."""
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("all checks passed")


def scratch(prefix="runner-"):
    """A session folder of its own, removed when the script ends."""
    folder = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    return folder


def store(data):
    return os.path.join(data, "store")


# Where a launch that names no ranking server of its own sends its uploads: a loopback port where
# nothing listens (the discard port). The asset pack's address is the players' server, which no test
# may reach.
NO_RANKING_SERVER = "http://127.0.0.1:9"


class Runner:
    """The headless runner with the options every launch of a script shares."""

    def __init__(self, path, *options):
        self.path = path
        self.options = list(options)

    def command(self, args):
        options = self.options + list(args)
        if "--ranking-url" not in options:
            options = ["--ranking-url", NO_RANKING_SERVER] + options
        return [self.path, "--headless"] + options

    def start(self, *args):
        """Starts it without waiting, its output dropped: for a session stopped from outside."""
        return subprocess.Popen(self.command(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def launch(self, *args, timeout=240):
        """Runs it to its end; the finished process, whatever its exit code."""
        return subprocess.run(self.command(args), capture_output=True, text=True, timeout=timeout)

    def line(self, *args, timeout=240):
        """Runs it to its end and reads its JSON line; a failed launch stops the script."""
        out = self.launch(*args, timeout=timeout)
        if out.returncode != 0:
            raise SystemExit("runner failed: %s\n%s" % (out.returncode, out.stderr[-2000:]))
        return json.loads(out.stdout.strip().splitlines()[-1])

    def play(self, data, lines, frames, *args):
        """One session on the folder `data`: the script's lines, then `frames` frames."""
        script = os.path.join(data, "script.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        return self.line("--data-dir", store(data), "--script", script, "--frames", str(frames), *args)


def dump(path):
    with open(path) as f:
        return json.load(f)


def nodes(root):
    """Every node of a dump, the root first, each before its children."""
    yield root
    for child in root.get("children", []):
        yield from nodes(child)


def find(root, kind):
    return [n for n in nodes(root) if n.get("kind") == kind]


def windows(root, kinds):
    """The dialogs and screens of `kinds` open in a dump, each with its own fields."""
    return {n["kind"]: n for n in nodes(root) if n.get("kind") in kinds}


def balances(data):
    """The inventory's balances by item."""
    db = sqlite3.connect(os.path.join(store(data), "inventory.db"))
    try:
        return dict(db.execute("SELECT item_id, balance FROM balances"))
    finally:
        db.close()


def profile(data):
    """The stored profile's entries, as text."""
    root = ET.parse(os.path.join(store(data), "UserDefault.xml")).getroot()
    return {e.get("key"): (e.text or "") for e in root.iter("entry")}


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_server(server_binary, data, now=None):
    """The project's ranking server on a free loopback port, its database in `data`; (process, port)."""
    port = free_port()
    clock = ["--now", now] if now else []
    server = subprocess.Popen([server_binary, "--listen", "127.0.0.1:%d" % port, "--db", os.path.join(data, "rank.db"),
                               *clock], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
            return server, port
        except OSError:
            time.sleep(0.05)
    server.kill()
    raise SystemExit("the ranking server did not start")

