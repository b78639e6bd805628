#!/usr/bin/env python3
"""The 21 files in cg/ are plain Windows bitmaps that every reader shows
alike, and they keep the promises the program relies on.

    check_pictures.py REPO [PICTURE_DUMP]

Each file is decoded here, by ImageMagick (/usr/bin/convert) and, when
PICTURE_DUMP is given, by the program's own reader (`picture-dump FILE
OUT.ppm`); all three must give the same pixels.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

REPO = None
PICTURE_DUMP = None

NAMES = [str(n) for n in range(1, 15)] + ["naku", "naku2", "naku3", "sabi", "komaru", "warau", "warau2"]
REACTIONS = ["naku", "naku2", "naku3", "sabi", "komaru"]
SIZE = 150
STAMP_CORNER = (40, 15)  # width, height at 150 x 150 where "コラ！" is stamped
WHITE = (255, 255, 255)
# The box in frame 1 where ムニョロ stands at rest, with its shadow: first
# column, top row and last column (it reaches down to the floor's bottom row).
FIRST_FRAME_MUNYORO = (56, 55, 147)


def decode_bmp(data):
    """Our own reading of an uncompressed 8-bit bitmap: (width, height, rows
    of (r, g, b)), top row first. Checks the header on the way."""
    assert data[:2] == b"BM", "does not begin with BM"
    size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    assert size == len(data), f"file size field {size}, file {len(data)} bytes"
    (header_size, width, height, planes, bits, compression, _, _, _, used, _) = \
        struct.unpack_from("<IiiHHIIiiII", data, 14)
    assert header_size == 40, f"information header of {header_size} bytes"
    assert planes == 1 and bits == 8 and compression == 0, "not uncompressed 8 bits per pixel"
    entries = used or 256
    assert entries <= 256 and offset == 14 + 40 + 4 * entries, "colour table and pixel offset disagree"
    table = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(entries)]
    stride = (width + 3) & ~3
    assert offset + stride * abs(height) == len(data), "pixel data is not one padded row per line"
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        line = data[offset + stored * stride: offset + stored * stride + width]
        rows.append([table[i] for i in line])
    return width, abs(height), rows


def decode_ppm(data):
    """A binary PPM (P6, maxval 255) as (width, height, rows of (r, g, b))."""
    tokens = []
    position = 0
    while len(tokens) < 4:
        match = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, position)
        tokens.append(match.group(2))
        position = match.end()
    assert tokens[0] == b"P6" and tokens[3] == b"255", f"not a P6 PPM: {tokens}"
    width, height = int(tokens[1]), int(tokens[2])
    pixels = data[position + 1:]
    assert len(pixels) >= 3 * width * height, "PPM too short"
    rows = [[tuple(pixels[3 * (y * width + x): 3 * (y * width + x) + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def start_picture():
    """The start picture's rows of (r, g, b), from the generated C++ data."""
    with open(os.path.join(REPO, "src", "pictures", "start_picture.inc"), encoding="ascii") as f:
        text = f.read()
    colours_text = text[text.index("colours["):text.index("indices[")]
    colours = [tuple(map(int, c)) for c in re.findall(r"\{(\d+), (\d+), (\d+)\}", colours_text)]
    indices_text = text[text.index("indices["):]
    rows = [[colours[int(i)] for i in row.split(",")]
            for row in re.findall(r"\{([\d, ]+)\}", indices_text)]
    return rows


class Pictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pictures = {}
        for name in NAMES:
            with open(os.path.join(REPO, "cg", name + ".bmp"), "rb") as f:
                cls.pictures[name] = decode_bmp(f.read())

    def test_all_have_the_same_size(self):
        for name, (width, height, _) in self.pictures.items():
            with self.subTest(picture=name):
                self.assertEqual((width, height), (SIZE, SIZE))

    def test_imagemagick_reads_the_same_pixels(self):
        for name, picture in self.pictures.items():
            with self.subTest(picture=name):
                ppm = subprocess.run(["/usr/bin/convert", os.path.join(REPO, "cg", name + ".bmp"), "ppm:-"],
                                     check=True, capture_output=True).stdout
                self.assertTrue(decode_ppm(ppm) == picture, f"{name}.bmp: ImageMagick reads other pixels")

    def test_the_programs_reader_reads_the_same_pixels(self):
        if not PICTURE_DUMP:
            self.skipTest("no picture-dump given")
        with tempfile.TemporaryDirectory() as folder:
            for name, picture in self.pictures.items():
                with self.subTest(picture=name):
                    out = os.path.join(folder, name + ".ppm")
                    subprocess.run([PICTURE_DUMP, os.path.join(REPO, "cg", name + ".bmp"), out], check=True)
                    with open(out, "rb") as f:
                        self.assertTrue(decode_ppm(f.read()) == picture,
                                        f"{name}.bmp: the program's reader reads other pixels")

    def test_pictures_are_all_different(self):
        names = list(self.pictures)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                with self.subTest(pair=(a, b)):
                    self.assertNotEqual(self.pictures[a][2], self.pictures[b][2])

    def test_munyoro_is_in_every_picture(self):
        # White is ムニョロ's colour; the scene has none.
        for name, (_, _, rows) in self.pictures.items():
            with self.subTest(picture=name):
                white = sum(row.count(WHITE) for row in rows)
                self.assertGreater(white, 300)

    def test_stamp_corner_is_plain_wall(self):
        wall = start_picture()[0][0]
        width, height = STAMP_CORNER
        for name in REACTIONS:
            rows = self.pictures[name][2]
            with self.subTest(picture=name):
                corner = {rows[y][x] for y in range(height) for x in range(width)}
                self.assertEqual(corner, {wall}, f"{name}.bmp has detail where the stamp goes")

    def test_first_frame_continues_the_start_picture(self):
        # Frame 1 follows the start picture and is also shown on its own:
        # outside the box where ムニョロ stands at rest it is the start
        # picture enlarged in whole blocks, so the window shows no jump, and
        # the box keeps off the top, left and right edges, so ムニョロ is seen
        # whole.
        start = start_picture()
        factor = SIZE // len(start)
        rows = self.pictures["1"][2]
        left, top, right = FIRST_FRAME_MUNYORO
        for y in range(SIZE):
            for x in range(SIZE):
                if left <= x <= right and y >= top:
                    continue
                if rows[y][x] != start[y // factor][x // factor]:
                    self.fail(f"1.bmp pixel ({x}, {y}) is {rows[y][x]}, "
                              f"the start picture has {start[y // factor][x // factor]}")


if __name__ == "__main__":
    REPO = os.path.abspath(sys.argv.pop(1))
    if len(sys.argv) > 1:
        PICTURE_DUMP = sys.argv.pop(1)
    unittest.main()
