#!/usr/bin/env bash
# Regenerates every sound of the game into assets/sounds/:
#   bash tools/sound/make_sounds.sh
# Effects and music are synthesised by effects.py and music.py, the praise
# lines are spoken by espeak-ng, sox adds reverb, lame encodes MP3 and
# ffmpeg encodes the music as AAC in an M4A container. Intermediate WAVs go
# to tools/sound/out/ (not committed). Needs python3, espeak-ng, sox, lame,
# ffmpeg (Debian packages of the same names). Output is the same on every run
# (fixed seeds, sox -R for repeatable dither).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$here/out"
dest="$root/assets/sounds"

for tool in python3 espeak-ng sox lame ffmpeg; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work/fx" "$work/voice" "$work/music" "$dest"

# The two synthesisers are independent: run them side by side.
python3 "$here/effects.py" "$work/fx" &
fx_pid=$!
python3 "$here/music.py" "$work/music" &
music_pid=$!
wait "$fx_pid" || { echo "make_sounds: effects.py failed" >&2; exit 1; }
wait "$music_pid" || { echo "make_sounds: music.py failed" >&2; exit 1; }

# MP3, mono, 44.1 kHz, VBR. lame writes the gapless header (encoder delay
# and padding) that lets the looping effects repeat without a gap.
encode_mp3() {
  lame --quiet --noreplaygain -m m -q 2 -V "${3:-4}" --resample 44.1 "$1" "$2"
}

# --- effects -------------------------------------------------------------------
effects=(btn_click Tap_Button "tap button" camera_shutter particles dianti2 test4 filing_good plucker_Use
         cucumber_eye facial_mask p3_steam_face bubble_on_face scrub_on_face)
for name in "${effects[@]}"; do
  encode_mp3 "$work/fx/$name.wav" "$dest/$name.mp3"
done
# The giggle gets a small room like the spoken lines, and stays a little
# quieter than them: it plays over the tweezers' own sound.
sox -R "$work/fx/giggle.wav" "$work/fx/giggle_room.wav" reverb 20 50 35 60 0 -9 norm -7
encode_mp3 "$work/fx/giggle_room.wav" "$dest/giggle.mp3" 3

# --- spoken praise ---------------------------------------------------------------
# A bright female voice, a little faster and higher than the default, with a
# touch of presence, a small room, and a quiet shimmer underneath.
speak() {
  local name="$1" text="$2"
  espeak-ng -v en-us+f3 -p 72 -s 150 -a 100 -w "$work/voice/$name.raw.wav" "$text"
  sox -R "$work/voice/$name.raw.wav" -r 44100 "$work/voice/$name.dry.wav" \
    gain -6 silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse \
    highpass 150 equalizer 3200 1.2q 3 treble 2 8000 pad 0.01 0.35 reverb 22 55 35 60 0 -6
  sox -R -m -v 0.7 "$work/voice/$name.dry.wav" -v 0.15 "$work/fx/voice_sparkle.wav" \
    "$work/voice/$name.wav" norm -1.5
  encode_mp3 "$work/voice/$name.wav" "$dest/$name.mp3" 3
}
speak awesome "Awesome!"
speak fantastic "Fantastic!"
speak wow_its_amazing "Wow! It's amazing!"
speak pimples_are_gone "Pimples are gone!"

# --- music -----------------------------------------------------------------------
# Reverb on a loop: play it twice through the reverb and keep the second
# pass, whose start carries the tail of the first, exactly as when looping.
loop_len=$(soxi -s "$work/music/glenvary1_dry.wav")
sox -R "$work/music/glenvary1_dry.wav" "$work/music/glenvary1_dry.wav" "$work/music/glenvary1.wav" \
  reverb 38 55 75 80 12 -5 trim "${loop_len}s" "${loop_len}s" gain -n -1.5
# AAC in M4A, encoded with wrap-around context so the edges code cleanly.
python3 "$here/m4a_loop.py" "$work/music/glenvary1.wav" "$dest/glenvary1.m4a" 112k

# Two steps: sox miscounts the length when pad, reverb and fade share a chain.
sox -R "$work/music/glenvary_title_dry.wav" "$work/music/glenvary_title_wet.wav" \
  pad 0 0.6 reverb 40 55 70 100 10 -4
sox -R "$work/music/glenvary_title_wet.wav" "$work/music/glenvary_title.wav" norm -1.5 fade t 0 0 0.4
encode_mp3 "$work/music/glenvary_title.wav" "$dest/glenvary_title.mp3" 3
# The finale's jingle: a smaller room than the title's, so the beat stays crisp.
sox -R "$work/music/finale_show_dry.wav" "$work/music/finale_show_wet.wav" \
  pad 0 0.3 reverb 25 50 50 100 5 -6
sox -R "$work/music/finale_show_wet.wav" "$work/music/finale_show.wav" norm -1.5 fade t 0 0 0.3
encode_mp3 "$work/music/finale_show.wav" "$dest/finale_show.mp3" 3

echo "make_sounds: wrote $(ls "$dest" | wc -l) files to $dest"
