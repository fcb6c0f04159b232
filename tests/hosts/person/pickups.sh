# A person watches the pickups of a sprint (pickups-sprint.plan): the start-sprint bonus carries the
# hero 1500 metres, the sprint's magnet pulls in coins, hearts and mana stones, the person starts the
# automatic attack once they have filled the mana, the hero takes a winged invincibility and a winged
# shield from beaten enemies, and thorns and lightning stand in the level below. The plan's
# expectations are checked on the runner's line.
plan="${scenario%.sh}-sprint.plan"
person="$(dirname "$scenario")/person.py"

play() {
    eval "start_game $(python3 "$person" options "$plan") --frames 4100"
    python3 "$person" play "$plan" "$win" "$X" "$Y" "$WIDTH" "$HEIGHT" "$shots"
    wait "$game"
}

check() {
    python3 "$person" expect "$plan" "$dir/line.json" || exit 1
    shots_taken 1-sprint-lift 2-magnet-pulls-coins 3-thorn 4-invincible 5-shield-up 6-thorn-lightning \
        7-lightning-strikes
}
