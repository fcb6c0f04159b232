#!/bin/sh
# The desktop host in a virtual X display: a scripted touch, a clean exit after a few seconds of frames.
set -eu
runner="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '30 touch 400 70\n60 back\n' > "$dir/script.txt"
# SDL loads the X11 libraries itself and unloads them at exit, so the leak checker cannot tell their
# allocations from ours; leaks of our own code are caught by the headless runs and the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# The game starts its own ranking server on a free port: the asset pack's address is the players' server.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software timeout 120 xvfb-run -a "$runner" --frames 180 --script "$dir/script.txt" \
    --data-dir "$dir/data" --ranking-url "http://127.0.0.1:$port"
# Without any display the runner says so in one line and points to --headless.
if env -u DISPLAY -u WAYLAND_DISPLAY "$runner" --frames 1 --data-dir "$dir/data" 2>"$dir/err"; then
    echo "FAIL: the runner started without a display"; exit 1
fi
grep -q -- "--headless" "$dir/err" || { echo "FAIL: no hint to --headless: $(cat "$dir/err")"; exit 1; }
echo ok
