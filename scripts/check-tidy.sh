#!/bin/sh
# Runs clang-tidy (.clang-tidy) over every source file the build compiles, in parallel, with the
# project's headers those files include; prints each finding once with its file, line and source line,
# and fails when there is any.
#   scripts/check-tidy.sh [BUILD_DIR]     (default: build; configured first when it has no
#                                          compile_commands.json)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}

command -v clang-tidy >/dev/null || { echo "check-tidy: clang-tidy is missing (scripts/setup.sh installs it)" >&2; exit 2; }
if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-tidy: configuring $build for its compile commands"
    cmake -S . -B "$build" >/dev/null
fi
jobs=${TIDY_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The repository's own translation units (not those of an embedding project or a build folder).
python3 - "$build/compile_commands.json" "$root" >"$work/files" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2]) + os.sep
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = path[len(root):] if path.startswith(root) else None
    if rel and not rel.startswith(("build", "out")) and path not in seen:
        seen.add(path)
        print(path)
PY
total=$(wc -l <"$work/files")
echo "check-tidy: $total files, $jobs at a time"

# One log per file; clang-tidy's own failures (a file that does not compile) count as findings.
n=0
while read -r file; do
    n=$((n + 1))
    printf '%s\t%s\n' "$file" "$work/$n.log"
done <"$work/files" >"$work/jobs"
# shellcheck disable=SC2016 # the inner shell expands its own arguments
tr '\t' '\n' <"$work/jobs" | tr '\n' '\0' |
    xargs -0 -r -n 2 -P "$jobs" sh -c 'clang-tidy -p "$0" --quiet "$1" >"$2" 2>&1 || echo "$1" >>"$2.failed"' "$build"

# Each finding once (a header's finding is seen from every file that includes it), paths relative to
# the repository, followed by the line it is about.
cat "$work"/*.log | sed -n "s#^$root/##; /^[^ ].*:[0-9]*:[0-9]*: \(warning\|error\): /p" | sort -u >"$work/findings"
count=$(wc -l <"$work/findings")
if [ "$count" -gt 0 ]; then
    while IFS= read -r finding; do
        echo "$finding"
        file=${finding%%:*}
        line=$(echo "$finding" | cut -d: -f2)
        [ -f "$file" ] && sed -n "${line}p" "$file" | sed 's/^/    /'
    done <"$work/findings"
    echo
    echo "check-tidy: $count findings, by check:"
    sed -n 's/.*\[\([^]]*\)\]$/\1/p' "$work/findings" | sort | uniq -c | sort -rn
    exit 1
fi
if ls "$work"/*.failed >/dev/null 2>&1; then
    echo "check-tidy: clang-tidy failed on:"
    cat "$work"/*.failed
    for f in "$work"/*.failed; do cat "${f%.failed}"; done
    exit 1
fi
echo "check-tidy: no findings"
