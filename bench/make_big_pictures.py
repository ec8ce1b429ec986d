#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the large pictures that bench/load-memory.sh measures, without giant files:
a 250-megapixel TIFF of 32-bit float RGB whose strips all point at one deflated strip (a few
kilobytes on disk), and a 20000 x 12500 24-bit BMP stored as a sparse file.

With --tall SMALL HEIGHT OUT, for bench/read-memory.sh: OUT is the bottom-up 24-bit BMP SMALL
(as hide writes it) made HEIGHT rows tall, its own rows at the top and black below, stored as
a sparse file. A message whose walk ends in SMALL's rows reads the same from OUT."""
import struct
import sys
import zlib


def float_tiff(path, width, height, rows_per_strip=16):
    strip = zlib.compress(struct.pack("<3f", 0.25, 0.5, 0.75) * width * rows_per_strip, 9)
    strips = (height + rows_per_strip - 1) // rows_per_strip
    # Header, the one strip, then the tables and the directory.
    data_at = 8
    offsets_at = data_at + len(strip)
    counts_at = offsets_at + 4 * strips
    bits_at = counts_at + 4 * strips
    format_at = bits_at + 6
    ifd_at = format_at + 6
    entries = [
        (256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, bits_at), (259, 3, 1, 8),
        (262, 3, 1, 2), (273, 4, strips, offsets_at), (277, 3, 1, 3),
        (278, 4, 1, rows_per_strip), (279, 4, strips, counts_at), (284, 3, 1, 1),
        (339, 3, 3, format_at),
    ]
    with open(path, "wb") as out:
        out.write(b"II*\0" + struct.pack("<I", ifd_at))
        out.write(strip)
        out.write(struct.pack("<%dI" % strips, *([data_at] * strips)))
        out.write(struct.pack("<%dI" % strips, *([len(strip)] * strips)))
        out.write(struct.pack("<3H", 32, 32, 32))
        out.write(struct.pack("<3H", 3, 3, 3))
        out.write(struct.pack("<H", len(entries)))
        for tag, kind, count, value in entries:
            packed = struct.pack("<H", value) + b"\0\0" if kind == 3 and count == 1 else \
                struct.pack("<I", value)
            out.write(struct.pack("<HHI", tag, kind, count) + packed)
        out.write(struct.pack("<I", 0))


def sparse_bmp(path, width, height):
    row = (width * 3 + 3) // 4 * 4
    size = 54 + row * height
    header = b"BM" + struct.pack("<IHHI", size, 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 3780, 3780, 0, 0)
    with open(path, "wb") as out:
        out.write(header)
        out.truncate(size)


def tall_bmp(small, height, path):
    with open(small, "rb") as source:
        data = source.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, small_height = struct.unpack_from("<ii", data, 18)
    row = (width * 3 + 3) // 4 * 4
    assert struct.unpack_from("<H", data, 28)[0] == 24 and 0 < small_height <= height
    size = 54 + row * height
    header = b"BM" + struct.pack("<IHHI", size, 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, 24, 0, row * height, 3780, 3780, 0, 0)
    with open(path, "wb") as out:
        out.write(header)
        out.truncate(size)
        # Bottom-up: the small picture's rows, the top ones, are the file's last.
        out.seek(54 + row * (height - small_height))
        out.write(data[offset:offset + row * small_height])


if __name__ == "__main__":
    if sys.argv[1] == "--tall":
        tall_bmp(sys.argv[2], int(sys.argv[3]), sys.argv[4])
        sys.exit(0)
    folder = sys.argv[1]
    float_tiff(folder + "/float-250mp.tif", 15811, 15811)
    sparse_bmp(folder + "/wide-20000x12500.bmp", 20000, 12500)
