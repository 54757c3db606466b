#!/usr/bin/env bash
# Gets a root directory ready for Quorvel: links the default SoundFont and
# the font of the Japanese message language when they are missing.
set -eu
root=${1:-.}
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
