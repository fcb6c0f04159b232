#!/bin/sh
# Checks that every C++ file of the repository follows .clang-format; prints each file and line that
# does not and fails. With --fix, formats those files in place instead.
#   scripts/check-format.sh [--fix]
set -eu
cd "$(dirname "$0")/.."

fix=false
case "${1:-}" in
    --fix) fix=true ;;
    "") ;;
    *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null || { echo "check-format: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 2; }
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

# Every C++ file git knows or would add (build folders are ignored), or every one on disk outside a
# build folder when this is no git checkout.
list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'
    else
        find . -path './build*' -prune -o -path './out*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
}

if $fix; then
    list_files | xargs -0 -r -P "$jobs" -n 16 clang-format -i
    echo "check-format: formatted every C++ file"
    exit 0
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
# clang-format names each file and line that differs: "FILE:LINE:COL: error: code should be clang-formatted".
list_files | xargs -0 -r -P "$jobs" -n 16 clang-format --dry-run --Werror >"$report" 2>&1 || true
count=$(grep -c ': error: ' "$report" || true)
if [ "$count" -gt 0 ]; then
    cat "$report"
    echo
    echo "check-format: $count places in these files are not formatted (make format fixes them):"
    grep ': error: ' "$report" | cut -d: -f1 | sort -u | sed 's/^/  /'
    exit 1
fi
if [ -s "$report" ]; then
    cat "$report"
    echo "check-format: clang-format failed" >&2
    exit 1
fi
echo "check-format: every C++ file is formatted"
