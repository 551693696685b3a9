"""Encodes a looping WAV as AAC in M4A so that it repeats without a seam.

    python3 m4a_loop.py LOOP.wav OUT.m4a [BITRATE]

An AAC encoder sees silence before the first sample and after the last, so
the first and last frames of a loop come out smeared (a soft crackle each
time the music wraps). Here the encoder is given the loop with its own end
in front and its own start behind (PAD samples each, whole AAC frames), and
the edit list of the file is then pointed at the loop itself: decoders skip
the front part (using it only as pre-roll) and drop the frames behind. The
loop must be a whole number of 1024-sample frames; the file then decodes to
exactly one period and both edges are coded like any other frame.
"""

import os
import struct
import subprocess
import sys
import wave

FRAME = 1024
PAD = 2 * FRAME
CONTAINERS = {b"moov", b"trak", b"edts", b"mdia"}


def find_atoms(data, wanted, start=0, end=None, found=None):
    """Offsets of the atoms named in wanted, searching inside CONTAINERS."""
    found = {} if found is None else found
    end = len(data) if end is None else end
    off = start
    while off + 8 <= end:
        size, kind = struct.unpack(">I4s", data[off:off + 8])
        if size < 8:
            break
        if kind in wanted:
            found.setdefault(kind, []).append(off)
        if kind in CONTAINERS:
            find_atoms(data, wanted, off + 8, off + size, found)
        off += size
    return found


def patch_edit_list(data, skip, n_samples, rate):
    """Moves the edit's media start by skip samples and sets its length."""
    atoms = find_atoms(data, {b"mvhd", b"tkhd", b"elst"})
    for kind in (b"mvhd", b"tkhd", b"elst"):
        if len(atoms.get(kind, [])) != 1:
            raise SystemExit("m4a_loop: expected one %s atom" % kind.decode())
    mvhd = atoms[b"mvhd"][0]
    if data[mvhd + 8] != 0:
        raise SystemExit("m4a_loop: unsupported mvhd version")
    movie_scale = struct.unpack(">I", data[mvhd + 20:mvhd + 24])[0]
    # Round down: the last frame is kept whole when the edit ends inside it.
    movie_len = n_samples * movie_scale // rate
    struct.pack_into(">I", data, mvhd + 24, movie_len)
    tkhd = atoms[b"tkhd"][0]
    if data[tkhd + 8] != 0:
        raise SystemExit("m4a_loop: unsupported tkhd version")
    struct.pack_into(">I", data, tkhd + 28, movie_len)
    elst = atoms[b"elst"][0]
    version, count = data[elst + 8], struct.unpack(">I", data[elst + 12:elst + 16])[0]
    if version != 0 or count != 1:
        raise SystemExit("m4a_loop: unexpected edit list")
    media_time = struct.unpack(">i", data[elst + 20:elst + 24])[0]
    struct.pack_into(">Ii", data, elst + 16, movie_len, media_time + skip)


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit("usage: m4a_loop.py LOOP.wav OUT.m4a [BITRATE]")
    src, dst = argv[1], argv[2]
    bitrate = argv[3] if len(argv) == 4 else "112k"
    with wave.open(src, "rb") as w:
        params = w.getparams()
        frames = w.readframes(params.nframes)
    n = params.nframes
    if n % FRAME or n < 2 * PAD:
        sys.exit("m4a_loop: %d samples is not a whole number of %d-sample frames" % (n, FRAME))
    step = params.nchannels * params.sampwidth
    wrapped = frames[(n - PAD) * step:] + frames + frames[:PAD * step]
    tmp_wav, tmp_m4a = dst + ".wrapped.wav", dst + ".tmp.m4a"
    with wave.open(tmp_wav, "wb") as w:
        w.setparams(params)
        w.writeframes(wrapped)
    try:
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", tmp_wav, "-c:a", "aac", "-b:a", bitrate,
                        "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact",
                        "-movflags", "+faststart", tmp_m4a], check=True)
        data = bytearray(open(tmp_m4a, "rb").read())
        patch_edit_list(data, PAD, n, params.framerate)
        with open(dst, "wb") as f:
            f.write(data)
    finally:
        for p in (tmp_wav, tmp_m4a):
            if os.path.exists(p):
                os.remove(p)


if __name__ == "__main__":
    main(sys.argv)
