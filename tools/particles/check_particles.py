"""Checks the particle effects in assets/particles/ and prints a summary.

    python3 tools/particles/check_particles.py [PARTICLE_DIR]

Each plist must parse with plistlib, carry every editor key with the right
type, name a texture, and either ship that PNG beside it or embed a
gzip-compressed PNG; colours must be 0..1 and blend factors known GL enums.
Bursts must end (finite duration) within their time budget; endless effects
must keep their particle budget. Exits 1 on any failure.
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


def snow_reaches_bottom(cfg):
    """The slowest, shortest-lived flake must still fall past the screen."""
    t = cfg["particleLifespan"] - cfg["particleLifespanVariance"]
    v = cfg["speed"] - cfg["speedVariance"]
    down = -math.sin(math.radians(cfg["angle"])) * math.cos(math.radians(cfg["angleVariance"]))
    fall = v * down * t - 0.5 * cfg["gravityy"] * t * t
    return fall >= cfg["sourcePositiony"], fall


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    pdir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets", "particles")
    failures = 0
    for name in EXPECTED:
        path = os.path.join(pdir, name)
        if not os.path.exists(path):
            print("%-38s MISSING" % name)
            failures += 1
            continue
        try:
            cfg, problems, summary = check(path)
        except Exception as e:  # a plist that does not parse at all
            cfg, problems, summary = {}, ["does not parse: %s" % e], ""
        if name == "tovrain_snow.plist" and not problems:
            ok, fall = snow_reaches_bottom(cfg)
            if not ok:
                problems.append("slowest flake falls only %.0f pt" % fall)
        failures += bool(problems)
        print("%-38s %6d B  %s" % (name, os.path.getsize(path), "; ".join(problems) or summary))
    print("FAILED: %d file(s)" % failures if failures else "all %d effects ok" % len(EXPECTED))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
