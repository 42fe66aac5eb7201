#!/usr/bin/env bash
# install_test.sh BUILD WORK: installs BUILD below WORK as if to /usr and checks that the program, its
# desktop entry, MIME type, icons and examples are in their freedesktop places and work there.
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$work/root/usr
fail() { echo "FEHLER: $*" >&2; exit 1; }

files=(bin/qor share/applications/qor.desktop share/mime/packages/qor.xml
  share/icons/hicolor/scalable/apps/qor.svg share/icons/hicolor/scalable/mimetypes/text-x-qor.svg
  share/doc/qor/examples/haus.qor)
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/qor mimetypes/text-x-qor; do
    png=$usr/share/icons/hicolor/${size}x${size}/$icon.png
    [ -s "$png" ] || fail "$png fehlt"
    # Width and height stand in the PNG header at bytes 16..23.
    read -r w h < <(od -An -j16 -N8 -tu1 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w $h" = "$size $size" ] || fail "$png ist ${w}x$h statt ${size}x$size"
  done
done
for f in "${files[@]}"; do [ -s "$usr/$f" ] || fail "$usr/$f fehlt"; done

entry=$usr/share/applications/qor.desktop
grep -qx 'Exec=qor %f' "$entry" || fail "Exec in $entry: $(grep ^Exec "$entry")"
grep -qx 'MimeType=text/x-qor;' "$entry" || fail "MimeType in $entry"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

[ "$("$usr/bin/qor" --version)" = "QOR 1.5" ] || fail "qor --version"

# A MIME database built from the installed type alone knows "*.qor".
if command -v update-mime-database >/dev/null; then
  update-mime-database "$usr/share/mime" >/dev/null
  grep -qx 'text/x-qor:\*.qor' <(cut -d: -f2- "$usr/share/mime/globs2") || fail "text/x-qor fehlt in globs2"
fi
rm -rf "$work"
