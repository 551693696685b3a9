"""Writes the game's particle effects into assets/particles/.

    python3 tools/particles/make_particles.py [OUT_DIR]

Without OUT_DIR it writes the 1x set into assets/particles/ and the 2x and
3x sets (the same plists, textures at 2x and 3x pixels) into assets/2x/ and
assets/3x/; with OUT_DIR, the 1x set there.

Each effect is an Apple XML property list with the keys that common
particle editors export, plus the texture it draws. Three effects ship
their texture as a PNG next to the plist (named by textureFileName); two
carry it inside the plist as textureImageData (base64 of a gzip-compressed
PNG) and name a file that is deliberately not shipped, so the loader falls
back to the embedded copy. Units: points of the 768 x 1024 design screen,
seconds, degrees (0 = right, 90 = up), colours 0..1. Radial emitters move
each particle from maxRadius (at birth) to minRadius (at death).
"""

import base64
import gzip
import os
import plistlib
import sys

import textures

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771


def base_config():
    """Every key an editor writes, set to a neutral value."""
    cfg = {
        "maxParticles": 0, "duration": -1.0, "emissionRate": 0.0,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
        "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0,
        "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "emitterType": 0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    }
    for when in ("start", "finish"):
        for part, value in (("Red", 1.0), ("Green", 1.0), ("Blue", 1.0), ("Alpha", 1.0)):
            cfg["%sColor%s" % (when, part)] = value
            cfg["%sColorVariance%s" % (when, part)] = 0.0
    return cfg


def colours(cfg, when, rgba, variance=(0.0, 0.0, 0.0, 0.0)):
    for part, v, var in zip(("Red", "Green", "Blue", "Alpha"), rgba, variance):
        cfg["%sColor%s" % (when, part)] = float(v)
        cfg["%sColorVariance%s" % (when, part)] = float(var)


def snow():
    """Endless gentle snowfall over the whole screen, from above its top."""
    c = base_config()
    c.update({
        "maxParticles": 220, "duration": -1.0, "emissionRate": 14.0,
        # Slowest flake: 65 pt/s for 12 s plus gravity covers the 1100 pt drop.
        "particleLifespan": 15.0, "particleLifespanVariance": 3.0,
        "angle": 270.0, "angleVariance": 12.0, "speed": 90.0, "speedVariance": 25.0,
        "gravityx": 0.0, "gravityy": -8.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 1.5,
        "startParticleSize": 14.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 10.0, "finishParticleSizeVariance": 6.0,
        "sourcePositionx": 384.0, "sourcePositiony": 1100.0,
        "sourcePositionVariancex": 400.0, "sourcePositionVariancey": 10.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 0.0, "rotationEndVariance": 180.0,
    })
    colours(c, "start", (1.0, 1.0, 1.0, 0.9), (0.0, 0.0, 0.0, 0.1))
    colours(c, "finish", (1.0, 1.0, 1.0, 0.7), (0.0, 0.0, 0.0, 0.1))
    return c


def shower():
    """Endless spray from the shower head: light blue drops, down and a bit left."""
    c = base_config()
    c.update({
        "maxParticles": 120, "duration": -1.0, "emissionRate": 160.0,
        "particleLifespan": 0.55, "particleLifespanVariance": 0.15,
        "angle": 250.0, "angleVariance": 12.0, "speed": 220.0, "speedVariance": 50.0,
        "gravityx": 0.0, "gravityy": -500.0,
        "startParticleSize": 12.0, "startParticleSizeVariance": 4.0,
        "finishParticleSize": 9.0, "finishParticleSizeVariance": 3.0,
        "sourcePositionVariancex": 14.0, "sourcePositionVariancey": 4.0,
    })
    colours(c, "start", (0.72, 0.88, 1.0, 0.95), (0.05, 0.05, 0.0, 0.05))
    colours(c, "finish", (0.8, 0.92, 1.0, 0.3), (0.05, 0.05, 0.0, 0.1))
    return c


def steam():
    """Endless soft steam blowing upward; sized to read at the scene's 0.4 scale."""
    c = base_config()
    c.update({
        "maxParticles": 90, "duration": -1.0, "emissionRate": 56.0,
        "particleLifespan": 1.5, "particleLifespanVariance": 0.4,
        "angle": 90.0, "angleVariance": 24.0, "speed": 320.0, "speedVariance": 60.0,
        "gravityx": 0.0, "gravityy": 60.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 30.0,
        "startParticleSize": 110.0, "startParticleSizeVariance": 30.0,
        "finishParticleSize": 340.0, "finishParticleSizeVariance": 60.0,
        "sourcePositionVariancex": 12.0, "sourcePositionVariancey": 6.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 0.0, "rotationEndVariance": 90.0,
    })
    # Pale blue-lilac and fairly dense, so the plume still reads over pale skin.
    colours(c, "start", (0.72, 0.84, 1.0, 0.8), (0.04, 0.04, 0.0, 0.1))
    colours(c, "finish", (0.86, 0.9, 1.0, 0.0))
    return c


def star_burst():
    """A treatment is done: gold and pink stars run out from the face and fade.

    Emits for 0.35 s; the last star is gone by 1.5 s.
    """
    c = base_config()
    c.update({
        "maxParticles": 60, "duration": 0.35, "emissionRate": 160.0,
        "particleLifespan": 0.9, "particleLifespanVariance": 0.25,
        "angle": 90.0, "angleVariance": 180.0, "speed": 360.0, "speedVariance": 120.0,
        "gravityx": 0.0, "gravityy": -200.0,
        "radialAcceleration": -150.0, "radialAccelVariance": 50.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 80.0,
        "startParticleSize": 44.0, "startParticleSizeVariance": 16.0,
        "finishParticleSize": 18.0, "finishParticleSizeVariance": 8.0,
        "sourcePositionx": 365.0, "sourcePositiony": 615.0,
        "sourcePositionVariancex": 20.0, "sourcePositionVariancey": 20.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 360.0, "rotationEndVariance": 180.0,
    })
    # Independent green and blue spreads give gold, peach, pink and near white.
    colours(c, "start", (1.0, 0.78, 0.35, 1.0), (0.0, 0.2, 0.35, 0.0))
    colours(c, "finish", (1.0, 0.6, 0.8, 0.0), (0.0, 0.2, 0.2, 0.0))
    return c


def tool_sparkle():
    """An item was put on: a quick twinkle spiralling out, gone within 0.9 s."""
    c = base_config()
    c.update({
        "maxParticles": 50, "duration": 0.12, "emissionRate": 350.0,
        "particleLifespan": 0.6, "particleLifespanVariance": 0.15,
        "angle": 90.0, "angleVariance": 180.0,
        "emitterType": 1,
        "maxRadius": 10.0, "maxRadiusVariance": 5.0,
        "minRadius": 110.0, "minRadiusVariance": 20.0,
        "rotatePerSecond": 120.0, "rotatePerSecondVariance": 60.0,
        "startParticleSize": 36.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 45.0,
        "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
    })
    colours(c, "start", (1.0, 0.95, 0.8, 1.0), (0.0, 0.05, 0.2, 0.0))
    colours(c, "finish", (1.0, 0.7, 0.9, 0.0))
    return c


def confetti():
    """An activity is done: a one-shot shower of paper confetti over the whole
    screen. The node sits at y 1100, just above a 3:4 screen's top but inside
    a tall screen's; the pieces burst every way from a band along that line
    (on tall screens the upper half flies up into the room left above it),
    then fall through the screen, spinning. They are fast by the middle, so
    the girl is covered for under a second; the last piece is gone by 3.15 s
    and the node with it."""
    c = base_config()
    c.update({
        "maxParticles": 170, "duration": 0.25, "emissionRate": 680.0,
        "particleLifespan": 2.65, "particleLifespanVariance": 0.25,
        "angle": 90.0, "angleVariance": 180.0, "speed": 170.0, "speedVariance": 100.0,
        "gravityx": 0.0, "gravityy": -480.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 40.0,
        "startParticleSize": 38.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 30.0, "finishParticleSizeVariance": 10.0,
        "sourcePositionx": 384.0, "sourcePositiony": 1100.0,
        "sourcePositionVariancex": 410.0, "sourcePositionVariancey": 60.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 0.0, "rotationEndVariance": 720.0,
    })
    # Channels spread independently and clip at 1, which gives mostly pink,
    # gold, mint, lilac and sky blue with the odd peach; the end colour is
    # drawn the same way, so a piece's colour drifts a little as it falls.
    candy, spread = (1.0, 0.72, 0.88, 1.0), (0.45, 0.6, 0.75, 0.0)
    colours(c, "start", candy, spread)
    # A little fainter by the end: the few that die before leaving the
    # screen (low on tall screens) blink out softly.
    colours(c, "finish", candy[:3] + (0.55,), spread)
    return c


# plist name: (config, texture file name, texture drawing, 1x pixel size, embedded?)
EFFECTS = {
    "tovrain_snow.plist": (snow, "particle_snowflake.png", textures.snowflake, 32, False),
    "shower2.plist": (shower, "particle_water_drop.png", textures.water_drop, 32, False),
    "complete_star_running_particle.plist": (star_burst, "particle_star.png", textures.star, 64, False),
    "steam.plist": (steam, "particle_steam_puff.png", textures.steam_puff, 64, True),
    "ToolCompleteParticle.plist": (tool_sparkle, "particle_sparkle.png", textures.sparkle, 64, True),
    "celebration_confetti.plist": (confetti, "particle_confetti.png", textures.confetti, 32, False),
}
# Picture sets beside the 1x files: the same effects, textures at n times the pixels.
SET_SCALES = (2, 3)


def set_folder(assets, scale):
    return os.path.join(assets, "particles") if scale == 1 else os.path.join(assets, "%dx" % scale)


def write_set(out_dir, scale):
    """Every effect into out_dir with its texture at `scale` times the 1x
    pixels; sizes and every other value stay in design points."""
    os.makedirs(out_dir, exist_ok=True)
    for name, (make, tex_name, draw, size, embed) in EFFECTS.items():
        cfg = make()
        cfg["textureFileName"] = tex_name
        png = textures.encode(draw(size * scale))
        if embed:
            # mtime=0 keeps the gzip header, and so the file, reproducible.
            cfg["textureImageData"] = base64.b64encode(gzip.compress(png, 9, mtime=0)).decode()
        else:
            with open(os.path.join(out_dir, tex_name), "wb") as f:
                f.write(png)
        with open(os.path.join(out_dir, name), "wb") as f:
            plistlib.dump(cfg, f, fmt=plistlib.FMT_XML, sort_keys=True)
        print("wrote %s (%s%s, %dx)" % (os.path.join(out_dir, name), tex_name, ", embedded" if embed else "",
                                         scale))


def main(argv):
    if len(argv) > 1:  # one folder, the 1x set only
        write_set(argv[1], 1)
        return
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    for scale in (1, *SET_SCALES):
        write_set(set_folder(assets, scale), scale)


if __name__ == "__main__":
    main(sys.argv)
