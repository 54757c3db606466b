#!/usr/bin/env bash
# Gets a root directory ready for Quorvel: links the default SoundFont when it is missing.
set -eu
root=${1:-.}
sf=/usr/share/sounds/sf2/TimGM6mb.sf2
if [ ! -e "$root/1mgm.sf2" ] && [ -e "$sf" ]; then
  ln -s "$sf" "$root/1mgm.sf2"
fi
