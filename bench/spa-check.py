#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sample Pairs Analysis written apart from Zarvik's, to check its figures.

    spa-check.py PICTURE...            SPA of each colour channel of each picture
    spa-check.py --compare TABLE DIR   compare with zarvik_detect_measure's table, whose
                                       pictures lie in DIR as NAME-WAY.bmp

Reads 24-bit BMP files itself (numpy only); other formats through Pillow where it is
installed. Pairs are horizontal neighbours (u, v) of one channel, u left of v, as in
Dumitrescu, Wu and Wang:
    X: v even and u < v, or v odd and u > v;  Z: u = v;
    W: floor(u/2) = floor(v/2) and u != v;    Y: the rest.
The estimate is the smaller root of (W+Z)/2 p^2 + (2X - P) p + Y - X = 0 (the real part
where the roots are complex), not clamped.
"""
import math
import struct
import sys

import numpy as np


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if bits != 24 or compression != 0:
        raise ValueError(f"{path}: only uncompressed 24-bit BMP is read here")
    rows = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    pixels = np.frombuffer(data, np.uint8, stride * rows, offset).reshape(rows, stride)
    pixels = pixels[:, : width * 3].reshape(rows, width, 3)[:, :, ::-1]  # BGR to RGB
    return pixels[::-1] if height > 0 else pixels  # bottom-up unless the height is negative


def read_picture(path):
    if path.lower().endswith(".bmp"):
        return read_bmp(path)
    from PIL import Image

    return np.asarray(Image.open(path).convert("RGB"))


def spa(channel):
    values = channel.astype(np.int64)
    u = values[:, :-1].ravel()
    v = values[:, 1:].ravel()
    pairs = u.size
    x = np.count_nonzero(((v % 2 == 0) & (u < v)) | ((v % 2 == 1) & (u > v)))
    z = np.count_nonzero(u == v)
    w = np.count_nonzero((u // 2 == v // 2) & (u != v))
    y = pairs - x - z
    a = (w + z) / 2
    b = 2 * x - pairs
    c = y - x
    if a == 0:
        return 0.0 if b == 0 else -c / b
    discriminant = b * b - 4 * a * c
    if discriminant < 0:
        return -b / (2 * a)
    root = math.sqrt(discriminant)
    return min((-b + root) / (2 * a), (-b - root) / (2 * a))


def spa_of(path):
    picture = read_picture(path)
    return [spa(picture[:, :, k]) for k in range(3)]


def compare(table, folder):
    largest = 0.0
    for line in open(table):
        fields = line.rstrip("\n").split("\t")
        name, way = fields[0], fields[1]
        ours = [float(f) for f in fields[5:8]]  # unclamped
        theirs = spa_of(f"{folder}/{name}-{way}.bmp")
        difference = max(abs(a - b) for a, b in zip(ours, theirs))
        largest = max(largest, difference)
        print(f"{name}\t{way}\t" + "\t".join(f"{t:.6f}" for t in theirs) + f"\t{difference:.2e}")
    print(f"largest difference: {largest:.2e}")
    return largest


def main(arguments):
    if arguments[:1] == ["--compare"] and len(arguments) == 3:
        return 0 if compare(arguments[1], arguments[2]) <= 0.02 else 1
    if not arguments or arguments[0].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for path in arguments:
        print(path + "\t" + "\t".join(f"{e:.6f}" for e in spa_of(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
