#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the build needs from Debian's packages (only what is missing), then configures
# and builds the given CMake presets. Idempotent: a second run only rebuilds what changed.
#   setup.sh debug asan tsan   everything: the game, the tests, the benchmarks (not under tsan)
#   setup.sh fuzz              the libFuzzer targets (clang), see scripts/fuzz.sh
#   setup.sh --play release    only the game, one progress line per step, the build's output in
#                              build/<preset>/build.log (shown when it fails)
set -euo pipefail
cd "$(dirname "$0")/.."

play=0
if [ "${1:-}" = "--play" ]; then
  play=1
  shift
fi
say() { if ((play)); then echo "irorov: $*"; fi; }

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libfontconfig-dev fonts-dejavu-core libbox2d-dev libboost-dev)
# The tests, the benchmarks, the format check, the second compiler, the packagers' checkers and
# the .deb's dependency lookup; the room server's tests (Redis, Node.js when the machine has none);
# libFuzzer for the fuzz targets.
((play)) || packages+=(googletest libgtest-dev libbenchmark-dev clang-format clang-14 appstream desktop-file-utils
                       groff-base dpkg-dev redis-server libclang-rt-14-dev)
((play)) || command -v node >/dev/null || packages+=(nodejs npm)
./scripts/install-packages.sh "${packages[@]}"

for preset in "$@"; do
  dir=build/$preset
  log=$dir/build.log
  if ((play)); then
    # Only the game; configure once, later builds re-run CMake themselves when it changed.
    if [ ! -f "$dir/build.ninja" ]; then
      say "configuring the $preset build"
      mkdir -p "$dir"
      cmake --preset "$preset" -DIROROV_WERROR="${IROROV_WERROR:-OFF}" -DIROROV_TESTS=OFF -DIROROV_BENCH=OFF \
        >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    fi
    # Ninja's "[done/total]" lines become one line that counts up; everything else goes to the log.
    : >"$log"
    shown=0
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$log"
      # [0/N] is ninja re-checking CMake's globs, no building yet.
      if [[ $line =~ ^\[([1-9][0-9]*)/([0-9]+)\] ]]; then
        if [ -t 1 ]; then
          printf '\rirorov: building the game, step %s of %s' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        elif ((!shown)); then
          say "building the game (${BASH_REMATCH[2]} steps)"
        fi
        shown=1
      fi
    done < <(cmake --build --preset "$preset" --target irorov -j"$(nproc)" 2>&1; echo "exit status $?")
    if ((shown)) && [ -t 1 ]; then echo; fi
    status=$(tail -n 1 "$log" | sed -n 's/^exit status //p')
    if [ "${status:-1}" != 0 ]; then
      grep -v '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 40 >&2
      echo "irorov: the build failed (the whole output is in $log)" >&2
      exit 1
    fi
    if grep -q "warning:" "$log"; then
      grep -A3 "warning:" "$log" >&2
    fi
  else
    bench=ON tests=ON
    # Timings under ThreadSanitizer tell nothing; the clang build only shows that the tree builds and passes.
    case $preset in tsan | clang) bench=OFF ;; esac
    [ "$preset" = fuzz ] && bench=OFF tests=OFF  # only the fuzz targets and the libraries they test
    cmake --preset "$preset" -DIROROV_WERROR="${IROROV_WERROR:-ON}" -DIROROV_TESTS=$tests -DIROROV_BENCH=$bench >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)"
  fi
done
