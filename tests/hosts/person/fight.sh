# The run starts, an enemy comes on at once, shows its timing bar and shoots, and the person hammers the
# attack key until the sword cuts it down. The key goes on from the moment the window shows until the game
# ends: however long the loading takes on a busy machine, the presses cover the whole fight.
play() {
    start_game --scene run --seed 1 --frames 900 --profile-set isFirst=false
    presses=0
    while kill -0 "$game" 2>/dev/null; do
        press j 2>/dev/null || true    # the window closes a moment before the game ends
        presses=$((presses + 1))
        case $presses in 1|8|16|24|32|48) shot "fight-$presses" ;; esac
        sleep 0.08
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
    shots_taken fight-1 fight-8 fight-16 fight-24 fight-32 fight-48
}
