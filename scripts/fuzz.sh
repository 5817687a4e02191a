#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the libFuzzer targets (fuzz/) under AddressSanitizer and UBSan, each for SECONDS, a few at a
# time, starting from the seed corpus in fuzz/corpus/ and keeping what they find in build/fuzz/.
#   fuzz.sh [SECONDS] [TARGET...]      60 s each by default; targets: board_file input_script
#                                      store picture_header sound_header
# IROROV_FUZZ_JOBS targets run side by side (default 2). A crash fails the run and names the input
# that caused it (build/fuzz/artifacts/); `build/fuzz/fuzz/TARGET_fuzz FILE` replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(board_file input_script store picture_header sound_header)
./scripts/setup.sh fuzz
mkdir -p build/fuzz/artifacts
jobs=${IROROV_FUZZ_JOBS:-2}
failed=0
run() {
  local t=$1
  mkdir -p "build/fuzz/corpus/$t"
  # The first folder gathers new inputs; the seed corpus in the tree is only read.
  if "build/fuzz/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="build/fuzz/artifacts/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1; then
    echo "fuzz $t: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "build/fuzz/$t.log"), nothing found"
  else
    tail -n 30 "build/fuzz/$t.log" >&2
    echo "fuzz $t: FAILED (build/fuzz/$t.log; the input is in build/fuzz/artifacts/)" >&2
    return 1
  fi
}
pids=()
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || failed=1; done
  run "$t" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
