#!/bin/sh
# Runs the fuzz programs of the clang build (build-fuzz/fuzz/<Name>Fuzz), all at the same time, each for
# FUZZ_SECONDS with FUZZ_JOBS worker processes shared out between them. Seeds: the files of the asset pack
# that each reader reads (ASSETS, the normal build's pack) and tests/fixtures/fuzz/<Name>/. What a program
# finds is kept in build-fuzz/fuzz-corpus/<Name>/ for the next run; a crash, leak, timeout or broken
# promise leaves its input in build-fuzz/fuzz-artifacts/<Name>/ and fails the script.
#
#   scripts/fuzz.sh [NAME...]        every target, or only those named (Tmx, Plist, ...)
#   FUZZ_SECONDS=60 FUZZ_JOBS=$(nproc) FUZZ_BUILD=build-fuzz ASSETS=build/assets
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_JOBS=${FUZZ_JOBS:-$(nproc)}
ASSETS=${ASSETS:-build/assets}

if [ $# -gt 0 ]; then
    NAMES="$*"
else
    NAMES=$(for p in "$FUZZ_BUILD"/fuzz/*Fuzz; do [ -x "$p" ] && basename "$p" Fuzz; done)
fi
[ -n "$NAMES" ] || { echo "fuzz: no fuzz programs in $FUZZ_BUILD/fuzz (run make fuzz)" >&2; exit 1; }
[ -d "$ASSETS" ] || { echo "fuzz: no asset pack at $ASSETS (run make build)" >&2; exit 1; }
count=$(echo $NAMES | wc -w)
workers=$((FUZZ_JOBS / count))
[ "$workers" -ge 1 ] || workers=1

# The pack's files that a target's reader reads, as find(1) name patterns.
pack_files() {
    case "$1" in
        Tmx) find "$ASSETS" -name '*.tmx' ;;
        Plist) find "$ASSETS" -name '*.plist' ;;
        Fnt) find "$ASSETS" -name '*.fnt' ;;
        Skeleton) find "$ASSETS/armature" -name '*.xml' ;;
        TextTable) find "$ASSETS/fonts" -name 'strings.xml' ;;
        StoreConfig) find "$ASSETS/config" -name "*.cfg" ;;
    esac
}

# libFuzzer's dictionary of the input's syntax, when it has one.
dictionary() {
    case "$1" in
        Tmx | Plist | Skeleton | TextTable | Settings) echo "$ROOT/fuzz/dicts/xml.dict" ;;
        RankingReply | RankingRequest) echo "$ROOT/fuzz/dicts/json.dict" ;;
        *) echo "" ;;
    esac
}

# Options of a target's own. The ranking service keeps every account it was sent, as it should, so each
# input looks like a leak to the check libFuzzer makes after an input that allocated more than it
# freed; that check would take most of the time, while real leaks are still reported at exit.
own_options() {
    case "$1" in
        RankingRequest) echo "-detect_leaks=0" ;;
        *) echo "" ;;
    esac
}

LOGS="$FUZZ_BUILD/fuzz-logs"
mkdir -p "$LOGS"
pids=""
for name in $NAMES; do
    program="$FUZZ_BUILD/fuzz/${name}Fuzz"
    [ -x "$program" ] || { echo "fuzz: no program $program" >&2; exit 1; }
    corpus="$FUZZ_BUILD/fuzz-corpus/$name"
    seeds="$FUZZ_BUILD/fuzz-seeds/$name"
    artifacts="$FUZZ_BUILD/fuzz-artifacts/$name"
    rm -rf "$seeds" "$artifacts"
    mkdir -p "$corpus" "$seeds" "$artifacts"
    pack_files "$name" | while read -r file; do cp "$file" "$seeds/"; done
    dict=$(dictionary "$name")
    set -- -fork="$workers" -max_total_time="$FUZZ_SECONDS" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$artifacts/"
    [ -z "$dict" ] || set -- "$@" -dict="$dict"
    # shellcheck disable=SC2046
    set -- "$@" $(own_options "$name")
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$program" "$@" "$corpus" "$seeds" "tests/fixtures/fuzz/$name" >"$LOGS/$name.log" 2>&1 &
    pids="$pids $!:$name"
done
echo "fuzz: $count targets, $workers worker(s) each, ${FUZZ_SECONDS}s; logs in $LOGS"

failed=""
for entry in $pids; do
    pid=${entry%%:*}
    name=${entry#*:}
    status=0
    wait "$pid" || status=$?
    # The last status line: "#RUNS: cov: C ft: F corp: N exec/s E ..." in fork mode.
    stats=$(grep -E '^#[0-9]+' "$LOGS/$name.log" | tail -n 1 | sed 's/oom\/timeout\/crash.*//')
    found=$(find "$FUZZ_BUILD/fuzz-artifacts/$name" -type f | head -n 1)
    if [ "$status" -ne 0 ] || [ -n "$found" ]; then
        failed="$failed $name"
        echo "fuzz: $name FAILED (exit $status) ${found:+input: $found}"
        grep -E 'ERROR|SUMMARY|fuzz target|runtime error' "$LOGS/$name.log" | head -n 5
    else
        echo "fuzz: $name ok  $stats"
    fi
done
[ -z "$failed" ] || { echo "fuzz: failed:$failed (logs in $LOGS)" >&2; exit 1; }
