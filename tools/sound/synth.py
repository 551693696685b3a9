"""Small mono synthesiser used by the sound generators.

Everything is plain Python: a signal is a list of floats in -1..1 at SR Hz.
Loops are built from parts that repeat with the loop period (noise tiled
before filtering, LFOs with a whole number of cycles, events written with
wrap-around), so the last sample leads into the first without a seam.
"""

import math
import random
import struct
import wave

SR = 44100
TWO_PI = 2.0 * math.pi


def samples(seconds):
    return int(round(seconds * SR))


def silence(n):
    return [0.0] * n


def white(n, rng):
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(n)]


def mix_into(dst, src, start=0, gain=1.0, wrap=False):
    """Adds src into dst from index start; with wrap the overflow goes to the front."""
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(start + i) % n] += v * gain
    else:
        end = min(n, start + len(src))
        for i in range(max(0, start), end):
            dst[i] += src[i - start] * gain
    return dst


def scale(x, g):
    return [v * g for v in x]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def normalize(x, peak_db=-1.0):
    p = peak(x)
    if p <= 0.0:
        return list(x)
    return scale(x, 10.0 ** (peak_db / 20.0) / p)


def fade(x, fade_in=0.0, fade_out=0.0):
    """Raised-cosine fades so one-shots start and end at zero."""
    y = list(x)
    n_in, n_out = samples(fade_in), samples(fade_out)
    for i in range(min(n_in, len(y))):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(min(n_out, len(y))):
        y[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return y


def pad_end(x, seconds):
    return list(x) + silence(samples(seconds))


# --- envelopes -------------------------------------------------------------

def env_perc(n, attack, decay_time):
    """Linear attack, then exponential decay reaching -60 dB after decay_time."""
    a = max(1, samples(attack))
    k = math.exp(math.log(0.001) / max(1, samples(decay_time)))
    out = [0.0] * n
    level = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = level
            level *= k
    return out


def env_adsr(n, attack, decay, sustain, release):
    """Attack, decay to sustain, release over the last `release` seconds."""
    a, d, r = samples(attack), samples(decay), samples(release)
    hold_end = max(0, n - r)
    out = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / max(1, a)
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            v = sustain
        if i >= hold_end:
            v *= 1.0 - (i - hold_end) / max(1, r)
        out[i] = v
    return out


# --- oscillators -----------------------------------------------------------

def sine_sweep(n, f0, f1, curve="exp"):
    """A sine whose frequency glides from f0 to f1 over n samples."""
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
        out[i] = math.sin(phase)
        phase += TWO_PI * f / SR
    return out


def partial_tone(n, freq, partials, decays, attack=0.002):
    """Sum of sine partials (ratio, amplitude), each with its own decay time.

    A separate decay per partial is what makes a bell or a music box: the
    upper partials die first and the tone mellows as it rings.
    """
    out = [0.0] * n
    a = max(1, samples(attack))
    for (ratio, amp), dec in zip(partials, decays):
        f = freq * ratio
        if f >= SR * 0.45:
            continue
        w = TWO_PI * f / SR
        k = math.exp(math.log(0.001) / max(1, samples(dec)))
        level = amp
        sin = math.sin
        for i in range(n):
            out[i] += level * sin(w * i)
            level *= k
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def bell(freq, dur, bright=1.0):
    """A short glassy bell: slightly inharmonic partials, quick upper decay."""
    partials = [(1.0, 1.0), (2.0, 0.45 * bright), (3.01, 0.22 * bright), (4.2, 0.12 * bright),
                (5.43, 0.06 * bright)]
    decays = [dur, dur * 0.55, dur * 0.35, dur * 0.22, dur * 0.15]
    return partial_tone(samples(dur), freq, partials, decays)


def wavetable(harmonics, size=2048):
    """One period of a waveform given as (harmonic number, amplitude)."""
    t = [0.0] * size
    for h, a in harmonics:
        for i in range(size):
            t[i] += a * math.sin(TWO_PI * h * i / size)
    p = peak(t) or 1.0
    return [v / p for v in t]


def table_osc(table, n, freq, phase=0.0):
    size = len(table)
    inc = freq * size / SR
    out = [0.0] * n
    pos = phase * size
    mask = size - 1
    for i in range(n):
        k = int(pos)
        frac = pos - k
        a = table[k & mask]
        out[i] = a + (table[(k + 1) & mask] - a) * frac  # linear: fewer aliases
        pos += inc
    return out


def table_glide(table, freqs, phase=0.0):
    """table_osc with a frequency per sample (a voice whose pitch moves)."""
    size = len(table)
    out = [0.0] * len(freqs)
    pos = phase * size
    mask = size - 1
    for i, f in enumerate(freqs):
        k = int(pos)
        frac = pos - k
        a = table[k & mask]
        out[i] = a + (table[(k + 1) & mask] - a) * frac
        pos = (pos + f * size / SR) % size
    return out


# --- filters ---------------------------------------------------------------

class Biquad:
    """RBJ cookbook biquad (lowpass, highpass, bandpass, peak), direct form I."""

    def __init__(self, kind, freq, q=0.707, gain_db=0.0):
        w0 = TWO_PI * min(freq, SR * 0.45) / SR
        c, s = math.cos(w0), math.sin(w0)
        alpha = s / (2.0 * q)
        if kind == "lowpass":
            b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
            a = [1 + alpha, -2 * c, 1 - alpha]
        elif kind == "highpass":
            b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
            a = [1 + alpha, -2 * c, 1 - alpha]
        elif kind == "bandpass":
            b = [alpha, 0.0, -alpha]
            a = [1 + alpha, -2 * c, 1 - alpha]
        elif kind == "peak":
            big_a = 10.0 ** (gain_db / 40.0)
            b = [1 + alpha * big_a, -2 * c, 1 - alpha * big_a]
            a = [1 + alpha / big_a, -2 * c, 1 - alpha / big_a]
        else:
            raise ValueError(kind)
        self.b = [v / a[0] for v in b]
        self.a = [v / a[0] for v in a]

    def run(self, x):
        b0, b1, b2 = self.b
        _, a1, a2 = self.a
        x1 = x2 = y1 = y2 = 0.0
        out = [0.0] * len(x)
        for i, v in enumerate(x):
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, y
            out[i] = y
        return out


def formants(x, bands):
    """Runs x through two-pole resonators in series, given as (freq, bandwidth).

    Each resonator has unity gain at 0 Hz, so a chain of them shapes a
    glottal buzz into a vowel the way the vocal tract does (F1, F2, F3...).
    """
    for freq, bw in bands:
        c = -math.exp(-TWO_PI * bw / SR)
        b = 2.0 * math.exp(-math.pi * bw / SR) * math.cos(TWO_PI * freq / SR)
        a = 1.0 - b - c
        y1 = y2 = 0.0
        out = [0.0] * len(x)
        for i, v in enumerate(x):
            y = a * v + b * y1 + c * y2
            y2, y1 = y1, y
            out[i] = y
        x = out
    return x


def filt(x, *stages):
    """Runs x through biquads given as (kind, freq, q[, gain_db]) tuples."""
    for st in stages:
        x = Biquad(*st).run(x)
    return x


def periodic(x, *stages, passes=3):
    """Filters a loop as if it had always been repeating.

    The loop is tiled, filtered, and the last period kept, so the filter
    state at the end matches the state at the start and the seam is silent.
    """
    n = len(x)
    y = filt(x * passes, *stages)
    return y[-n:]


def svf_sweep(x, f_start, f_end, q=0.5, mode="band"):
    """State-variable filter with an exponential cutoff sweep (for squishes)."""
    n = len(x)
    low = band = 0.0
    damp = 1.0 / max(0.5, q)
    out = [0.0] * n
    for i, v in enumerate(x):
        t = i / max(1, n - 1)
        fc = f_start * (f_end / f_start) ** t
        f = 2.0 * math.sin(math.pi * min(fc, SR / 6.5) / SR)
        low += f * band
        high = v - low - damp * band
        band += f * high
        out[i] = band if mode == "band" else low if mode == "low" else high
    return out


# --- output ----------------------------------------------------------------

def write_wav(path, left, right=None):
    """16-bit PCM WAV, mono or stereo; values are clipped to -1..1."""
    chans = 1 if right is None else 2

    def q(v):
        v = max(-1.0, min(1.0, v))
        return int(round(v * 32767.0))

    if right is None:
        frames = struct.pack("<%dh" % len(left), *[q(v) for v in left])
    else:
        inter = [0] * (2 * len(left))
        inter[0::2] = [q(v) for v in left]
        inter[1::2] = [q(v) for v in right]
        frames = struct.pack("<%dh" % len(inter), *inter)
    with wave.open(path, "wb") as w:
        w.setnchannels(chans)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames)


def rng(seed):
    return random.Random(seed)
