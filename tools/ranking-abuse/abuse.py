#!/usr/bin/env python3
"""Hostile clients against a ranking-server on loopback, with the bounds the server must keep.

Slow clients: 96 connections send one header line a second for 15 s, first all from 127.0.0.2, then
spread over 127.0.0.2 to 127.0.0.97; meanwhile a normal client on 127.0.0.1 asks every 0.2 s and no
answer may take more than 3 s. Long lines: 8 connections at once each send a 64 MB request line; the
server's resident memory may grow by less than 128 MB and it must answer normally afterwards.
"""
import argparse
import os
import select
import socket
import subprocess
import sys
import threading
import time

NORMAL = b"GET /queryrole?gameid=1&version=1&account= HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
MAX_DELAY = 3.0
MAX_GROWTH_KB = 128 * 1024


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def connect(port, source, timeout=5.0):
    s = socket.socket()
    s.settimeout(timeout)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def status_of(raw):
    parts = raw.split(b" ", 2)
    return int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0


def normal_request(port):
    """Status and seconds of one request from 127.0.0.1 on a new connection (0 when unanswered)."""
    start = time.monotonic()
    raw = b""
    try:
        with connect(port, "127.0.0.1", timeout=MAX_DELAY * 3) as s:
            s.sendall(NORMAL)
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                raw += chunk
    except OSError:
        pass
    return status_of(raw), time.monotonic() - start


def kb_field(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return 0


class Prober(threading.Thread):
    """Normal requests every 0.2 s until stopped."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port = port
        self.delays = []
        self.failures = 0
        self.halt = threading.Event()

    def run(self):
        while not self.halt.is_set():
            status, seconds = normal_request(self.port)
            self.delays.append(seconds)
            if status != 200:
                self.failures += 1
            self.halt.wait(0.2)


def slow_clients(port, sources, count=96, seconds=15):
    """Holds `count` connections that each send a header line a second, reconnecting when dropped."""
    conns = [None] * count
    opened = dropped = 0
    answers = {}
    prober = Prober(port)
    prober.start()
    end = time.monotonic() + seconds
    line = 0
    while time.monotonic() < end:
        for i in range(count):
            s = conns[i]
            try:
                if s is None:
                    s = connect(port, sources[i % len(sources)])
                    s.setblocking(False)
                    s.sendall(b"GET /queryrole?gameid=1&version=1&account= HTTP/1.1\r\nHost: x\r\n")
                    conns[i] = s
                    opened += 1
                    continue
                readable, _, _ = select.select([s], [], [], 0)
                if readable:
                    raw = s.recv(4096)
                    answers[status_of(raw)] = answers.get(status_of(raw), 0) + 1
                    raise ConnectionError("answered")
                s.send(b"X-Slow-%d: %d\r\n" % (i, line))
            except (OSError, ConnectionError):
                if s is not None:
                    s.close()
                conns[i] = None
                dropped += 1
        line += 1
        time.sleep(max(0.0, 1.0 - (time.monotonic() % 1.0)))
    prober.halt.set()
    prober.join()
    for s in conns:
        if s is not None:
            s.close()
    return prober, opened, dropped, answers


def long_line(port, size, result, index):
    """Sends a request line of `size` bytes while watching for the server's answer."""
    chunk = b"a" * 65536
    sent = 0
    raw = b""
    try:
        with connect(port, "127.0.0.1") as s:
            s.setblocking(False)
            s.send(b"GET /")
            while sent < size:
                readable, writable, _ = select.select([s], [s], [], 10)
                if readable:
                    raw = s.recv(4096)
                    break
                if not writable:
                    break
                sent += s.send(chunk)
            if not raw:
                s.setblocking(True)
                s.settimeout(10)
                raw = s.recv(4096)
    except OSError:
        pass
    result[index] = (status_of(raw), sent)


def long_lines(port, pid, count=8, size=64 << 20):
    with open(f"/proc/{pid}/clear_refs", "w") as f:
        f.write("5")  # resets the peak resident size
    before = kb_field(pid, "VmRSS")
    result = [None] * count
    threads = [threading.Thread(target=long_line, args=(port, size, result, i)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    peak = kb_field(pid, "VmHWM")
    after = kb_field(pid, "VmRSS")
    return before, peak, after, result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("workdir")
    args = parser.parse_args()
    port = free_port()
    log = open(os.path.join(args.workdir, "server.log"), "w")
    server = subprocess.Popen([args.server, "--listen", f"127.0.0.1:{port}", "--db",
                               os.path.join(args.workdir, "ranking.db")], stderr=log)
    failed = []
    try:
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", port)).close()
                break
            except OSError:
                time.sleep(0.05)
        status, _ = normal_request(port)
        if status != 200:
            failed.append(f"the server does not answer ({status})")

        before, peak, after, result = long_lines(port, server.pid)
        statuses = sorted(r[0] for r in result)
        print(f"long lines: 8 x 64 MB, RSS {before} kB before, peak {peak} kB (+{peak - before} kB), "
              f"{after} kB after; answers {statuses}; bytes sent per client up to {max(r[1] for r in result)}")
        if peak - before >= MAX_GROWTH_KB:
            failed.append(f"memory grew by {peak - before} kB")
        if any(s != 414 for s in statuses):
            failed.append(f"long lines were answered {statuses}, not 414")
        status, seconds = normal_request(port)
        print(f"after the long lines: a normal request got {status} in {seconds * 1000:.1f} ms")
        if status != 200:
            failed.append("no normal answer after the long lines")

        for name, sources in (("one address", ["127.0.0.2"]),
                              ("96 addresses", [f"127.0.0.{i}" for i in range(2, 98)])):
            prober, opened, dropped, answers = slow_clients(port, sources)
            delays = sorted(prober.delays)
            print(f"slow clients from {name}: {opened} connections opened, {dropped} ended by the server "
                  f"(answers {dict(sorted(answers.items()))}); {len(delays)} normal requests, "
                  f"{prober.failures} failed, median {delays[len(delays) // 2] * 1000:.1f} ms, "
                  f"max {delays[-1] * 1000:.1f} ms")
            if prober.failures or not delays or delays[-1] > MAX_DELAY:
                failed.append(f"normal requests were delayed or failed with slow clients from {name}")
        if server.poll() is not None:
            failed.append("the server exited")
    finally:
        server.terminate()
        server.wait()
    for f in failed:
        print("ranking-abuse: FAILED:", f, file=sys.stderr)
    print("ranking-abuse:", "failed" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
