#!/usr/bin/env python3
# Draws the program's icon, an envelope under a magnifying glass, and writes
# it as app/TrawlixIcon.xpm (the dialog's icon) and app/Trawlix.ico (Windows).
import math
import struct
from pathlib import Path

SIZE = 32
SAMPLES = 6            # per axis, for smooth edges and shading
PALETTE_SIZE = 272     # opaque colours; the XPM adds one transparent entry
KEY_CHARS = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@"

ENVELOPE = (1.5, 6.5, 24.5, 23.5)   # left, top, right, bottom
FLAP_TIP = (13.0, 16.0)
LENS = (20.5, 17.5)
LENS_OUTER, LENS_INNER = 8.5, 6.6
MAGNIFICATION = 1.6


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def envelope(x, y):
    """Colour of the envelope at (x, y), or None outside it."""
    left, top, right, bottom = ENVELOPE
    if not (left <= x <= right and top <= y <= bottom):
        return None
    if min(x - left, right - x, y - top, bottom - y) < 0.9:
        return (52, 64, 104)
    depth = (y - top) / (bottom - top)
    paper = mix((255, 251, 236), (222, 212, 184), depth)
    paper = mix(paper, (236, 226, 200), abs(x - FLAP_TIP[0]) / 40.0)
    fold = min(segment_distance(x, y, left, top, *FLAP_TIP),
               segment_distance(x, y, right, top, *FLAP_TIP))
    if fold < 0.6:
        return (120, 110, 150)
    inside_flap = y < top + (FLAP_TIP[1] - top) * (1.0 - abs(x - FLAP_TIP[0]) / (FLAP_TIP[0] - left))
    if inside_flap:
        return mix(paper, (200, 188, 160), 0.25 + 0.35 * depth)
    if fold < 1.6:
        return mix((170, 160, 140), paper, fold - 0.6)
    return paper


def magnifier(x, y):
    """Colour of the magnifier at (x, y), or None outside it."""
    cx, cy = LENS
    distance = math.hypot(x - cx, y - cy)
    if distance <= LENS_INNER:
        magnified = envelope(cx + (x - cx) / MAGNIFICATION, cy + (y - cy) / MAGNIFICATION)
        glass = mix(magnified or (196, 222, 248), (150, 196, 245), 0.18 + 0.22 * distance / LENS_INNER)
        shine = math.hypot(x - (cx - 2.6), y - (cy - 2.6))
        return mix(glass, (255, 255, 255), 0.75 - shine / 2.6)
    if distance <= LENS_OUTER:
        light = 0.5 + 0.5 * ((cx - x) + (cy - y)) / (distance * math.sqrt(2.0))
        edge = 1.0 - abs(distance - (LENS_INNER + LENS_OUTER) / 2) / ((LENS_OUTER - LENS_INNER) / 2)
        return mix((48, 54, 72), (214, 220, 232), light * (0.55 + 0.45 * edge))
    collar = segment_distance(x, y, 25.6, 22.6, 26.9, 23.9)
    if collar <= 1.9:
        return mix((200, 204, 214), (96, 100, 116), collar / 1.9)
    handle = segment_distance(x, y, 27.2, 24.2, 30.0, 29.2)
    if handle <= 2.1:
        side = ((x - 27.2) * 0.87 - (y - 24.2) * 0.49) / 2.1
        return mix((196, 58, 40), (72, 16, 12), 0.5 + 0.5 * side)
    return None


def sample(x, y):
    return magnifier(x, y) or envelope(x, y)


def render():
    """Rows of pixels, each an (r, g, b) tuple or None when transparent."""
    rows = []
    for row in range(SIZE):
        pixels = []
        for column in range(SIZE):
            hits = []
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = sample(column + (sx + 0.5) / SAMPLES, row + (sy + 0.5) / SAMPLES)
                    if colour is not None:
                        hits.append(colour)
            if 2 * len(hits) < SAMPLES * SAMPLES:
                pixels.append(None)
            else:
                pixels.append(tuple(sum(c[i] for c in hits) / len(hits) for i in range(3)))
        rows.append(pixels)
    return rows


def quantise(rows, count):
    """Median cut into exactly `count` boxes; every box colour is used."""
    colours = sorted({tuple(round(c) for c in p) for row in rows for p in row if p})
    if len(colours) < count:
        raise SystemExit(f"the picture has only {len(colours)} colours, {count} needed")
    boxes = [colours]
    while len(boxes) < count:
        def spread(box):
            return max(max(c[i] for c in box) - min(c[i] for c in box) for i in range(3))
        box = max((b for b in boxes if len(b) > 1), key=lambda b: (spread(b), len(b)))
        axis = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[axis])
        boxes.remove(box)
        boxes += [box[:len(box) // 2], box[len(box) // 2:]]
    palette, lookup = [], {}
    for box in boxes:
        mean = tuple(round(sum(c[i] for c in box) / len(box)) for i in range(3))
        while mean in palette:
            mean = (mean[0], mean[1], (mean[2] + 1) % 256)
        palette.append(mean)
        for colour in box:
            lookup[colour] = len(palette) - 1
    indices = [[None if p is None else lookup[tuple(round(c) for c in p)] for p in row] for row in rows]
    return palette, indices


def write_xpm(path, palette, indices):
    keys = [a + b for a in KEY_CHARS for b in KEY_CHARS][:len(palette)]
    lines = ["/* XPM */", "static const char* const TrawlixIcon_xpm[] = {",
             f'"{SIZE} {SIZE} {len(palette) + 1} 2",', '"   c None",']
    lines += [f'"{key} c #{r:02X}{g:02X}{b:02X}",' for key, (r, g, b) in zip(keys, palette)]
    lines += ['"' + "".join("  " if i is None else keys[i] for i in row) + '",' for row in indices]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    path.write_text("\n".join(lines) + "\n")


def write_ico(path, palette, indices):
    pixels = b""
    mask = b""
    for row in reversed(indices):
        for i in row:
            r, g, b = (0, 0, 0) if i is None else palette[i]
            pixels += bytes((b, g, r, 0 if i is None else 255))
        bits = sum(1 << (31 - column) for column, i in enumerate(row) if i is None)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    path.write_bytes(directory + image)


def main():
    app = Path(__file__).resolve().parent.parent
    palette, indices = quantise(render(), PALETTE_SIZE)
    write_xpm(app / "TrawlixIcon.xpm", palette, indices)
    write_ico(app / "Trawlix.ico", palette, indices)


if __name__ == "__main__":
    main()
