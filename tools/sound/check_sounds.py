"""Checks the generated sounds in assets/sounds/ and prints a table.

    python3 tools/sound/check_sounds.py [SOUND_DIR]

For every file: the container and codec (ffprobe), the sample rate, the
duration against the range it should have, and the levels of the decoded
audio (sox stat): a peak below full scale (no clipping) and an RMS well
above silence. For the loops it also decodes the file the way the game does
(FFmpeg, which honours the gapless header), plays it twice in a row and
checks that the seam is no louder a step than the body of the sound and
that the loop does not start with a gap. It also measures each file's
loudest 0.4 s (RMS of the decoded audio): the girl's own sounds must stay
under the quietest praise line, so the praise is never drowned. Exits 1 on
any failure.
"""

import json
import math
import os
import struct
import subprocess
import sys

# name: (min seconds, max seconds, loops)
EXPECTED = {
    "glenvary1.m4a": (30.0, 60.0, True),
    "glenvary_title.mp3": (2.0, 6.0, False),
    "finale_show.mp3": (5.0, 7.0, False),
    "camera_shutter.mp3": (0.1, 0.5, False),
    "Tap_Button.mp3": (0.05, 0.5, False),
    "tap button.mp3": (0.05, 0.5, False),
    "btn_click.mp3": (0.03, 0.3, False),
    "particles.mp3": (0.5, 2.0, False),
    "dianti2.mp3": (0.4, 1.5, False),
    "test4.mp3": (0.8, 2.5, False),
    "filing_good.mp3": (0.3, 1.2, False),
    "plucker_Use.mp3": (0.1, 0.6, False),
    "cucumber_eye.mp3": (0.2, 1.0, False),
    "giggle.mp3": (0.6, 1.0, False),
    "awesome.mp3": (0.5, 2.0, False),
    "fantastic.mp3": (0.5, 2.0, False),
    "wow_its_amazing.mp3": (0.8, 2.5, False),
    "pimples_are_gone.mp3": (0.8, 2.5, False),
    "facial_mask.mp3": (1.0, 4.0, True),
    "p3_steam_face.mp3": (1.0, 4.0, True),
    "bubble_on_face.mp3": (1.0, 4.0, True),
    "scrub_on_face.mp3": (1.0, 4.0, True),
}

PRAISE = ("awesome.mp3", "fantastic.mp3", "wow_its_amazing.mp3", "pimples_are_gone.mp3")
# Heard together with praise or a reward: each must be this many dB under
# the quietest praise line's loudest 0.4 s.
UNDER_PRAISE = {"giggle.mp3": 1.0}


def run(*cmd):
    return subprocess.run(cmd, check=True, capture_output=True)


def probe(path):
    out = run("ffprobe", "-v", "error", "-print_format", "json", "-show_format",
              "-show_streams", path).stdout
    info = json.loads(out)
    return info["format"], info["streams"][0]


def decode(path):
    """Mono 16-bit samples as the game's FFmpeg decoder would produce them."""
    raw = run("ffmpeg", "-v", "error", "-i", path, "-ac", "1", "-f", "s16le", "-").stdout
    return struct.unpack("<%dh" % (len(raw) // 2), raw)


def sox_levels(path, tmp):
    """(peak, rms) in 0..1 from sox stat, reading a WAV decoded by FFmpeg."""
    run("ffmpeg", "-v", "error", "-y", "-i", path, tmp)
    err = run("sox", tmp, "-n", "stat").stderr.decode()
    vals = {}
    for line in err.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            vals[k.strip()] = v.strip()
    peak = max(abs(float(vals["Maximum amplitude"])), abs(float(vals["Minimum amplitude"])))
    return peak, float(vals["RMS     amplitude"])


def loudest_db(x, window=17640):
    """RMS level in dB of the loudest 0.4 s stretch (the whole file if shorter)."""
    window = min(window, len(x))
    acc = [0]
    for v in x:
        acc.append(acc[-1] + v * v)
    most = max(acc[i + window] - acc[i] for i in range(0, len(x) - window + 1, 441))
    level = math.sqrt(most / window) / 32768.0
    return 20 * math.log10(level) if level > 0 else -999.0


def seam_report(x):
    """Problems found when the decoded loop is played back to back."""
    problems = []
    deltas = sorted(abs(x[i] - x[i - 1]) for i in range(1, len(x)))
    body = deltas[int(0.999 * (len(deltas) - 1))]
    seam = abs(x[0] - x[-1])
    if seam > max(body, 200):
        problems.append("seam step %d above the body's 99.9%% step %d" % (seam, body))
    def r(seg):
        return math.sqrt(sum(v * v for v in seg) / len(seg))
    whole, head, tail = r(x), r(x[:1152]), r(x[-1152:])
    if head < 0.25 * whole or tail < 0.25 * whole:
        problems.append("gap at the seam (head rms %.0f, tail rms %.0f, whole %.0f)"
                        % (head, tail, whole))
    return problems, seam, body


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    sound_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets", "sounds")
    tmp = os.path.join(here, "out", "check.wav")
    os.makedirs(os.path.dirname(tmp), exist_ok=True)
    failures = 0
    loud = {}
    print("%-22s %-6s %5s %4s %7s %8s %6s %6s %7s  %s" % (
        "file", "codec", "rate", "ch", "seconds", "bytes", "peak", "rms_dB", "loud_dB", "notes"))
    for name, (lo, hi, loops) in EXPECTED.items():
        path = os.path.join(sound_dir, name)
        if not os.path.exists(path):
            print("%-22s MISSING" % name)
            failures += 1
            continue
        fmt, st = probe(path)
        problems = []
        want_codec = "aac" if name.endswith(".m4a") else "mp3"
        if st["codec_name"] != want_codec:
            problems.append("codec %s, want %s" % (st["codec_name"], want_codec))
        if want_codec == "aac":
            if "mp4" not in fmt["format_name"] or not fmt.get("tags", {}).get(
                    "major_brand", "").startswith("M4A"):
                problems.append("container %s, not M4A" % fmt["format_name"])
        elif fmt["format_name"] != "mp3":
            problems.append("container %s" % fmt["format_name"])
        if int(st["sample_rate"]) != 44100:
            problems.append("rate %s" % st["sample_rate"])
        dur = float(fmt["duration"])
        if not lo <= dur <= hi:
            problems.append("duration %.2f outside %.2f..%.2f" % (dur, lo, hi))
        peak, level = sox_levels(path, tmp)
        rms_db = 20 * math.log10(level) if level > 0 else -999.0
        if peak >= 0.999:
            problems.append("clipping (peak %.3f)" % peak)
        if rms_db < -40.0:
            problems.append("nearly silent")
        notes = ""
        x = decode(path)
        loud[name] = loudest_db(x)
        if loops:
            seam_problems, seam, body = seam_report(x)
            problems += seam_problems
            notes = "loop %d samples, seam step %d (body %d)" % (len(x), seam, body)
        failures += bool(problems)
        print("%-22s %-6s %5s %4s %7.3f %8d %6.3f %6.1f %7.1f  %s" % (
            name, st["codec_name"], st["sample_rate"], st["channels"], dur,
            os.path.getsize(path), peak, rms_db, loud[name], "; ".join(problems) or notes or "ok"))
    praise = [loud[p] for p in PRAISE if p in loud]
    for name, margin in UNDER_PRAISE.items():
        if praise and name in loud and loud[name] > min(praise) - margin:
            print("%s: loudest 0.4 s at %.1f dB, not %.1f dB under the quietest praise (%.1f dB)"
                  % (name, loud[name], margin, min(praise)))
            failures += 1
    extra = sorted(set(os.listdir(sound_dir)) - set(EXPECTED))
    if extra:
        print("unexpected files:", ", ".join(extra))
        failures += 1
    print("FAILED: %d file(s)" % failures if failures else "all %d sounds ok" % len(EXPECTED))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
