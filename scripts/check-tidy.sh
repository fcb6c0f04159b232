#!/bin/sh
# Runs clang-tidy (.clang-tidy) over every source file the build compiles, in parallel, with the
# project's headers those files include; prints each finding once with its file, line and source line,
# and fails when there is any.
#   scripts/check-tidy.sh [BUILD_DIR]     (default: build; configured first when it has no
#                                          compile_commands.json)
# clang-tidy's output for a file is kept in a cache outside the clone (TIDY_CACHE, default
# ~/.cache/runner-tidy), keyed by the file's whole preprocessed text with its comments (so every
# header it includes, and every NOLINT), its compile flags, clang-tidy's version and the .clang-tidy
# files, with the clone's own path taken out: a clean clone reuses it, and a file is checked again as
# soon as anything it reads changes.
# TIDY_CACHE=off checks every file.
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

# The repository's own translation units (not those of an embedding project or a build folder), each
# with its cache key: "file<TAB>key".
python3 - "$build/compile_commands.json" "$root" "$jobs" >"$work/files" <<'PY'
import concurrent.futures, hashlib, json, os, shlex, subprocess, sys
root = os.path.realpath(sys.argv[2]) + os.sep
common = hashlib.sha256()
common.update(subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout)
for folder, dirs, names in sorted(os.walk(root)):
    dirs[:] = sorted(d for d in dirs if d != ".git" and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
    if ".clang-tidy" in names:
        path = os.path.join(folder, ".clang-tidy")
        common.update(path[len(root):].encode() + b"\0" + open(path, "rb").read())

def key(entry):
    """The file's preprocessed text and flags, the clone's path replaced, hashed; None when the
    preprocessor fails (clang-tidy then reports why)."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    flags = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif not arg.startswith("-o"):
            flags.append(arg)
    # -C keeps the comments: a NOLINT is one.
    run = subprocess.run(flags + ["-E", "-C", "-o", "-"], cwd=entry["directory"], capture_output=True)
    if run.returncode != 0:
        return None
    digest = common.copy()
    strip = lambda text: text.replace(root.encode(), b"@ROOT@/").replace(root[:-1].encode(), b"@ROOT@")
    digest.update(strip(" ".join(flags).encode()) + b"\0")
    digest.update(strip(run.stdout))
    return digest.hexdigest()

seen = set()
entries = []
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = path[len(root):] if path.startswith(root) else None
    if rel and not rel.startswith(("build", "out")) and path not in seen:
        seen.add(path)
        entries.append((path, entry))
with concurrent.futures.ThreadPoolExecutor(int(sys.argv[3])) as pool:
    keys = pool.map(lambda e: key(e[1]) if os.environ.get("TIDY_CACHE") != "off" else None, entries)
    for (path, _), k in zip(entries, keys):
        print(f"{path}\t{k or '-'}")
PY
total=$(wc -l <"$work/files")

cache=${TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runner-tidy}
[ "$cache" = off ] || mkdir -p "$cache"
# One log per file, from the cache or from clang-tidy; clang-tidy's own failures (a file that does not
# compile) count as findings and are not kept. Logs are cached with the clone's path as @ROOT@.
n=0
hits=0
while IFS="$(printf '\t')" read -r file key; do
    n=$((n + 1))
    if [ "$key" != - ] && [ -f "$cache/$key.log" ]; then
        sed "s#@ROOT@#$root#g" "$cache/$key.log" >"$work/$n.log"
        touch "$cache/$key.log"
        hits=$((hits + 1))
    else
        printf '%s\t%s\t%s\n' "$file" "$work/$n.log" "$key"
    fi
done <"$work/files" >"$work/jobs"
echo "check-tidy: $total files, $hits from the cache, the others $jobs at a time"
# shellcheck disable=SC2016 # the inner shell expands its own arguments
tr '\t' '\n' <"$work/jobs" | tr '\n' '\0' |
    xargs -0 -r -n 3 -P "$jobs" sh -c '
        build=$0 cache=$1 root=$2 file=$3 log=$4 key=$5
        if clang-tidy -p "$build" --quiet "$file" >"$log" 2>&1; then
            [ "$key" = - ] || [ "$cache" = off ] ||
                { sed "s#$root#@ROOT@#g" "$log" >"$cache/$key.$$" && mv "$cache/$key.$$" "$cache/$key.log"; }
        else
            echo "$file" >>"$log.failed"
        fi' "$build" "$cache" "$root"
# Entries no run has used for a month go.
[ "$cache" = off ] || find "$cache" -name '*.log' -mtime +30 -delete 2>/dev/null || true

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
