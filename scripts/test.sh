#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, then builds and runs the whole test suite in
# the normal build, under AddressSanitizer + UBSan and under ThreadSanitizer. Warnings are errors
# here.
set -euo pipefail
cd "$(dirname "$0")/.."
export IROROV_WERROR=ON
./scripts/setup.sh debug asan tsan
./scripts/check-format.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset debug -j"$(nproc)"
# The room server's own tests: its Redis and server processes on loopback, started by the tests.
./scripts/server-packages.sh
(cd server && node --test test/*.test.js)
ctest --preset asan -j"$(nproc)"
ctest --preset tsan -j"$(nproc)"
# A short soak: robot against robot, the match's invariants checked after every shot.
python3 tools/soak.py --matches 24 --game-seconds 1500 --jobs "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --binary build/debug/src/irorov
# A short monkey under the sanitizers: random input in every scene and mode, replayed from its recording.
python3 tools/monkey.py --minutes 0.5 --jobs "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --binary build/asan/src/irorov
