#!/bin/sh
# Crash safety at length: the kill -9 tests of the settings store and the inventory with a thousand
# trials each (the everyday test run does a few dozen), then the kill sweep of the game's stored data: a
# kill at every call that changes a file of the data folder, in the shop, a hero's level, the day's reward,
# a run's settlement and the weekly settlement (the everyday test run samples a few).
#   tools/soak/kill-trials.sh [BUILD_DIR] [TRIALS]
set -eu
BUILD=${1:-build}
TRIALS=${2:-1000}
for pair in "test_engine_storage:UserDefaultTest.KillDuringFlushLeavesOneCompleteGeneration" \
            "test_platform_inventory:InventoryFaultTest.AKilledProcessLosesNoCommittedPurchase" \
            "test_platform_inventory:InventoryFaultTest.AKilledProcessPaysEachOnceOnlyGrantExactlyOnce"; do
  test=${pair%%:*}
  filter=${pair#*:}
  [ -x "$BUILD/tests/$test" ] || { echo "kill-trials: build $BUILD/tests/$test first" >&2; exit 1; }
  start=$(date +%s)
  RUNNER_KILL_TRIALS=$TRIALS "$BUILD/tests/$test" --gtest_filter="$filter" --gtest_brief=1
  echo "kill-trials: $filter: $TRIALS trials passed in $(( $(date +%s) - start )) s"
done
start=$(date +%s)
python3 "$(dirname "$0")/kill_sweep.py" "$BUILD/hosts/runner" "$BUILD/server/ranking-server"
echo "kill-trials: the kill sweep passed in $(( $(date +%s) - start )) s"
