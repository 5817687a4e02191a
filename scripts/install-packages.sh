#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the given Debian packages that are missing (one dpkg query for all, so that a second
# start stays fast). Used by setup.sh and server.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=("$@")
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | grep " install ok installed$" |
            cut -d' ' -f1 | cut -d: -f1 || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
echo "irorov: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
mkdir -p build
apt_log=build/apt.log
if ! { "${sudo_cmd[@]}" apt-get update -q &&
       "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"; } >"$apt_log" 2>&1; then
  tail -n 20 "$apt_log" >&2
  echo "irorov: apt-get failed (the whole output is in $apt_log)" >&2
  exit 1
fi
