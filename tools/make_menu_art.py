#!/usr/bin/python3
"""Draws the main menu's and level map's glyphs into resources/Textures/UI, and the simulated
host's slot pictures into resources/Host (deterministic; run from anywhere).

It draws with the UI kit's helpers and palette (tools/make_ui_art.py, which it imports), so
set-up and units are the same: /usr/bin/python3 with python3-cairo, art at 2x (one pixel per canvas unit).

Host pictures: "Slot<n>.png" is what the simulated host answers for the picture request of
slot n (1 start screen, 2 loading screen, 3 main menu). They are square and drawn to be
cropped like the kit's LoadingBackground, so both a portrait and a landscape screen keep
their middle.
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_ui_art as kit  # noqa: E402
from make_ui_art import fill, glyph, hex_rgb, rounded, star, surface  # noqa: E402

import cairo  # noqa: E402

HOST = Path(__file__).resolve().parent.parent / "resources/Host"


# --------------------------------------------------------------------------- glyphs (96 x 96)

def g_calendar(c):
    rounded(c, 12, 20, 72, 64, 12)
    c.new_sub_path()
    rounded(c, 20, 40, 56, 36, 6)  # the page, cut out
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rounded(c, 26, 10, 12, 20, 6)
    rounded(c, 58, 10, 12, 20, 6)
    # A tick on the page.
    c.move_to(32, 58)
    c.line_to(42, 68)
    c.line_to(64, 46)
    c.line_to(58, 42)
    c.line_to(42, 58)
    c.line_to(38, 52)
    c.close_path()


def g_wheel(c):
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    c.new_sub_path()
    c.arc(48, 50, 38, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(48, 50, 30, 0, 2 * math.pi)
    for i in range(8):
        a = i * math.pi / 4
        c.new_sub_path()
        c.move_to(48, 50)
        c.arc(48, 50, 30, a, a + math.pi / 8)
        c.close_path()
    c.new_sub_path()
    c.arc(48, 50, 8, 0, 2 * math.pi)
    # The pointer on top.
    c.move_to(40, 4)
    c.line_to(56, 4)
    c.line_to(48, 18)
    c.close_path()


def g_gift(c):
    rounded(c, 16, 44, 64, 42, 6)   # box
    rounded(c, 10, 30, 76, 18, 6)   # lid
    # Bow: two loops above the lid.
    c.new_sub_path()
    c.arc(36, 22, 10, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(60, 22, 10, 0, 2 * math.pi)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rounded(c, 42, 30, 12, 56, 3)   # ribbon, cut out of box and lid


def g_cart(c):
    c.move_to(6, 16)
    c.line_to(22, 16)
    c.line_to(30, 58)
    c.line_to(78, 58)
    c.line_to(88, 26)
    c.line_to(28, 26)
    c.line_to(26, 18)
    c.line_to(22, 10)
    c.line_to(6, 10)
    c.close_path()
    c.new_sub_path()
    c.rectangle(26, 58, 54, 8)
    c.new_sub_path()
    c.arc(36, 78, 9, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(70, 78, 9, 0, 2 * math.pi)


def g_upgrade(c):
    for y in (10, 40):
        c.move_to(48, y)
        c.line_to(86, y + 32)
        c.line_to(72, y + 44)
        c.line_to(48, y + 22)
        c.line_to(24, y + 44)
        c.line_to(10, y + 32)
        c.close_path()


def g_privacy(c):
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    kit.shield_path(c, 48, 50, 0.78)
    c.move_to(30, 50)
    c.line_to(42, 62)
    c.line_to(66, 38)
    c.line_to(60, 32)
    c.line_to(42, 50)
    c.line_to(36, 44)
    c.close_path()


def g_more(c):
    for x in (12, 52):
        for y in (12, 52):
            rounded(c, x, y, 32, 32, 9)


def g_arrow(direction):
    def draw(c):
        pts = [(62, 10), (74, 22), (48, 48), (74, 74), (62, 86), (24, 48)]
        if direction > 0:
            pts = [(96 - x, y) for x, y in pts]
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()
    return draw


# --------------------------------------------------------------------------- host pictures

def sky_and_hills(c, w, h, sky, sun, hills, ground, rays=0.10):
    kit.sunburst_sky(c, w, h, sky, rays=24, ray_alpha=rays, sun=sun, sun_radius=300)
    bands = [(base, amp, phase, col) for (base, amp, phase), col in
             zip(((h * 0.62, 30, 0.9), (h * 0.67, 26, 2.2), (h * 0.72, 20, 3.6)), hills)]
    kit.hills_and_ground(c, w, h, bands, ground, waves=(3.0, 7, 0.35))


def tank_silhouette(c, x, y, k, col):
    c.save()
    c.translate(x, y)
    c.scale(k, k)
    rounded(c, -60, -18, 120, 36, 16)      # tracks
    rounded(c, -50, -44, 100, 30, 10)      # hull
    rounded(c, -26, -70, 52, 30, 12)       # turret
    rounded(c, 20, -62, 62, 12, 5)         # barrel
    fill(c, col)
    c.fill()
    c.restore()


def slot1():
    """Start screen: a festive morning with bunting and a parade of tanks on the ridge."""
    w = h = 1024
    s, c = surface(w, h)
    sky_and_hills(c, w, h, [(0, "#2E8DE6"), (0.55, "#9AD8FF"), (0.78, "#FFF1C4"), (1, "#FFF1C4")],
                  (1, 1, 0.85, 0.6), ["#86CF6E", "#62B552", "#4FA043"], [(0, "#D8AE6A"), (1, "#BC8C4C")])
    # Bunting across the top third, inside the portrait crop.
    for row, (y0, sag) in enumerate(((150, 40), (220, 30))):
        colours = ["#FF6B5A", "#FFD04A", "#5EC2FF", "#7ED957", "#C48BFF"]
        n = 9
        x0, x1 = 250, 774
        for i in range(n):
            t0, t1 = i / n, (i + 1) / n
            xa, xb = x0 + (x1 - x0) * t0, x0 + (x1 - x0) * t1
            ya = y0 + sag * math.sin(math.pi * t0)
            yb = y0 + sag * math.sin(math.pi * t1)
            c.move_to(xa, ya)
            c.line_to(xb, yb)
            c.line_to((xa + xb) / 2, (ya + yb) / 2 + 44)
            c.close_path()
            fill(c, colours[(i + row * 2) % len(colours)])
            c.fill()
        c.move_to(x0, y0)
        for i in range(0, 41):
            t = i / 40
            c.line_to(x0 + (x1 - x0) * t, y0 + sag * math.sin(math.pi * t))
        c.set_source_rgba(0.23, 0.14, 0.08, 0.7)
        c.set_line_width(3)
        c.stroke()
    for x, k in ((300, 0.55), (430, 0.62), (560, 0.7), (700, 0.62)):
        tank_silhouette(c, x, 690, k, hex_rgb("#2F6B2A", 0.85))
    save(s, "Slot1")


def slot2():
    """Loading screen: dusk over the battlefield, the first stars out."""
    w = h = 1024
    s, c = surface(w, h)
    sky_and_hills(c, w, h, [(0, "#2B2F77"), (0.45, "#8A4FB5"), (0.7, "#FF9F6B"), (1, "#FFB37A")],
                  (1, 0.8, 0.55, 0.65), ["#5B4A8A", "#463A73", "#33295C"], [(0, "#7A5A50"), (1, "#5A4038")],
                  rays=0.05)
    for i, (x, y, r) in enumerate(((300, 240, 9), (420, 200, 6), (610, 230, 8), (720, 300, 6),
                                  (520, 160, 7), (360, 330, 5), (680, 180, 5))):
        star(c, x, y, r * 1.8, r * 0.7)
        c.set_source_rgba(1, 0.97, 0.8, 0.9)
        c.fill()
    for x, k in ((380, 0.6), (640, 0.7)):
        tank_silhouette(c, x, 700, k, hex_rgb("#1E1838", 0.9))
    save(s, "Slot2")


def slot3():
    """Main menu: a bright parade ground under a big sun, confetti in the air."""
    w = h = 1024
    s, c = surface(w, h)
    sky_and_hills(c, w, h, [(0, "#1F9BE0"), (0.5, "#7FD0FF"), (0.76, "#D9F3FF"), (1, "#D9F3FF")],
                  (1, 0.95, 0.7, 0.7), ["#9AD07A", "#74BC5E", "#5AA84B"], [(0, "#C9B48A"), (1, "#A89068")],
                  rays=0.12)
    colours = ["#FF6B5A", "#FFD04A", "#5EC2FF", "#7ED957", "#C48BFF", "#FFFFFF"]
    # Confetti from a fixed-seed generator of its own, so the picture is the same every run.
    seed = 12345

    def next_unit():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        return seed / (1 << 31)

    for i in range(90):
        x = 240 + next_unit() * 560
        y = 140 + next_unit() * 430
        a = next_unit() * math.pi
        c.save()
        c.translate(x, y)
        c.rotate(a)
        c.rectangle(-7, -3, 14, 6)
        c.restore()
        fill(c, hex_rgb(colours[i % len(colours)], 0.9))
        c.fill()
    # Flags on poles along the ridge.
    for x in (290, 420, 604, 734):
        c.rectangle(x, 560, 6, 120)
        fill(c, "#6B4A2A")
        c.fill()
        c.move_to(x + 6, 562)
        c.line_to(x + 70, 582)
        c.line_to(x + 6, 604)
        c.close_path()
        fill(c, "#FF6B5A" if x in (290, 604) else "#FFD04A")
        c.fill()
    save(s, "Slot3")


def save(s, name):
    HOST.mkdir(parents=True, exist_ok=True)
    s.write_to_png(str(HOST / f"{name}.png"))


def main():
    for name, draw in (("IconSignIn", g_calendar), ("IconWheel", g_wheel), ("IconGift", g_gift),
                       ("IconCart", g_cart), ("IconUpgrade", g_upgrade),
                       ("IconPrivacy", g_privacy), ("IconMoreGames", g_more),
                       ("IconArrowLeft", g_arrow(-1)), ("IconArrowRight", g_arrow(1))):
        # IconVideo, on the video buttons here too, comes from tools/make_shop_art.py.
        glyph(name, draw)
    slot1()
    slot2()
    slot3()


if __name__ == "__main__":
    main()
