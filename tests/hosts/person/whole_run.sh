# A whole run with the HUD: the pause button, continue, the countdown, the hero's death, the result
# screen, continue, back on the hub, the day's reward that waited there taken, a new run from the hub's
# start button (the first tap shows the item shop), the back key pausing it.
play() {
    start_game --scene run --seed 1 --start-x 24000 --profile-set isFirst=false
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
    click 410 54; sleep 1        # take the day's reward, which waited under the run
    click 584 80; sleep 1.5      # the hub's start button: the item shop slides in
    click 584 80; sleep 5        # and again: a new run
    shot 6-next-run
    press Escape; sleep 0.5      # the back key pauses it
    shot 7-back-key-pause
    kill "$game"; wait "$game" || true
}

check() {
    xml="$dir/data/UserDefault.xml"
    grep -q '<entry key="highestScore">[1-9]' "$xml" || { echo "FAIL: no best score stored"; exit 1; }
    grep -q '<entry key="furthestDist">[1-9]' "$xml" || { echo "FAIL: no distance stored"; exit 1; }
    shots_taken 1-run 2-pause 3-countdown 4-result 5-hub 6-next-run 7-back-key-pause
}
