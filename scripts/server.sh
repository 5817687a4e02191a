#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the room server for online matches on this machine: installs what is missing (Redis,
# Node.js, the server's npm packages as the lock file pins them), starts Redis on 127.0.0.1
# unless one answers there, then the server in the foreground (Ctrl+C stops both).
#   server.sh [--port N]      the server's port (2567); REDIS_PORT (6379) for Redis
set -euo pipefail
cd "$(dirname "$0")/.."
port=2567
while (($#)); do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    *) echo "server.sh: unknown argument $1 (server.sh [--port N])" >&2; exit 2 ;;
  esac
done
redis_port=${REDIS_PORT:-6379}

packages=(redis-server)
command -v node >/dev/null || packages+=(nodejs npm)
./scripts/install-packages.sh "${packages[@]}"
./scripts/server-packages.sh

started_redis=0
if ! redis-cli -h 127.0.0.1 -p "$redis_port" ping >/dev/null 2>&1; then
  mkdir -p build/redis
  redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$PWD/build/redis" --save '' --appendonly no \
    --daemonize yes --pidfile "$PWD/build/redis/redis.pid" --logfile "$PWD/build/redis/redis.log"
  for _ in $(seq 50); do redis-cli -h 127.0.0.1 -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.1; done
  started_redis=1
fi
stop_redis() { if ((started_redis)); then redis-cli -h 127.0.0.1 -p "$redis_port" shutdown nosave >/dev/null 2>&1 || true; fi; }
trap stop_redis EXIT

echo "irorov: room server at ws://127.0.0.1:$port (Redis on 127.0.0.1:$redis_port)"
echo "irorov: play with  irorov --online host --server ws://127.0.0.1:$port  and  irorov --online join CODE --server ws://127.0.0.1:$port"
# A larger young generation: the relay makes short-lived garbage fast, and with Node's default
# the collector's pauses are what the slowest relays wait for.
PORT=$port HOST=127.0.0.1 REDIS_URL=redis://127.0.0.1:$redis_port node --max-semi-space-size=64 server/src/main.js
