#!/usr/bin/env python3
"""Writes the battle's pictures under resources/Textures (numpy and Pillow).

Ground/Grass.png, Sand.png, Rock.png, Snow.png: tiling ground textures with patches, tracks
and small clutter (the four level looks, cycling), each with a .texture.json side file that
turns mipmaps off: the battle's camera never sees the ground much smaller than its size, and
choosing a mip level is the dearest part of drawing it on a software renderer.
Units/Paint.png: a 4 x 2 atlas of unit paints (cells listed in PAINTS).
Effects/BlobShadow.png, Ring.png, Reticle.png, Glow.png: the soft shadow under units, the
player's marker ring, the aimed-at target's reticle and the glow of bullets.
Pickups/Icons.png: a 4 x 2 atlas of white pickup icons, tinted by their material.
Props/Rock.png, Props/Foliage.png: the paints of the props around the field.
(The joystick's base and knob are the UI kit's, from tools/make_ui_art.py.)

Deterministic: every random draw comes from a seeded generator. Run from anywhere; the output
goes into the repository next to this script.
"""
import math
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

ROOT = Path(__file__).resolve().parent.parent / "resources/Textures"


def save(img, rel, mipmaps=True):
    path = ROOT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    img.save(path, optimize=True)
    side = path.with_suffix(".texture.json")
    if mipmaps:
        side.unlink(missing_ok=True)
    else:
        side.write_text('{"mipmaps": false}\n')


def periodic_noise(size, feature, seed):
    """Smooth noise in 0..1 that tiles: white noise low-passed in the frequency domain."""
    rng = np.random.default_rng(seed)
    white = rng.standard_normal((size, size))
    f = np.fft.fftfreq(size)
    fx, fy = np.meshgrid(f, f)
    sigma = 1.0 / max(feature, 1.0)
    spectrum = np.fft.fft2(white) * np.exp(-(fx**2 + fy**2) / (2 * sigma**2))
    n = np.real(np.fft.ifft2(spectrum))
    n -= n.min()
    return n / max(n.max(), 1e-9)


def lerp(a, b, t):
    a, b = np.asarray(a, float), np.asarray(b, float)
    return a + (b - a) * t[..., None]


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


# The key light and the fill add up to about 1.2 on a face turned to the sky: ground and props
# are painted that much darker than they should look.
EXPOSURE = 1.0 / 1.2


def to_image(rgb, alpha=None, exposure=1.0):
    rgb = np.clip(np.asarray(rgb, float) * exposure, 0, 255).astype(np.uint8)
    if alpha is None:
        return Image.fromarray(rgb, "RGB")
    a = np.clip(alpha * 255, 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb, a]), "RGBA")


def tracks(size, seed, width=0.035, gap=0.06):
    """A pair of wheel tracks winding once across the tile (they wrap at the edges)."""
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:size, 0:size] / size
    phase, amp = rng.uniform(0, 2 * math.pi), rng.uniform(0.05, 0.12)
    centre = 0.5 + amp * np.sin(2 * math.pi * x + phase)
    d = np.abs(((y - centre + 0.5) % 1.0) - 0.5)
    band = np.maximum(smoothstep(width, width * 0.4, np.abs(d - gap)), 0)
    # Tread marks across each band.
    tread = 0.75 + 0.25 * (np.sin(2 * math.pi * x * size / 6) > 0)
    return band * tread


def speckle(size, count, radius, seed):
    """A mask of small round dots, wrapping at the edges."""
    rng = np.random.default_rng(seed)
    img = Image.new("L", (size, size), 0)
    draw = ImageDraw.Draw(img)
    for _ in range(count):
        cx, cy = rng.uniform(0, size, 2)
        r = rng.uniform(radius * 0.5, radius)
        for ox in (-size, 0, size):
            for oy in (-size, 0, size):
                draw.ellipse([cx + ox - r, cy + oy - r, cx + ox + r, cy + oy + r], fill=255)
    return np.asarray(img, float) / 255.0


def grass(size=512):
    big = periodic_noise(size, 90, 11)
    mid = periodic_noise(size, 20, 12)
    fine = periodic_noise(size, 2, 13)
    c = lerp((92, 132, 64), (122, 154, 78), smoothstep(0.3, 0.7, big))
    c = lerp(c, (84, 120, 58), smoothstep(0.55, 0.8, mid) * 0.5)
    c = c * (0.94 + 0.1 * fine[..., None])
    t = tracks(size, 14, width=0.018, gap=0.03)
    c = lerp(c, (124, 124, 80), t * 0.35)
    dirt = smoothstep(0.8, 0.88, periodic_noise(size, 30, 15))
    c = lerp(c, (146, 128, 88), dirt * 0.7)
    flowers = speckle(size, 50, 2.0, 16)
    c = lerp(c, (236, 222, 130), flowers * 0.8)
    tufts = speckle(size, 120, 1.6, 17)
    c = lerp(c, (70, 106, 50), tufts * 0.6)
    return to_image(c, exposure=EXPOSURE)


def sand(size=512):
    big = periodic_noise(size, 80, 21)
    warp = periodic_noise(size, 40, 22)
    fine = periodic_noise(size, 2, 23)
    y, x = np.mgrid[0:size, 0:size] / size
    ripple = 0.5 + 0.5 * np.sin(2 * math.pi * (6 * y + 2 * x + 1.5 * warp))
    c = lerp((206, 170, 110), (228, 196, 136), smoothstep(0.25, 0.75, big))
    c = c * (0.95 + 0.06 * ripple[..., None]) * (0.96 + 0.06 * fine[..., None])
    t = tracks(size, 24, width=0.02, gap=0.03)
    c = lerp(c, (184, 148, 100), t * 0.35)
    pebbles = speckle(size, 80, 2.2, 25)
    c = lerp(c, (150, 120, 88), pebbles * 0.7)
    scrub = speckle(size, 20, 4.0, 26)
    c = lerp(c, (128, 128, 70), scrub * 0.6)
    return to_image(c, exposure=EXPOSURE)


def rock(size=512):
    big = periodic_noise(size, 70, 31)
    mid = periodic_noise(size, 16, 32)
    fine = periodic_noise(size, 2, 33)
    c = lerp((128, 118, 104), (156, 146, 128), smoothstep(0.3, 0.7, big))
    c = c * (0.92 + 0.12 * mid[..., None]) * (0.95 + 0.08 * fine[..., None])
    # Cracks: the thin band where a noise field crosses its middle.
    crack = smoothstep(0.012, 0.0, np.abs(periodic_noise(size, 24, 34) - 0.5))
    c = lerp(c, (84, 76, 70), crack * 0.6)
    t = tracks(size, 35, width=0.018, gap=0.03)
    c = lerp(c, (108, 100, 90), t * 0.35)
    gravel = speckle(size, 140, 1.6, 36)
    c = lerp(c, (172, 164, 150), gravel * 0.5)
    moss = smoothstep(0.78, 0.86, periodic_noise(size, 26, 37))
    c = lerp(c, (104, 118, 70), moss * 0.55)
    return to_image(c, exposure=EXPOSURE)


def snow(size=512):
    big = periodic_noise(size, 80, 41)
    mid = periodic_noise(size, 18, 42)
    fine = periodic_noise(size, 2, 43)
    c = lerp((190, 200, 214), (214, 222, 232), smoothstep(0.3, 0.7, big))
    c = c * (0.96 + 0.05 * mid[..., None]) * (0.98 + 0.04 * fine[..., None])
    t = tracks(size, 44, width=0.02, gap=0.03)
    c = lerp(c, (160, 176, 200), t * 0.45)
    ice = smoothstep(0.82, 0.9, periodic_noise(size, 32, 45))
    c = lerp(c, (176, 200, 222), ice * 0.5)
    stones = speckle(size, 36, 2.2, 46)
    c = lerp(c, (110, 112, 120), stones * 0.8)
    return to_image(c, exposure=EXPOSURE)


# Cells of the paint atlas, left to right then top to bottom: (name, base colour, trim).
# Units rest at 0.6 of their lit colour (their hit flash brightens them to 1), so the paints
# sit near full strength.
PAINTS = [
    ("player blue", (70, 144, 255), (235, 245, 255)),
    ("light tank orange", (255, 150, 40), (110, 60, 20)),
    ("medium tank red", (255, 72, 60), (255, 220, 90)),
    ("heavy tank steel", (128, 128, 142), (255, 80, 60)),
    ("bomb layer hazard", (255, 214, 50), (30, 30, 30)),
    ("TNT red", (255, 50, 44), (255, 248, 230)),
    ("boss crimson", (176, 36, 56), (255, 206, 70)),
    ("tracks", (62, 62, 70), (96, 96, 106)),
]


def paint_cell(index, base, trim, cell=64):
    y, x = np.mgrid[0:cell, 0:cell] / cell
    noise = periodic_noise(cell, 6, 60 + index)
    c = np.ones((cell, cell, 3)) * np.asarray(base, float)
    c = c * (0.9 + 0.14 * noise[..., None])
    c = c * (1.05 - 0.12 * y[..., None])  # a little lighter towards the top of a face
    if index == 7:
        # Tread bars across the track.
        bars = (np.floor(y * 8) % 2 == 0)
        c = np.where(bars[..., None], c, np.asarray(trim, float))
        return c
    edge = np.minimum(np.minimum(x, 1 - x), np.minimum(y, 1 - y))
    c = lerp(c, np.asarray(base) * 0.55, smoothstep(0.07, 0.03, edge))  # panel border
    c = lerp(c, np.minimum(np.asarray(base) * 1.25 + 20, 255), smoothstep(0.12, 0.09, edge) *
             smoothstep(0.05, 0.08, edge) * 0.6)  # bevel highlight inside the border
    if index == 4:
        stripes = ((x + y) * 4 % 1.0) < 0.5
        band = smoothstep(0.3, 0.28, np.abs(y - 0.5))
        c = np.where((stripes & (band > 0.5))[..., None], np.asarray(trim, float), c)
    elif index == 5:
        band = smoothstep(0.14, 0.1, np.abs(y - 0.5))
        c = lerp(c, np.asarray(trim, float), band)
    elif index in (0, 2, 3, 6):
        stripe = smoothstep(0.05, 0.035, np.abs(y - 0.78))
        c = lerp(c, np.asarray(trim, float), stripe * (0.9 if index != 0 else 0.5))
    # Rivets in the corners.
    for rx, ry in ((0.16, 0.16), (0.84, 0.16), (0.16, 0.84), (0.84, 0.84)):
        d = np.hypot(x - rx, y - ry)
        c = lerp(c, np.asarray(base) * 0.6, smoothstep(0.035, 0.02, d))
    return c


def paint_atlas(cell=64):
    atlas = np.zeros((cell * 2, cell * 4, 3))
    for i, (_, base, trim) in enumerate(PAINTS):
        cx, cy = (i % 4) * cell, (i // 4) * cell
        atlas[cy:cy + cell, cx:cx + cell] = paint_cell(i, base, trim, cell)
    return to_image(atlas)


def radial(size, fn):
    y, x = np.mgrid[0:size, 0:size]
    r = np.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
    return fn(r)


def blob_shadow(size=64):
    a = radial(size, lambda r: smoothstep(1.0, 0.35, r) * 0.85)
    return to_image(np.zeros((size, size, 3)), a)


def ring(size=128):
    a = radial(size, lambda r: smoothstep(0.12, 0.0, np.abs(r - 0.8)) +
               0.25 * smoothstep(0.8, 0.2, r) * (r < 0.8))
    return to_image(np.full((size, size, 3), 255.0), np.clip(a, 0, 1))


def reticle(size=128):
    y, x = np.mgrid[0:size, 0:size]
    dx, dy = (x + 0.5 - size / 2) / (size / 2), (y + 0.5 - size / 2) / (size / 2)
    r = np.hypot(dx, dy)
    ang = np.arctan2(dy, dx)
    # Four arcs with gaps on the diagonals, and four inward ticks.
    arcs = smoothstep(0.09, 0.04, np.abs(r - 0.82)) * (np.abs(np.sin(2 * ang)) < 0.75)
    ticks = (smoothstep(0.06, 0.03, np.minimum(np.abs(dx), np.abs(dy))) *
             ((r > 0.5) & (r < 0.72)))
    return to_image(np.full((size, size, 3), 255.0), np.clip(arcs + ticks, 0, 1))


def glow(size=64):
    a = radial(size, lambda r: np.clip(smoothstep(1.0, 0.0, r) ** 2 + smoothstep(0.35, 0.15, r), 0, 1))
    return to_image(np.full((size, size, 3), 255.0), a)


def icons(cell=128):
    """White shapes on clear: shield, magnet, fire power, speed, repair, coin star, bomb, skull."""
    img = Image.new("RGBA", (cell * 4, cell * 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    white, w = (255, 255, 255, 255), cell // 12

    def at(i, pts):
        ox, oy = (i % 4) * cell, (i // 4) * cell
        return [(ox + px * cell, oy + py * cell) for px, py in pts]

    # Outer disc behind each icon, faint, so the icon reads on any ground.
    for i in range(8):
        ox, oy = (i % 4) * cell, (i // 4) * cell
        d.ellipse([ox + 4, oy + 4, ox + cell - 4, oy + cell - 4], outline=white, width=w)
    # 0 shield
    d.polygon(at(0, [(0.5, 0.2), (0.76, 0.3), (0.72, 0.58), (0.5, 0.8), (0.28, 0.58), (0.24, 0.3)]),
              fill=white)
    # 1 magnet: a horseshoe
    ox, oy = cell, 0
    d.arc([ox + 0.26 * cell, oy + 0.3 * cell, ox + 0.74 * cell, oy + 0.78 * cell], 0, 180, fill=white,
          width=int(cell * 0.13))
    d.rectangle([ox + 0.26 * cell, oy + 0.24 * cell, ox + 0.39 * cell, oy + 0.55 * cell], fill=white)
    d.rectangle([ox + 0.61 * cell, oy + 0.24 * cell, ox + 0.74 * cell, oy + 0.55 * cell], fill=white)
    # 2 fire power: a lightning bolt
    d.polygon(at(2, [(0.56, 0.16), (0.3, 0.54), (0.47, 0.54), (0.42, 0.84), (0.7, 0.44),
                     (0.53, 0.44)]), fill=white)
    # 3 speed: two chevrons
    for off in (0.0, 0.2):
        d.polygon(at(3, [(0.24 + off, 0.28), (0.4 + off, 0.28), (0.6 + off, 0.5), (0.4 + off, 0.72),
                         (0.24 + off, 0.72), (0.44 + off, 0.5)]), fill=white)
    # 4 repair: a cross
    d.polygon(at(4, [(0.4, 0.2), (0.6, 0.2), (0.6, 0.4), (0.8, 0.4), (0.8, 0.6), (0.6, 0.6),
                     (0.6, 0.8), (0.4, 0.8), (0.4, 0.6), (0.2, 0.6), (0.2, 0.4), (0.4, 0.4)]),
              fill=white)
    # 5 star (coins)
    pts = []
    for k in range(10):
        ang = -math.pi / 2 + k * math.pi / 5
        r = 0.32 if k % 2 == 0 else 0.14
        pts.append((0.5 + r * math.cos(ang), 0.5 + r * math.sin(ang)))
    d.polygon(at(5, pts), fill=white)
    # 6 bomb: a ball with a fuse
    ox, oy = 2 * cell, cell
    d.ellipse([ox + 0.26 * cell, oy + 0.34 * cell, ox + 0.7 * cell, oy + 0.78 * cell], fill=white)
    d.line([ox + 0.6 * cell, oy + 0.38 * cell, ox + 0.72 * cell, oy + 0.22 * cell], fill=white, width=w)
    # 7 skull-ish danger mark: an exclamation
    d.rectangle([7 % 4 * cell + 0.44 * cell, cell + 0.22 * cell, 7 % 4 * cell + 0.56 * cell,
                 cell + 0.6 * cell], fill=white)
    d.ellipse([7 % 4 * cell + 0.43 * cell, cell + 0.66 * cell, 7 % 4 * cell + 0.57 * cell,
               cell + 0.8 * cell], fill=white)
    return img.filter(ImageFilter.SMOOTH)


def prop_rock(size=64):
    n = periodic_noise(size, 5, 71)
    fine = periodic_noise(size, 1.2, 72)
    c = lerp((120, 114, 106), (168, 160, 148), n) * (0.9 + 0.15 * fine[..., None])
    return to_image(c, exposure=EXPOSURE)


def prop_foliage(size=64):
    n = periodic_noise(size, 4, 81)
    fine = periodic_noise(size, 1.2, 82)
    c = lerp((46, 102, 50), (84, 146, 64), n) * (0.85 + 0.25 * fine[..., None])
    return to_image(c, exposure=EXPOSURE)


def main():
    save(grass(), "Ground/Grass.png", mipmaps=False)
    save(sand(), "Ground/Sand.png", mipmaps=False)
    save(rock(), "Ground/Rock.png", mipmaps=False)
    save(snow(), "Ground/Snow.png", mipmaps=False)
    save(paint_atlas(), "Units/Paint.png")
    save(blob_shadow(), "Effects/BlobShadow.png")
    save(ring(), "Effects/Ring.png")
    save(reticle(), "Effects/Reticle.png")
    save(glow(), "Effects/Glow.png")
    save(icons(), "Pickups/Icons.png")
    save(prop_rock(), "Props/Rock.png")
    save(prop_foliage(), "Props/Foliage.png")


if __name__ == "__main__":
    main()
