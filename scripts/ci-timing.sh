#!/bin/sh
# Measures CI as the submitting machine runs it: clones the repository's HEAD (or REV) into a clean
# folder, runs its .ci/run there on the given cores (two by default), and prints each step's time, the
# whole run's and the load average around it. Every stage runs even after a step fails
# (CI_KEEP_GOING=1), so that each step has its time; the exit status still says the run failed. Meant
# to run in the background while other work goes on: everything it prints also goes to the log.
#
#   scripts/ci-timing.sh [--cold] [--cores LIST] [--cache DIR] [--clone DIR] [--log FILE] [REV]
#
#   --cold         start from empty caches (the compiler's and clang-tidy's); without it, the caches
#                  left in DIR by earlier runs are used (a warm run)
#   --cores LIST   taskset's CPU list (default 0,1: a machine of two cores)
#   --cache DIR    where the run keeps its caches (default ~/.cache/runner-ci): DIR/ccache, DIR/tidy
#   --clone DIR    where the clean clone goes (default: DIR/clone of the cache; removed before and
#                  after). Keep it the same from run to run, as CI's checkout is: the tests are
#                  compiled with their fixtures' and build's paths, which the compiler cache cannot
#                  take out, so a clone elsewhere recompiles them.
#   --log FILE     the whole run's output (default: ci-timing-<time>.log in the temporary folder's parent)
# Exit status: .ci/run's.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cold=false
cores=0,1
cache=${XDG_CACHE_HOME:-$HOME/.cache}/runner-ci
clone=""
log=""
rev=HEAD
while [ $# -gt 0 ]; do
    case "$1" in
        --cold) cold=true ;;
        --cores) cores=$2; shift ;;
        --cache) cache=$2; shift ;;
        --clone) clone=$2; shift ;;
        --log) log=$2; shift ;;
        -*) sed -n '/^#   scripts\/ci-timing.sh/,/^# Exit status/p' "$0" >&2; exit 2 ;;
        *) rev=$1 ;;
    esac
    shift
done
command -v taskset >/dev/null || { echo "ci-timing: taskset is missing (util-linux)" >&2; exit 2; }

commit=$(git -C "$here" rev-parse --verify "$rev^{commit}")
if $cold; then rm -rf "$cache"; fi
mkdir -p "$cache/ccache" "$cache/tidy"
[ -n "$clone" ] || clone="$cache/clone"
[ -n "$log" ] || log="$cache/ci-timing-$(date -u +%Y%m%dT%H%M%S).log"
if [ -e "$clone" ] && [ ! -f "$clone/.ci/run" ]; then
    echo "ci-timing: $clone exists and is no earlier clone; not removing it" >&2
    exit 2
fi
rm -rf "$clone"
trap 'rm -rf "$clone"' EXIT
git clone --quiet --no-local --no-checkout "$here" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"

say() { echo "ci-timing: $*" | tee -a "$log"; }
: >"$log"
say "commit $(git -C "$here" log -1 --format='%h %s' "$commit")"
say "cores $cores ($(taskset -c "$cores" nproc) for the run), $($cold && echo cold: empty caches || echo warm: caches) in $cache"
say "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
started=$(date +%s)
status=0
# Nothing of the calling shell's build settings reaches the run: it configures itself as CI does.
env -u CMAKE_ARGS -u JOBS -u MAKEFLAGS -u BUILD -u BUILD_SAN -u BUILD_FUZZ \
    CCACHE_DIR="$cache/ccache" TIDY_CACHE="$cache/tidy" CI_KEEP_GOING=1 \
    taskset -c "$cores" sh "$clone/.ci/run" >>"$log" 2>&1 || status=$?
total=$(($(date +%s) - started))
# A failed run keeps what CI kept for it (each step's log, the inputs a fuzz target failed on) beside
# the log, since the clone goes.
if [ "$status" -ne 0 ]; then
    mkdir -p "$log.kept"
    cp -r "$clone/build-ci-logs" "$log.kept/" 2>/dev/null || true
    cp -r "$clone/build-fuzz/fuzz-artifacts" "$log.kept/" 2>/dev/null || true
    say "kept the step logs and fuzz artifacts in $log.kept"
fi
say "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "ci-timing: steps and stages (seconds; the steps of a stage ran side by side):" | tee -a "$log"
steps=$(grep -E '^ci: ([a-z_]+ (ok|FAILED)|stage) ' "$log" | sed 's/^ci: /    /' || true)
echo "$steps" | tee -a "$log"
say "whole run: $total s ($((total / 60)) min $((total % 60)) s), exit $status; log $log"
exit "$status"
