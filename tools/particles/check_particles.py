"""Checks the particle effects in assets/particles/ and prints a summary.

    python3 tools/particles/check_particles.py [PARTICLE_DIR]   # one folder, as 1x

Each plist must parse with plistlib, carry every editor key with the right
type, name a texture, and either ship that PNG beside it or embed a
gzip-compressed PNG; colours must be 0..1 and blend factors known GL enums.
Bursts must end (finite duration) within their time budget; endless effects
must keep their particle budget. The snow must fall past the screen; the
confetti must span it, fall out of it and pass the girl quickly. The 2x and 3x sets (assets/2x, assets/3x)
must hold the same effects with every value equal to the 1x one and the
texture at 2x or 3x the pixels. Exits 1 on any failure.
"""

import base64
import gzip
import math
import os
import plistlib
import struct
import sys

INT_KEYS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}
REAL_KEYS = {
    "duration", "emissionRate", "particleLifespan", "particleLifespanVariance", "angle",
    "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration",
    "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
    "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
    "finishParticleSizeVariance", "sourcePositionx", "sourcePositiony",
    "sourcePositionVariancex", "sourcePositionVariancey", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance", "maxRadius",
    "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond",
    "rotatePerSecondVariance",
}
COLOUR_KEYS = {"%sColor%s%s" % (w, v, c) for w in ("start", "finish") for v in ("", "Variance")
               for c in ("Red", "Green", "Blue", "Alpha")}
GL_BLEND = {0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308}

# name: (endless?, longest time in seconds until the last particle is gone)
EXPECTED = {
    "tovrain_snow.plist": (True, None),
    "shower2.plist": (True, None),
    "steam.plist": (True, None),
    "complete_star_running_particle.plist": (False, 1.6),
    "ToolCompleteParticle.plist": (False, 1.0),
    "celebration_confetti.plist": (False, 3.2),
}


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])


def check(path):
    problems = []
    with open(path, "rb") as f:
        cfg = plistlib.load(f)
    for key in INT_KEYS:
        if type(cfg.get(key)) is not int:
            problems.append("%s missing or not an integer" % key)
    for key in REAL_KEYS | COLOUR_KEYS:
        v = cfg.get(key)
        if type(v) is not float or not math.isfinite(v):
            problems.append("%s missing or not a finite real" % key)
    if problems:
        return cfg, problems, ""
    for key in COLOUR_KEYS:
        if not 0.0 <= cfg[key] <= 1.0:
            problems.append("%s = %g outside 0..1" % (key, cfg[key]))
    for key in ("blendFuncSource", "blendFuncDestination"):
        if cfg[key] not in GL_BLEND:
            problems.append("%s = %d is not a GL blend factor" % (key, cfg[key]))
    if cfg["emitterType"] not in (0, 1):
        problems.append("emitterType %d" % cfg["emitterType"])
    life_max = cfg["particleLifespan"] + cfg["particleLifespanVariance"]
    if cfg["particleLifespan"] - cfg["particleLifespanVariance"] <= 0:
        problems.append("lifespan can reach zero")

    tex = cfg.get("textureFileName")
    texture = ""
    if not isinstance(tex, str) or not tex:
        problems.append("no textureFileName")
    else:
        beside = os.path.join(os.path.dirname(path), tex)
        try:
            if "textureImageData" in cfg:
                png = gzip.decompress(base64.b64decode(cfg["textureImageData"], validate=True))
                texture = "%s embedded %dx%d" % (tex, *png_size(png))
                if os.path.exists(beside):
                    problems.append("%s also shipped: the embedded copy would never load" % tex)
            elif os.path.exists(beside):
                with open(beside, "rb") as f:
                    texture = "%s file %dx%d" % (tex, *png_size(f.read()))
            else:
                problems.append("texture %s neither beside the plist nor embedded" % tex)
        except (ValueError, OSError, EOFError) as e:
            problems.append("texture %s unreadable: %s" % (tex, e))

    endless, budget = EXPECTED[os.path.basename(path)]
    alive = min(cfg["maxParticles"], cfg["emissionRate"] * cfg["particleLifespan"])
    if endless:
        if cfg["duration"] != -1.0:
            problems.append("should be endless (duration -1)")
        if cfg["emissionRate"] * cfg["particleLifespan"] > cfg["maxParticles"] * 1.05:
            problems.append("emission outruns maxParticles: the stream would stutter")
        timing = "endless, ~%d alive" % alive
    else:
        if cfg["duration"] <= 0:
            problems.append("a burst needs a finite duration")
        total = cfg["duration"] + life_max
        if total > budget:
            problems.append("burst lasts %.2f s, more than %.2f s" % (total, budget))
        emitted = min(cfg["maxParticles"], cfg["emissionRate"] * cfg["duration"])
        if emitted < 10:
            problems.append("only %d particles in the burst" % emitted)
        timing = "burst %.2f s emit, gone by %.2f s, %d particles" % (
            cfg["duration"], total, emitted)
    return cfg, problems, "%s; %s" % (timing, texture)


def texture_png(path, cfg):
    """The PNG bytes the loader would use: the embedded copy, else the file."""
    if "textureImageData" in cfg:
        return gzip.decompress(base64.b64decode(cfg["textureImageData"]))
    with open(os.path.join(os.path.dirname(path), cfg["textureFileName"]), "rb") as f:
        return f.read()


def check_against_1x(path, cfg, path_1x, scale):
    """A set's effect must be the 1x effect with its texture at n times the pixels."""
    with open(path_1x, "rb") as f:
        cfg_1x = plistlib.load(f)
    problems = ["%s is %r, the 1x effect has %r" % (key, cfg.get(key), cfg_1x.get(key))
                for key in sorted(set(cfg) | set(cfg_1x))
                if key != "textureImageData" and cfg.get(key) != cfg_1x.get(key)]
    if ("textureImageData" in cfg) != ("textureImageData" in cfg_1x):
        problems.append("embeds its texture where the 1x effect does not, or the other way")
    if not problems:
        w, h = png_size(texture_png(path_1x, cfg_1x))
        got = png_size(texture_png(path, cfg))
        if got != (w * scale, h * scale):
            problems.append("texture %dx%d, not %dx the 1x %dx%d" % (*got, scale, w, h))
    return problems


def snow_reaches_bottom(cfg):
    """The slowest, shortest-lived flake must still fall past the screen."""
    t = cfg["particleLifespan"] - cfg["particleLifespanVariance"]
    v = cfg["speed"] - cfg["speedVariance"]
    down = -math.sin(math.radians(cfg["angle"])) * math.cos(math.radians(cfg["angleVariance"]))
    fall = v * down * t - 0.5 * cfg["gravityy"] * t * t
    return fall >= cfg["sourcePositiony"], fall


def confetti_problems(cfg):
    """The end-of-activity shower must reach both edges of the 768 pt screen,
    fall out of it, and pass the girl (y 250..850) quickly."""
    problems = []
    x, spread = cfg["sourcePositionx"], cfg["sourcePositionVariancex"]
    if x - spread > 0 or x + spread < 768:
        problems.append("pieces start only within x %.0f..%.0f" % (x - spread, x + spread))
    g = -cfg["gravityy"]
    if g <= 0:
        return problems + ["gravity %.0f does not pull the pieces down" % cfg["gravityy"]]
    # A piece thrown straight up at the mean speed, after its mean life.
    t, v = cfg["particleLifespan"], cfg["speed"]
    end = cfg["sourcePositiony"] + v * t - 0.5 * g * t * t
    if end > 0:
        problems.append("a piece thrown up at the mean speed ends at y %.0f, still on screen" % end)
    # A piece falling from rest from the line, through the girl's band.
    def arrival(y):
        return math.sqrt(2.0 * max(0.0, cfg["sourcePositiony"] - y) / g)
    over = arrival(250) - arrival(850)
    if over > 1.0:
        problems.append("a falling piece takes %.2f s to pass the girl" % over)
    return problems


# Picture-set folders beside assets/particles, and their pixel scale.
SETS = {"2x": 2, "3x": 3}


def check_folder(pdir, set_scale=None, dir_1x=None):
    """Checks every effect in pdir (against the 1x ones in dir_1x when it
    holds a picture set); prints a line each and returns the failures."""
    failures = 0
    for name in EXPECTED:
        path = os.path.join(pdir, name)
        if not os.path.exists(path):
            print("%-38s MISSING" % name)
            failures += 1
            continue
        try:
            cfg, problems, summary = check(path)
            if set_scale and not problems:
                problems = check_against_1x(path, cfg, os.path.join(dir_1x, name), set_scale)
        except Exception as e:  # a plist or texture that does not parse at all
            cfg, problems, summary = {}, ["does not parse: %s" % e], ""
        if name == "tovrain_snow.plist" and not problems:
            ok, fall = snow_reaches_bottom(cfg)
            if not ok:
                problems.append("slowest flake falls only %.0f pt" % fall)
        if name == "celebration_confetti.plist" and not problems:
            problems = confetti_problems(cfg)
        failures += bool(problems)
        print("%-38s %6d B  %s" % (name, os.path.getsize(path), "; ".join(problems) or summary))
    return failures


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.join(here, "..", "..", "assets")
    pdir = argv[1] if len(argv) > 1 else os.path.join(assets, "particles")
    failures = check_folder(pdir)
    if len(argv) <= 1:
        for folder, scale in SETS.items():
            print("-- the %s set" % folder)
            failures += check_folder(os.path.join(assets, folder), scale, pdir)
    print("FAILED: %d file(s)" % failures if failures else "all effects ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
