#!/bin/sh
# The long soak: headless autoplay for MINUTES on the release build, sampling the runner's resident
# memory every 10 s (any growth of more than 2 MB after a round's first minute fails), then MINUTES
# on the sanitizer build (ASan, LSan, UBSan; any report fails, memory is not judged there). The
# runner plays in rounds of a fixed number of frames until the time is up.
#   tools/soak/run.sh MINUTES
# BUILD and BUILD_SAN name the build folders (build, build-san); SOAK_ROUND_FRAMES and
# SOAK_SANITIZER_ROUND_FRAMES the frames of a round (30,000,000 and 500,000).
set -eu
MINUTES=${1:?usage: tools/soak/run.sh MINUTES}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
BUILD_SAN=${BUILD_SAN:-$ROOT/build-san}
JOBS=${JOBS:-8}
cmake -S "$ROOT" -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target runner asset_check >/dev/null
cmake -S "$ROOT" -B "$BUILD_SAN" -DCMAKE_BUILD_TYPE=Debug -DRUNNER_SANITIZE=ON -DRUNNER_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_SAN" -j "$JOBS" --target runner asset_check >/dev/null
exec python3 "$ROOT/tools/soak/soak.py" "$MINUTES" "$BUILD/hosts/runner" "$BUILD_SAN/hosts/runner" \
  --round-frames "${SOAK_ROUND_FRAMES:-30000000}" \
  --sanitizer-round-frames "${SOAK_SANITIZER_ROUND_FRAMES:-500000}"
