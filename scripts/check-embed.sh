#!/bin/sh
# Proves that another project can use the game: scripts/embed-sample embeds this source tree with
# add_subdirectory, builds, and runs the embedded runner headless; the build is then installed with
# `cmake --install` into a temporary prefix, the build tree removed, and the installed runner run; last,
# the sample is built again against the installed package (find_package). Everything happens in a
# temporary build folder of the clone (build-embed.*, removed at the end); nothing of another build is
# reused. It lies inside the clone so that a compiler cache sees the same relative paths from any clone.
#   scripts/check-embed.sh        (CMAKE_ARGS: more options for both configures, e.g. a compiler launcher)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

work=$(mktemp -d "$root/build-embed.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-embed: FAIL: $*" >&2; exit 1; }
step() { echo "check-embed: $*"; }

# Runs a runner for ten headless frames; it must print its line and log no error or warning (a
# missing or partial asset pack logs both).
run_runner() {
    runner=$1
    [ -x "$runner" ] || fail "no runner at $runner"
    if ! "$runner" --headless --frames 10 --data-dir "$work/data" >"$work/out" 2>"$work/err"; then
        cat "$work/err" >&2
        fail "$runner exited with an error"
    fi
    grep -q '"frames":10' "$work/out" || fail "$runner printed no line for 10 frames: $(cat "$work/out")"
    if grep -E '^\[(error|warning)\]' "$work/err" >&2; then fail "$runner logged the problems above"; fi
    step "$runner: $(cat "$work/out")"
}

step "configuring the sample with this tree embedded"
# shellcheck disable=SC2086 # CMAKE_ARGS is a list of options
cmake -S scripts/embed-sample -B "$work/embed" -DRUNNER_SOURCE_DIR="$root" -DCMAKE_BUILD_TYPE=Release \
    -DRUNNER_BUILD_TESTS=OFF -DRUNNER_BUILD_BENCH=OFF ${CMAKE_ARGS:-} >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "configuring the embedding project failed"; }
step "building"
cmake --build "$work/embed" -j "$jobs" >"$work/build.log" 2>&1 ||
    { tail -50 "$work/build.log" >&2; fail "building the embedding project failed"; }
if grep -E 'warning:' "$work/build.log" >&2; then fail "the embedded build warned"; fi

"$work/embed/bin/embed_sample" || fail "the sample linked against the embedded game library failed"
# The project's warning flags are its own: the sample's compile command must not carry them.
python3 - "$work/embed/compile_commands.json" <<'PY' || fail "the game's warning flags reach the sample"
import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith("embed-sample/main.cpp"):
        flags = entry.get("command", " ".join(entry.get("arguments", [])))
        sys.exit(1 if "-Wextra" in flags.split() or "-Wall" in flags.split() else 0)
sys.exit(1)
PY
run_runner "$work/embed/runner/hosts/runner"

step "installing into a temporary prefix"
cmake --install "$work/embed" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
rm -rf "$work/embed"
for program in runner ranking-server; do
    [ -x "$work/prefix/bin/$program" ] || fail "$program was not installed into bin/"
done
run_runner "$work/prefix/bin/runner"

step "building the sample against the installed package"
# shellcheck disable=SC2086
if ! { cmake -S scripts/embed-sample -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} && cmake --build "$work/consumer" -j "$jobs"; } >"$work/consumer.log" 2>&1; then
    cat "$work/consumer.log" >&2
    fail "the installed package cannot be used"
fi
"$work/consumer/bin/embed_sample" || fail "the sample linked against the installed game library failed"
step "ok"
