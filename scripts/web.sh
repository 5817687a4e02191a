#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game in a browser: builds the libraries for the web once (scripts/web-libs.sh, cached in
# ~/.cache/irorov-web), builds the game into build/web/site and serves it on loopback.
# IROROV_WEB_THREADS=0 leaves out the threaded build (half the first build's time).
#   web.sh [--port N]     build and serve on http://127.0.0.1:N/ (default 8080)
#   web.sh --build-only   build only
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
serve=1
while (($#)); do
  case $1 in
    --port) port=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "web.sh: unknown argument $1 (--port N, --build-only)" >&2; exit 2 ;;
  esac
done

# The one-thread build always; the threaded one (for cross-origin isolated pages) unless
# IROROV_WEB_THREADS=0. Both write into build/web/site.
flavours=(st)
site=$PWD/build/web/site
if [ "${IROROV_WEB_THREADS:-1}" = 0 ]; then
  rm -f "$site"/irorov-mt.*  # no threaded build left from before
else
  flavours+=(mt)
fi
for flavour in "${flavours[@]}"; do
  env_lines=$(./scripts/web-libs.sh "$flavour")
  eval "$env_lines"
  prefix=$IROROV_WEB_CACHE/$flavour
  dir=build/web
  extra=()
  if [ "$flavour" = mt ]; then
    dir=build/web-mt
    extra=(-DIROROV_WEB_THREADS=ON "-DCMAKE_CXX_FLAGS=-fexceptions -mtail-call -pthread"
           "-DCMAKE_EXE_LINKER_FLAGS=-fexceptions -mtail-call -pthread")
  fi
  log=$dir/build.log
  mkdir -p "$dir"
  if [ ! -f "$dir/build.ninja" ]; then
    echo "irorov: configuring the web build ($flavour)"
    emcmake cmake --preset web -B "$dir" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DIROROV_WEB_SITE="$site" "${extra[@]}" >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
  fi
  echo "irorov: building the game for the browser ($flavour)"
  cmake --build "$dir" -j"${IROROV_WEB_JOBS:-$(nproc)}" >"$log" 2>&1 ||
    { grep -v '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 40 >&2; echo "irorov: the web build failed (see $log)" >&2; exit 1; }
done
dir=build/web
echo "irorov: the page is in $dir/site"
((serve)) || exit 0
exec python3 tools/web_server.py "$dir/site" --port "$port"
