#!/usr/bin/python3
"""Draws the reward mini-games' pictures into resources/Textures/MiniGames and the simulated
host's sample advertisement pictures into resources/Host/Ads (deterministic; run from
anywhere).

Set-up: apt-get install python3-cairo (pycairo; the game's build does not need it).
Font: DejaVu Sans Bold for the sample advertisements' English words.

Drawn at 2x like the UI kit (one pixel per unit of the 1080 x 1920 canvas), in its palette:
rewards purple, coins gold, a red lucky bag with a gold knot.
"""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_ui_art import hex_rgb as rgb, surface, vgrad  # noqa: E402

import cairo  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent / "resources"
GAMES = ROOT / "Textures/MiniGames"
ADS = ROOT / "Host/Ads"

INK = (0.231, 0.141, 0.078)


def save(s, folder, name):
    folder.mkdir(parents=True, exist_ok=True)
    s.write_to_png(str(folder / f"{name}.png"))


def outline(c, width=8):
    c.set_source_rgba(*INK, 1)
    c.set_line_width(width)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()


def shadow(c, cx, cy, rx, ry, alpha=0.22):
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(0, 0, 0, alpha)
    c.fill()


def coin(c, cx, cy, r):
    c.arc(cx, cy, r, 0, 2 * math.pi)
    c.set_source(vgrad(cy - r, cy + r, [(0, rgb("#FFE36B")), (1, rgb("#F5A915"))]))
    c.fill_preserve()
    outline(c, max(3, r * 0.12))
    c.arc(cx, cy, r * 0.62, 0, 2 * math.pi)
    c.set_source_rgba(*rgb("#B86E00", 0.55))
    c.set_line_width(max(2, r * 0.1))
    c.stroke()


def sparkle(c, cx, cy, r, alpha=1.0):
    c.move_to(cx, cy - r)
    for i in range(1, 8):
        a = i * math.pi / 4
        rr = r if i % 2 == 0 else r * 0.28
        c.line_to(cx + rr * math.sin(a), cy - rr * math.cos(a))
    c.close_path()
    c.set_source_rgba(1, 1, 0.85, alpha)
    c.fill()


# ------------------------------------------------------------------------ the prizes

def bag_path(c, cx, top, w, h):
    """A drawstring bag: a narrow neck at `top`, a round body below."""
    neck = w * 0.22
    c.move_to(cx - neck, top + h * 0.2)
    c.curve_to(cx - w * 0.62, top + h * 0.36, cx - w * 0.56, top + h, cx, top + h)
    c.curve_to(cx + w * 0.56, top + h, cx + w * 0.62, top + h * 0.36, cx + neck, top + h * 0.2)
    c.close_path()


def lucky_bag(size, name):
    s, c = surface(size, size)
    k = size / 420
    cx = size / 2
    shadow(c, cx, 392 * k, 130 * k, 18 * k)
    # The ruffle above the knot.
    c.move_to(cx - 80 * k, 60 * k)
    c.curve_to(cx - 40 * k, 20 * k, cx + 40 * k, 20 * k, cx + 80 * k, 60 * k)
    c.line_to(cx + 50 * k, 112 * k)
    c.line_to(cx - 50 * k, 112 * k)
    c.close_path()
    c.set_source(vgrad(20 * k, 112 * k, [(0, rgb("#FF7A66")), (1, rgb("#C22A1C"))]))
    c.fill_preserve()
    outline(c, 7 * k)
    bag_path(c, cx, 40 * k, 300 * k, 345 * k)
    c.set_source(vgrad(100 * k, 385 * k, [(0, rgb("#FF5A48")), (1, rgb("#B51E14"))]))
    c.fill_preserve()
    outline(c, 8 * k)
    # A soft shine on the left.
    c.save()
    c.translate(cx - 70 * k, 210 * k)
    c.rotate(-0.5)
    c.scale(26 * k, 70 * k)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.28)
    c.fill()
    # The gold cord and knot.
    c.rectangle(cx - 76 * k, 102 * k, 152 * k, 24 * k)
    c.set_source(vgrad(102 * k, 126 * k, [(0, rgb("#FFE36B")), (1, rgb("#E0920A"))]))
    c.fill_preserve()
    outline(c, 6 * k)
    coin(c, cx, 114 * k, 24 * k)
    # A gold medallion on the body.
    c.arc(cx, 262 * k, 70 * k, 0, 2 * math.pi)
    c.set_source(vgrad(192 * k, 332 * k, [(0, rgb("#FFE36B")), (1, rgb("#F5A915"))]))
    c.fill_preserve()
    outline(c, 7 * k)
    c.arc(cx, 262 * k, 52 * k, 0, 2 * math.pi)
    c.set_source_rgba(*rgb("#C22A1C"))
    c.fill()
    sparkle(c, cx, 262 * k, 40 * k)
    save(s, GAMES, name)


def gift_box():
    s, c = surface(420, 420)
    cx = 210
    shadow(c, cx, 392, 150, 18)
    c.rectangle(80, 180, 260, 200)
    c.set_source(vgrad(180, 380, [(0, rgb("#C48BFF")), (1, rgb("#6E35C4"))]))
    c.fill_preserve()
    outline(c)
    c.rectangle(62, 130, 296, 66)
    c.set_source(vgrad(130, 196, [(0, rgb("#D8AEFF")), (1, rgb("#8246DB"))]))
    c.fill_preserve()
    outline(c)
    for x0, y0, w, h in ((186, 130, 48, 250),):
        c.rectangle(x0, y0, w, h)
        c.set_source(vgrad(y0, y0 + h, [(0, rgb("#FFE36B")), (1, rgb("#F5A915"))]))
        c.fill_preserve()
        outline(c, 6)
    # The bow: two loops and a knot.
    for side in (-1, 1):
        c.move_to(cx, 128)
        c.curve_to(cx + side * 30, 40, cx + side * 120, 50, cx + side * 96, 104)
        c.curve_to(cx + side * 80, 130, cx + side * 30, 134, cx, 128)
        c.set_source(vgrad(40, 134, [(0, rgb("#FFE36B")), (1, rgb("#E0920A"))]))
        c.fill_preserve()
        outline(c, 6)
    c.arc(cx, 124, 22, 0, 2 * math.pi)
    c.set_source_rgba(*rgb("#F5A915"))
    c.fill_preserve()
    outline(c, 6)
    sparkle(c, 110, 230, 26, 0.9)
    sparkle(c, 312, 300, 18, 0.8)
    save(s, GAMES, "GiftBox")


def balloon():
    s, c = surface(420, 420)
    cx = 210
    c.move_to(cx, 318)
    c.curve_to(cx - 26, 350, cx + 26, 372, cx - 6, 410)
    c.set_source_rgba(*INK, 0.8)
    c.set_line_width(5)
    c.stroke()
    c.save()
    c.translate(cx, 180)
    c.scale(128, 150)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(vgrad(30, 330, [(0, rgb("#FF9AC8")), (1, rgb("#E0357A"))]))
    c.fill_preserve()
    outline(c)
    c.move_to(cx - 18, 346)
    c.line_to(cx + 18, 346)
    c.line_to(cx, 322)
    c.close_path()
    c.set_source_rgba(*rgb("#E0357A"))
    c.fill_preserve()
    outline(c, 6)
    c.save()
    c.translate(cx - 56, 116)
    c.rotate(-0.6)
    c.scale(24, 48)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.45)
    c.fill()
    sparkle(c, cx + 40, 200, 34, 0.9)
    save(s, GAMES, "Balloon")


def shake_item():
    """A prize capsule that rattles: two-tone ball with motion marks."""
    s, c = surface(420, 420)
    cx, cy, r = 210, 200, 150
    shadow(c, cx, 392, 120, 16)
    c.arc(cx, cy, r, math.pi, 2 * math.pi)
    c.close_path()
    c.set_source(vgrad(cy - r, cy, [(0, rgb("#D8AEFF")), (1, rgb("#8246DB"))]))
    c.fill()
    c.arc(cx, cy, r, 0, math.pi)
    c.close_path()
    c.set_source(vgrad(cy, cy + r, [(0, rgb("#FFE36B")), (1, rgb("#F5A915"))]))
    c.fill()
    c.arc(cx, cy, r, 0, 2 * math.pi)
    outline(c)
    c.move_to(cx - r, cy)
    c.line_to(cx + r, cy)
    outline(c, 7)
    c.set_font_size(120)
    c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ext = c.text_extents("?")
    c.move_to(cx - ext.width / 2 - ext.x_bearing, cy + 40)
    c.text_path("?")
    c.set_source_rgba(*INK, 1)
    c.set_line_width(12)
    c.stroke_preserve()
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    c.save()
    c.translate(cx - 70, cy - 80)
    c.rotate(-0.7)
    c.scale(22, 44)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.4)
    c.fill()
    for side in (-1, 1):
        for i in range(3):
            a = side * (0.5 + i * 0.35)
            x = cx + side * (r + 24)
            c.move_to(x, cy - 40 + i * 40)
            c.line_to(x + side * 34, cy - 52 + i * 52)
            c.set_source_rgba(*INK, 0.7)
            c.set_line_width(8)
            c.set_line_cap(cairo.LINE_CAP_ROUND)
            c.stroke()
            del a
    save(s, GAMES, "ShakeItem")


def glow():
    """Rays behind a prize, white so images can tint them."""
    size = 640
    s, c = surface(size, size)
    cx = cy = size / 2
    g = cairo.RadialGradient(cx, cy, 20, cx, cy, size / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.85)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 0.25)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    for i in range(12):
        a0 = i * math.pi / 6
        c.move_to(cx, cy)
        c.arc(cx, cy, size / 2, a0, a0 + math.pi / 14)
        c.close_path()
    c.set_source(g)
    c.fill()
    c.arc(cx, cy, size * 0.22, 0, 2 * math.pi)
    g2 = cairo.RadialGradient(cx, cy, 0, cx, cy, size * 0.22)
    g2.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    g2.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g2)
    c.fill()
    save(s, GAMES, "Glow")


def rain_sky():
    """The rain form's backdrop: a deep purple night with soft light and a few coins."""
    w, h = 540, 960
    s, c = surface(w, h)
    c.rectangle(0, 0, w, h)
    c.set_source(vgrad(0, h, [(0, rgb("#5B1FA8")), (0.6, rgb("#8A2FC9")), (1, rgb("#D9468F"))]))
    c.fill()
    rnd = random.Random(7)
    for _ in range(60):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(1.2, 3.5)
        c.arc(x, y, r, 0, 2 * math.pi)
        c.set_source_rgba(1, 1, 1, rnd.uniform(0.2, 0.7))
        c.fill()
    g = cairo.RadialGradient(w / 2, h * 0.18, 10, w / 2, h * 0.18, w * 0.7)
    g.add_color_stop_rgba(0, 1, 0.9, 0.6, 0.45)
    g.add_color_stop_rgba(1, 1, 0.9, 0.6, 0)
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()
    save(s, GAMES, "RainSky")


# ------------------------------------------------------------------ sample advertisements

def text(c, words, x, y, size, colour=(1, 1, 1, 1), stroke=None, align=0.5):
    c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(size)
    ext = c.text_extents(words)
    c.move_to(x - ext.width * align - ext.x_bearing, y)
    c.text_path(words)
    if stroke:
        c.set_source_rgba(*stroke)
        c.set_line_width(size * 0.14)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.stroke_preserve()
    c.set_source_rgba(*colour)
    c.fill()


def tank(c, x, y, k, body="#2784E0"):
    c.save()
    c.translate(x, y)
    c.scale(k, k)
    for dx in (-70, 70):
        c.rectangle(dx - 28, -60, 56, 130)
        c.set_source_rgba(*rgb("#3B3B45"))
        c.fill_preserve()
        outline(c, 5)
    c.rectangle(-54, -50, 108, 110)
    c.set_source(vgrad(-50, 60, [(0, rgb("#5EC2FF")), (1, rgb(body))]))
    c.fill_preserve()
    outline(c, 6)
    c.rectangle(-10, -130, 20, 90)
    c.set_source_rgba(*rgb("#1A5AA3"))
    c.fill_preserve()
    outline(c, 5)
    c.arc(0, 0, 40, 0, 2 * math.pi)
    c.set_source(vgrad(-40, 40, [(0, rgb("#7FD3FF")), (1, rgb("#2784E0"))]))
    c.fill_preserve()
    outline(c, 6)
    c.restore()


def ad_banner():
    w, h = 1000, 524
    s, c = surface(w, h)
    c.rectangle(0, 0, w, h)
    c.set_source(vgrad(0, h, [(0, rgb("#7FD3FF")), (0.62, rgb("#CFF0FF")), (0.63, rgb("#8ED46B")),
                              (1, rgb("#4E9E33"))]))
    c.fill()
    rnd = random.Random(3)
    for _ in range(5):
        x, y = rnd.uniform(60, w - 60), rnd.uniform(40, 170)
        for dx, r in ((-40, 34), (0, 50), (44, 36)):
            c.arc(x + dx, y, r, 0, 2 * math.pi)
        c.set_source_rgba(1, 1, 1, 0.85)
        c.fill()
    tank(c, 760, 390, 1.25)
    tank(c, 180, 420, 0.7, "#DE3424")
    for i, (x, y) in enumerate(((600, 300), (650, 250), (880, 260))):
        coin(c, x, y, 26 - i * 3)
    text(c, "TANK HEROES", 370, 150, 70, stroke=(*INK, 1))
    text(c, "Roll out and win!", 370, 226, 40, colour=(*rgb("#FFE36B"),), stroke=(*INK, 1))
    save(s, ADS, "Banner")


def ad_icon():
    size = 256
    s, c = surface(size, size)
    r = 56
    c.new_sub_path()
    for i, (x, y) in enumerate(((size - r, r), (size - r, size - r), (r, size - r), (r, r))):
        c.arc(x, y, r, (i - 1) * math.pi / 2, i * math.pi / 2)
    c.close_path()
    c.set_source(vgrad(0, size, [(0, rgb("#FFC54D")), (1, rgb("#F58A0B"))]))
    c.fill()
    tank(c, 128, 150, 0.78)
    sparkle(c, 206, 58, 30)
    save(s, ADS, "Icon")


def ad_tiles():
    colours = (("#C48BFF", "#8246DB"), ("#7ED957", "#3FA52A"), ("#FF7A66", "#DE3424"))
    for n, (top, bottom) in enumerate(colours, start=1):
        size = 300
        s, c = surface(size, size)
        c.rectangle(0, 0, size, size)
        c.set_source(vgrad(0, size, [(0, rgb(top)), (1, rgb(bottom))]))
        c.fill()
        if n == 1:
            coin(c, 150, 150, 80)
        elif n == 2:
            tank(c, 150, 170, 0.95)
        else:
            sparkle(c, 150, 150, 110)
        save(s, ADS, f"Tile{n}")


def main():
    lucky_bag(420, "LuckyBag")
    lucky_bag(200, "RainBag")
    gift_box()
    balloon()
    shake_item()
    glow()
    rain_sky()
    ad_banner()
    ad_icon()
    ad_tiles()


if __name__ == "__main__":
    main()
