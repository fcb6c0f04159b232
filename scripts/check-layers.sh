#!/bin/sh
# Checks that every #include between the project's folders follows the floors of the README's "Layout"
# section: a file includes its own floor and those below, never one above. The table of floors is read
# from the README (between its "floors: begin" and "floors: end" marks), so what is written is what is
# checked. Prints each include against it and fails.
#   scripts/check-layers.sh [ROOT]     (ROOT defaults to this checkout)
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"

awk '
    # The table: a row gives its folders (column 3) and the folders they may include (column 4).
    FNR == NR {
        if ($0 ~ /<!-- floors: begin -->/) { intable = 1; next }
        if ($0 ~ /<!-- floors: end -->/) { intable = 0; next }
        if (!intable || $0 !~ /^\|/ || $0 ~ /^\| *(floor|---)/) next
        n = split($0, col, "|")
        if (n < 5) next
        folders = col[3]; allowed = col[4]
        gsub(/[` ]+/, " ", allowed)
        while (match(folders, /`[^`]+`/)) {
            f = substr(folders, RSTART + 1, RLENGTH - 2)
            rows[f] = allowed
            folders = substr(folders, RSTART + RLENGTH)
        }
        next
    }
    FNR == 1 {
        row = ""; best = 0
        for (f in rows) if (index(FILENAME, f) == 1 && length(f) > best) { row = f; best = length(f) }
        if (row == "") { print "check-layers: " FILENAME " is in no floor of the README" > "/dev/stderr"; bad = 1 }
        nfiles++
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
        inc = $0
        sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
        top = inc; sub(/\/.*$/, "/", top)
        if (!(top in tops) || row == "") next
        split(rows[row], ok, " ")
        fine = 0
        for (i in ok) if (ok[i] != "" && index(inc, ok[i]) == 1) fine = 1
        if (fine) next
        print FILENAME ":" FNR ": includes " inc " (floor of " row " may include only" rows[row] ")"
        bad = 1
    }
    BEGIN {
        split("engine/ game/ data/ platform/ net/ ui/ app/ hosts/ tools/ server/", t, " ")
        for (i in t) tops[t[i]] = 1
    }
    END {
        if (length(rows) == 0) { print "check-layers: no table of floors found in README.md" > "/dev/stderr"; exit 2 }
        if (bad) exit 1
        print "check-layers: " nfiles " files follow the floors"
    }
' README.md $(find $(ls -d engine game data platform net ui app hosts tools server 2>/dev/null) -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.cc' | sort)
