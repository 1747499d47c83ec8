#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix, the installed program run
# headless from another folder on its installed content, the desktop entry and the
# AppStream metainfo validated, and the Debian package made from the built tree.
#
#   install_test.sh BUILD_DIR CMAKE CPACK
set -euo pipefail
build=$1 cmake=$2 cpack=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/limo share/limo/scenes.json share/applications/org.example.Limo.desktop \
         share/metainfo/org.example.Limo.metainfo.xml share/man/man6/limo.6 \
         share/icons/hicolor/16x16/apps/limo.png share/icons/hicolor/48x48/apps/limo.png \
         share/icons/hicolor/256x256/apps/limo.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done

# From another folder, with no content named: the installed content is the one read.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
env -u LIMO_CONTENT "$prefix/bin/limo" --headless --frames 30 --scene Splash --save :memory: >/dev/null 2>&1 ||
  fail "the installed program does not run on its installed content"
cp "$prefix/share/limo/scenes.json" "$work/scenes.json"
echo '{' >"$prefix/share/limo/scenes.json"
if env -u LIMO_CONTENT "$prefix/bin/limo" --headless --frames 5 --scene Splash --save :memory: >/dev/null 2>"$work/err"; then
  fail "the installed program ran without its installed scene index: it reads content from elsewhere"
fi
grep -q "$prefix/share/limo" "$work/err" || fail "the error does not name the installed content: $(cat "$work/err")"
cp "$work/scenes.json" "$prefix/share/limo/scenes.json"

desktop-file-validate "$prefix/share/applications/org.example.Limo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.Limo.metainfo.xml" >"$work/as" ||
  fail "metainfo: $(cat "$work/as")"

# The package from the tree already built (gzip: the test build's program is large).
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null
deb=$(ls "$work"/package/limo_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libsqlite3-0 libbullet3.24 libgl1 fonts-dejavu-core; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "the package does not depend on $p: $depends"
done
dpkg-deb --contents "$deb" >"$work/contents"
grep -q './usr/bin/limo$' "$work/contents" || fail "the package holds no /usr/bin/limo"
grep -q './usr/share/limo/scenes.json$' "$work/contents" || fail "the package holds no content"
echo "installed, run, validated and packaged"
