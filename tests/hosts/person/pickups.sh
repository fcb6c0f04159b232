# A person after the pickups, in two runs. In the first the person takes the sprint offer of a
# sprint good and the sprint lifts the hero (pickups-offer.plan). In the second the start-sprint
# bonus carries the hero 1500 metres (pickups-sprint.plan): the sprint's magnet pulls in coins,
# hearts and mana stones, the person starts the automatic attack once they have filled the mana,
# the hero takes a winged invincibility and a winged shield from beaten enemies, and thorns stand
# in the level below. Each plan's expectations are checked on its run's line.
timed_plan=yes
here="$(dirname "$scenario")"
person="$here/person.py"

# Plays a plan in a runner of its own; the runner's line is kept as $dir/PLAN.json.
play_plan() {
    eval "start_game $(python3 "$person" options "$here/$1.plan") --frames $2"
    python3 "$person" play "$here/$1.plan" "$win" "$X" "$Y" "$WIDTH" "$HEIGHT" "$shots"
    wait "$game"
    mv "$dir/line.json" "$dir/$1.json"
}

play() {
    play_plan pickups-offer 400
    play_plan pickups-sprint 4100
}

check() {
    for plan in pickups-offer pickups-sprint; do
        python3 "$person" expect "$here/$plan.plan" "$dir/$plan.json" || exit 1
    done
    shots_taken 1-sprint-offer 2-sprint-lift-1 2-sprint-lift-2 3-magnet-pulls-coins 4-thorn \
        5-invincible 6-shield-up
}
