# A person watches the pickups of a sprint (pickups-sprint.plan): the start-sprint bonus carries the
# hero 1500 metres, the sprint's magnet pulls in coins, hearts and mana stones, the hero takes a
# winged invincibility and a winged shield from beaten enemies, and thorns and lightning stand in the
# level below.
plan="${scenario%.sh}-sprint.plan"
person="$(dirname "$scenario")/person.py"

play() {
    eval "start_game $(python3 "$person" options "$plan") --frames 4100"
    python3 "$person" play "$plan" "$win" "$X" "$Y" "$WIDTH" "$HEIGHT" "$shots"
    wait "$game"
}

check() {
    python3 - "$dir/line.json" <<'CHECK'
import json, sys
line = json.loads(open(sys.argv[1]).read().splitlines()[-1])
hero, run = line["hero"], line["run"]
assert "sprint" in hero["effects"] and hero["shield"], hero
assert hero["powerups"]["invincible"] >= 1 and hero["powerups"]["shield"] == 1, hero
# The sprint's magnet took the coins and mana stones along the way: the mana is full.
assert run["coins"] >= 1000 and hero["mp"] == hero["max_mp"], (run, hero)
# Thorns and lightning were met, and nothing hurt the sprinting hero.
assert run["spawned"]["obstacles"] >= 10 and not any(line["hurts"].values()), (run, line["hurts"])
CHECK
    shots_taken 1-sprint-lift 2-magnet-pulls-coins 3-thorn 4-invincible 5-shield-up 6-thorn-lightning \
        7-lightning-strikes
}
