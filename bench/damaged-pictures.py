#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts the damaged pictures that zarvik-cli still loads without a word, and those whose OUT
depends on what the heap held. Each of a set of damaged files (BMPs of every depth and RLE cut
at several points or with hostile headers and codes, cut PNGs, GIFs and TIFFs) is hidden into
three times, under MALLOC_PERTURB_ 0, 165 and 77; the three OUTs must agree, and a load that
succeeds must warn. Made in a temporary folder, never kept.
Usage: bench/damaged-pictures.py path/to/zarvik-cli [path/to/a.gif]"""
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 64, 48


def bmp(bits, pixels, compression=0, info=40, palette=None, offset=None, colours=None):
    if palette is None:
        palette = [(i * 7 % 256, i * 13 % 256, i * 29 % 256) for i in range(1 << bits)] if bits <= 8 else []
    entry = 3 if info == 12 else 4
    table = b"".join(struct.pack("<BBB", b, g, r) + (b"" if info == 12 else b"\0") for r, g, b in palette)
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F) if compression == 3 and bits == 16 else (
        struct.pack("<III", 0xFF0000, 0xFF00, 0xFF) if compression == 3 else b"")
    if info == 12:
        header = struct.pack("<IHHHH", 12, W, H, 1, bits)
    else:
        used = len(palette) if colours is None else colours
        header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, bits, compression, len(pixels), 0, 0, used, 0)
    start = 14 + len(header) + len(masks) + len(table)
    offset = start if offset is None else offset
    body = header + masks + table
    body += b"\0" * max(0, offset - 14 - len(body))
    return b"BM" + struct.pack("<IHHI", 14 + len(body) + len(pixels), 0, 0, offset) + body + pixels


def uncompressed(bits, seed):
    rnd = random.Random(seed)
    return bytes(rnd.randrange(256) for _ in range((W * bits + 31) // 32 * 4 * H))


def rle(bits, seed, tail=b"\0\1"):
    rnd = random.Random(seed)
    data = b""
    for _ in range(H):
        for _ in range(W // 16):
            data += bytes([8, rnd.randrange(256)])
            data += b"\0\x08" + bytes(rnd.randrange(256) for _ in range(8 if bits == 8 else 4))
        data += b"\0\0"
    return data + tail


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rnd = random.Random(5)
    rows = b"".join(b"\0" + bytes(rnd.randrange(256) for _ in range(3 * width)) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def tiff(width, height):
    rnd = random.Random(6)
    strip = bytes(rnd.randrange(256) for _ in range(3 * width * height))
    entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, 1), (262, 3, 2),
               (273, 4, 0), (277, 3, 3), (278, 4, height), (279, 4, len(strip))]
    strip_at = 8 + 2 + 12 * len(entries) + 4
    out = b"II*\0" + struct.pack("<IH", 8, len(entries))
    for tag, kind, value in entries:
        value = strip_at if tag == 273 else value
        out += struct.pack("<HHI", tag, kind, 1) + (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value))
    return out + struct.pack("<I", 0) + strip


def cuts(name, whole, start):
    """The whole file less parts of its data: a tenth, half, nine tenths in, and the last byte."""
    body = len(whole) - start
    for label, keep in (("10", start + body // 10), ("50", start + body // 2),
                        ("90", start + body * 9 // 10), ("last", len(whole) - 1)):
        yield f"{name}-cut{label}", whole[:keep]


def damaged(gif):
    files = []
    for bits in (1, 4, 8, 16, 24, 32):
        whole = bmp(bits, uncompressed(bits, bits))
        files += cuts(f"bmp{bits}", whole, len(whole) - len(uncompressed(bits, bits)))
    whole = bmp(24, uncompressed(24, 3), info=12)
    files += cuts("bmp24-os2", whole, len(whole) - len(uncompressed(24, 3)))
    for bits in (16, 32):
        whole = bmp(bits, uncompressed(bits, bits), compression=3)
        files += cuts(f"bmp{bits}-bitfields", whole, len(whole) - len(uncompressed(bits, bits)))
    for bits, compression in ((8, 1), (4, 2)):
        data = rle(bits, bits)
        whole = bmp(bits, data, compression=compression)
        files += [(n, b) for n, b in cuts(f"rle{bits}", whole, len(whole) - len(data)) if not n.endswith("last")]
        files.append((f"rle{bits}-no-end", bmp(bits, data[:-2 - 2 * 5], compression=compression)))
        files.append((f"rle{bits}-delta-out", bmp(bits, b"\0\2\xff\xff" + data, compression=compression)))
        files.append((f"rle{bits}-run-past-row", bmp(bits, b"\xff\1" + data, compression=compression)))
        files.append((f"rle{bits}-rows-past", bmp(bits, data[:-2] + b"\0\0" * 4 + b"\5\1\0\1", compression=compression)))
    files.append(("bmp8-no-palette", bmp(8, uncompressed(8, 1), palette=[], colours=0)))
    files.append(("bmp8-offset-in-header", bmp(8, uncompressed(8, 1), offset=30)))
    files.append(("bmp24-offset-in-header", bmp(24, uncompressed(24, 1), offset=20)))
    whole = png(W, H)
    files += cuts("png", whole, 33)
    whole = tiff(W, H)
    files += cuts("tiff", whole, 8 + 2 + 12 * 9 + 4)
    if gif:
        whole = open(gif, "rb").read()
        files += cuts("gif", whole, 800)
    return files


def main():
    cli = sys.argv[1]
    gif = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "tests", "image", "data", "noise.gif")
    silent, unstable, refused, warned = [], [], 0, 0
    with tempfile.TemporaryDirectory() as folder:
        files = damaged(gif if os.path.exists(gif) else None)
        for name, data in files:
            path = os.path.join(folder, name)
            with open(path, "wb") as out:
                out.write(data)
            outs, said = [], ""
            for filler in ("0", "165", "77"):
                target = os.path.join(folder, "out.bmp")
                if os.path.exists(target):
                    os.remove(target)
                run = subprocess.run([cli, "hide", path, target, "-p", "K7", "-t", "x", "-l", "1"],
                                     env=dict(os.environ, MALLOC_PERTURB_=filler),
                                     capture_output=True, text=True)
                said = run.stderr
                outs.append(open(target, "rb").read() if run.returncode != 2 and os.path.exists(target) else None)
            if outs[0] is None:
                refused += 1
            elif "warning" in said:
                warned += 1
            else:
                silent.append(name)
            if len(set(outs)) > 1:
                unstable.append(name)
    print(f"{len(files)} damaged pictures: {refused} refused, {warned} loaded with a warning, "
          f"{len(silent)} loaded without a word, {len(unstable)} gave OUTs that depend on the heap")
    for name in silent:
        print(f"  silent: {name}")
    for name in unstable:
        print(f"  heap:   {name}")


if __name__ == "__main__":
    main()
