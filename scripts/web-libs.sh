#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds SDL2, SDL2_image, FreeType, SDL2_ttf, SDL2_mixer and Box2D for the browser with Debian's
# emscripten, from Debian's source packages. Everything lives in a cache outside the clone
# (IROROV_WEB_CACHE, default ~/.cache/irorov-web): the sources are fetched once, each library is
# built once per flavour and recipe, a second run only checks the stamps.
#   web-libs.sh st    one thread (pages that are not cross-origin isolated)
#   web-libs.sh mt    with pthreads (cross-origin isolated pages)
# Prints the environment the web build needs (EM_CONFIG, EM_CACHE, the prefix) as shell lines.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${IROROV_WEB_CACHE:-$HOME/.cache/irorov-web}
jobs=${IROROV_WEB_JOBS:-$(nproc)}
flavours=("$@")
((${#flavours[@]})) || flavours=(st)
say() { echo "irorov-web: $*" >&2; }

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { say "need root or sudo to install packages"; exit 1; }
  sudo_cmd=(sudo)
fi
apt() { "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# The toolchain, and what apt-get source and the libraries' configure steps need.
packages=(emscripten cmake ninja-build dpkg-dev xz-utils fonts-dejavu-core)
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | grep " install ok installed$" |
            cut -d' ' -f1 || true)
missing=()
for p in "${packages[@]}"; do grep -qx "$p" <<<"$installed" || missing+=("$p"); done
mkdir -p "$cache"
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  { apt update -q && apt install -y -q --no-install-recommends "${missing[@]}"; } >"$cache/apt.log" 2>&1 ||
    { tail -n 20 "$cache/apt.log" >&2; exit 1; }
fi

# Debian's emscripten keeps a frozen, prebuilt system library cache; ours starts as a copy of it
# so that a variant it lacks can still be built, and the system folder is never written.
emroot=/usr/share/emscripten
config=$cache/emscripten.config
emcache=$cache/emcache
if [ ! -f "$emcache/sysroot_install.stamp" ]; then
  say "copying emscripten's prebuilt system libraries into $emcache"
  rm -rf "$emcache" && mkdir -p "$emcache"
  cp -a "$emroot/cache/sysroot" "$emroot/cache/sysroot_install.stamp" "$emcache/"
fi
sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$emroot/.emscripten" >"$config.new"
cmp -s "$config.new" "$config" 2>/dev/null && rm "$config.new" || mv "$config.new" "$config"
# Debian's emscripten finds its JavaScript helpers (acorn) where Debian's node looks for modules.
export EM_CONFIG=$config EM_CACHE=$emcache NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Debian's sources, through a deb-src entry for the suites the machine already uses.
src=$cache/src
packages_src=(libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer box2d)
have_all=1
for p in "${packages_src[@]}"; do compgen -G "$src/${p}_*.dsc" >/dev/null || have_all=0; done
if ((!have_all)); then
  list=/etc/apt/sources.list.d/irorov-web-src.sources
  if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    say "adding a deb-src entry ($list)"
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      "${sudo_cmd[@]}" tee "$list" >/dev/null
  fi
  say "fetching the libraries' Debian sources into $src"
  apt update -q >"$cache/apt.log" 2>&1 || { tail -n 20 "$cache/apt.log" >&2; exit 1; }
  mkdir -p "$src"
  (cd "$src" && apt-get source -q --download-only "${packages_src[@]}") >>"$cache/apt.log" 2>&1 ||
    { tail -n 20 "$cache/apt.log" >&2; exit 1; }
fi
unpacked() {  # the unpacked tree of a source package, Debian's patches applied
  local dsc
  dsc=$(ls "$src/${1}_"*.dsc | sort -V | tail -n 1)
  local dir=$src/unpacked/$(basename "$dsc" .dsc)
  if [ ! -d "$dir" ]; then
    mkdir -p "$src/unpacked"
    # apt-get checked the files against the archive's signed index; the .dsc signatures need a keyring.
    dpkg-source -x "$dsc" "$dir.tmp" >"$cache/unpack.log" 2>&1 || { cat "$cache/unpack.log" >&2; exit 1; }
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# The optimisation goes in the release flags only: the configure checks then link unoptimised,
# which takes a third of the time (SDL alone runs some 300 of them).
opt="-O2 -DNDEBUG"
for flavour in "${flavours[@]}"; do
  case $flavour in
    st) flags="" ;;
    mt) flags="-pthread" ;;
    *) say "unknown flavour $flavour (st or mt)"; exit 2 ;;
  esac
  prefix=$cache/$flavour
  mkdir -p "$prefix"
  build() {  # name, source dir, cmake arguments...
    local name=$1 dir=$2
    shift 2
    # The stamp names the recipe: a changed recipe rebuilds.
    local recipe
    recipe=$(printf '%s\n' "$dir" "$flags" "$opt" "$@" "$(emcc --version 2>/dev/null | sed -n 1p)" | sha1sum | cut -c1-12)
    [ "$(cat "$prefix/$name.stamp" 2>/dev/null)" = "$recipe" ] && return
    say "building $name for the browser ($flavour)"
    local b=$cache/build/$flavour/$name log=$cache/build/$flavour/$name.log
    rm -rf "$b" && mkdir -p "$b"
    if ! { emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
             -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
             -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_RELEASE="$opt" \
             -DCMAKE_CXX_FLAGS_RELEASE="$opt" "$@" &&
           cmake --build "$b" -j"$jobs" && cmake --install "$b"; } >"$log" 2>&1; then
      tail -n 30 "$log" >&2
      say "building $name failed (the whole output is in $log)"
      exit 1
    fi
    echo "$recipe" >"$prefix/$name.stamp"
  }
  threads=OFF
  [ "$flavour" = mt ] && threads=ON
  # The browser's video, audio and gamepads; no haptics or sensors
  # (the game paints through SDL's renderer, which picks WebGL through the emscripten driver).
  build sdl2 "$(unpacked libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=$threads \
    -DSDL_PTHREADS=$threads -DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF \
    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=ON -DSDL_FILE=ON -DSDL_FILESYSTEM=ON -DSDL_CPUINFO=ON
  build sdl2_image "$(unpacked libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  # TrueType outlines only.
  build freetype "$(unpacked freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build sdl2_ttf "$(unpacked libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
  build sdl2_mixer "$(unpacked libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
  build box2d "$(unpacked box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
done

printf 'export EM_CONFIG=%q EM_CACHE=%q NODE_PATH=%q IROROV_WEB_CACHE=%q\n' "$config" "$emcache" "$NODE_PATH" "$cache"
