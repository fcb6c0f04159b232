#!/usr/bin/env python3
"""Runs a command with a listener on the asset pack's ranking address (ranking_server_url in
assets-src/config/game.cfg) and fails when anything reaches it: no test, script or check may talk to
that server, which is the players' own. Every connection is counted, with the first line it sent.

    scripts/ranking-listener.py [--config GAME_CFG] COMMAND [ARG...]

Exit status: the command's, or 1 when a connection arrived, or 2 when the address is taken (another
program listens there, so nothing could be counted)."""
import os
import re
import socket
import subprocess
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIG = os.path.join(ROOT, "assets-src", "config", "game.cfg")


def ranking_address(config):
    with open(config) as f:
        for line in f:
            match = re.match(r"\s*ranking_server_url\s*=\s*http://([^:/\s]+)(?::(\d+))?", line)
            if match:
                return match.group(1), int(match.group(2) or 80)
    raise SystemExit(f"ranking-listener: no ranking_server_url in {config}")


def listen(address):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        server.bind(address)
    except OSError as error:
        print(f"ranking-listener: cannot listen on {address[0]}:{address[1]} ({error}); another program "
              "holds the address, so what the command sends there cannot be counted", file=sys.stderr)
        sys.exit(2)
    server.listen(64)
    return server


def count(server, arrivals):
    """Accepts until the socket is closed; each arrival is (peer port, first line sent)."""
    while True:
        try:
            connection, peer = server.accept()
        except OSError:
            return
        with connection:
            connection.settimeout(1.0)
            try:
                first = connection.recv(4096).split(b"\r\n", 1)[0].decode("latin-1")
            except OSError:
                first = ""
        arrivals.append((peer[1], first))


def main():
    args = sys.argv[1:]
    config = CONFIG
    if args[:1] == ["--config"] and len(args) >= 2:
        config, args = args[1], args[2:]
    if not args:
        raise SystemExit(__doc__)
    host, port = ranking_address(config)
    server = listen((host, port))
    arrivals = []
    watcher = threading.Thread(target=count, args=(server, arrivals), daemon=True)
    watcher.start()
    print(f"ranking-listener: counting what reaches http://{host}:{port} while {' '.join(args)} runs",
          flush=True)
    status = subprocess.call(args)
    server.shutdown(socket.SHUT_RDWR)
    server.close()
    watcher.join(timeout=5)
    if arrivals:
        print(f"ranking-listener: FAIL: {len(arrivals)} connection(s) reached http://{host}:{port}:",
              file=sys.stderr)
        for peer, first in arrivals:
            print(f"    from port {peer}: {first or '(nothing sent)'}", file=sys.stderr)
        return 1
    print(f"ranking-listener: nothing reached http://{host}:{port}")
    return status


if __name__ == "__main__":
    sys.exit(main())
