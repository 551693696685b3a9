"""Writes the background music loop and the title jingle as dry WAV files.

    python3 music.py OUTDIR    ->  OUTDIR/glenvary1_dry.wav (stereo loop)
                                   OUTDIR/glenvary_title_dry.wav (mono)
                                   OUTDIR/finale_show_dry.wav (mono)

The loop is 16 bars of 4/4 in C major: a soft flute melody doubled by a
quiet music box, a plucked arpeggio, a warm pad, a plucked bass and light
percussion. Every note is written into a circular buffer, so a note that
rings past the last bar sounds at the start of the loop, as it would when
the loop repeats. The loop length is a whole number of AAC frames (1024
samples), so the encoded file decodes to exactly one period and repeats
without a gap. make_sounds.sh adds reverb (also wrapped) and encodes.
"""

import math
import os
import sys

import synth as s

AAC_FRAME = 1024
LOOP_N = 1654 * AAC_FRAME          # 38.40 s, very nearly 100 beats a minute
BEATS = 64
BEAT = LOOP_N // BEATS             # 26464 samples, exact
BAR = 4 * BEAT

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C5' -> 72, 'F#4' -> 66."""
    base = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base, rest = base + 1, rest[1:]
    return 12 * (int(rest) + 1) + base


def freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# Chord of each bar: root and the notes of the triad (semitones above root).
CHORDS = ["C", "Am", "F", "G", "C", "Am", "F", "G",
          "F", "G", "Em", "Am", "Dm", "G", "C", "G"]

MELODY = [
    "E5:1 G5:1 C6:1.5 B5:.5", "A5:1.5 G5:.5 E5:2", "F5:1 A5:1 C6:1 A5:1", "G5:1.5 F5:.5 E5:1 D5:1",
    "E5:1 G5:1 C6:1 E6:1", "D6:1 C6:1 A5:2", "F5:.5 G5:.5 A5:1 C6:1 A5:1", "G5:3 R:1",
    "A5:1 C6:1 F6:1.5 E6:.5", "D6:1 B5:1 G5:2", "G5:1 B5:1 E6:1 D6:1", "C6:1.5 B5:.5 A5:2",
    "F5:1 A5:1 D6:1 C6:1", "B5:1 D6:1 G6:1 F6:1", "E6:1.5 D6:.5 C6:1 G5:1",
    "G5:1 A5:.5 B5:.5 D6:1 B5:1",
]


def chord_notes(name, octave):
    """Root, third, fifth of a chord name such as 'Am', as MIDI numbers."""
    minor = name.endswith("m")
    root = midi(name.rstrip("m") + str(octave))
    return [root, root + (3 if minor else 4), root + 7]


def melody_events():
    """(start sample, length in samples, midi) for every melody note."""
    events = []
    for bar, text in enumerate(MELODY):
        beat = 0.0
        for tok in text.split():
            name, dur = tok.split(":")
            dur = float(dur)
            if name != "R":
                events.append((bar * BAR + int(beat * BEAT), int(dur * BEAT), midi(name) - 12))
            beat += dur
        assert abs(beat - 4.0) < 1e-9, "bar %d has %g beats" % (bar + 1, beat)
    return events


# --- instruments ----------------------------------------------------------------

FLUTE = s.wavetable([(1, 1.0), (2, 0.22), (3, 0.06), (4, 0.02)])
PAD = s.wavetable([(1, 1.0), (2, 0.3), (3, 0.12), (4, 0.06), (5, 0.03)])


def flute(f, length):
    """Soft breathy lead: gentle attack, delayed vibrato, short release."""
    rel = s.samples(0.18)
    n = length + rel
    env = s.env_adsr(n, 0.04, 0.1, 0.8, 0.18)
    table, size = FLUTE, len(FLUTE)
    mask = size - 1
    out = [0.0] * n
    pos = 0.0
    vib_start = s.samples(0.22)
    for i in range(n):
        depth = 0.0 if i < vib_start else min(1.0, (i - vib_start) / 8000.0) * 0.004
        inc = f * (1.0 + depth * math.sin(s.TWO_PI * 5.2 * i / s.SR)) * size / s.SR
        k = int(pos)
        a = table[k & mask]
        out[i] = (a + (table[(k + 1) & mask] - a) * (pos - k)) * env[i]
        pos += inc
    return out


def music_box(f):
    return s.bell(f, 1.1, bright=0.5)


def pluck(f, dur=0.55):
    return s.partial_tone(s.samples(dur), f, [(1, 1.0), (2, 0.45), (3, 0.2), (4, 0.08)],
                          [dur, dur * 0.45, dur * 0.3, dur * 0.2], attack=0.002)


def bass(f, length):
    n = length + s.samples(0.1)
    tone = s.partial_tone(n, f, [(1, 1.0), (2, 0.55), (3, 0.25)], [0.9, 0.6, 0.4], attack=0.006)
    return s.fade(tone, 0, 0.1)


def pad(f, length, phase):
    n = length + s.samples(0.6)
    env = s.env_adsr(n, 0.3, 0.0, 1.0, 0.6)
    return s.mul(s.table_osc(PAD, n, f, phase), env)


def kick():
    n = s.samples(0.22)
    return s.mul(s.sine_sweep(n, 130, 48), s.env_perc(n, 0.002, 0.2))


def snap(r):
    n = s.samples(0.1)
    noise = s.filt(s.white(n, r), ("bandpass", 1700, 1.2))
    return s.mul(noise, s.env_perc(n, 0.001, 0.08))


def shaker(r):
    n = s.samples(0.06)
    noise = s.filt(s.white(n, r), ("highpass", 6000, 0.7))
    return s.mul(noise, s.env_perc(n, 0.004, 0.045))


# --- the loop ---------------------------------------------------------------------

def render_loop():
    left, right = s.silence(LOOP_N), s.silence(LOOP_N)

    def put(sig, start, gain, pan=0.0):
        # Constant-power pan, -1 left .. +1 right; written with wrap-around.
        a = (pan + 1.0) * math.pi / 4.0
        s.mix_into(left, sig, start, gain * math.cos(a) * math.sqrt(2.0), wrap=True)
        s.mix_into(right, sig, start, gain * math.sin(a) * math.sqrt(2.0), wrap=True)

    for start, length, m in melody_events():
        put(flute(freq(m), length), start, 0.34)
        put(music_box(freq(m + 12)), start, 0.09, pan=0.35)
        # A soft echo of the music box three eighths later on the other side.
        put(music_box(freq(m + 12)), (start + 3 * BEAT // 2) % LOOP_N, 0.035, pan=-0.5)

    arp_order = [0, 1, 2, 1, 3, 2, 1, 2]
    for bar, name in enumerate(CHORDS):
        tones = chord_notes(name, 4)
        tones.append(tones[0] + 12)
        for k, idx in enumerate(arp_order):
            put(pluck(freq(tones[idx])), bar * BAR + k * BEAT // 2,
                0.11 if k % 2 else 0.14, pan=-0.45)

        for m in chord_notes(name, 3):
            # Two slightly detuned voices, one per side, make the pad wide.
            put(pad(freq(m) * 1.0017, BAR, 0.1), bar * BAR, 0.055, pan=-0.8)
            put(pad(freq(m) * 0.9983, BAR, 0.6), bar * BAR, 0.055, pan=0.8)

        root = chord_notes(name, 2)[0]
        if root < midi("E2"):
            root += 12
        for beat, m, dur in ((0.0, root, 1.5), (2.0, root + 7, 1.0), (3.0, root, 1.0)):
            put(bass(freq(m), int(dur * BEAT)), bar * BAR + int(beat * BEAT), 0.32)

    r = s.rng(2024)
    kick_sig = kick()
    for beat in range(BEATS):
        at = beat * BEAT
        if beat % 2 == 0:
            put(kick_sig, at, 0.3)
        else:
            put(snap(r), at, 0.09, pan=0.1)
        put(shaker(r), at, 0.035, pan=0.3)
        put(shaker(r), at + BEAT // 2, 0.055, pan=0.3)
    return left, right


# --- the title jingle -------------------------------------------------------------

def render_title():
    n = s.samples(3.2)
    out = s.silence(n)
    sweep = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6"]
    for k, name in enumerate(sweep):
        s.mix_into(out, pluck(freq(midi(name)), 0.7), s.samples(0.045 * k), 0.35)
    motif = [("E5", 0.5, 0.28), ("G5", 0.8, 0.28), ("C6", 1.1, 1.6)]
    for name, at, dur in motif:
        f = freq(midi(name))
        s.mix_into(out, flute(f, s.samples(dur)), s.samples(at), 0.45)
        s.mix_into(out, s.bell(f * 2, 1.4, bright=0.5), s.samples(at), 0.18)
    for m in chord_notes("C", 4) + chord_notes("C", 3):
        s.mix_into(out, pad(freq(m), s.samples(1.5), 0.3), s.samples(1.1), 0.08)
    s.mix_into(out, s.bell(freq(midi("C7")), 1.5, bright=0.4), s.samples(1.1), 0.1)
    return s.fade(s.normalize(out, -3.0), 0, 0.3)


# --- the finale's catwalk jingle ----------------------------------------------------

SHOW_BEAT = 0.46                   # 130 beats a minute: a bright strut
# Chord per half bar; the last one is the resolving chord that rings out.
SHOW_CHORDS = ["C", "C", "F", "G", "G7", "C"]
SHOW_MELODY = "G5:.5 G5:.5 C6:1 E6:.5 D6:.5 C6:1 A5:.5 A5:.5 C6:1 B5:.5 A5:.5 G5:1 " \
              "F5:.5 G5:.5 A5:.5 B5:.5 C6:2"
SHOW_RING = 1.2                    # seconds the last chord rings


def show_notes(name):
    """Triad (and the seventh of a 'G7') of a chord name, around octave 4."""
    seventh = name.endswith("7")
    tones = chord_notes(name.rstrip("7"), 4)
    return tones + [tones[0] + 10] if seventh else tones


def render_show():
    end = len(SHOW_CHORDS) - 1      # the half bar of the final chord
    out = s.silence(s.samples(2 * end * SHOW_BEAT + SHOW_RING))
    beat = s.samples(SHOW_BEAT)

    at = 0.0
    for tok in SHOW_MELODY.split():
        name, dur = tok.split(":")
        f = freq(midi(name))
        length = s.samples(float(dur) * SHOW_BEAT * (1.6 if at >= 2 * end else 0.85))
        s.mix_into(out, flute(f, length), s.samples(at * SHOW_BEAT), 0.4)
        s.mix_into(out, s.bell(f * 2, 0.6, bright=0.7), s.samples(at * SHOW_BEAT), 0.14)
        at += float(dur)
    assert abs(at - 2 * len(SHOW_CHORDS)) < 1e-9

    r = s.rng(77)
    kick_sig = kick()
    for half, name in enumerate(SHOW_CHORDS):
        start = 2 * half * beat
        tones = show_notes(name)
        root = chord_notes(name.rstrip("7"), 2)[0]
        if half == end:
            # The landing: everything on the one, then the chord rings.
            for m in tones + [tones[0] + 12]:
                s.mix_into(out, pluck(freq(m), 1.6), start, 0.12)
                s.mix_into(out, pad(freq(m - 12), s.samples(1.2), 0.2), start, 0.07)
            s.mix_into(out, bass(freq(root), s.samples(1.5)), start, 0.4)
            s.mix_into(out, kick_sig, start, 0.45)
            s.mix_into(out, s.bell(freq(midi("C7")), 1.6, bright=0.4), start, 0.1)
            continue
        # Off-beat chord stabs and a bass bouncing root to octave: the strut.
        for k in range(4):
            eighth = start + k * beat // 2
            s.mix_into(out, bass(freq(root + (12 if k % 2 else 0)), beat // 2 - s.samples(0.05)),
                       eighth, 0.3)
            if k % 2:
                for m in tones:
                    s.mix_into(out, pluck(freq(m), 0.22), eighth, 0.07)
        for k in range(2):
            at_beat = start + k * beat
            s.mix_into(out, kick_sig if k == 0 else snap(r), at_beat, 0.42 if k == 0 else 0.16)
            s.mix_into(out, shaker(r), at_beat + beat // 2, 0.05)
    # A snap fill into the landing.
    for k in range(4):
        s.mix_into(out, snap(r), (2 * end - 1) * beat + k * beat // 4, 0.06 + 0.025 * k)
    return s.fade(s.normalize(out, -3.0), 0, 0.4)


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: music.py OUTDIR")
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    left, right = render_loop()
    g = 10.0 ** (-3.0 / 20.0) / max(s.peak(left), s.peak(right))
    s.write_wav(os.path.join(out_dir, "glenvary1_dry.wav"), s.scale(left, g), s.scale(right, g))
    s.write_wav(os.path.join(out_dir, "glenvary_title_dry.wav"), render_title())
    s.write_wav(os.path.join(out_dir, "finale_show_dry.wav"), render_show())


if __name__ == "__main__":
    main(sys.argv)
