# A new player: past the logo to the hub and its day's reward; the settings (music off, sound off, music
# on again), back; the help screen; its tutorial button, and the tutorial played to its end box by
# pressing what each lesson's finger points at (the world waits for each press; the lesson of two taps
# takes a second tap while the hero is in the air); the end box's button, back on the hub.
jump_button() { click 80 80; }
attack_button() { click 720 80; }
skill_button() { click 55 340; }

play() {
    start_game --seed 1 --clock "2026-12-24 10:00:00"
    sleep 6; click 400 240       # the logo has played: a tap enters the hub
    sleep 2; click 410 54        # the day's reward
    sleep 1.5; shot 1-hub
    click 95 446; sleep 1        # the settings
    shot 2-settings
    click 400 274; sleep 0.3     # music off
    click 400 216; sleep 0.5     # sound off
    shot 3-sound-off
    click 400 274; sleep 0.5     # music on again
    shot 4-music-on
    click 50 445; sleep 1.5      # back on the hub
    click 33 446; sleep 1        # the help
    shot 5-help
    click 400 40; sleep 6        # the tutorial: it loads, the hero runs to the first lesson
    shot 6-first-lesson
    jump_button; sleep 2.5       # a tap over the crate
    shot 7-gap-lesson
    jump_button; sleep 4         # one jump over the gap
    shot 8-two-taps-lesson
    jump_button; sleep 0.33; jump_button; sleep 3
    shot 9-ceiling-lesson
    jump_button; sleep 2         # up to the ceiling, where the hero hangs on
    shot 10-let-go-lesson
    jump_button; sleep 3         # let go of it
    jump_button; sleep 11.5      # run on, through the chunk where every button is locked
    shot 11-attack-lesson
    attack_button; sleep 3
    attack_button; sleep 4.5
    shot 12-skill-lesson
    skill_button; sleep 6.5
    shot 13-boss-lesson
    attack_button; sleep 16      # the run-out to the end marker and its farewell
    shot 14-end-box
    click 400 140; sleep 2       # the end box's button
    shot 15-back-on-hub
    kill "$game"; wait "$game" || true
}

check() {
    xml="$dir/data/UserDefault.xml"
    grep -q '<entry key="music">true' "$xml" || { echo "FAIL: music is not on"; exit 1; }
    grep -q '<entry key="sound">false' "$xml" || { echo "FAIL: sound is not off"; exit 1; }
    grep -q '<entry key="isFirst">false' "$xml" || { echo "FAIL: the tutorial was not finished"; exit 1; }
    python3 - "$dir/data/inventory.db" <<'CHECK'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
row = db.execute("SELECT balance FROM balances WHERE item_id = 'itemid_currency_diamond'").fetchone()
assert row and row[0] == 40, "the end box paid %s diamonds" % (row,)
CHECK
    shots_taken 1-hub 2-settings 3-sound-off 4-music-on 5-help 6-first-lesson 7-gap-lesson \
        8-two-taps-lesson 9-ceiling-lesson 10-let-go-lesson 11-attack-lesson 12-skill-lesson \
        13-boss-lesson 14-end-box 15-back-on-hub
}
