#!/bin/sh
# Load test of ranking-server: seeds 100,000 players, then drives "updaterole" and "queryrole" with
# wrk and prints requests per second and latency percentiles, for the SQLite and the Redis store.
#   tools/ranking-load/run.sh [BUILD_DIR] [ACCOUNTS] [SECONDS]
# RANKING_LOAD_BACKENDS="sqlite redis" (the default) selects the stores measured;
# RANKING_LOAD_CONNECTIONS (default 32) the number of open connections wrk keeps busy.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build}
ACCOUNTS=${2:-100000}
SECONDS_EACH=${3:-15}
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

run_backend() {
  name=$1; shift
  port=$(free_port)
  "$SERVER" --listen "127.0.0.1:$port" "$@" 2>/dev/null &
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
  echo "== $name: $(wc -l < "$WORK/accounts-$name.txt") players seeded"
  for script in updaterole queryrole; do
    echo "== $name $script"
    RANKING_ACCOUNTS="$WORK/accounts-$name.txt" RANKING_LOAD_DIR="$HERE" \
      wrk -t4 -c"${RANKING_LOAD_CONNECTIONS:-32}" -d"${SECONDS_EACH}s" --latency -s "$HERE/$script.lua" "http://127.0.0.1:$port" |
      grep -E "Requests/sec|Latency|  50%|  99%|requests in|Non-2xx"
  done
}

BACKENDS=${RANKING_LOAD_BACKENDS:-sqlite redis}
case " $BACKENDS " in *" sqlite "*) run_backend sqlite --db "$WORK/ranking.db" ;; esac
case " $BACKENDS " in *" redis "*) ;; *) exit 0 ;; esac
if command -v redis-server >/dev/null; then
  rport=$(free_port)
  redis-server --port "$rport" --bind 127.0.0.1 --save "" --appendonly no --dir "$WORK" --logfile "$WORK/redis.log" &
  PIDS="$PIDS $!"
  wait_port "$rport"
  run_backend redis --redis "127.0.0.1:$rport"
else
  echo "ranking-load: redis-server is missing; the Redis store was not measured"
fi
