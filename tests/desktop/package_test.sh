#!/usr/bin/env bash
# package_test.sh BUILD WORK: builds the Debian package of BUILD below WORK and checks its name, its
# dependencies and that it holds the program and its desktop files below /usr.
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FEHLER: $*" >&2; exit 1; }
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null)
debs=("$work"/qor_1.5.0_*.deb)
[ -f "${debs[0]}" ] || fail "kein qor_1.5.0_*.deb in $work"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = qor ] || fail "Paketname"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation libqt6core6 libqt6gui6 libqt6svg6 libsodium23; do
  grep -q "\b$needed\b" <<<"$depends" || fail "$needed fehlt in Depends: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/qor ./usr/share/applications/qor.desktop ./usr/share/mime/packages/qor.xml \
  ./usr/share/icons/hicolor/scalable/apps/qor.svg ./usr/share/icons/hicolor/48x48/apps/qor.png \
  ./usr/share/doc/qor/examples/haus.qor; do
  grep -qx -- "$f" <<<"$contents" || fail "$f fehlt im Paket"
done
rm -rf "$work"
