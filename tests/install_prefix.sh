#!/usr/bin/env bash
# Installs the built game into a fresh folder and plays one gate with the installed binary: it must
# find its assets in share/zorvik and the fonts in the system's package, and the install must hold
# the desktop entry, the icon and the man page.
set -euo pipefail
build="$1"
prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zorvik share/zorvik/settings.json share/applications/zorvik.desktop \
         share/icons/hicolor/256x256/apps/zorvik.png share/man/man6/zorvik.6; do
  [ -e "$prefix/$f" ] || { echo "missing from the install: $f"; exit 1; }
done
if [ -e "$prefix/share/zorvik/Fonts" ]; then
  echo "the install carries its own fonts; they come from fonts-dejavu-core"
  exit 1
fi
cmp "$build/assets/Icon/zorvik.png" "$prefix/share/icons/hicolor/256x256/apps/zorvik.png"
# Run from elsewhere, so nothing beside the build is found by accident.
cd /
out=$("$prefix/bin/zorvik" --headless --autoplay 1 --data-dir "$prefix/data" 2>&1)
echo "$out"
grep -q "^gate 1: " <<<"$out"
if grep -q "^font: " <<<"$out"; then
  echo "the installed game did not find its fonts"
  exit 1
fi
rm -rf "$prefix"
