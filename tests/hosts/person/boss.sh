# The start-sprint bonus carries the hero to the boss; the person starts the automatic attack with
# the skill button and jumps where the level needs it (boss.plan). The boss's energy balls take the
# shield, an invincibility of the arena keeps the next from hurting, the boss goes down, a short sprint lifts the hero into the reward map,
# and the hero, jumping no more, falls to its death; the result screen settles the run and continue
# goes back to the hub. The plan's expectations are checked on the runner's line.
timed_plan=yes
plan="${scenario%.sh}.plan"
person="$(dirname "$scenario")/person.py"

play() {
    eval "start_game $(python3 "$person" options "$plan") --frames 3200"
    python3 "$person" play "$plan" "$win" "$X" "$Y" "$WIDTH" "$HEIGHT" "$shots"
    wait "$game"
}

check() {
    python3 "$person" expect "$plan" "$dir/line.json" || exit 1
    shots_taken 1-shield-up 2-shield-broken 3-invincible 3-invincible-2 4-boss 5-sprint-lift-1 \
        5-sprint-lift-2 5-sprint-lift-3 6-reward-map 7-falling-1 7-falling-2 7-falling-3 8-result \
        9-hub
}
