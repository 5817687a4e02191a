#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The room server's npm packages, exactly as server/package-lock.json pins them; installed again
# only when the lock file changed.
set -euo pipefail
cd "$(dirname "$0")/../server"
if ! cmp -s package-lock.json node_modules/.irorov-lock 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.irorov-lock
fi
