#!/bin/sh
# The ranking server under hostile clients (slow senders, endless request lines), with the bounds it
# must keep; see abuse.py. Run it on a release build, not under the sanitizers.
#   tools/ranking-abuse/run.sh [BUILD_DIR]
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build}
SERVER="$BUILD/server/ranking-server"
[ -x "$SERVER" ] || { echo "ranking-abuse: build ranking-server first ($SERVER)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
python3 "$HERE/abuse.py" "$SERVER" "$WORK"
