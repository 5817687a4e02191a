#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up on a fresh Debian 12 machine, then builds and runs the whole test suite in
# the normal build, under AddressSanitizer + UBSan, under ThreadSanitizer and built by clang 14.
# Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
export IROROV_WERROR=ON
./scripts/setup.sh debug asan tsan clang
./scripts/check-format.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Tests leave the user's home alone: each runs with HOME at an empty folder that must stay empty.
in_empty_home() {
  local home
  home=$(mktemp -d)
  env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" "$@"
  if [ -n "$(ls -A "$home")" ]; then
    echo "'$*' wrote into HOME:" >&2
    find "$home" >&2
    exit 1
  fi
  rmdir "$home"
}
suite() { in_empty_home ctest --preset "$1" -j"$(nproc)"; }
# The room server's packages (the online tests start its processes), then its own tests: Redis and
# two server processes on loopback, started by the tests.
./scripts/server-packages.sh
(cd server && in_empty_home node --test test/*.test.js)
suite debug
suite asan
suite tsan
# The second compiler: clang 14 builds the tree (no benchmarks) and passes the suite.
suite clang
# The pieces' contrast against the board on rendered frames, in both looks (at least 3:1).
in_empty_home python3 tools/contrast.py --check --binary build/debug/src/irorov >/dev/null
# A short soak: robot against robot, the match's invariants checked after every shot.
in_empty_home python3 tools/soak.py --matches 24 --game-seconds 1500 --jobs "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --binary build/debug/src/irorov
# Four score-game matches, the robot shooting for both people (Hard against Classic, both ways):
# the trays, the points and the winner checked after every shot.
in_empty_home python3 tools/soak.py --score --matches 4 --first-seed 5 --game-seconds 1500 --jobs 2 --binary build/debug/src/irorov
# Two tournament matches: the boards' breaks, ends and points checked after every stroke.
in_empty_home python3 tools/soak.py --tournament --matches 2 --first-seed 5 --game-seconds 3000 --jobs 2 --binary build/debug/src/irorov
# A short monkey under the sanitizers: random input in every scene and mode, replayed from its recording.
in_empty_home python3 tools/monkey.py --minutes 0.5 --jobs "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --binary build/asan/src/irorov
# The parsers of outside input under libFuzzer (ASan + UBSan), a minute each, two at a time.
./scripts/fuzz.sh 60
# The game in Debian's Chromium, headless, phone-sized, by touch: the page built for the browser
# (the one-thread build; the libraries are built once into ~/.cache/irorov-web).
IROROV_WEB_THREADS=0 ./scripts/web-test.sh --desktop build/debug/src/irorov
