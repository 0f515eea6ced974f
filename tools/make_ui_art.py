#!/usr/bin/python3
"""Draws the UI kit's pictures into resources/Textures/UI (deterministic; run from anywhere).

Set-up: apt-get install python3-cairo (pycairo; the game's build does not need it).
Fonts: fonts-wqy-microhei for the Chinese logo, DejaVu Sans Bold for the English one.

Everything is drawn at 2x: one pixel of art is one unit of the 1080 x 1920 canvas, so an
image at its native size on that canvas shows every pixel. Pictures that stretch (buttons,
frames, bars) are nine-patch sliced; each writes a side file "<Name>.sprite.json" holding
its border in pixels, [left, bottom, right, top], which the engine reads with the picture.

The palette and the sizes are the ones written down in resources/UI/README.md; change them
here and there together.
"""
import json
import math
from pathlib import Path

import cairo

OUT = Path(__file__).resolve().parent.parent / "resources/Textures/UI"


def hex_rgb(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


# One palette: saturated accents on a warm neutral. (top, bottom, edge) for each button.
BUTTONS = {
    "Green": ("#7ED957", "#3FA52A", "#2A7419"),    # go, confirm, next
    "Blue": ("#5EC2FF", "#2784E0", "#1A5AA3"),     # neutral
    "Orange": ("#FFC54D", "#F58A0B", "#B05C00"),   # secondary action, shop
    "Red": ("#FF7A66", "#DE3424", "#981E14"),      # danger, close
    "Purple": ("#C48BFF", "#8246DB", "#56269C"),   # rewards, videos
    "Grey": ("#D3D6DB", "#9DA2AB", "#6C717B"),     # disabled
}
INK = "#3B2414"          # dark brown outline of icons and titles
CREAM = "#FFF7E8"        # panel body
CREAM_DARK = "#F3DDB8"   # panel inner rim
FRAME_EDGE = "#8A5426"   # panel outer rim
GOLD = ("#FFE36B", "#F5A915", "#B86E00")
WHITE = "#FFFFFF"


# --------------------------------------------------------------------------- helpers

def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def save(s, name, border=None):
    OUT.mkdir(parents=True, exist_ok=True)
    s.write_to_png(str(OUT / f"{name}.png"))
    side = OUT / f"{name}.sprite.json"
    if border is not None:
        side.write_text(json.dumps({"border": list(border)}) + "\n")
    elif side.exists():
        side.unlink()


def rounded(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, col in stops:
        g.add_color_stop_rgba(t, *(hex_rgb(col) if isinstance(col, str) else col))
    return g


def fill(c, src):
    if isinstance(src, str):
        c.set_source_rgba(*hex_rgb(src))
    elif isinstance(src, tuple):
        c.set_source_rgba(*src)
    else:
        c.set_source(src)


def soft_shadow(c, draw_path, dy, alpha, spread=4):
    """A cheap blurred shadow: the shape stroked wide at falling alpha, then filled."""
    c.save()
    c.translate(0, dy)
    for i in range(spread, 0, -1):
        draw_path()
        c.set_source_rgba(0, 0, 0, alpha / (spread + 1))
        c.set_line_width(i * 3)
        c.stroke()
    draw_path()
    c.set_source_rgba(0, 0, 0, alpha)
    c.fill()
    c.restore()


def star(c, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    c.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        (c.move_to if i == 0 else c.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    c.close_path()


def outlined(c, path, fill_src, outline=INK, width=6):
    path()
    fill(c, outline)
    c.set_line_width(width * 2)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.stroke_preserve()
    fill(c, fill_src)
    c.fill()


def raised(c, path, fill_src, dy, alpha, spread, outline=INK, width=6):
    """An outlined shape over its soft shadow, `dy` below."""
    soft_shadow(c, path, dy, alpha, spread)
    outlined(c, path, fill_src, outline=outline, width=width)


def raised_disc(c, cx, cy, r, fill_src, dy, alpha, spread, outline=INK, width=6):
    raised(c, lambda: c.arc(cx, cy, r, 0, 2 * math.pi), fill_src, dy, alpha, spread, outline,
           width)


# --------------------------------------------------------------------------- buttons

def pill_button(name, top, bottom, edge, w=192, h=144, r=48, depth=14):
    """A rounded button with a darker bottom edge and a gloss; nine-patch sliced."""
    s, c = surface(w, h)
    body_h = h - depth - 6
    soft_shadow(c, lambda: rounded(c, 4, 6, w - 8, h - 10, r), 0, 0.22, 2)
    rounded(c, 4, depth + 2, w - 8, body_h, r)  # the bottom edge shows below the face
    fill(c, edge)
    c.fill()
    rounded(c, 4, 2, w - 8, body_h, r)
    fill(c, vgrad(2, 2 + body_h, [(0, top), (1, bottom)]))
    c.fill()
    # A thin light rim and a gloss on the upper half.
    rounded(c, 7, 5, w - 14, body_h - 6, r - 3)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.set_line_width(3)
    c.stroke()
    rounded(c, 16, 10, w - 32, body_h * 0.42, r * 0.6)
    fill(c, vgrad(10, 10 + body_h * 0.42, [(0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0.08))]))
    c.fill()
    save(s, name, border=(r + 8, r + depth + 8, r + 8, r + 4))


def round_button(name, top, bottom, edge, d=136, depth=12):
    s, c = surface(d, d + depth)
    rr = d / 2 - 4
    cx = d / 2
    soft_shadow(c, lambda: c.arc(cx, d / 2 + depth / 2 + 2, rr, 0, 2 * math.pi), 0, 0.2, 2)
    c.arc(cx, d / 2 + depth, rr, 0, 2 * math.pi)
    fill(c, edge)
    c.fill()
    c.arc(cx, d / 2, rr, 0, 2 * math.pi)
    fill(c, vgrad(4, d - 4, [(0, top), (1, bottom)]))
    c.fill()
    c.arc(cx, d / 2, rr - 3, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.set_line_width(3)
    c.stroke()
    c.save()
    c.translate(cx, d * 0.3)
    c.scale(1, 0.55)
    c.arc(0, 0, rr * 0.7, 0, 2 * math.pi)
    c.restore()
    fill(c, vgrad(d * 0.1, d * 0.5, [(0, (1, 1, 1, 0.5)), (1, (1, 1, 1, 0.05))]))
    c.fill()
    save(s, name)


# --------------------------------------------------------------------------- icons
# Icons are 112 x 112 with a dark outline, so they read on any background.

ICON = 112


def icon_surface():
    return surface(ICON, ICON)


def coin(c, cx, cy, r):
    outlined(c, lambda: c.arc(cx, cy, r, 0, 2 * math.pi),
             vgrad(cy - r, cy + r, [(0, GOLD[0]), (1, GOLD[1])]), width=5)
    c.arc(cx, cy, r * 0.72, 0, 2 * math.pi)
    fill(c, hex_rgb(GOLD[2], 0.55))
    c.set_line_width(4)
    c.stroke()
    star(c, cx, cy, r * 0.45, r * 0.2)
    fill(c, hex_rgb("#FFF6C2"))
    c.fill()
    c.arc(cx - r * 0.35, cy - r * 0.4, r * 0.15, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.8)
    c.fill()


def icon_coin():
    s, c = icon_surface()
    coin(c, 56, 56, 46)
    save(s, "IconCoin")


def bolt_path(c, ox, oy, k):
    pts = [(62, 6), (22, 62), (50, 62), (40, 106), (90, 44), (60, 44), (76, 6)]
    c.new_sub_path()
    for i, (x, y) in enumerate(pts):
        (c.move_to if i == 0 else c.line_to)(ox + x * k, oy + y * k)
    c.close_path()


def icon_stamina():
    s, c = icon_surface()
    outlined(c, lambda: bolt_path(c, 0, 0, 1.0),
             vgrad(6, 106, [(0, "#C8FF6B"), (1, "#36C23A")]), width=5)
    save(s, "IconStamina")


def icon_wave():
    s, c = icon_surface()
    # A red flag on a pole: the wave counter.
    outlined(c, lambda: rounded(c, 20, 8, 10, 98, 5), "#C9CED6", width=4)

    def flag():
        c.move_to(30, 14)
        c.curve_to(56, 4, 70, 30, 98, 18)
        c.line_to(98, 62)
        c.curve_to(70, 74, 56, 48, 30, 58)
        c.close_path()
    outlined(c, flag, vgrad(10, 70, [(0, "#FF6F5E"), (1, "#D42C1E")]), width=5)
    star(c, 62, 38, 12, 5)
    fill(c, WHITE)
    c.fill()
    save(s, "IconWave")


def heart_path(c, cx, cy, k):
    c.move_to(cx, cy + 34 * k)
    c.curve_to(cx - 60 * k, cy - 6 * k, cx - 30 * k, cy - 50 * k, cx, cy - 22 * k)
    c.curve_to(cx + 30 * k, cy - 50 * k, cx + 60 * k, cy - 6 * k, cx, cy + 34 * k)
    c.close_path()


def icon_heart():
    s, c = icon_surface()
    outlined(c, lambda: heart_path(c, 56, 58, 1.15),
             vgrad(20, 100, [(0, "#FF7F8E"), (1, "#E0223A")]), width=5)
    c.arc(38, 40, 8, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.75)
    c.fill()
    save(s, "IconHeart")


def badge(c, top, bottom):
    outlined(c, lambda: rounded(c, 8, 8, 96, 96, 26),
             vgrad(8, 104, [(0, top), (1, bottom)]), width=4)
    rounded(c, 14, 12, 84, 36, 18)
    c.set_source_rgba(1, 1, 1, 0.25)
    c.fill()


def item_fire_power():
    s, c = icon_surface()
    badge(c, "#FF9A4D", "#D6401A")

    def flame():
        c.move_to(56, 18)
        c.curve_to(80, 40, 86, 58, 80, 74)
        c.curve_to(74, 92, 38, 96, 32, 74)
        c.curve_to(28, 60, 38, 50, 42, 42)
        c.curve_to(46, 54, 50, 56, 54, 56)
        c.curve_to(50, 42, 50, 30, 56, 18)
        c.close_path()
    outlined(c, flame, vgrad(18, 94, [(0, "#FFF27A"), (1, "#FF8A1F")]), width=4)
    save(s, "ItemFirePower")


def item_repair():
    s, c = icon_surface()
    badge(c, "#FFFFFF", "#D9DEE6")
    outlined(c, lambda: (rounded(c, 44, 24, 24, 64, 6), rounded(c, 24, 44, 64, 24, 6)),
             vgrad(24, 88, [(0, "#FF6B6B"), (1, "#D8232E")]), width=4)
    save(s, "ItemRepair")


def shield_path(c, cx, cy, k):
    c.move_to(cx, cy - 40 * k)
    c.curve_to(cx + 20 * k, cy - 30 * k, cx + 34 * k, cy - 32 * k, cx + 36 * k, cy - 30 * k)
    c.curve_to(cx + 38 * k, cy + 6 * k, cx + 26 * k, cy + 30 * k, cx, cy + 42 * k)
    c.curve_to(cx - 26 * k, cy + 30 * k, cx - 38 * k, cy + 6 * k, cx - 36 * k, cy - 30 * k)
    c.curve_to(cx - 34 * k, cy - 32 * k, cx - 20 * k, cy - 30 * k, cx, cy - 40 * k)
    c.close_path()


def item_shield():
    s, c = icon_surface()
    badge(c, "#7FD4FF", "#2479D6")
    outlined(c, lambda: shield_path(c, 56, 56, 1.0),
             vgrad(16, 98, [(0, "#E9F7FF"), (1, "#9FD3F5")]), width=4)
    star(c, 56, 54, 16, 7)
    fill(c, "#2B8CE8")
    c.fill()
    save(s, "ItemShield")


def item_speed():
    s, c = icon_surface()
    badge(c, "#9DF07A", "#2E9E38")

    def chevrons():
        for ox in (0, 26):
            c.move_to(26 + ox, 28)
            c.line_to(54 + ox, 56)
            c.line_to(26 + ox, 84)
            c.line_to(40 + ox, 84)
            c.line_to(68 + ox, 56)
            c.line_to(40 + ox, 28)
            c.close_path()
    outlined(c, chevrons, vgrad(28, 84, [(0, "#FFFFFF"), (1, "#FFF08A")]), width=4)
    save(s, "ItemSpeed")


# Glyphs drawn white with a dark shadow, to sit on the round buttons (96 x 96).
GLYPH = 96


def glyph(name, draw):
    s, c = surface(GLYPH, GLYPH)
    c.save()
    c.translate(0, 4)
    draw(c)
    c.set_source_rgba(0, 0, 0, 0.28)
    c.fill()
    c.restore()
    draw(c)
    fill(c, WHITE)
    c.fill()
    save(s, name)


def g_pause(c):
    rounded(c, 24, 18, 18, 60, 6)
    rounded(c, 54, 18, 18, 60, 6)


def g_play(c):
    c.move_to(30, 16)
    c.line_to(78, 48)
    c.line_to(30, 80)
    c.close_path()


def g_home(c):
    c.move_to(48, 12)
    c.line_to(88, 48)
    c.line_to(76, 48)
    c.line_to(76, 84)
    c.line_to(56, 84)
    c.line_to(56, 62)
    c.line_to(40, 62)
    c.line_to(40, 84)
    c.line_to(20, 84)
    c.line_to(20, 48)
    c.line_to(8, 48)
    c.close_path()


def g_restart(c):
    # A ring turning clockwise (y is down here), open at the top right, with its arrowhead
    # at the open end pointing along the turn.
    cx, cy, r_out, r_in = 48, 52, 34, 19
    start, end = math.radians(-40), math.radians(250)
    c.new_sub_path()
    c.arc(cx, cy, r_out, start, end)
    c.arc_negative(cx, cy, r_in, end, start)
    c.close_path()
    mid = (r_out + r_in) / 2
    ex, ey = cx + mid * math.cos(end), cy + mid * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)  # direction of the turn at the end
    nx, ny = math.cos(end), math.sin(end)   # outward
    half = 20
    c.move_to(ex + nx * half, ey + ny * half)
    c.line_to(ex + tx * 22, ey + ty * 22)
    c.line_to(ex - nx * half, ey - ny * half)
    c.close_path()


def g_gear(c):
    teeth = 8
    c.new_sub_path()
    for i in range(teeth * 4):
        a = i * math.pi * 2 / (teeth * 4)
        r = 40 if (i % 4) in (0, 1) else 30
        (c.move_to if i == 0 else c.line_to)(48 + r * math.cos(a), 48 + r * math.sin(a))
    c.close_path()
    c.new_sub_path()
    c.arc_negative(48, 48, 13, 2 * math.pi, 0)
    c.close_path()


def g_close(c):
    c.save()
    c.translate(48, 48)
    c.rotate(math.pi / 4)
    rounded(c, -38, -9, 76, 18, 9)
    rounded(c, -9, -38, 18, 76, 9)
    c.restore()


def g_plus(c):
    rounded(c, 38, 12, 20, 72, 10)
    rounded(c, 12, 38, 72, 20, 10)


def icon_lock():
    s, c = icon_surface()
    c.new_sub_path()
    c.arc(56, 46, 24, math.pi, 0)
    c.line_to(70, 52)
    c.arc_negative(56, 46, 12, 0, math.pi)
    c.close_path()
    fill(c, INK)
    c.set_line_width(8)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke_preserve()
    fill(c, "#D0D5DC")
    c.fill()
    outlined(c, lambda: rounded(c, 22, 48, 68, 52, 12),
             vgrad(48, 100, [(0, GOLD[0]), (1, GOLD[1])]), width=4)
    c.arc(56, 68, 7, 0, 2 * math.pi)
    c.move_to(52, 70)
    c.line_to(60, 70)
    c.line_to(58, 86)
    c.line_to(54, 86)
    c.close_path()
    fill(c, INK)
    c.fill()
    save(s, "IconLock")


def close_button():
    """A red round button with a white cross, for panel corners (complete)."""
    d = 104
    s, c = surface(d, d + 8)
    c.arc(52, 60, 46, 0, 2 * math.pi)
    fill(c, BUTTONS["Red"][2])
    c.fill()
    c.arc(52, 52, 46, 0, 2 * math.pi)
    fill(c, INK)
    c.set_line_width(6)
    c.stroke_preserve()
    fill(c, vgrad(6, 98, [(0, BUTTONS["Red"][0]), (1, BUTTONS["Red"][1])]))
    c.fill()
    c.save()
    c.translate(52, 52)
    c.rotate(math.pi / 4)
    rounded(c, -28, -7, 56, 14, 7)
    rounded(c, -7, -28, 14, 56, 7)
    c.restore()
    fill(c, WHITE)
    c.fill()
    save(s, "CloseButton")


# --------------------------------------------------------------------------- tanks

def tank_picture(name, body, dark, level):
    """A tank seen from the front quarter, for the HUD; more armour and guns as it grows."""
    w, h = 224, 176
    s, c = surface(w, h)
    c.save()
    c.translate(112, 160)
    c.scale(1, 0.28)
    c.arc(0, 0, 96, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(0, 0, 0, 0.25)
    c.fill()
    # Tracks.
    outlined(c, lambda: rounded(c, 18, 112, 188, 44, 22), "#4A4F57", width=5)
    for i in range(6):
        c.arc(44 + i * 27, 134, 11, 0, 2 * math.pi)
        fill(c, "#9AA1AB")
        c.fill()
    # Hull.
    def hull():
        c.move_to(24, 116)
        c.line_to(40, 78)
        c.line_to(184, 78)
        c.line_to(200, 116)
        c.close_path()
    outlined(c, hull, vgrad(78, 116, [(0, body), (1, dark)]), width=5)
    if level >= 1:
        # Side skirts.
        outlined(c, lambda: rounded(c, 14, 104, 196, 16, 6), dark, width=4)
    # Barrel(s).
    barrels = [0] if level < 2 else [-10, 10]
    for dy in barrels:
        outlined(c, lambda: rounded(c, 120, 52 + dy, 96, 16, 6), "#6B7380", width=4)
        outlined(c, lambda: rounded(c, 200, 48 + dy, 20, 24, 5), "#4A4F57", width=4)
    # Turret.
    outlined(c, lambda: rounded(c, 64, 34, 96, 52, 22),
             vgrad(34, 86, [(0, body), (1, dark)]), width=5)
    rounded(c, 74, 40, 60, 14, 7)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.fill()
    if level >= 1:
        outlined(c, lambda: rounded(c, 92, 20, 36, 18, 6), dark, width=4)
    if level >= 2:
        star(c, 112, 62, 16, 7)
        fill(c, GOLD[0])
        c.fill_preserve()
        fill(c, INK)
        c.set_line_width(3)
        c.stroke()
    save(s, name)


# --------------------------------------------------------------------------- frames and bars

def panel_frame():
    w = h = 256
    r = 56
    s, c = surface(w, h)
    soft_shadow(c, lambda: rounded(c, 8, 8, w - 16, h - 16, r), 6, 0.3, 3)
    rounded(c, 8, 8, w - 16, h - 20, r)
    fill(c, FRAME_EDGE)
    c.fill()
    rounded(c, 16, 14, w - 32, h - 34, r - 8)
    fill(c, CREAM_DARK)
    c.fill()
    rounded(c, 26, 22, w - 52, h - 52, r - 16)
    fill(c, vgrad(22, h - 30, [(0, "#FFFDF7"), (1, CREAM)]))
    c.fill()
    save(s, "PanelFrame", border=(r + 16, r + 20, r + 16, r + 16))


def card_frame():
    w = h = 128
    r = 28
    s, c = surface(w, h)
    rounded(c, 4, 8, w - 8, h - 10, r)
    fill(c, hex_rgb("#D8B98C"))
    c.fill()
    rounded(c, 4, 4, w - 8, h - 12, r)
    fill(c, vgrad(4, h - 8, [(0, "#FFFFFF"), (1, "#FBEFD9")]))
    c.fill()
    rounded(c, 5, 5, w - 10, h - 14, r - 1)
    fill(c, hex_rgb("#E6CFA8"))
    c.set_line_width(2)
    c.stroke()
    save(s, "CardFrame", border=(r + 6, r + 10, r + 6, r + 6))


def ribbon():
    """The header ribbon of a panel: a blue band with folded tails in its side borders."""
    w, h = 384, 132
    s, c = surface(w, h)
    tail = 56

    def tail_shape(x0, dirn):
        c.move_to(x0, 36)
        c.line_to(x0 - dirn * tail, 36)
        c.line_to(x0 - dirn * (tail - 22), 74)
        c.line_to(x0 - dirn * tail, 112)
        c.line_to(x0, 112)
        c.close_path()
    for x0, d in ((tail + 4, 1), (w - tail - 4, -1)):
        outlined(c, lambda: tail_shape(x0, d), "#1C5FA8", width=4)
    # Folds where the band meets the tails.
    for x0, d in ((tail + 4, 1), (w - tail - 4, -1)):
        c.move_to(x0, 96)
        c.line_to(x0 + d * 20, 112)
        c.line_to(x0, 112)
        c.close_path()
        fill(c, "#123F73")
        c.fill()
    outlined(c, lambda: rounded(c, tail - 8, 8, w - 2 * tail + 16, 92, 14),
             vgrad(8, 100, [(0, "#6CC8FF"), (0.5, "#2E8FEA"), (1, "#1D6FCC")]), width=4)
    rounded(c, tail + 2, 14, w - 2 * tail - 4, 30, 10)
    c.set_source_rgba(1, 1, 1, 0.3)
    c.fill()
    save(s, "PanelRibbon", border=(tail + 28, 36, tail + 28, 36))


def bar_back():
    w, h = 96, 48
    s, c = surface(w, h)
    rounded(c, 2, 2, w - 4, h - 4, 22)
    fill(c, hex_rgb("#2A1A10", 0.85))
    c.fill()
    rounded(c, 6, 6, w - 12, h - 12, 18)
    fill(c, vgrad(6, h - 6, [(0, hex_rgb("#000000", 0.55)), (1, hex_rgb("#4A3526", 0.7))]))
    c.fill()
    save(s, "BarBack", border=(24, 22, 24, 22))


def bar_fill(name, top, bottom):
    w, h = 72, 36
    s, c = surface(w, h)
    rounded(c, 0, 0, w, h, 17)
    fill(c, vgrad(0, h, [(0, top), (1, bottom)]))
    c.fill()
    rounded(c, 8, 4, w - 16, 11, 5)
    c.set_source_rgba(1, 1, 1, 0.45)
    c.fill()
    save(s, name, border=(18, 17, 18, 17))


def counter_back():
    w, h = 120, 72
    s, c = surface(w, h)
    rounded(c, 2, 4, w - 4, h - 6, 32)
    fill(c, hex_rgb("#1E130B", 0.55))
    c.fill()
    rounded(c, 2, 2, w - 4, h - 6, 32)
    fill(c, hex_rgb("#000000", 0.0))
    c.set_source_rgba(1, 1, 1, 0.18)
    c.set_line_width(3)
    c.stroke()
    save(s, "CounterBack", border=(36, 36, 36, 34))


def toggle(name, on):
    w, h = 176, 96
    s, c = surface(w, h)
    track_top, track_bottom, edge = (("#8BE06A", "#3FA52A", "#2A7419") if on
                                     else ("#C9CDD3", "#9DA2AB", "#6C717B"))
    rounded(c, 4, 10, w - 8, h - 14, (h - 14) / 2)
    fill(c, edge)
    c.fill()
    rounded(c, 4, 4, w - 8, h - 14, (h - 14) / 2)
    fill(c, vgrad(4, h - 10, [(0, track_bottom), (1, track_top)]))
    c.fill()
    kx = w - 46 if on else 46
    c.arc(kx, 42, 34, 0, 2 * math.pi)
    fill(c, hex_rgb("#000000", 0.2))
    c.fill()
    c.arc(kx, 38, 34, 0, 2 * math.pi)
    fill(c, vgrad(4, 72, [(0, "#FFFFFF"), (1, "#E3E6EA")]))
    c.fill()
    save(s, name)


def dimmer():
    """A full-screen dimmer: darker towards the edges, drawn stretched."""
    w, h = 128, 224
    s, c = surface(w, h)
    g = cairo.RadialGradient(w / 2, h / 2, 10, w / 2, h / 2, h * 0.62)
    g.add_color_stop_rgba(0, 0.05, 0.03, 0.08, 0.55)
    g.add_color_stop_rgba(1, 0.02, 0.01, 0.04, 0.82)
    c.save()
    c.scale(1, 1)
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()
    c.restore()
    save(s, "Dimmer")


def focus_ring():
    w = h = 96
    s, c = surface(w, h)
    for i, a in ((10, 0.18), (7, 0.35), (4, 1.0)):
        rounded(c, 12 - i / 2, 12 - i / 2, w - 24 + i, h - 24 + i, 34)
        c.set_source_rgba(1.0, 0.86, 0.2, a)
        c.set_line_width(i)
        c.stroke()
    save(s, "FocusRing", border=(40, 40, 40, 40))


def pips():
    for name, on in (("PipOn", True), ("PipOff", False)):
        s, c = surface(40, 40)
        outlined(c, lambda: rounded(c, 6, 6, 28, 28, 9),
                 vgrad(6, 34, [(0, GOLD[0]), (1, GOLD[1])]) if on else hex_rgb("#CFC4B3"),
                 outline=INK if on else "#9C8F7C", width=3)
        save(s, name)


def joystick():
    d = 320
    s, c = surface(d, d)
    c.arc(d / 2, d / 2, d / 2 - 6, 0, 2 * math.pi)
    c.set_source_rgba(0.05, 0.08, 0.12, 0.30)
    c.fill_preserve()
    c.set_source_rgba(1, 1, 1, 0.55)
    c.set_line_width(6)
    c.stroke()
    c.arc(d / 2, d / 2, d / 2 - 40, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.14)
    c.set_line_width(3)
    c.stroke()
    for k in range(4):
        a = k * math.pi / 2
        cx, cy = d / 2 + math.cos(a) * (d / 2 - 26), d / 2 + math.sin(a) * (d / 2 - 26)
        c.save()
        c.translate(cx, cy)
        c.rotate(a)
        c.move_to(8, 0)
        c.line_to(-6, -12)
        c.line_to(-6, 12)
        c.close_path()
        c.restore()
        c.set_source_rgba(1, 1, 1, 0.6)
        c.fill()
    save(s, "JoystickBase")

    d = 152
    s, c = surface(d, d)
    c.arc(d / 2, d / 2 + 4, d / 2 - 8, 0, 2 * math.pi)
    c.set_source_rgba(0, 0, 0, 0.25)
    c.fill()
    c.arc(d / 2, d / 2, d / 2 - 8, 0, 2 * math.pi)
    g = cairo.RadialGradient(d * 0.4, d * 0.35, 4, d / 2, d / 2, d / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.85)
    g.add_color_stop_rgba(1, 0.75, 0.82, 0.9, 0.6)
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgba(1, 1, 1, 0.8)
    c.set_line_width(4)
    c.stroke()
    save(s, "JoystickKnob")


# --------------------------------------------------------------------------- backgrounds and logos

def sunburst_sky(c, w, h, sky, rays=20, ray_alpha=0.10, sun=(1, 1, 0.9, 0.55), sun_radius=380):
    """A sky gradient, light rays from a sun at 42 % of the height, and the sun's glow."""
    c.rectangle(0, 0, w, h)
    fill(c, vgrad(0, h, sky))
    c.fill()
    cx, cy = w / 2, h * 0.42
    for i in range(rays):
        a0 = i * 2 * math.pi / rays
        c.move_to(cx, cy)
        c.arc(cx, cy, h, a0, a0 + math.pi / rays)
        c.close_path()
        c.set_source_rgba(1, 1, 1, ray_alpha)
        c.fill()
    g = cairo.RadialGradient(cx, cy, 10, cx, cy, sun_radius)
    g.add_color_stop_rgba(0, *sun)
    g.add_color_stop_rgba(1, sun[0], sun[1], sun[2], 0.0)
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()


def hills_and_ground(c, w, h, bands, ground, waves=(3.2, 8, 0.4)):
    """Bands of wavy hills, back to front ((base, amplitude, phase, colour) each), then the
    ground from 76 % of the height down. `waves`: the two waves' periods across the width
    and the second one's share of the amplitude."""
    slow, fast, share = waves
    for base, amp, phase, col in bands:
        c.move_to(0, h)
        for x in range(0, w + 1, 8):
            y = base - amp * math.sin(x / w * slow * math.pi + phase) - amp * share * math.sin(
                x / w * fast * math.pi + phase * 2)
            c.line_to(x, y)
        c.line_to(w, h)
        c.close_path()
        fill(c, col)
        c.fill()
    c.rectangle(0, h * 0.76, w, h * 0.24)
    fill(c, vgrad(h * 0.76, h, ground))
    c.fill()


def loading_background():
    """A warm sunburst over a sky, with hills. Square, and drawn to be cropped: a portrait
    screen sees its middle columns, a landscape one its middle rows (from 22 % to 78 % of
    the height), so the sun, clouds and hills sit where both crops keep them."""
    w = h = 1024
    s, c = surface(w, h)
    sunburst_sky(c, w, h, [(0, "#3AA0F0"), (0.5, "#8FD3FF"), (0.75, "#FFE7A8"), (1, "#FFE7A8")])
    # Clouds, inside the middle columns and rows.
    for x, y, k in ((330, 300, 0.9), (700, 380, 0.75), (420, 500, 0.5), (640, 250, 0.5)):
        for dx, dy, r in ((0, 0, 60), (55, 10, 48), (-55, 12, 44), (20, -30, 46)):
            c.new_sub_path()
            c.arc(x + dx * k, y + dy * k, r * k, 0, 2 * math.pi)
        c.set_source_rgba(1, 1, 1, 0.85)
        c.fill()
    hills_and_ground(c, w, h, ((h * 0.62, 34, 0.3, "#7FC46A"), (h * 0.67, 28, 1.7, "#5EAE4D"),
                               (h * 0.72, 22, 3.1, "#4C9A3E")),
                     [(0, "#D4A865"), (1, "#B9894A")])
    c.rectangle(0, h * 0.76, w, 6)
    fill(c, hex_rgb("#8A6A3A", 0.5))
    c.fill()
    save(s, "LoadingBackground")


def chunky_text(c, text, family, size, x, y, fill_top, fill_bottom, slant=cairo.FONT_SLANT_NORMAL):
    c.select_font_face(family, slant, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(size)
    ext = c.text_extents(text)
    tx = x - ext.x_bearing - ext.width / 2
    ty = y - ext.y_bearing - ext.height / 2

    def path():
        c.new_path()
        c.move_to(tx, ty)
        c.text_path(text)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    # Drop shadow, dark outline, white rim, gradient face.
    c.save()
    c.translate(0, 10)
    path()
    c.set_source_rgba(0, 0, 0, 0.35)
    c.set_line_width(size * 0.22)
    c.stroke()
    c.restore()
    path()
    fill(c, INK)
    c.set_line_width(size * 0.2)
    c.stroke()
    path()
    fill(c, WHITE)
    c.set_line_width(size * 0.09)
    c.stroke()
    path()
    fill(c, vgrad(y - size / 2, y + size / 2, [(0, fill_top), (0.55, fill_bottom), (1, "#E0580B")]))
    c.fill()
    c.new_path()
    return ext


def logo(name, text, family, size, sub=None):
    w, h = 960, 420
    s, c = surface(w, h)
    # A blue plate with a star behind the letters.
    outlined(c, lambda: rounded(c, 90, 70, w - 180, 250, 70),
             vgrad(70, 320, [(0, "#4FB6FF"), (1, "#1D63C2")]), width=8)
    rounded(c, 120, 86, w - 240, 80, 40)
    c.set_source_rgba(1, 1, 1, 0.22)
    c.fill()
    for sx, sy, r in ((120, 80, 40), (w - 120, 90, 34), (w - 150, 330, 26)):
        outlined(c, lambda: star(c, sx, sy, r, r * 0.45), GOLD[0], width=5)
    chunky_text(c, text, family, size, w / 2, 190, "#FFF36B", "#FFB020")
    if sub:
        c.select_font_face("WenQuanYi Micro Hei" if sub[0] > "~" else "DejaVu Sans",
                           cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        c.set_font_size(40)
        ext = c.text_extents(sub)
        outlined(c, lambda: rounded(c, w / 2 - ext.width / 2 - 30, 300, ext.width + 60, 64, 32),
                 vgrad(300, 364, [(0, BUTTONS["Red"][0]), (1, BUTTONS["Red"][1])]), width=5)
        c.move_to(w / 2 - ext.x_bearing - ext.width / 2, 332 - ext.y_bearing - ext.height / 2)
        c.set_source_rgba(1, 1, 1, 1)
        c.show_text(sub)
    save(s, name)


def edge_marker():
    """An arrowhead pointing right (+x), red on an ink outline: the HUD turns it towards an
    enemy beyond the screen's edge."""
    s, c = surface(72, 72)

    def path():
        c.move_to(66, 36)
        c.line_to(14, 8)
        c.line_to(26, 36)
        c.line_to(14, 64)
        c.close_path()

    outlined(c, path, vgrad(8, 64, [(0, BUTTONS["Red"][0]), (1, BUTTONS["Red"][1])]), width=6)
    save(s, "EdgeMarker")


def main():
    for name, (top, bottom, edge) in BUTTONS.items():
        pill_button("Button" + name, top, bottom, edge)
        round_button("Round" + name, top, bottom, edge)
    icon_coin()
    icon_stamina()
    icon_wave()
    icon_heart()
    icon_lock()
    edge_marker()
    item_fire_power()
    item_repair()
    item_shield()
    item_speed()
    for name, draw in (("IconPause", g_pause), ("IconPlay", g_play), ("IconHome", g_home),
                       ("IconRestart", g_restart), ("IconSettings", g_gear),
                       ("IconClose", g_close), ("IconPlus", g_plus)):
        glyph(name, draw)
    close_button()
    tank_picture("TankBasic", "#5CA8FF", "#2763B8", 0)
    tank_picture("TankUpgraded", "#4FD1C5", "#1F8A88", 1)
    tank_picture("TankMax", "#FFB547", "#C46A0A", 2)
    panel_frame()
    card_frame()
    ribbon()
    bar_back()
    bar_fill("BarFillGreen", "#A8F07A", "#3FA52A")
    bar_fill("BarFillRed", "#FF8A7A", "#D8301F")
    bar_fill("BarFillGold", "#FFE97A", "#F5A915")
    counter_back()
    toggle("ToggleOn", True)
    toggle("ToggleOff", False)
    dimmer()
    focus_ring()
    pips()
    joystick()
    loading_background()
    logo("LogoZh", "坦克大战", "WenQuanYi Micro Hei", 168, "TANK BATTLE")
    logo("LogoEn", "TANK BATTLE", "DejaVu Sans", 96, "坦克大战")


if __name__ == "__main__":
    main()
