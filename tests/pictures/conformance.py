#!/usr/bin/env python3
"""Our bitmap reader against independent ones.

ImageMagick and netpbm write a generated test image as bitmap files of many
forms; each file's pixels as read by picture-dump must equal, exactly, what the
other decoders make of the same file.

    conformance.py PICTURE_DUMP WORK_DIR
"""
import os
import shutil
import struct
import subprocess
import sys

# Always the real tools by full path: /usr/local/bin may hold stand-ins.
CONVERT = "/usr/bin/convert"
BMPTOPNM = "/usr/bin/bmptopnm"
PPMTOBMP = "/usr/bin/ppmtobmp"
PAMDEPTH = "/usr/bin/pamdepth"

dump, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, **kwargs).stdout


def path(name):
    return os.path.join(work, name)


def read_ppm(data):
    """(width, height, RGB bytes) of a binary PPM with maxval 255."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    assert len(pixels) == width * height * 3
    return width, height, pixels


def write_test_image(name, width, height):
    """Smooth gradients, hard edges and a few pure colours."""
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            if (x // 4 + y // 4) % 5 == 0:
                rgb = [(255, 255, 255), (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)][(x + y) % 5]
            else:
                rgb = ((x * 255) // max(1, width - 1), (y * 255) // max(1, height - 1), (x * y * 7) % 256)
            rows += bytes(rgb)
    with open(path(name), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + rows)


def header_form(bmp):
    """(information header size, bits per pixel, compression) as written."""
    with open(bmp, "rb") as f:
        data = f.read(40)
    size = struct.unpack_from("<I", data, 14)[0]
    if size == 12:
        return size, struct.unpack_from("<H", data, 24)[0], 0
    bits, compression = struct.unpack_from("<HI", data, 28)
    return size, bits, compression


def reference(decoder, bmp):
    if decoder == "ImageMagick":
        return read_ppm(run([CONVERT, bmp, "-depth", "8", "ppm:-"]))
    pnm = run([BMPTOPNM, bmp])
    return read_ppm(run([PAMDEPTH, "255"], input=pnm))


def quantised(source, colours):
    """The test image reduced to at most that many colours, as a PPM for ppmtobmp."""
    out = path("%s-%d.ppm" % (source, colours))
    run([CONVERT, path(source), "+dither", "-colors", str(colours), out])
    return out


def check(name, bmp, expected_form, decoders):
    form = header_form(bmp)
    if form != expected_form:
        failures.append("%s: the encoder wrote %s, not the form %s under test" % (name, form, expected_form))
        return
    ours_ppm = bmp + ".ours.ppm"
    result = subprocess.run([dump, bmp, ours_ppm], capture_output=True)
    if result.returncode != 0:
        failures.append("%s: picture-dump failed: %s" % (name, result.stderr.decode("utf-8", "replace")))
        return
    with open(ours_ppm, "rb") as f:
        ours = read_ppm(f.read())
    for decoder in decoders:
        theirs = reference(decoder, bmp)
        if ours[:2] != theirs[:2]:
            failures.append("%s: size %s, %s says %s" % (name, ours[:2], decoder, theirs[:2]))
            continue
        width = ours[0]
        diff = [i for i in range(len(ours[2])) if ours[2][i] != theirs[2][i]]
        if diff:
            i = diff[0]
            pixel = i // 3
            failures.append("%s: %d bytes differ from %s; first at x=%d y=%d: ours %s, theirs %s" % (
                name, len(diff), decoder, pixel % width, pixel // width,
                tuple(ours[2][pixel * 3:pixel * 3 + 3]), tuple(theirs[2][pixel * 3:pixel * 3 + 3])))
    print("%-28s %-14s checked against %s" % (name, form, ", ".join(decoders)))


BOTH = ["ImageMagick", "netpbm"]
# Where the two decoders disagree with each other, only the one that agrees with
# GDI is the reference: netpbm rejects ImageMagick's RLE8 runs that end exactly
# at the row's end, and it widens 5-bit fields by truncating (3 -> 24.7 -> 24 is
# the same, but 4 -> 32 where GDI gives 33); ImageMagick widens 4-bit fields by
# a plain shift (15 -> 240, where GDI gives 255).
IM_ONLY = ["ImageMagick"]
NETPBM_ONLY = ["netpbm"]

for source, width, height in [("wide", 37, 23), ("small", 6, 5)]:
    write_test_image(source + ".ppm", width, height)
    src = path(source + ".ppm")

    def im(name, args, form, decoders):
        bmp = path("%s-%s.bmp" % (source, name.replace(" ", "-").replace("/", "")))
        run([CONVERT, src] + args[:-1] + [args[-1] + bmp])
        check("%s %s" % (source, name), bmp, form, decoders)

    im("im 1-bit", ["+dither", "-colors", "2", "-compress", "None", "-type", "Palette", "BMP3:"], (40, 1, 0), BOTH)
    im("im 4-bit", ["+dither", "-colors", "16", "-compress", "None", "-type", "Palette", "BMP3:"], (40, 4, 0), BOTH)
    im("im 8-bit", ["+dither", "-colors", "200", "-compress", "None", "-type", "Palette", "BMP3:"], (40, 8, 0), BOTH)
    im("im RLE8", ["+dither", "-colors", "200", "-compress", "RLE", "-type", "Palette", "BMP3:"], (40, 8, 1),
       IM_ONLY)
    im("im RLE8 V5 header", ["+dither", "-colors", "200", "-compress", "RLE", "-type", "Palette", "BMP:"],
       (124, 8, 1), IM_ONLY)
    im("im 24-bit", ["-type", "TrueColor", "BMP3:"], (40, 24, 0), BOTH)
    im("im 32-bit", ["-alpha", "on", "-define", "bmp3:alpha=true", "BMP3:"], (40, 32, 0), BOTH)
    im("im 32-bit fields V5", ["-alpha", "on", "BMP:"], (124, 32, 3), BOTH)
    im("im 16-bit 5-6-5", ["-define", "bmp:subtype=RGB565", "BMP:"], (124, 16, 3), IM_ONLY)
    im("im 16-bit 1-5-5-5", ["-alpha", "on", "-define", "bmp:subtype=ARGB1555", "BMP:"], (124, 16, 3), IM_ONLY)
    im("im 16-bit 4-4-4-4", ["-alpha", "on", "-define", "bmp:subtype=ARGB4444", "BMP:"], (124, 16, 3),
       NETPBM_ONLY)
    im("im OS/2 4-bit", ["+dither", "-colors", "16", "-type", "Palette", "BMP2:"], (12, 4, 0), BOTH)
    im("im OS/2 8-bit", ["+dither", "-colors", "200", "-type", "Palette", "BMP2:"], (12, 8, 0), BOTH)
    im("im OS/2 24-bit", ["-type", "TrueColor", "BMP2:"], (12, 24, 0), BOTH)

    for bits in (1, 4, 8, 24):
        ppm = quantised(source + ".ppm", 1 << bits) if bits <= 8 else src
        for kind, header in (("windows", 40), ("os2", 12)):
            bmp = path("%s-netpbm-%s-%d.bmp" % (source, kind, bits))
            with open(ppm, "rb") as f:
                data = run([PPMTOBMP, "-" + kind, "-bpp=%d" % bits], input=f.read())
            with open(bmp, "wb") as f:
                f.write(data)
            check("%s netpbm %s %d-bit" % (source, kind, bits), bmp, (header, bits, 0), BOTH)

# The tool's own contract: the program's error texts on stderr with exit code 1,
# exit code 2 only for wrong usage and an output it cannot write.
empty = path("empty.bmp")
open(empty, "wb").close()
bad = path("bad.bmp")
with open(bad, "wb") as f:
    f.write(b"XX" + bytes(60))
missing = path("ない ファイル.bmp")
good = path("small-im-24-bit.bmp")
CANNOT_OPEN = "ﾌｧｲﾙ %s は開けません\n"
for name, args, code, stderr in [
    ("an empty file", [empty, path("empty.ppm")], 0, ""),
    ("a file without BM", [bad, path("bad.ppm")], 1, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です\n"),
    ("a missing file", [missing, path("missing.ppm")], 1, CANNOT_OPEN % missing),
    ("a folder", [work, path("folder.ppm")], 1, CANNOT_OPEN % work),
    ("no arguments", [], 2, None),
    ("an output it cannot write", [good, path(os.path.join("no such folder", "out.ppm"))], 2, None),
]:
    result = subprocess.run([dump] + args, capture_output=True)
    said = result.stderr.decode("utf-8", "replace")
    if result.returncode != code or (stderr is not None and said != stderr):
        failures.append("picture-dump, %s: exit code %d and %r, expected %d and %r" % (
            name, result.returncode, said, code, stderr))
with open(path("empty.ppm"), "rb") as f:
    if f.read() != b"P6\n0 0\n255\n":
        failures.append("picture-dump: an empty file must give an empty PPM")

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
