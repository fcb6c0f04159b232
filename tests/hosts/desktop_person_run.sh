#!/bin/sh
# A person plays a run on the desktop, in a virtual X display, with the mouse and keys: the pause
# button, continue, the countdown, the hero's death, the result screen, continue, back on the hub, a
# new run from the hub's start button. Screenshots of each moment go to $SHOTS (default: a temporary
# folder, removed), and the checks read the runner's data folder afterwards.
# Usage: desktop_person_run.sh RUNNER
set -eu
runner="$1"
dir=$(mktemp -d)
shots="${SHOTS:-$dir/shots}"
mkdir -p "$shots"
[ -n "${SHOTS:-}" ] || trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
command -v import >/dev/null || { echo "SKIP: ImageMagick's import is needed for the screenshots"; exit 77; }

cat > "$dir/person.sh" <<'INNER'
set -eu
runner="$1"; dir="$2"; shots="$3"; lib="$4"
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$runner" --scene run --seed 1 --start-x 24000 \
    --profile-set isFirst=false --data-dir "$dir/data" &
game=$!
. "$lib"
find_window
sleep 5                      # the loading ends, the run starts
shot 1-run
click 763 446; sleep 0.5     # the pause button
shot 2-pause
click 400 265; sleep 1       # continue: the countdown
shot 3-countdown
sleep 12                     # the hero runs on without a jump and dies; the result counts up
shot 4-result
click 400 55; sleep 1        # continue: back on the hub
shot 5-hub
click 584 80; sleep 5        # the hub's start button: a new run
shot 6-next-run
press Escape; sleep 0.5   # the back key pauses it
shot 7-back-key-pause
kill "$game"; wait "$game" || true
INNER
SDL_VIDEODRIVER=x11 timeout 120 xvfb-run -a -s "-screen 0 800x480x24" sh "$dir/person.sh" "$runner" "$dir" "$shots" "$(dirname "$0")/desktop_person_lib.sh"
xml="$dir/data/UserDefault.xml"
grep -q '<entry key="highestScore">[1-9]' "$xml" || { echo "FAIL: no best score stored"; exit 1; }
grep -q '<entry key="furthestDist">[1-9]' "$xml" || { echo "FAIL: no distance stored"; exit 1; }
for s in 1-run 2-pause 3-countdown 4-result 5-hub 6-next-run 7-back-key-pause; do
    [ -s "$shots/$s.png" ] || { echo "FAIL: no screenshot $s"; exit 1; }
done
echo ok
