#!/usr/bin/env bash
# Builds the libraries the web page links (SDL2, SDL2_image, SDL2_ttf with FreeType, SDL2_mixer with
# Ogg Vorbis, OpenSSL's libcrypto) with emcc from Debian's own source packages, once, into a prefix
# under the cache folder named after their versions, and prints that prefix's path on stdout.
# Nothing is downloaded except Debian's source packages: the sources come through a private apt
# folder with a deb-src list, so the machine's own apt set-up is left as it is.
#
#   scripts/web-deps.sh           the prefix, building whatever is missing (progress on stderr)
#   SPROUT_WEB_CACHE=DIR          the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/sprout-web)
#   SPROUT_WEB_JOBS=N             parallel compile jobs (default: the processors available)
#
# The prefix also holds the header-only libraries the game uses (nlohmann-json, glm, fmt, CLI11),
# copied from the machine's Debian packages so both targets compile against the same versions.
set -euo pipefail

# Debian's emcc runs its JavaScript helpers under /usr/bin/node, which does not look in Debian's
# own module folder unless told to.
export NODE_PATH=/usr/share/nodejs
cache=${SPROUT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sprout-web}
jobs=${SPROUT_WEB_JOBS:-$(nproc)}
# Raised whenever a recipe below changes in a way that changes the libraries built.
recipe=2
packages=(libsdl2 freetype libsdl2-ttf libsdl2-image libogg libvorbis libsdl2-mixer openssl)

say() { echo "web-deps: $*" >&2; }
command -v emcc >/dev/null || { say "emcc is missing (scripts/install-deps.sh installs emscripten)"; exit 1; }
command -v dpkg-source >/dev/null || { say "dpkg-source is missing (package dpkg-dev)"; exit 1; }

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9  # one build at a time: a second caller waits and then finds the prefix made

# The private apt folder: Debian's source lists only, read and cached under the cache folder.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/archives/partial"
cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Cache::Archives=$apt_dir/archives" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)
if ! compgen -G "$apt_dir/lists/*_Sources*" >/dev/null; then
  say "reading Debian's source lists"
  apt-get -q "${apt_options[@]}" update >&2
fi

# The version apt would fetch for each package, read from the .dsc name it prints.
declare -A version
key_text="recipe $recipe; $(emcc --version | head -n 1)"
for p in "${packages[@]}"; do
  dsc=$(apt-get "${apt_options[@]}" source --print-uris "$p" 2>/dev/null | grep -o "[^/ ']*\.dsc'" | head -n 1)
  [ -n "$dsc" ] || { say "no Debian source package $p"; exit 1; }
  v=${dsc%.dsc\'}
  v=${v#*_}
  v=${v//%/\\x}  # the URI's %-escapes (+ and ~ in versions)
  version[$p]=$(printf '%b' "$v")
  key_text+="; $p ${version[$p]}"
done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
mkdir -p "$work/src" "$prefix/include" "$prefix/lib" "$work/stamps"
printf '%s\n' "$key_text" | tr ';' '\n' >"$prefix/versions.txt"
say "building into $prefix"

# Unpacks a package's Debian source (Debian's patches applied) into a folder of its own and prints
# the unpacked tree's path.
source_of() {
  local p=$1 dir=$work/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    say "fetching the source of $p ${version[$p]}"
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get -q "${apt_options[@]}" source "$p=${version[$p]}" >&2)
    : >"$dir/.unpacked"
  fi
  dir=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$dir" ] || { say "the source of $p did not unpack"; exit 1; }
  echo "$dir"
}

cmake_build() {  # name source-dir cmake-options...
  local name=$1 src=$2
  shift 2
  rm -rf "$work/build-$name"
  emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2" "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; exit 1; }
}

build() {  # package: builds it unless done in an earlier run
  local p=$1 src start=$SECONDS
  [ -f "$work/stamps/$p" ] && return 0
  src=$(source_of "$p") || exit 1
  say "building $p ${version[$p]}"
  "build_$p" "$src"
  : >"$work/stamps/$p"
  say "built $p in $((SECONDS - start)) s"
}

build_libsdl2() {
  cmake_build sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_freetype() {
  cmake_build freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libsdl2-ttf() {
  cmake_build sdl2_ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_libsdl2-image() {
  cmake_build sdl2_image "$1" -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_libogg() {
  # CMake's type-size probe cannot read emcc's output, so the sizes of wasm32 are given.
  local sizes=(INT16_SIZE=2 UINT16_SIZE=2 U_INT16_SIZE=2 INT32_SIZE=4 UINT32_SIZE=4 U_INT32_SIZE=4
    INT64_SIZE=8 SHORT_SIZE=2 INT_SIZE=4 LONG_SIZE=4 LONG_LONG_SIZE=8)
  cmake_build ogg "$1" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
    "${sizes[@]/#/-DHAVE_}" "${sizes[@]/#/-D}"
}
build_libvorbis() {
  cmake_build vorbis "$1" -DOGG_ROOT="$prefix" -DOGG_INCLUDE_DIR="$prefix/include" \
    -DOGG_LIBRARY="$prefix/lib/libogg.a"
}
build_libsdl2-mixer() {
  # Linked in, not opened at run time: a page cannot load a shared library, and the mixer would
  # then say it has no Ogg support.
  cmake_build sdl2_mixer "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DOgg_DIR="$prefix/lib/cmake/Ogg" -DVorbis_DIR="$prefix/lib/cmake/Vorbis"
}
build_openssl() {
  local src=$1
  (
    cd "$src"
    # No assembly, threads, sockets or engines: libcrypto's portable C, the same ciphers as natively.
    emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-tests \
      no-afalgeng no-async no-sock --prefix="$prefix" >"$work/openssl.log" 2>&1
    sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile
    emmake make -j"$jobs" build_generated libcrypto.a >>"$work/openssl.log" 2>&1
  ) || { tail -n 30 "$work/openssl.log" >&2; exit 1; }
  cp "$src/libcrypto.a" "$prefix/lib/"
  mkdir -p "$prefix/include/openssl"
  cp "$src"/include/openssl/*.h "$prefix/include/openssl/"
}

for p in "${packages[@]}"; do build "$p"; done

# The header-only libraries, as the machine's packages have them.
for h in nlohmann glm fmt CLI; do
  [ -d "/usr/include/$h" ] || { say "/usr/include/$h is missing (scripts/install-deps.sh installs it)"; exit 1; }
  rm -rf "${prefix:?}/include/$h"
  cp -rL "/usr/include/$h" "$prefix/include/$h"
done

: >"$prefix/.complete"
rm -rf "$work"
say "libraries ready in $prefix"
echo "$prefix"
