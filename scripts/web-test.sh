#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser tests: builds the page (scripts/web.sh), installs the DevTools driver from npm (pinned
# by tests/web/package-lock.json) and runs tests/web/browser_test.mjs in Debian's Chromium,
# headless, against the desktop build given (default build/debug), and online against it through a
# room server on loopback (Redis and the server's packages). Screenshots go to the folder given as
# --shots DIR, else nowhere.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=build/debug/src/irorov
shots=()
while (($#)); do
  case $1 in
    --desktop) desktop=$2; shift 2 ;;
    --shots) shots=(--shots "$(realpath -m "$2")"); shift 2 ;;
    *) echo "web-test.sh: unknown argument $1 (--desktop BINARY, --shots DIR)" >&2; exit 2 ;;
  esac
done

packages=(chromium nodejs npm python3 gzip redis-server)
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | grep " install ok installed$" |
            cut -d' ' -f1 || true)
missing=()
for p in "${packages[@]}"; do
  # A node from elsewhere brings its own npm.
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "irorov: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  mkdir -p build
  { "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q &&
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
      --no-install-recommends "${missing[@]}"; } >build/apt-web.log 2>&1 ||
    { tail -n 20 build/apt-web.log >&2; exit 1; }
fi

./scripts/web.sh --build-only
./scripts/server-packages.sh
# npm ci once per change of the lock file.
if [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
node tests/web/browser_test.mjs --site build/web/site --desktop "$desktop" "${shots[@]}"
