#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the scripts use; does nothing when all
# are present. As root it installs them; otherwise it uses sudo when there is one; else it prints
# the command to run as root and stops.
set -euo pipefail
packages=(
  # the build: compiler, CMake and the libraries the game is made of
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libssl-dev nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev
  # the font the game draws its text with
  fonts-dejavu-core
  # the tests and benchmarks (openssl: the save file is checked against the command-line tool)
  libgtest-dev libbenchmark-dev openssl
  # the Debian package and its test: cpack finds the linked libraries with dpkg-shlibdeps and file;
  # the metadata and the desktop entry are checked with appstreamcli and desktop-file-validate
  dpkg-dev file appstream desktop-file-utils
  # scripts/check-format.sh
  clang-format git
  # the fuzz targets (libFuzzer needs a newer clang than Debian's default)
  clang-16 libclang-rt-16-dev llvm-16
  # the end-to-end test of the real window: a virtual display and clicks
  xvfb xdotool
  # bench/busiest_frame.sh counts instructions with callgrind
  valgrind
  # tools/audio/make_audio.py encodes the game's sound with oggenc; bench/audio.sh measures it with sox
  vorbis-tools sox
  # the web page (scripts/web.sh): emscripten builds it, Debian's source packages of its libraries
  # are fetched with apt-get source (dpkg-dev, above), and its test plays it in chromium
  emscripten chromium python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  cat >&2 <<EOF
Sprout needs Debian packages that are not installed yet, and installing them takes root (there is
no sudo here). Run this as root (for example in "su -"), then run this script again:

    $install_line

EOF
  exit 1
fi
echo "Installing: ${missing[*]}"
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
  ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive $install_line -q; then
  echo >&2
  echo "Installing the packages failed (see above). As root, this installs them:" >&2
  echo "    $install_line" >&2
  exit 1
fi
