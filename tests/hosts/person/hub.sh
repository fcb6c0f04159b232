# From launch to the hub and back: the logo and the story, the day's reward taken, a good and a random
# tool bought in the item shop, the treasure box opened, a run started and left from its pause menu,
# and the hub again with the new balances.
play() {
    start_game --profile-set isFirst=false --give itemid_currency_goldcoin=2000
    sleep 2
    shot 1-logo
    sleep 4.5                    # the logo ends, the story slides in
    shot 2-story
    sleep 5                      # the story ends in the hub, the day's reward open
    shot 3-daily-reward
    click 410 54; sleep 1        # take it: 500 gold
    shot 4-hub
    click 584 80; sleep 1.5      # start: the item shop slides in
    shot 5-item-shop
    click 330 77; sleep 1        # buy a sprint (300 gold)
    click 330 199; sleep 1.5     # buy the gold box (800 gold): the treasure box
    shot 6-box
    click 400 216; sleep 1.5     # open it
    shot 7-box-open
    click 400 216; sleep 1       # close it: the drawn item shows by the start button
    shot 8-random-item
    click 584 80; sleep 5        # start the run
    shot 9-run
    click 763 446; sleep 0.5     # pause
    click 400 204; sleep 2       # leave: back to the hub
    shot 10-back-on-hub
    kill "$game"; wait "$game" || true
}

check() {
    python3 - "$dir/data/inventory.db" <<'PY' || exit 1
import sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1]).execute("SELECT item_id, balance FROM balances"))
gold = rows.get("itemid_currency_goldcoin", 0)
if gold != 2000 + 500 - 300 - 800:
    print("FAIL: gold %d after the reward, a sprint and a gold box" % gold)
    sys.exit(1)
if rows.get("itemid_good_random_tool", 0) < 1:
    print("FAIL: the gold box was not bought")
    sys.exit(1)
PY
    grep -q '<entry key="randomId">-1' "$dir/data/UserDefault.xml" || { echo "FAIL: the run did not take the random item"; exit 1; }
    shots_taken 1-logo 2-story 3-daily-reward 4-hub 5-item-shop 6-box 7-box-open 8-random-item 9-run 10-back-on-hub
}
