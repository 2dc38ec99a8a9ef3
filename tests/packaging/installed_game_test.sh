#!/usr/bin/env bash
# The game as a player gets it: installed into a prefix (`install`) or unpacked from its Debian
# package (`package`). Checks the installed files, then runs the game from another folder, headless,
# to the first level: it must find its own content and settings and keep the player's data in the
# XDG data folder.
# usage: installed_game_test.sh install|package BUILD_DIR VERSION APP_ID
set -euo pipefail
mode=$1 build=$2 version=$3 app_id=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL ($mode): $*" >&2
  exit 1
}

case $mode in
  install)
    cmake --install "$build" --prefix "$work/root" >/dev/null
    prefix=$work/root
    ;;
  package)
    (cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
    deb=$(echo "$work"/pkg/sprout_"$version"_*.deb)
    [ -f "$deb" ] || fail "cpack made no sprout_${version} package"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libssl3 libstdc++6 fonts-dejavu-core; do
      [[ $depends == *"$dep"* ]] || fail "the package does not depend on $dep"
    done
    dpkg-deb -x "$deb" "$work/root"
    prefix=$work/root/usr
    ;;
  *) fail "unknown mode" ;;
esac
prefix=$(realpath "$prefix")

for f in bin/sprout share/sprout/content/levels share/sprout/content/icon.svg share/sprout/config/settings.json \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || fail "missing the ${size} px icon"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "the ${size} px icon is $(png_size "$png")"
done
desktop=$prefix/share/applications/$app_id.desktop
grep -qx "Exec=sprout" "$desktop" && grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry: $(cat "$desktop")"
# The checkers come with scripts/install-deps.sh; a machine set up otherwise may lack them.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry"
else
  echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "AppStream metadata"
else
  echo "appstreamcli is not installed: the metadata is not validated"
fi

# From another folder, with nothing pointing at the source tree.
cd /
run() { env -u SPROUT_CONTENT_DIR -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/sprout" "$@"; }
[ "$(run --version)" = "$version" ] || fail "--version printed \"$(run --version)\""
help=$(run --help) || fail "--help exited $?"
grep -qx "Content: $prefix/share/sprout/content" <<<"$help" || fail "the game does not read its installed content: $help"
grep -qx "Settings: $prefix/share/sprout/config/settings.json" <<<"$help" || fail "the game does not read its installed settings"
out=$(printf 'step 10\nscene\nquit\n' | run --headless --quiet) || fail "the headless run exited $?"
grep -q '"active":"level_0"' <<<"$out" || fail "the headless run did not reach level_0: $out"
[ -f "$work/home/.local/share/sprout/preferences.json" ] || fail "no player data in ~/.local/share/sprout: $(ls -R "$work/home")"
echo "The $mode layout runs: version $version, level_0 reached from /."
