#!/usr/bin/env python3
"""Smaller PNGs, the same pixels: the picture data deflated afresh at the
strongest zlib level, its filtered rows kept byte for byte, and only kept
when smaller. Ancillary chunks rsvg-convert writes are kept too.

    python3 tools/art/recompress.py assets/images assets/2x assets/3x   # every PNG in the folders
    python3 tools/art/recompress.py --check assets/images ...           # only report what it would save

The art generator calls recompress() on each PNG it writes. zopflipng saves a
few points more but takes tens of seconds a picture, too slow for six hundred
pictures in three sets on a two-core machine.
"""

import argparse
import os
import struct
import sys
import zlib
from concurrent.futures import ProcessPoolExecutor

SIGNATURE = b"\x89PNG\r\n\x1a\n"
IDAT_CHUNK = 1 << 16


def _chunks(data):
    pos = 8
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + n]
        pos += 12 + n


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def smaller(data):
    """The PNG re-deflated, or None when that is not smaller (or not a PNG)."""
    if data[:8] != SIGNATURE:
        return None
    chunks = list(_chunks(data))
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    best = None
    for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
        c = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
        z = c.compress(raw) + c.flush()
        if best is None or len(z) < len(best):
            best = z
    out, wrote_idat = [SIGNATURE], False
    for kind, body in chunks:
        if kind != b"IDAT":
            out.append(_chunk(kind, body))
        elif not wrote_idat:
            out += [_chunk(b"IDAT", best[i:i + IDAT_CHUNK]) for i in range(0, len(best), IDAT_CHUNK)]
            wrote_idat = True
    result = b"".join(out)
    if len(result) >= len(data):
        return None
    # The same filtered rows, so the same pixels; checked all the same.
    again = zlib.decompress(b"".join(body for kind, body in _chunks(result) if kind == b"IDAT"))
    assert again == raw, "re-deflated picture data differs"
    return result


def recompress(path_, write=True):
    """Bytes before and after for one PNG; rewritten in place when smaller."""
    with open(path_, "rb") as f:
        data = f.read()
    new = smaller(data)
    if new is None:
        return len(data), len(data)
    if write:
        tmp = path_ + ".tmp"
        with open(tmp, "wb") as f:
            f.write(new)
        os.replace(tmp, path_)
    return len(data), len(new)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("folders", nargs="+")
    args = ap.parse_args()
    for folder in args.folders:
        files = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".png"))
        with ProcessPoolExecutor(args.jobs) as ex:
            sizes = list(ex.map(recompress, files, [not args.check] * len(files)))
        before, after = sum(b for b, _ in sizes), sum(a for _, a in sizes)
        print(f"{folder}: {len(files)} pictures, {before} -> {after} bytes ({100 * (before - after) / max(before, 1):.1f}% less)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
