# The weekly ranking on the hub, against a ranking server of its own on loopback that other players
# have already played on: the person looks at the score board and the fortune board, opens a listed
# player's information and then their own, changes their nickname, and reads the ranking rules.

# Another player's week, as their game would upload it.
seed_player() {
    python3 - "$port" "$1" "$2" "$3" <<'SEED'
import json, sys, urllib.request
port, nick, run, diamond = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
body = json.dumps({"gameid": 1, "version": 1, "chnlid": "", "account": "", "nick": nick, "roleid": run % 3,
                   "level": 4, "run": run, "diamond": diamond}).encode()
urllib.request.urlopen(urllib.request.Request("http://127.0.0.1:%s/updaterole" % port, body), timeout=5).read()
SEED
}

play() {
    port=$(free_port)
    "$(dirname "$runner")/../server/ranking-server" --listen "127.0.0.1:$port" --db "$dir/ranking.db" \
        > "$dir/server.log" 2>&1 &
    server=$!
    sleep 0.5
    seed_player "Blaze" 9100 40
    seed_player "Nova" 7400 120
    seed_player "Kestrel" 5200 15
    seed_player "Quill" 3100 260
    start_game --scene hub --ranking-url "http://127.0.0.1:$port" --profile-set isFirst=false \
        --profile-set nick=Rookie
    sleep 2
    click 410 54; sleep 1.5       # take the day's reward; the ranking panel has slid in
    shot 1-score-board
    click 291 388; sleep 0.8      # the fortune tab
    shot 2-fortune-board
    click 200 260; sleep 1        # the first row: the biggest spender's information
    shot 3-listed-player
    click 137 397; sleep 0.8      # back to the hub
    click 200 330; sleep 1        # the own row: the player's own information
    shot 4-own-info
    click 328 328; sleep 1        # the pen beside the name: the nickname editor
    click 400 250; sleep 0.3      # into the edit box
    for _ in 1 2 3 4 5 6 7 8; do press BackSpace; done
    xdotool type --window "$win" --delay 80 "Ace"
    sleep 0.3
    shot 5-typing
    press Return; sleep 0.2
    click 485 150; sleep 1.5      # confirm
    shot 6-new-nick
    click 137 397; sleep 0.8      # back to the hub
    shot 7-hub-with-new-nick
    click 218 25; sleep 1         # the countdown under the list: the ranking rules
    shot 8-rules
    click 142 395; sleep 0.8      # back
    shot 9-hub
    account=$(sed -n 's:.*<entry key="account">\([0-9a-f]*\)</entry>.*:\1:p' "$dir/data/UserDefault.xml")
    python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' \
        "http://127.0.0.1:$port/queryrole?gameid=1&version=1&account=$account" > "$dir/standing.json" || true
    kill "$game"; wait "$game" || true
    kill "$server"; wait "$server" || true
}

check() {
    xml="$dir/data/UserDefault.xml"
    grep -q '<entry key="nick">Ace</entry>' "$xml" || { echo "FAIL: the new nickname is not stored"; exit 1; }
    grep -q '"nick":"Ace"' "$dir/standing.json" || { echo "FAIL: the server has not the new nickname"; exit 1; }
    shots_taken 1-score-board 2-fortune-board 3-listed-player 4-own-info 5-typing 6-new-nick \
        7-hub-with-new-nick 8-rules 9-hub
}
