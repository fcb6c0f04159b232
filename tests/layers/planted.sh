#!/bin/sh
# The floors check on a copy of the tree: the tree as it is passes, and a world file that includes the
# HUD's own class fails, naming the file and the include.
#   tests/layers/planted.sh SOURCE_DIR
set -eu
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$src/README.md" "$tmp/"
for d in engine game data platform net ui app hosts tools server; do cp -R "$src/$d" "$tmp/"; done
sh "$src/scripts/check-layers.sh" "$tmp" >/dev/null || { echo "the tree as it is fails the floors check"; exit 1; }
printf '#include "ui/run/HudLayer.h"\n' >"$tmp/game/Planted.cpp"
if out=$(sh "$src/scripts/check-layers.sh" "$tmp"); then
    echo "a planted include of the HUD in game/ passed the floors check"
    exit 1
fi
echo "$out" | grep -q '^game/Planted.cpp:1: includes ui/run/HudLayer.h' || { echo "unexpected report: $out"; exit 1; }
echo "1 passed, 0 failed"
