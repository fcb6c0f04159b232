#!/bin/sh
# Load test of ranking-server: seeds 100,000 players, then drives "updaterole" and "queryrole" with
# wrk, for the SQLite and the Redis store, and measures plain Redis commands (ZADD, ZREVRANK) with
# redis-benchmark on the same Redis server as an anchor. Prints one table: requests per second and the
# 50th and 99th latency percentiles in milliseconds, each the median run of RANKING_LOAD_RUNS.
#   tools/ranking-load/run.sh [BUILD_DIR] [ACCOUNTS] [SECONDS]
# RANKING_LOAD_BACKENDS="sqlite redis" (the default) selects the stores measured;
# RANKING_LOAD_CONNECTIONS (default 32) the number of open connections wrk and redis-benchmark keep
# busy; RANKING_LOAD_RUNS (default 5) the runs of each measurement.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build}
ACCOUNTS=${2:-100000}
SECONDS_EACH=${3:-15}
CONNECTIONS=${RANKING_LOAD_CONNECTIONS:-32}
RUNS=${RANKING_LOAD_RUNS:-5}
SERVER="$BUILD/server/ranking-server"
[ -x "$SERVER" ] || { echo "ranking-load: build ranking-server first ($SERVER)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "ranking-load: wrk is missing (Debian package wrk)" >&2; exit 1; }

WORK=$(mktemp -d)
PIDS=""
cleanup() {
  for pid in $PIDS; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 200); do python3 -c "import socket; socket.create_connection(('127.0.0.1',$1))" 2>/dev/null && return 0; sleep 0.05; done; return 1; }
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# One table row from the runs in file $3 ("rps p50 p99 errors" per line): the run of median rps.
add_row() {
  sort -n "$3" | awk -v name="$1" -v what="$2" '{ line[NR] = $0 }
    END { split(line[int((NR + 1) / 2)], f, " ");
          printf "%-16s %-11s %10.0f %8.2f %8.2f %7d\n", name, what, f[1], f[2], f[3], f[4] }' >> "$WORK/table"
}

# wrk's summary as "rps p50 p99 errors", latencies in milliseconds.
wrk_figures() {
  awk 'function ms(t) { if (t ~ /us$/) return t / 1000; if (t ~ /ms$/) return t + 0; if (t ~ /s$/) return t * 1000; return t }
    /^ +50%/ { p50 = ms($2) } /^ +99%/ { p99 = ms($2) } /^Requests\/sec:/ { rps = $2 }
    /Non-2xx/ { errors += $NF } /Socket errors/ { gsub(/[^0-9 ]/, " "); n = split($0, v, " "); for (i = 1; i <= n; i++) errors += v[i] }
    END { printf "%s %s %s %d\n", rps, p50, p99, errors }'
}

run_backend() {
  name=$1; shift
  port=$(free_port)
  # One address seeds every player, so the limit of new accounts per address is lifted for the run;
  # the limit of updates per account stays as deployed.
  "$SERVER" --listen "127.0.0.1:$port" --accounts-per-hour 0 "$@" 2>/dev/null &
  PIDS="$PIDS $!"
  wait_port "$port"
  # Seeding: 4 threads create the players over HTTP, each writing the ids it was given.
  RANKING_ACCOUNTS="$WORK/accounts-$name.txt" RANKING_SEED_PER_THREAD=$((ACCOUNTS / 4)) \
    wrk -t4 -c16 -d600s -s "$HERE/seed.lua" "http://127.0.0.1:$port" >/dev/null &
  seeder=$!
  while [ "$(cat "$WORK/accounts-$name.txt".* 2>/dev/null | wc -l)" -lt "$ACCOUNTS" ]; do
    kill -0 "$seeder" 2>/dev/null || { echo "ranking-load: seeding stopped early" >&2; exit 1; }
    sleep 1
  done
  kill "$seeder"; wait "$seeder" 2>/dev/null || true
  cat "$WORK/accounts-$name.txt".* > "$WORK/accounts-$name.txt"
  echo "== $name: $(wc -l < "$WORK/accounts-$name.txt") players seeded" >&2
  for script in updaterole queryrole; do
    : > "$WORK/runs"
    for _ in $(seq "$RUNS"); do
      RANKING_ACCOUNTS="$WORK/accounts-$name.txt" RANKING_LOAD_DIR="$HERE" \
        wrk -t4 -c"$CONNECTIONS" -d"${SECONDS_EACH}s" --latency -s "$HERE/$script.lua" "http://127.0.0.1:$port" |
        wrk_figures >> "$WORK/runs"
      echo "== $name $script: $(tail -n 1 "$WORK/runs")" >&2
    done
    add_row "$name" "$script" "$WORK/runs"
  done
}

# Plain Redis commands on a sorted set of ACCOUNTS members, with the connections of the load above.
run_anchor() {
  rport=$1
  for command in "ZADD anchor __rand_int__ member:__rand_int__" "ZREVRANK anchor member:__rand_int__"; do
    : > "$WORK/runs"
    for _ in $(seq "$RUNS"); do
      # shellcheck disable=SC2086 # the command's words are separate arguments
      redis-benchmark -p "$rport" -c "$CONNECTIONS" -n 300000 -r "$ACCOUNTS" --csv $command |
        awk -F'","' 'NR == 2 { printf "%s %s %s 0\n", $2, $5, $7 }' >> "$WORK/runs"
    done
    add_row "redis-benchmark" "${command%% *}" "$WORK/runs"
  done
}

echo "ranking-load: load average at start $(load_average)" >&2
started=$(load_average)
BACKENDS=${RANKING_LOAD_BACKENDS:-sqlite redis}
case " $BACKENDS " in *" sqlite "*) run_backend sqlite --db "$WORK/ranking.db" ;; esac
case " $BACKENDS " in
  *" redis "*)
    if command -v redis-server >/dev/null; then
      rport=$(free_port)
      redis-server --port "$rport" --bind 127.0.0.1 --save "" --appendonly no --dir "$WORK" --logfile "$WORK/redis.log" &
      PIDS="$PIDS $!"
      wait_port "$rport"
      run_backend redis --redis "127.0.0.1:$rport"
      if command -v redis-benchmark >/dev/null; then run_anchor "$rport"; fi
    else
      echo "ranking-load: redis-server is missing; the Redis store was not measured" >&2
    fi
    ;;
esac

echo
echo "ranking-server, $ACCOUNTS players, $CONNECTIONS connections, median of $RUNS runs of ${SECONDS_EACH} s"
echo "load average: $started at start, $(load_average) at the end ($(nproc) processors)"
printf "%-16s %-11s %10s %8s %8s %7s\n" "store" "request" "req/s" "p50 ms" "p99 ms" "errors"
cat "$WORK/table"
