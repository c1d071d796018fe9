#!/usr/bin/env python3
"""Draws the program's icon, a 32x32 globe in 16 colours, as geotest.xpm (compiled into the
program), geotest.png (installed for the desktop) and windows/geotest.ico (the Windows program's
icon resource). Run: python3 desktop/make_icon.py"""
import math
import pathlib
import struct
import zlib

SIZE = 32
HERE = pathlib.Path(__file__).resolve().parent

# 16 colours at most, transparency included.
COLOURS = {
    " ": None,
    ".": (0x10, 0x25, 0x50),  # outline
    "a": (0x1F, 0x4E, 0x9A),  # deep sea
    "b": (0x2F, 0x6F, 0xC8),  # sea
    "c": (0x5A, 0x9B, 0xE6),  # sunlit sea
    "d": (0x1E, 0x6B, 0x2A),  # shaded land
    "e": (0x3C, 0x9A, 0x3E),  # land
    "f": (0x7C, 0xC5, 0x5A),  # sunlit land
    "g": (0xC8, 0xB4, 0x6E),  # desert
    "h": (0xF2, 0xF6, 0xFF),  # ice and highlight
    "i": (0x9C, 0xC4, 0xEE),  # grid on the sea
}

# Continents as (latitude, longitude, radius) blobs in degrees, seen from longitude 20 E.
LAND = [(50, 20, 22), (55, 60, 20), (45, 95, 18), (10, 20, 18), (-5, 25, 15), (-20, 25, 12),
        (25, 45, 10), (22, 78, 9), (60, -40, 8), (40, -95, 20), (-15, -60, 16)]
DESERT = [(23, 15, 9), (24, 45, 6)]


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    r = SIZE / 2 - 1
    dx, dy = (x - cx) / r, (cy - y) / r
    d = math.hypot(dx, dy)
    if d > 1.0:
        return " "
    if d > 0.93:
        return "."
    dz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
    lat = math.degrees(math.asin(dy))
    lon = math.degrees(math.atan2(dx, dz)) + 20
    light = (-dx * 0.5 + dy * 0.6 + dz * 0.6)
    shade = 0 if light < 0.35 else (1 if light < 0.8 else 2)
    if abs(lat) > 72:
        return "h"

    def near(blobs):
        return any(math.hypot(lat - a, (lon - o) * math.cos(math.radians(lat))) < rr for a, o, rr in blobs)

    if near(DESERT):
        return "g"
    if near(LAND):
        return "def"[shade]
    if abs(lat % 30) < 2.5 or abs(((lon + 180) % 30)) < 2.5 * max(0.3, dz):
        return "i" if shade else "a"
    return "abc"[shade]


def main():
    rows = ["".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    used = sorted({c for row in rows for c in row})
    assert len(used) <= 16
    lines = [f'"{SIZE} {SIZE} {len(used)} 1",']
    for c in used:
        colour = COLOURS[c]
        lines.append(f'"{c} c {"None" if colour is None else "#%02X%02X%02X" % colour}",')
    lines += [f'"{row}",' for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    (HERE / "geotest.xpm").write_text("/* XPM */\nstatic const char* const geotest_xpm[] = {\n" +
                                      "\n".join(lines) + "\n};\n")

    raw = b""
    for row in rows:
        raw += b"\0" + b"".join(bytes(COLOURS[c]) + b"\xff" if COLOURS[c] else b"\0\0\0\0" for c in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    (HERE / "geotest.png").write_bytes(png)

    # The same picture as a 16-colour icon: a 4-bit colour image and a 1-bit transparency mask,
    # both bottom-up.
    palette = [COLOURS[c] for c in used if COLOURS[c] is not None]
    index = {c: palette.index(COLOURS[c]) if COLOURS[c] else 0 for c in used}
    colour = b""
    mask = b""
    for row in reversed(rows):
        nibbles = [index[c] for c in row]
        colour += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2))
        bits = "".join("1" if COLOURS[c] is None else "0" for c in row)
        mask += int(bits, 2).to_bytes(SIZE // 8, "big")
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + b"\0\0\0\0" * (16 - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(colour) + len(mask), 0, 0, 16, 0)
    image = header + table + colour + mask
    ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16) + image
    (HERE / "windows").mkdir(exist_ok=True)
    (HERE / "windows" / "geotest.ico").write_bytes(ico)


if __name__ == "__main__":
    main()
