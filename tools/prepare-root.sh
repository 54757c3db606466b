#!/usr/bin/env bash
# Gets a root directory ready for Quorvel: makes it when missing, links the
# system data of the checkout into its sys/ (directories of its own, files
# as links, so that what Quorvel or the user adds there stays out of the
# checkout), then links the default SoundFont and the font of the Japanese
# message language when they are missing, and copies the example programs
# into examples/ (copies, so that the user may change them; a file already
# there is kept). Run again, it adds links for new
# system files and drops links to files the checkout no longer has.
#   tools/prepare-root.sh [ROOT] [CHECKOUT]
set -eu
src=$(cd "${2:-$(dirname "$0")/..}" && pwd)
root=${1:-.}
mkdir -p "$root"
root=$(cd "$root" && pwd)
if [ "$root" != "$src" ]; then
  mkdir -p "$root/sys"
  cp -R -s -n "$src/sys/." "$root/sys/"
  find "$root/sys" -xtype l -lname "$src/sys/*" -delete
  mkdir -p "$root/examples"
  (cd "$src/examples" && cp -R -n -- *.bas README.md native "$root/examples/" &&
     { [ ! -e kivodemo.nes ] || cp -n kivodemo.nes "$root/examples/"; })
fi
sf=/usr/share/sounds/sf2/TimGM6mb.sf2
if [ ! -e "$root/1mgm.sf2" ] && [ -e "$sf" ]; then
  ln -s "$sf" "$root/1mgm.sf2"
fi
# Debian's fonts-misaki gives the 8 x 8 Japanese font; the 8 x 12 one
# (k8x12w.ttf) is optional.
misaki=/usr/share/fonts/truetype/misaki/misaki_gothic.ttf
if [ ! -e "$root/sys/fonts/misaki_gothic_w.ttf" ] && [ -e "$misaki" ]; then
  mkdir -p "$root/sys/fonts"
  ln -s "$misaki" "$root/sys/fonts/misaki_gothic_w.ttf"
fi
