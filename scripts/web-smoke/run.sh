#!/bin/sh
# Builds the smoke program against the cached browser libraries (scripts/web-deps.sh), serves it on a
# free loopback port and takes a screenshot of it in Debian's headless Chromium; the page's console lines
# starting with "SMOKE" are printed, and the run fails unless the page drew its frames and every check
# on it passed.
#   scripts/web-smoke/run.sh [OUT_DIR]     (default build-web-smoke/; the screenshot is OUT_DIR/smoke.png)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$(mkdir -p "${1:-$root/build-web-smoke}" && cd "${1:-$root/build-web-smoke}" && pwd)
deps=$("$root/scripts/web-deps.sh" | tail -n 1)

# The packaged data: a picture, a photo and two tones made here, the engine's usual font and a note.
data=$out/data
mkdir -p "$data"
convert -size 160x160 radial-gradient:'#ff6040-#203060' -fill white -draw 'circle 80,80 80,40' "$data/picture.png"
convert -size 160x90 gradient:'#40c0ff-#006020' -quality 85 "$data/photo.jpg"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$data/font.ttf"
echo "note from the packaged data file: ok" >"$data/note.txt"
sox -n -r 44100 -c 2 "$data/tone.mp3" synth 0.3 sine 440
sox -n -r 44100 -c 2 "$data/tone.ogg" synth 0.3 sine 660

# emcc's optimiser needs acorn, which Debian's node-acorn puts where only Debian's own node looks.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The libraries are named by path: emcc turns -lSDL2_mixer into a request for its own port.
libs=""
for l in SDL2_ttf freetype SDL2_image SDL2_mixer SDL2 sqlite3 z; do libs="$libs $deps/lib/lib$l.a"; done
# shellcheck disable=SC2046,SC2086
# The page is the project's own (emcc's generated one goes through a minifier Debian's emscripten lacks).
emcc -O2 "$here/smoke.c" -o "$out/smoke.js" $(cat "$deps/linkflags") -I"$deps/include" -I"$deps/include/SDL2" \
    $libs -sALLOW_MEMORY_GROWTH=1 --preload-file "$data@/data"
cp "$here/smoke.html" "$out/smoke.html"

# A static server on a free loopback port; the port it took is read from its first line.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$out" >"$out/server.log" 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; rm -rf "$profile"' EXIT INT TERM
port=""
for _ in $(seq 50); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$out/server.log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "web-smoke: the server did not start" >&2; exit 1; }

# WebGL runs on SwiftShader here; Chromium still allows that fallback without the flag but says it will
# stop, and the page is this project's own, served on loopback.
sandbox=""
[ "$(id -u)" -eq 0 ] && sandbox=--no-sandbox
# shellcheck disable=SC2086
chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" $sandbox \
    --use-angle=swiftshader --enable-unsafe-swiftshader --enable-logging=stderr --v=0 \
    --window-size=640,360 --virtual-time-budget=8000 --screenshot="$out/smoke.png" \
    "http://127.0.0.1:$port/smoke.html" >"$out/chromium.log" 2>&1 || true

grep -o 'SMOKE.*' "$out/chromium.log" | sed 's/", source.*//' || true
echo "web-smoke: screenshot $out/smoke.png"
grep -q 'SMOKE frames 3' "$out/chromium.log" || { echo "web-smoke: the page drew no frames (see $out/chromium.log)" >&2; exit 1; }
if grep 'SMOKE' "$out/chromium.log" | grep -qE 'FAILED|failed|missing| -1 rows'; then
    echo "web-smoke: a check on the page failed" >&2
    exit 1
fi
