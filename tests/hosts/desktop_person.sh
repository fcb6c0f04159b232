#!/bin/sh
# A person plays the desktop runner in a virtual X display, with the mouse and keys (xdotool), and
# ImageMagick's import takes screenshots of what they see. The scenario file defines `play` (run inside
# the display, with the runner started as $game; the helpers below are its hands and eyes) and `check`
# (run afterwards, on $dir/data, $dir/line.json and the screenshots). Screenshots go to $SHOTS (default:
# a temporary folder, removed).
# Usage: desktop_person.sh RUNNER SCENARIO
set -eu
runner="$1"
scenario="$2"
# The script runs again inside the display, on the folder made (and removed) outside.
dir=${PERSON_DIR:-$(mktemp -d)}
shots="${SHOTS:-$dir/shots}"
mkdir -p "$shots"
[ -n "${PERSON_DIR:-}" ] || trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
command -v import >/dev/null || { echo "SKIP: ImageMagick's import is needed for the screenshots"; exit 77; }
# A scenario that plays a timed plan (timed_plan=yes) needs the game at its full frame rate, which a
# sanitizer build does not keep on the desktop; its plan is still checked headless there.
if [ -n "${RUNNER_SANITIZED_BUILD:-}" ] && grep -q '^timed_plan=yes' "$scenario"; then
    echo "SKIP: a timed plan needs the frame rate of a build without sanitizers"
    exit 77
fi

# Fails unless every named screenshot was taken.
shots_taken() {
    for s in "$@"; do
        [ -s "$shots/$s.png" ] || { echo "FAIL: no screenshot $s"; exit 1; }
    done
}

if [ "${PERSON_INSIDE:-}" != 1 ]; then
    PERSON_INSIDE=1 SDL_VIDEODRIVER=x11 SHOTS="$shots" PERSON_DIR="$dir" timeout 150 \
        xvfb-run -a -s "-screen 0 800x480x24" sh "$0" "$runner" "$scenario"
    . "$scenario"
    check
    echo ok
    exit 0
fi

# A loopback port where nothing listens now.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# Starts the runner with the scenario's options; its line goes to $dir/line.json. Unless the scenario
# names a ranking server, the game gets a free port for one, where it starts its own: the asset pack's
# address is the players' server, which no test may reach.
start_game() {
    case " $* " in
        *" --ranking-url "*) ;;
        *) set -- --ranking-url "http://127.0.0.1:$(free_port)" "$@" ;;
    esac
    SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$runner" --data-dir "$dir/data" "$@" > "$dir/line.json" &
    game=$!
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --name '^Runner$' 2>/dev/null | head -1 || true)
        [ -n "$win" ] && break
        sleep 0.2
    done
    [ -n "$win" ] || { echo "FAIL: no window"; kill "$game"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$win")"
}
# A design point (origin bottom left, 800 x 480 stretched over the window) to the screen.
click() {
    sx=$((X + $1 * WIDTH / 800)); sy=$((Y + (480 - $2) * HEIGHT / 480))
    xdotool mousemove "$sx" "$sy" click 1
}
press() { xdotool key --window "$win" "$1"; }
shot() { import -window root "$shots/$1.png"; }
. "$scenario"
play
