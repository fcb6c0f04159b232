#!/bin/sh
# Compiles engine/ for the browser with `emcmake cmake` against the cached libraries and lists the
# sources that do not compile yet, with their first error; it never touches the native build.
#   scripts/web-smoke/engine-probe.sh [BUILD_DIR]   (default build-web-engine-probe/)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-web-engine-probe}
deps=$("$root/scripts/web-deps.sh" | tail -n 1)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$out"
emcmake cmake -S "$here/engine" -B "$out" -DCMAKE_BUILD_TYPE=Release -DRUNNER_WEB_DEPS="$deps" >"$out/probe-configure.log" 2>&1 ||
    { echo "engine-probe: configuring failed (see $out/probe-configure.log)" >&2; exit 1; }
status=0
cmake --build "$out" -j "${JOBS:-4}" -- -k >"$out/probe-build.log" 2>&1 || status=$?
total=$(find "$root/engine" -name '*.cpp' | wc -l)
built=$(find "$out" -name '*.cpp.o' | wc -l)
echo "engine-probe: $built of $total engine sources compile for the browser"
grep -E '^/[^:]+:[0-9]+:[0-9]+: (fatal )?error:' "$out/probe-build.log" | sort -t: -k1,1 -u | sed "s|$root/||" || true
exit "$status"
