# The start-sprint bonus carries the hero to the boss; the person starts the automatic attack with the
# skill button and jumps where the level needs it (boss.plan). The boss's energy balls take the
# shield and then a heart, the boss goes down, the reward map opens, and the hero, jumping no more,
# falls to its death; the result screen settles the run and continue goes back to the hub.
plan="${scenario%.sh}.plan"
person="$(dirname "$scenario")/person.py"

play() {
    eval "start_game $(python3 "$person" options "$plan") --frames 3200"
    python3 "$person" play "$plan" "$win" "$X" "$Y" "$WIDTH" "$HEIGHT" "$shots"
    wait "$game"
}

check() {
    python3 - "$dir/line.json" <<'CHECK'
import json, sys
line = json.loads(open(sys.argv[1]).read().splitlines()[-1])
hero, run = line["hero"], line["run"]
assert run["bosses_killed"] == 1 and run["reward_maps"] == 1, run
# One energy ball broke the shield and the next cost a heart (a heart of the arena gave it back);
# a fall ended the run.
assert line["hurts"]["bullet"] >= 2, line["hurts"]
assert not hero["shield"] and hero["powerups"]["shield"] == 1, hero
assert line["deaths"]["fall"] == 1, line["deaths"]
assert line["runs_settled"] == 1 and run["ended"], line
CHECK
    shots_taken 1-shield-up 2-shield-broken 3-hurt 3-hurt-blink 4-boss 5-sprint-lift-1 5-sprint-lift-2 \
        5-sprint-lift-3 6-reward-map 7-falling-1 7-falling-2 8-result 9-hub
}
