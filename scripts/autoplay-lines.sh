#!/bin/sh
# Writes the autoplay's line of seeds 1 to 5 (a run of 36,000 frames from the hub's run scene), without
# sim_fps (the machine's speed), one file per seed, so two builds can be compared with diff:
#   scripts/autoplay-lines.sh build/hosts/runner /tmp/before
#   (change, rebuild)
#   scripts/autoplay-lines.sh build/hosts/runner /tmp/after && diff -r /tmp/before /tmp/after
# Extra arguments go to every run (for example --bonus 102). Each run starts from a fresh data folder of
# its own, and no ranking server is reached: the runs point at a loopback port where nothing listens.
set -eu
runner=$1
out=$2
shift 2
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for seed in 1 2 3 4 5; do
    mkdir -p "$data/$seed"
    taskset -c 2-14 "$runner" --headless --autoplay --scene run --frames 36000 --seed "$seed" \
        --data-dir "$data/$seed" --ranking-url http://127.0.0.1:9 "$@" 2>/dev/null | tail -n 1 |
        python3 -c 'import json,sys; l=json.loads(sys.stdin.read()); l.pop("sim_fps",None); print(json.dumps(l,indent=1,sort_keys=True))' \
        >"$out/seed$seed.json" &
done
wait
