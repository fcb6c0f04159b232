#!/bin/sh
# A person fights on the desktop, in a virtual X display: the run starts, an enemy comes on, shows its
# timing bar and shoots, and the person hammers the attack key until the sword cuts it down.
# Screenshots of the fight go to $SHOTS (default: a temporary folder, removed); the check reads the
# runner's line at the end.
# Usage: desktop_person_fight.sh RUNNER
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
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$runner" --scene run --seed 1 --frames 900 \
    --profile-set isFirst=false --data-dir "$dir/data" > "$dir/line.json" &
game=$!
. "$lib"
find_window
sleep 3.4                    # the loading ends, the run starts, the first enemy comes on
for i in $(seq 40); do
    press j; sleep 0.08
    case $i in 1|8|16|24|32) shot "fight-$i" ;; esac
done
wait "$game"
INNER
SDL_VIDEODRIVER=x11 timeout 150 xvfb-run -a -s "-screen 0 800x480x24" sh "$dir/person.sh" "$runner" "$dir" "$shots" "$(dirname "$0")/desktop_person_lib.sh"
python3 - "$dir/line.json" <<'CHECK'
import json, sys
line = json.loads(open(sys.argv[1]).read().splitlines()[-1])
hero, run = line["hero"], line["run"]
assert run["spawned"]["enemies"] >= 1, run
assert hero["kills_by"]["sword"] >= 1, hero
CHECK
for s in fight-1 fight-8 fight-16 fight-24 fight-32; do
    [ -s "$shots/$s.png" ] || { echo "FAIL: no screenshot $s"; exit 1; }
done
echo ok
