"""Writes the game's sound effects as WAV files into the folder given.

    python3 effects.py OUTDIR

One function per effect; each returns a mono signal. Loops (the sounds that
run while a tool is rubbed over the face) are LOOP_N samples long and built
only from periodic parts, so they repeat without a click. Seeds are fixed:
the same code always gives the same files.
"""

import math
import os
import sys

import synth as s

# Two seconds, rounded to whole MP3 frames (1152 samples) so a decoder that
# ignores the gapless header at least loses whole frames, not half ones.
LOOP_N = 1152 * 77


# --- building blocks shared by several effects ------------------------------

def ping(freq, dur, amp=1.0):
    """A tiny glassy sparkle note."""
    return s.scale(s.bell(freq, dur, bright=0.6), amp)


def sparkles(length, count, seed, t_end, f_lo=2500.0, f_hi=7000.0, amp=0.5, wrap=False):
    """Random high pings spread over [0, t_end); denser at the start."""
    r = s.rng(seed)
    out = s.silence(length)
    for _ in range(count):
        t = t_end * r.random() ** (1.0 if wrap else 1.6)
        f = f_lo * (f_hi / f_lo) ** r.random()
        p = ping(f, r.uniform(0.12, 0.35), amp * r.uniform(0.35, 1.0))
        s.mix_into(out, p, s.samples(t), wrap=wrap)
    return out


def bubble_pop(f0, f1, dur, amp):
    """A rising sine blip: the sound of a small bubble bursting."""
    n = s.samples(dur)
    return s.scale(s.mul(s.sine_sweep(n, f0, f1), s.env_perc(n, 0.001, dur)), amp)


def loop_noise(seed):
    return s.white(LOOP_N, s.rng(seed))


def lfo(cycles, shape=lambda ph: 0.5 - 0.5 * math.cos(ph)):
    """An envelope with a whole number of cycles per loop."""
    return [shape(s.TWO_PI * cycles * i / LOOP_N) for i in range(LOOP_N)]


# --- buttons -----------------------------------------------------------------

def btn_click():
    n = s.samples(0.09)
    noise = s.filt(s.white(n, s.rng(11)), ("bandpass", 3500, 1.5))
    click = s.mul(noise, s.env_perc(n, 0.0005, 0.025))
    blip = s.mul(s.sine_sweep(n, 1900, 1400), s.env_perc(n, 0.001, 0.045))
    return s.fade(s.normalize(s.mix_into(click, blip, gain=0.7), -3.0), 0, 0.005)


def tap_button():
    n = s.samples(0.17)
    body = s.mul(s.sine_sweep(n, 520, 1150), s.env_perc(n, 0.001, 0.11))
    over = s.mul(s.sine_sweep(n, 1040, 2300), s.env_perc(n, 0.001, 0.05))
    tick = s.mul(s.filt(s.white(n, s.rng(12)), ("bandpass", 5000, 2.0)),
                 s.env_perc(n, 0.0003, 0.006))
    out = s.mix_into(s.mix_into(body, over, gain=0.2), tick, gain=0.5)
    return s.fade(s.normalize(out, -2.0), 0, 0.01)


def tap_button_soft():
    """Two quick wooden taps going up: the settings panel's level button."""
    def knock(freq):
        return s.partial_tone(s.samples(0.15), freq, [(1.0, 1.0), (2.71, 0.35), (5.12, 0.12)],
                              [0.09, 0.04, 0.02], attack=0.001)
    out = s.silence(s.samples(0.27))
    s.mix_into(out, knock(880), 0)
    s.mix_into(out, knock(1320), s.samples(0.085), gain=0.9)
    return s.fade(s.normalize(out, -2.0), 0, 0.01)


def particles():
    """A soft rising whoosh under a shower of sparkles (leaving the game)."""
    n = s.samples(1.15)
    air = s.svf_sweep(s.white(n, s.rng(13)), 700, 6000, q=2.0)
    air = s.mul(air, s.env_adsr(n, 0.25, 0.2, 0.6, 0.6))
    out = s.mix_into(sparkles(n, 45, 14, 0.75), air, gain=0.6)
    return s.fade(s.normalize(out, -3.0), 0.005, 0.05)


def camera_shutter():
    """A soft toy-camera shutter: a muffled click, a small whirr winding on,
    and a lighter click as it closes. Nothing sharp: it goes off near a child."""
    out = s.silence(s.samples(0.36))

    def click(seed, centre, length, thump):
        m = s.samples(length)
        snap = s.mul(s.filt(s.white(m, s.rng(seed)), ("bandpass", centre, 1.2), ("lowpass", 5000, 0.7)),
                     s.env_perc(m, 0.0005, length * 0.6))
        body = s.mul(s.sine_sweep(m, thump, thump * 0.6), s.env_perc(m, 0.001, length))
        return s.mix_into(snap, body, gain=0.6)

    s.mix_into(out, click(131, 2400, 0.05, 260), 0)
    # The whirr: a buzzy motor whose pitch rises a little, through a soft band.
    w = s.samples(0.2)
    motor = s.wavetable([(h, 1.0 / h) for h in range(1, 9)])
    hum = s.table_glide(motor, [170 + 70 * i / w for i in range(w)])
    hum = s.filt(hum, ("highpass", 450, 0.7), ("bandpass", 1600, 0.9))
    grit = s.filt(s.white(w, s.rng(132)), ("bandpass", 2200, 2.0))
    whirr = s.mul([a + 0.25 * b for a, b in zip(hum, grit)], s.env_adsr(w, 0.03, 0.05, 0.8, 0.08))
    s.mix_into(out, whirr, s.samples(0.06), gain=0.35)
    s.mix_into(out, click(133, 3200, 0.04, 340), s.samples(0.28), gain=0.55)
    return s.fade(s.normalize(out, -3.0), 0, 0.02)


# --- rewards -----------------------------------------------------------------

def dianti2():
    """Bright four-note ding going up: an item chosen or a step done."""
    n = s.samples(1.0)
    out = s.silence(n)
    for k, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        s.mix_into(out, s.bell(f, 0.8), s.samples(0.06 * k), gain=0.8 - 0.08 * k)
    s.mix_into(out, sparkles(n, 14, 21, 0.35, 3500, 8000), gain=0.25)
    return s.fade(s.normalize(out, -2.0), 0, 0.08)


def pluck(freq, dur):
    """A harp-like pluck (bright attack, mellow ring)."""
    return s.partial_tone(s.samples(dur), freq, [(1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)],
                          [dur, dur * 0.5, dur * 0.3, dur * 0.2], attack=0.001)


def test4():
    """Ta-da: a harp sweep up, then a ringing major chord with sparkles."""
    n = s.samples(1.8)
    out = s.silence(n)
    glide = (523.3, 587.3, 659.3, 784.0, 880.0, 1046.5, 1174.7, 1318.5, 1568.0)
    for k, f in enumerate(glide):
        s.mix_into(out, pluck(f, 0.5), s.samples(0.035 * k), gain=0.55)
    hit = s.samples(0.36)
    for f, g in ((1046.5, 0.7), (1318.5, 0.6), (1568.0, 0.55), (2093.0, 0.45)):
        s.mix_into(out, s.bell(f, 1.35), hit, gain=g)
    s.mix_into(out, sparkles(n, 30, 31, 0.9, 3000, 8000), hit, gain=0.3)
    return s.fade(s.normalize(out, -2.0), 0, 0.15)


# --- tools -------------------------------------------------------------------

def filing_good():
    """Two strokes of a nail file, then a small bright ting."""
    n = s.samples(0.8)
    rasp = s.filt(s.white(n, s.rng(41)), ("highpass", 1200, 0.7), ("bandpass", 3300, 0.8))
    env = [0.0] * n
    for start, length in ((0.0, 0.27), (0.32, 0.27)):
        a, m = s.samples(start), s.samples(length)
        for i in range(m):
            x = i / m
            grain = 0.6 + 0.4 * abs(math.sin(math.pi * 95.0 * (start + i / s.SR)))
            env[a + i] = math.sin(math.pi * x) ** 2 * grain
    out = s.mul(rasp, env)
    s.mix_into(out, s.bell(2637.0, 0.25), s.samples(0.6), gain=0.25)
    return s.fade(s.normalize(out, -3.0), 0.003, 0.03)


def plucker_use():
    """Tweezers: a metal tick, then the little pop of a hair coming out."""
    n = s.samples(0.3)
    tick = s.partial_tone(s.samples(0.08), 4200, [(1, 1.0), (1.47, 0.6), (2.09, 0.3)],
                          [0.06, 0.04, 0.03], attack=0.0003)
    pop = bubble_pop(320, 950, 0.07, 1.0)
    burst = s.mul(s.filt(s.white(s.samples(0.02), s.rng(51)), ("bandpass", 2500, 1.0)),
                  s.env_perc(s.samples(0.02), 0.0005, 0.012))
    out = s.silence(n)
    s.mix_into(out, tick, 0, gain=0.5)
    s.mix_into(out, pop, s.samples(0.05))
    s.mix_into(out, burst, s.samples(0.05), gain=0.4)
    return s.fade(s.normalize(out, -3.0), 0, 0.02)


def cucumber_eye():
    """A wet squish with a falling bloop: a cucumber slice slipping off."""
    n = s.samples(0.55)
    wet = s.svf_sweep(s.white(n, s.rng(61)), 2600, 380, q=3.0)
    wet = s.mul(wet, s.env_perc(n, 0.01, 0.35))
    bloop_n = s.samples(0.28)
    bloop = s.mul(s.sine_sweep(bloop_n, 720, 170), s.env_perc(bloop_n, 0.004, 0.26))
    out = s.mix_into(wet, bloop, s.samples(0.03), gain=0.8)
    r = s.rng(62)
    for _ in range(6):
        s.mix_into(out, bubble_pop(900, 2000, 0.012, 0.25), s.samples(r.uniform(0.02, 0.3)))
    return s.fade(s.normalize(out, -3.0), 0.002, 0.04)


# One "hee" of the giggle: when it starts, how long it lasts, its pitch and loudness.
GIGGLE = [
    {"start": 0.000, "seconds": 0.110, "pitch": 470.0, "gain": 0.80},
    {"start": 0.140, "seconds": 0.105, "pitch": 505.0, "gain": 0.90},
    {"start": 0.270, "seconds": 0.100, "pitch": 545.0, "gain": 1.00},
    {"start": 0.395, "seconds": 0.100, "pitch": 590.0, "gain": 0.95},
    {"start": 0.515, "seconds": 0.150, "pitch": 640.0, "gain": 0.80},
]
# A child's "ee", a little open so it is not shrill: formant (Hz, bandwidth).
GIGGLE_VOWEL = ((460, 110), (2700, 220), (3600, 300), (4600, 420))


def hee(row, buzz, r):
    """One syllable: a breathy "h", then a voiced "ee" that bends up and falls."""
    n = s.samples(row["seconds"])
    f0 = row["pitch"]
    pitch = []
    for i in range(n):
        t = i / n
        bend = 0.94 + 0.12 * min(1.0, t / 0.3) if t < 0.3 else 1.06 - 0.16 * (t - 0.3) / 0.7
        wobble = 1.0 + 0.012 * math.sin(s.TWO_PI * 7.0 * i / s.SR) + r.uniform(-0.004, 0.004)
        pitch.append(f0 * bend * wobble)
    voice = s.table_glide(buzz, pitch)
    onset, release = s.samples(0.02), s.samples(0.045)
    voiced = [0.0] * n
    for i in range(onset, n):
        k = i - onset
        v = min(1.0, k / s.samples(0.018))
        if i > n - release:
            v *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - release)) / release)
        voiced[i] = v
    breath = [0.9 * math.exp(-((i - s.samples(0.014)) / s.samples(0.012)) ** 2) + 0.1 * voiced[i]
              for i in range(n)]
    source = [v * e + 0.35 * w * b for v, e, w, b in zip(voice, voiced, s.white(n, r), breath)]
    shaped = s.formants(source, GIGGLE_VOWEL)
    # The lips radiate the higher harmonics more strongly (a first difference).
    lips = [b - a for a, b in zip([0.0] + shaped, shaped)]
    return s.scale(lips, row["gain"])


def giggle():
    """A light childlike "hee-hee-hee", each hee a little higher: the girl
    giggles when the tweezers pluck a brow hair. Dry; make_sounds adds a room."""
    r = s.rng(121)
    # Glottal buzz: harmonics falling off a little faster than a sawtooth's.
    buzz = s.wavetable([(h, h ** -1.4) for h in range(1, 25)])
    out = s.silence(s.samples(0.8))
    for row in GIGGLE:
        s.mix_into(out, hee(row, buzz, r), s.samples(row["start"]))
    out = s.filt(out, ("highpass", 140, 0.7))
    return s.fade(s.normalize(out, -3.0), 0.002, 0.02)


# --- loops while a tool is over the face --------------------------------------

def scatter(count, seed, make):
    """Events at random places in the loop, written with wrap-around."""
    r = s.rng(seed)
    out = s.silence(LOOP_N)
    for _ in range(count):
        s.mix_into(out, make(r), r.randrange(LOOP_N), wrap=True)
    return out


def facial_mask():
    """Sponge foam: soft squishy rubbing in three strokes with foam crackle."""
    bed = s.periodic(loop_noise(71), ("highpass", 200, 0.7), ("lowpass", 1800, 0.7))
    bed = s.mul(bed, lfo(3, lambda ph: 0.55 + 0.45 * (0.5 - 0.5 * math.cos(ph))))
    crackle = scatter(70, 72, lambda r: bubble_pop(r.uniform(1100, 1600), r.uniform(2200, 3200),
                                                  r.uniform(0.008, 0.016), r.uniform(0.08, 0.3)))
    out = s.mix_into(s.scale(bed, 0.6), crackle)
    return s.normalize(out, -6.0)


def steam_face():
    """Water spray and steam hiss, gently swelling, with droplet ticks."""
    hiss = s.periodic(loop_noise(81), ("highpass", 900, 0.7), ("lowpass", 9000, 0.7),
                      ("peak", 4000, 1.0, 3.0))
    hiss = s.mul(hiss, lfo(2, lambda ph: 0.85 + 0.15 * math.sin(ph)))
    drops = scatter(30, 82, lambda r: ping(r.uniform(3000, 6000), 0.04, r.uniform(0.05, 0.15)))
    return s.normalize(s.mix_into(hiss, drops), -7.0)


def bubble_face():
    """Many small bubbles over a soft wet bed (the towel patting the face)."""
    bed = s.periodic(loop_noise(91), ("lowpass", 700, 0.7))
    bubbles = scatter(42, 92, lambda r: bubble_pop(r.uniform(350, 600), r.uniform(1100, 1700),
                                                  r.uniform(0.025, 0.05), r.uniform(0.25, 0.8)))
    return s.normalize(s.mix_into(bubbles, bed, gain=0.12), -6.0)


def scrub_face():
    """Bristles scrubbing back and forth, six strokes per loop."""
    bristle = s.periodic(loop_noise(101), ("highpass", 800, 0.7), ("bandpass", 2800, 0.7))
    grain = s.periodic(loop_noise(102), ("lowpass", 200, 0.7))
    g = s.peak(grain) or 1.0
    # Never quite silent between strokes; the seam falls mid-stroke.
    strokes = lfo(6, lambda ph: 0.2 + 0.8 * abs(math.sin(ph / 2.0 + math.pi / 4.0)) ** 1.5)
    out = [b * st * (0.7 + 0.3 * gr / g) for b, st, gr in zip(bristle, strokes, grain)]
    return s.normalize(out, -6.0)


def voice_sparkle():
    """A quiet shimmer laid under the spoken praise lines."""
    n = s.samples(1.3)
    return s.fade(s.normalize(sparkles(n, 24, 111, 0.6, 3000, 8000), -3.0), 0, 0.1)


EFFECTS = {
    "btn_click": btn_click,
    "Tap_Button": tap_button,
    "tap button": tap_button_soft,
    "particles": particles,
    "camera_shutter": camera_shutter,
    "dianti2": dianti2,
    "test4": test4,
    "filing_good": filing_good,
    "plucker_Use": plucker_use,
    "cucumber_eye": cucumber_eye,
    "giggle": giggle,
    "facial_mask": facial_mask,
    "p3_steam_face": steam_face,
    "bubble_on_face": bubble_face,
    "scrub_on_face": scrub_face,
    "voice_sparkle": voice_sparkle,
}

LOOPS = ("facial_mask", "p3_steam_face", "bubble_on_face", "scrub_on_face")


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: effects.py OUTDIR")
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, make in EFFECTS.items():
        sig = make()
        if name in LOOPS:
            assert len(sig) == LOOP_N, name
        s.write_wav(os.path.join(out_dir, name + ".wav"), sig)


if __name__ == "__main__":
    main(sys.argv)
