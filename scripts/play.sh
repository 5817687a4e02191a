#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what the game needs on a fresh Debian 12 machine, builds the game (not the tests) and
# starts it. Later starts only rebuild what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --play release
exec ./build/release/src/irorov "$@"
