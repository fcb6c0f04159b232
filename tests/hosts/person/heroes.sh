# From the logo to the hub, where the person takes the day's reward, browses the heroes, buys hero 1,
# levels it up three times, raises the skill once and plays the next run with hero 1.
play() {
    start_game --seed 1 --frames 2400 --profile-set isFirst=false \
        --give itemid_currency_goldcoin=20000 --give itemid_currency_diamond=10
    sleep 5.5                    # the logo has played
    click 400 240; sleep 1.5     # into the hub, with the day's reward
    shot hub-reward
    click 409 53; sleep 1        # take it
    click 716 364; sleep 1       # change hero
    shot heroes
    click 310 75; sleep 1        # buy hero 1
    shot hero-bought
    click 310 75; sleep 1        # its level-up screen
    shot upgrade
    for _ in 1 2 3; do click 510 77; sleep 0.6; done
    shot upgraded
    click 142 397; sleep 0.6     # back to the heroes
    click 65 390; sleep 0.8      # back to the hub
    click 584 80; sleep 1.5      # the item shop and the side buttons
    click 716 267; sleep 1       # the skill
    shot skill
    click 511 120; sleep 1
    shot skill-raised
    click 140 395; sleep 0.6
    click 584 80; sleep 4.5      # the run with hero 1
    shot run
    for _ in 1 2 3 4; do press space; sleep 0.7; done
    shot run-played
    wait "$game"
}

check() {
    python3 - "$dir/line.json" "$dir/data/inventory.db" <<'CHECK'
import json, sqlite3, sys
line = json.loads(open(sys.argv[1]).read().splitlines()[-1])
hero = line["hero"]
assert line["runs"] >= 1, line
assert hero["role_id"] == 1 and hero["level"] == 4, hero
with sqlite3.connect(sys.argv[2]) as db:
    held = dict(db.execute("SELECT item_id, balance FROM balances"))
assert held.get("itemid_good_role_1") == 4, held
assert held.get("itemid_good_skill_0") == 1, held
CHECK
    shots_taken hub-reward heroes hero-bought upgrade upgraded skill skill-raised run run-played
}
