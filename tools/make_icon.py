#!/usr/bin/env python3
"""Writes the program's icon in the hicolor theme's sizes (no third-party modules):
dist/icons/hicolor/<N>x<N>/apps/tankgame.png for N in SIZES, and the browser build's
web/icons/icon-192.png and icon-512.png.

A blue tank seen from above on a warm rounded tile, drawn on a 256 x 256 design grid with
4 x 4 supersampling at each size. Run from anywhere; the output is deterministic.
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from pngwrite import write_png  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "dist/icons/hicolor"
SIZES = (48, 64, 128, 256, 512)
WEB_SIZES = (192, 512)
GRID = 256  # the design's units
SS = 4  # samples per pixel side

TILE = (0.96, 0.78, 0.42)  # warm sand
TILE_EDGE = (0.78, 0.52, 0.22)
TRACK = (0.16, 0.18, 0.22)
HULL = (0.18, 0.47, 0.86)  # the player's cool blue
HULL_DARK = (0.11, 0.30, 0.62)
TURRET = (0.30, 0.62, 0.98)
BARREL = (0.20, 0.24, 0.30)


def rounded_rect(x, y, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle centred at (cx, cy)."""
    qx, qy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def colour_at(x, y):
    """RGBA of one sample; y grows downwards, the barrel points up."""
    if rounded_rect(x, y, 128, 128, 120, 120, 44) > 0:
        return None
    c = TILE_EDGE if rounded_rect(x, y, 128, 128, 120, 120, 44) > -10 else TILE
    # soft shadow under the tank
    if rounded_rect(x, y, 136, 148, 66, 80, 22) < 0:
        c = tuple(v * 0.82 for v in c)
    for tx in (72, 184):  # tracks
        if rounded_rect(x, y, tx, 140, 20, 76, 10) < 0:
            c = TRACK
            if rounded_rect(x, y, tx, 140, 20, 76, 10) < -3 and int((y - 64) // 12) % 2 == 0:
                c = tuple(v * 1.5 for v in TRACK)
    if rounded_rect(x, y, 128, 140, 46, 64, 14) < 0:  # hull
        c = HULL_DARK if rounded_rect(x, y, 128, 140, 46, 64, 14) > -6 else HULL
    if rounded_rect(x, y, 128, 70, 9, 50, 4) < 0:  # barrel
        c = BARREL
    d = math.hypot(x - 128, y - 132)
    if d < 34:  # turret
        c = HULL_DARK if d > 29 else TURRET
        if math.hypot(x - 118, y - 122) < 9:
            c = tuple(min(1.0, v * 1.3) for v in TURRET)
    return c


def render(size):
    rgba = bytearray(size * size * 4)
    step = 1.0 / SS
    unit = GRID / size
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    c = colour_at((px + (sx + 0.5) * step) * unit, (py + (sy + 0.5) * step) * unit)
                    if c is None:
                        continue
                    r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            i = (py * size + px) * 4
            if a:
                rgba[i:i + 4] = bytes(
                    (round(255 * r / a), round(255 * g / a), round(255 * b / a), round(255 * a / SS**2)))
    return rgba


if __name__ == "__main__":
    for n in SIZES:
        out = OUT / f"{n}x{n}/apps/tankgame.png"
        write_png(out, n, n, render(n))
        print(f"wrote {out}")
    for n in WEB_SIZES:
        web = OUT.parents[2] / f"web/icons/icon-{n}.png"
        write_png(web, n, n, render(n))
        print(f"wrote {web}")
