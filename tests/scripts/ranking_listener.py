#!/usr/bin/env python3
"""CI's ranking listener counts what reaches the ranking address: a command that connects fails the run
with what it sent, a quiet one keeps its own exit status, and an address another program holds is
reported as such instead of passing unchecked.
    ranking_listener.py LISTENER"""
import os
import socket
import subprocess
import sys
import tempfile

LISTENER = sys.argv[1]
failures = []


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listen(config, *command):
    return subprocess.run([sys.executable, LISTENER, "--config", config] + list(command), capture_output=True,
                          text=True, timeout=60)


def expect(what, ok, out):
    if not ok:
        failures.append(f"{what}\n{out.stdout}{out.stderr}")


with tempfile.TemporaryDirectory() as tmp:
    port = free_port()
    config = os.path.join(tmp, "game.cfg")
    with open(config, "w") as f:
        f.write(f"ranking_server_url = http://127.0.0.1:{port}\n")
    send = ("import socket, sys; s = socket.create_connection(('127.0.0.1', int(sys.argv[1]))); "
            "s.sendall(b'POST /updaterole HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n'); s.recv(1)")

    twice = listen(config, sys.executable, "-c", f"{send}; {send.split('; ', 1)[1]}", str(port))
    expect("two connections fail the command", twice.returncode == 1 and "2 connection(s)" in twice.stderr
           and twice.stderr.count("POST /updaterole") == 2, twice)

    quiet = listen(config, sys.executable, "-c", "import sys; sys.exit(3)")
    expect("a quiet command keeps its status", quiet.returncode == 3 and "nothing reached" in quiet.stdout, quiet)

    with socket.socket() as holder:
        holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # the port's last connections linger
        holder.bind(("127.0.0.1", port))
        holder.listen(1)
        taken = listen(config, "true")
    expect("a taken address is reported", taken.returncode == 2 and "another program" in taken.stderr, taken)

for failure in failures:
    print("FAIL:", failure)
print("ok" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
