# The run starts, an enemy comes on, shows its timing bar and shoots, and the person hammers the attack
# key until the sword cuts it down.
play() {
    start_game --scene run --seed 1 --frames 900 --profile-set isFirst=false
    sleep 3.4                    # the loading ends, the run starts, the first enemy comes on
    for i in $(seq 40); do
        press j; sleep 0.08
        case $i in 1|3|5|7|9|16|32) shot "fight-$i" ;; esac
    done
    wait "$game"
}

check() {
    python3 - "$dir/line.json" <<'CHECK'
import json, sys
line = json.loads(open(sys.argv[1]).read().splitlines()[-1])
hero, run = line["hero"], line["run"]
assert run["spawned"]["enemies"] >= 1, run
assert hero["kills_by"]["sword"] >= 1, hero
CHECK
    shots_taken fight-1 fight-3 fight-5 fight-7 fight-9 fight-16 fight-32
}
