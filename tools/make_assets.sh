#!/usr/bin/env bash
# Regenerates every picture, sound and particle file under assets/ from the
# generators in tools/: the pictures at 1x (assets/images) and in the 2x and
# 3x sets (assets/2x, assets/3x). Installs the generator tools it needs when run as root
# (otherwise prints the install line and stops).
set -euo pipefail
cd "$(dirname "$0")/.."
need="librsvg2-bin espeak-ng sox libsox-fmt-mp3 lame ffmpeg imagemagick python3"
missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
  else
    echo "install the generator tools first: sudo apt-get install -y$missing" >&2
    exit 1
  fi
fi
python3 tools/art/generate.py
python3 tools/art/generate.py --scale 2
python3 tools/art/generate.py --scale 3
bash tools/sound/make_sounds.sh
python3 tools/particles/make_particles.py
python3 tools/art/test_art.py
python3 tools/particles/check_particles.py
python3 tools/sound/check_sounds.py
echo "assets regenerated"
