#!/usr/bin/env python3
"""Turns the sources in art/ into the program's picture files.

    python3 art/make_art.py [--out DIR] [--sheet]

Writes, below DIR (default: the repository):
  cg/*.bmp                           the 21 scene pictures
  src/pictures/start_picture.inc     the built-in start picture as C++ data
  src/window/resources/panyura.ico   the program's icon
  src/web/icon-192.png, icon-512.png the same icon for the browser version's home-screen entry
  src/web/icon-maskable.png          and for launchers that cut it to a shape of their own
and with --sheet also docs/pictures.png, a contact sheet of every picture
as the window shows it (needs ImageMagick's montage).

Only the standard library is used, and the output is the same, byte for
byte, on every run.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ART = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(ART)


# ---------------------------------------------------------------- pixel maps

def read_pixel_map(path):
    """Reads a text pixel map: 'colour' lines (the legend, in colour-table
    order), then 'pixels' and one line of characters per row."""
    legend = []
    rows = []
    in_pixels = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if in_pixels:
                if line:
                    rows.append(line)
                continue
            if not line.strip() or line.startswith("#"):
                continue
            words = line.split()
            if words[0] == "colour":
                legend.append((words[1], (int(words[2]), int(words[3]), int(words[4])),
                               " ".join(words[5:])))
            elif words[0] == "pixels":
                in_pixels = True
            else:
                sys.exit(f"{path}:{number}: expected 'colour' or 'pixels'")
    index = {ch: i for i, (ch, _, _) in enumerate(legend)}
    width = len(rows[0]) if rows else 0
    grid = []
    for y, row in enumerate(rows):
        if len(row) != width:
            sys.exit(f"{path}: row {y} is {len(row)} pixels wide, not {width}")
        try:
            grid.append([index[ch] for ch in row])
        except KeyError as e:
            sys.exit(f"{path}: row {y}: character {e} is not in the legend")
    return [rgb for _, rgb, _ in legend], grid


# ---------------------------------------------------------------- file formats

def bmp_8bit(palette, grid):
    """An uncompressed 8-bit Windows bitmap with a 256-entry colour table,
    rows stored bottom-up and padded to 4 bytes."""
    height = len(grid)
    width = len(grid[0])
    stride = (width + 3) & ~3
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += bytes(4 * (256 - len(palette)))
    pixels = b"".join(bytes(row) + bytes(stride - width) for row in reversed(grid))
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels),
                       3780, 3780, 256, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + table + pixels


def icon_4bit(palette, grid):
    """A Windows icon file holding one 4-bit image: ICONDIR, one ICONDIRENTRY,
    then the image as a BITMAPINFOHEADER (height doubled for the mask), the
    16-entry palette, the colour rows and the AND-mask rows, both bottom-up.
    The mask is all zero: no pixel is transparent."""
    height = len(grid)
    width = len(grid[0])
    if len(palette) != 16 or width % 8 or height > 255 or width > 255:
        sys.exit("the icon must use 16 colours and be at most 255 pixels, a multiple of 8 wide")
    xor_stride = ((width * 4 + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    xor_rows = b""
    for row in reversed(grid):
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        xor_rows += packed + bytes(xor_stride - len(packed))
    and_rows = bytes(and_stride * height)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0,
                       len(xor_rows) + len(and_rows), 0, 0, 16, 0)
    image = info + table + xor_rows + and_rows
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return icondir + entry + image


def png_indexed(palette, grid, size, scale):
    """A PNG of `size` x `size` pixels with a colour table: the picture
    enlarged `scale` times in whole blocks and centred on its own top-left
    colour. No time or text chunks, so every run gives the same bytes."""
    height, width = len(grid), len(grid[0])
    left, top = (size - width * scale) // 2, (size - height * scale) // 2
    if left < 0 or top < 0:
        sys.exit(f"the picture does not fit into {size} x {size} pixels at {scale} times")
    ground = grid[0][0]
    rows = []
    for y in range(size):
        source = (y - top) // scale
        if 0 <= y - top < height * scale:
            line = [ground] * left + [i for i in grid[source] for _ in range(scale)]
            line += [ground] * (size - len(line))
        else:
            line = [ground] * size
        rows.append(b"\0" + bytes(line))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    table = b"".join(bytes(rgb) for rgb in palette)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", table) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def start_picture_inc(palette, grid, source):
    lines = [
        f"// Generated by art/make_art.py from art/{source}; edit the source, not this file.",
        "namespace panyura::start_picture_data {",
        f"inline constexpr int width = {len(grid[0])};",
        f"inline constexpr int height = {len(grid)};",
        "// Colour table entries in index order, as red, green, blue; the rest of the 256-entry table is black.",
        f"inline constexpr unsigned char colours[{len(palette)}][3] = {{"
        + ", ".join(f"{{{r}, {g}, {b}}}" for r, g, b in palette) + "};",
        "// Colour index of each pixel, row 0 at the top.",
        f"inline constexpr unsigned char indices[{len(grid)}][{len(grid[0])}] = {{",
    ]
    for row in grid:
        lines.append("    {" + ", ".join(str(i) for i in row) + "},")
    lines.append("};")
    lines.append("}  // namespace panyura::start_picture_data")
    return ("\n".join(lines) + "\n").encode("ascii")


# ---------------------------------------------------------------- main

def write(out, relative, data):
    path = os.path.join(out, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def ppm(palette, grid, factor):
    """A binary PPM of the picture enlarged `factor` times in whole blocks."""
    height, width = len(grid), len(grid[0])
    colours = [bytes(rgb) for rgb in palette]
    rows = []
    for row in grid:
        line = b"".join(colours[i] * factor for i in row)
        rows.append(line * factor)
    return b"P6\n%d %d\n255\n" % (width * factor, height * factor) + b"".join(rows)


SHEET_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"


def contact_sheet(out, pictures):
    """docs/pictures.png: every picture at 300 x 300, as the window shows it,
    labelled with its name."""
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for i, (label, palette, grid) in enumerate(pictures):
            path = os.path.join(folder, f"{i:02d}.ppm")
            with open(path, "wb") as f:
                f.write(ppm(palette, grid, 300 // len(grid)))
            files += ["-label", label, path]
        target = os.path.join(out, "docs", "pictures.png")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        command = ["/usr/bin/montage", "-font", SHEET_FONT, "-pointsize", "20",
                   "-background", "white", "-geometry", "300x300+6+6", "-tile", "6x"]
        subprocess.run(command + files + ["-strip", "-define", "png:exclude-chunks=date,time",
                                          target], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=REPO, help="folder to write into (default: the repository)")
    parser.add_argument("--sheet", action="store_true", help="also make docs/pictures.png")
    args = parser.parse_args()

    sys.path.insert(0, ART)
    import munyoro

    palette, grid = read_pixel_map(os.path.join(ART, "start_picture.txt"))
    write(args.out, "src/pictures/start_picture.inc",
          start_picture_inc(palette, grid, "start_picture.txt"))
    sheet = [("start picture", palette, grid)]

    background = munyoro.scene_background(grid)
    for name in munyoro.NAMES:
        rows = munyoro.picture(name, background)
        write(args.out, f"cg/{name}.bmp", bmp_8bit(munyoro.PALETTE, rows))
        sheet.append((name, munyoro.PALETTE, rows))

    icon_palette, icon_grid = read_pixel_map(os.path.join(ART, "icon.txt"))
    write(args.out, "src/window/resources/panyura.ico", icon_4bit(icon_palette, icon_grid))
    # The browser version's icons. A maskable icon may lose everything outside
    # the circle of 80 % of its size around the middle, so ムニョロ is drawn
    # smaller there, on more of its own yellow.
    write(args.out, "src/web/icon-192.png", png_indexed(icon_palette, icon_grid, 192, 6))
    write(args.out, "src/web/icon-512.png", png_indexed(icon_palette, icon_grid, 512, 16))
    write(args.out, "src/web/icon-maskable.png", png_indexed(icon_palette, icon_grid, 512, 11))

    if args.sheet:
        contact_sheet(args.out, sheet)


if __name__ == "__main__":
    main()
