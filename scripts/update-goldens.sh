#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rewrites the golden outputs under tests/data/golden/ from the current code, then shows what
# moved. Read the diff before committing it, and say in the commit why it moved.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh debug
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
IROROV_UPDATE_GOLDEN=1 ctest --preset debug -R '^Golden\.' --output-on-failure
git status --short tests/data/golden
git diff --stat tests/data/golden
