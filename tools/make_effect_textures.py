#!/usr/bin/env python3
"""Writes the effect pictures under resources/Textures/Effects (no third-party modules).

ScorchSheet.png: a 3 x 3 sheet of scorch marks for the ground decals (one cell each).
MuzzleFlash.png: a four-pointed glow drawn additively by muzzle flashes.
Run from the repository root; the output is deterministic.
"""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from pngwrite import write_png  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "resources/Textures/Effects"


def scorch_sheet(cell=64):
    size = cell * 3
    px = [0] * (size * size * 4)
    rng = random.Random(7)
    for c in range(9):
        cx0, cy0 = (c % 3) * cell, (c // 3) * cell
        # A ragged outline: radius wobbles with a few harmonics of random phase.
        harmonics = [(k, rng.uniform(0.03, 0.08), rng.uniform(0, 2 * math.pi)) for k in (2, 3, 5, 9)]
        base = rng.uniform(0.34, 0.42) * cell
        for y in range(cell):
            for x in range(cell):
                dx, dy = x + 0.5 - cell / 2, y + 0.5 - cell / 2
                r = math.hypot(dx, dy)
                ang = math.atan2(dy, dx)
                edge = base * (1 + sum(a * math.sin(k * ang + p) for k, a, p in harmonics))
                t = r / edge
                if t >= 1.0:
                    continue
                grain = rng.uniform(-0.08, 0.08)
                alpha = max(0.0, min(1.0, (1.0 - t ** 2.2) * 0.95 + grain))
                # Black soot at the centre, burnt brown towards the rim.
                shade = min(1.0, t * 1.2)
                red = int(12 + 58 * shade)
                green = int(10 + 36 * shade)
                blue = int(8 + 18 * shade)
                i = ((cy0 + y) * size + cx0 + x) * 4
                px[i:i + 4] = [red, green, blue, int(alpha * 255)]
    write_png(OUT / "ScorchSheet.png", size, size, px)


def muzzle_flash(size=64):
    px = [0] * (size * size * 4)
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            r = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            star = abs(math.cos(2 * ang)) ** 6  # four points
            reach = 0.35 + 0.65 * star
            glow = max(0.0, 1.0 - r / reach)
            core = max(0.0, 1.0 - r / 0.5)
            a = min(1.0, glow + core)
            if a <= 0:
                continue
            i = (y * size + x) * 4
            px[i:i + 4] = [255, int(200 + 55 * core), int(90 + 165 * core), int(a * 255)]
    write_png(OUT / "MuzzleFlash.png", size, size, px)


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    scorch_sheet()
    muzzle_flash()
