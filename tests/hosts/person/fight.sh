# The run starts, an enemy comes on at once, shows its timing bar and shoots, and the person hammers the
# attack key until the sword cuts it down. The enemy stays in the sword's reach for about 20 frames and a
# swing leaves the sword idle for 18, so only presses at most a few frames apart are sure to land a swing
# while it is in reach: the keys go in quick batches from one xdotool each, from the moment the window
# shows until the game ends, however long the loading takes on a busy machine. The screenshots are taken
# alongside, so that they leave no gap in the presses.
play() {
    start_game --scene run --seed 1 --frames 900 --profile-set isFirst=false
    batches=0
    while kill -0 "$game" 2>/dev/null; do
        batches=$((batches + 1))
        case $batches in 1|4|8|12|16) shot "fight-$batches" & ;; esac
        # The window closes a moment before the game ends.
        xdotool key --window "$win" --delay 30 j j j j j j j j j j 2>/dev/null || true
    done
    wait "$game"
    wait
}

check() {
    python3 - "$dir/line.json" <<'CHECK'
import json, sys
line = json.loads(open(sys.argv[1]).read().splitlines()[-1])
hero, run = line["hero"], line["run"]
assert run["spawned"]["enemies"] >= 1, run
assert hero["kills_by"]["sword"] >= 1, hero
CHECK
    shots_taken fight-1 fight-4 fight-8 fight-12 fight-16
}
