#!/usr/bin/env python3
"""Measures how well units stand out from the ground on every ground look.

For each ground (levels 1, 4, 7 and 10 stand on grass, sand, rock and snow) it renders the same
battle moment twice offscreen: as shipped, and with a copy of the resources in which every unit's
renderers but its shadow are switched off. The pixels that differ are the units' bodies; the
ring of pixels just around them, taken from the second picture, is the ground (and shadow) they
are seen against.

Printed per ground: the units' mean relative luminance, the ring's, their contrast ratio
((Lmax + 0.05) / (Lmin + 0.05)), and the mean luminance step across a unit's outline.

  tools/measure_unit_contrast.py [--game build/release/tankgame] [--size 540x960]
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

GROUNDS = [(1, "grass"), (4, "sand"), (7, "rock"), (10, "snow")]
UNIT_PREFABS = ["Enemies", "Tanks"]


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "8-bit RGB(A) only"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    lin = [((v / 255.0) / 12.92 if v <= 10 else ((v / 255.0 + 0.055) / 1.055) ** 2.4) for v in range(256)]
    lum = []
    for line in rows:
        lum.append(
            [
                0.2126 * lin[line[x * bpp]] + 0.7152 * lin[line[x * bpp + 1]] + 0.0722 * lin[line[x * bpp + 2]]
                for x in range(w)
            ]
        )
    return w, h, lum


def strip_comments(text):
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))


def hide_renderers(node):
    # The shadow stays: it is part of the ground a unit is seen against.
    if node.get("name") == "Shadow":
        return
    for comp in node.get("components", []):
        if comp.get("type") in ("MeshRenderer", "SkinnedMeshRenderer"):
            comp["enabled"] = False
    for child in node.get("children", []):
        hide_renderers(child)


def hidden_resources(src, dst):
    shutil.copytree(src, dst)
    for folder in UNIT_PREFABS:
        base = os.path.join(dst, "Prefabs", folder)
        for name in os.listdir(base):
            path = os.path.join(base, name)
            doc = json.loads(strip_comments(open(path).read()))
            hide_renderers(doc)
            open(path, "w").write(json.dumps(doc))


def shoot(game, resources, level, size, at, seed, out, data_dir):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [game, "--resources", resources, "--data-dir", data_dir, "--level", str(level), "--seed", str(seed),
           "--autoplay", "--size", size, "--screenshot", out, "--at", str(at)]
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure(with_units, without_units, ring=4, skip_rows=0):
    w, h, a = with_units
    _, _, b = without_units
    mask = [[abs(a[y][x] - b[y][x]) > 0.01 for x in range(w)] for y in range(h)]
    # The joystick and the HUD are the same in both pictures; the lowest rows hold the joystick.
    for y in range(h - skip_rows, h):
        mask[y] = [False] * w
    unit_sum = unit_n = ground_sum = ground_n = 0.0
    edge_sum = edge_n = 0.0
    for y in range(h):
        for x in range(w):
            if mask[y][x]:
                unit_sum += a[y][x]
                unit_n += 1
                continue
            near = False
            for dy in range(-ring, ring + 1):
                yy = y + dy
                if 0 <= yy < h:
                    row = mask[yy]
                    if any(row[xx] for xx in range(max(0, x - ring), min(w, x + ring + 1))):
                        near = True
                        break
            if near:
                ground_sum += b[y][x]
                ground_n += 1
    for y in range(1, h - 1):
        for x in range(1, w - 1):
            if mask[y][x] and not (mask[y - 1][x] and mask[y + 1][x] and mask[y][x - 1] and mask[y][x + 1]):
                edge_sum += abs(a[y][x] - b[y][x])
                edge_n += 1
    if unit_n == 0 or ground_n == 0:
        return None
    lu, lg = unit_sum / unit_n, ground_sum / ground_n
    ratio = (max(lu, lg) + 0.05) / (min(lu, lg) + 0.05)
    return lu, lg, ratio, edge_sum / max(edge_n, 1), int(unit_n)


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(here, "build", "release", "tankgame"))
    ap.add_argument("--resources", default=os.path.join(here, "resources"))
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--at", type=float, default=14)
    ap.add_argument("--seed", type=int, default=6)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        hidden = os.path.join(tmp, "hidden")
        hidden_resources(args.resources, hidden)
        print("ground  unitL  groundL  ratio  edgeDL  pixels")
        for level, name in GROUNDS:
            shots = []
            for res, tag in ((args.resources, "with"), (hidden, "without")):
                out = os.path.join(tmp, f"{name}-{tag}.png")
                data = os.path.join(tmp, f"data-{name}-{tag}")
                os.makedirs(data)
                shoot(args.game, res, level, args.size, args.at, args.seed, out, data)
                shots.append(read_png(out))
            h = shots[0][1]
            r = measure(shots[0], shots[1], skip_rows=h // 4)
            if r is None:
                print(f"{name:6}  no unit on screen")
                continue
            print(f"{name:6}  {r[0]:.3f}  {r[1]:.3f}    {r[2]:.2f}   {r[3]:.3f}  {r[4]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
