#!/bin/sh
# The monkey soak: random touches, keys and text (runner --headless --monkey SEED) for MINUTES on the
# release build (build/), in sessions of 200,000 frames with a new seed each, JOBS side by side
# (default 4); any broken rule or crash fails and keeps the session's folder with its replay script.
#   tools/soak/monkey.sh MINUTES
# BUILD names the build folder; MONKEY_FRAMES the frames of a session.
set -eu
MINUTES=${1:?usage: tools/soak/monkey.sh MINUTES}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
JOBS=${JOBS:-4}
cmake -S "$ROOT" -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target runner asset_check >/dev/null
exec python3 "$ROOT/tools/soak/monkey.py" --runner "$BUILD/hosts/runner" --minutes "$MINUTES" \
  --frames "${MONKEY_FRAMES:-200000}" --jobs "$JOBS"
