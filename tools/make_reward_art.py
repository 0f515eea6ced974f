#!/usr/bin/python3
"""Draws the pictures of the settings, sign-in and prize-wheel dialogs into
resources/Textures/UI (deterministic; run from anywhere, like make_ui_art.py, whose palette
and helpers it shares). The video glyph on the claim buttons, IconVideo, comes from
make_shop_art.py.

Set-up: apt-get install python3-cairo; fonts-dejavu-core for the numbers on the wheel.

The wheel's sector n is centred at 45 * (n - 1) degrees clockwise from the top: turning the
wheel by that angle counter-clockwise brings sector n under the pointer. The prizes follow
the wheel's prize table: odd sectors coins (100, 200, 300, 400), even ones stamina (1 to 4).
"""
import math

import cairo

import make_ui_art as kit
from make_ui_art import INK, WHITE, fill, hex_rgb, outlined, rounded, save, \
    star, surface, vgrad

WHEEL = 760
PRIZES = [(100, "coin"), (1, "stamina"), (200, "coin"), (2, "stamina"),
          (300, "coin"), (3, "stamina"), (400, "coin"), (4, "stamina")]


def number(c, text, x, y, size, face=WHITE, outline=INK, width=6):
    c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(size)
    ext = c.text_extents(text)
    c.new_path()
    c.move_to(x - ext.x_bearing - ext.width / 2, y - ext.y_bearing - ext.height / 2)
    c.text_path(text)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    fill(c, outline)
    c.set_line_width(width * 2)
    c.stroke_preserve()
    fill(c, face)
    c.fill()


def stamina(c, cx, cy, k):
    outlined(c, lambda: kit.bolt_path(c, cx - 56 * k, cy - 56 * k, k),
             vgrad(cy - 50 * k, cy + 50 * k, [(0, "#C8FF6B"), (1, "#36C23A")]), width=5)


def wheel():
    s, c = surface(WHEEL, WHEEL)
    cx = cy = WHEEL / 2
    r_rim, r_face = WHEEL / 2 - 6, WHEEL / 2 - 44
    # Rim: dark edge, gold band, bulbs.
    c.arc(cx, cy, r_rim, 0, 2 * math.pi)
    fill(c, INK)
    c.fill()
    c.arc(cx, cy, r_rim - 8, 0, 2 * math.pi)
    fill(c, vgrad(0, WHEEL, [(0, "#FFE36B"), (1, "#E08A0B")]))
    c.fill()
    for i in range(16):
        a = -math.pi / 2 + (i + 0.5) * math.pi / 8
        bx, by = cx + (r_rim - 24) * math.cos(a), cy + (r_rim - 24) * math.sin(a)
        c.arc(bx, by, 9, 0, 2 * math.pi)
        fill(c, "#FFFBE0" if i % 2 == 0 else "#FF7A66")
        c.fill()
    c.arc(cx, cy, r_face + 4, 0, 2 * math.pi)
    fill(c, INK)
    c.fill()
    colours = {"coin": ("#FFB547", "#F57F0B"), "stamina": ("#B57BFF", "#7A3FD6")}
    for n, (amount, kind) in enumerate(PRIZES):
        mid = -math.pi / 2 + n * math.pi / 4
        a0, a1 = mid - math.pi / 8, mid + math.pi / 8
        c.move_to(cx, cy)
        c.arc(cx, cy, r_face, a0, a1)
        c.close_path()
        top, bottom = colours[kind]
        g = cairo.RadialGradient(cx, cy, 40, cx, cy, r_face)
        g.add_color_stop_rgba(0, *hex_rgb(bottom))
        g.add_color_stop_rgba(1, *hex_rgb(top))
        c.set_source(g)
        c.fill_preserve()
        c.set_source_rgba(*hex_rgb("#FFF7E8"))
        c.set_line_width(5)
        c.stroke()
        # Icon and amount, upright when the sector is at the top.
        c.save()
        c.translate(cx, cy)
        c.rotate(mid + math.pi / 2)
        if kind == "coin":
            kit.coin(c, 0, -r_face + 92, 44)
            number(c, str(amount), 0, -r_face + 172, 46)
        else:
            stamina(c, 0, -r_face + 92, 0.82)
            number(c, "x" + str(amount), 0, -r_face + 172, 46)
        c.restore()
    save(s, "Wheel")


def wheel_pointer():
    w, h = 120, 170
    s, c = surface(w, h)

    def pin():
        c.new_path()
        c.move_to(w / 2, h - 8)
        c.line_to(16, 62)
        c.arc(w / 2, 58, 44, math.pi, 0)
        c.line_to(w - 16, 62)
        c.close_path()
    kit.raised(c, pin, vgrad(10, h, [(0, "#FF7A66"), (1, "#C42A1B")]), 6, 0.3, 3, width=5)
    c.arc(w / 2, 58, 20, 0, 2 * math.pi)
    fill(c, vgrad(38, 78, [(0, "#FFF6C2"), (1, "#F5A915")]))
    c.fill()
    save(s, "WheelPointer")


def wheel_hub():
    d = 200
    s, c = surface(d, d)
    kit.raised_disc(c, d / 2, d / 2, 84, vgrad(16, 184, [(0, "#FFE36B"), (1, "#E08A0B")]), 6, 0.35,
                    3)
    c.arc(d / 2, d / 2, 62, 0, 2 * math.pi)
    fill(c, vgrad(38, 162, [(0, "#FF7A66"), (1, "#C42A1B")]))
    c.fill()
    star(c, d / 2, d / 2 + 4, 44, 19)
    fill(c, "#FFF6C2")
    c.fill()
    save(s, "WheelHub")


# ------------------------------------------------------------------------ glyphs

def g_music(c):
    c.new_sub_path()
    c.move_to(38, 20)
    c.line_to(80, 10)
    c.line_to(80, 66)
    c.arc(66, 68, 14, 0, 2 * math.pi)
    c.close_path()
    c.new_sub_path()
    c.move_to(38, 20)
    c.line_to(48, 18)
    c.line_to(48, 76)
    c.arc(30, 76, 15, 0, 2 * math.pi)
    c.close_path()
    c.new_sub_path()
    rounded(c, 38, 14, 42, 12, 3)
    c.new_sub_path()
    c.rectangle(38, 18, 10, 60)
    c.new_sub_path()
    c.rectangle(70, 12, 10, 58)
    c.new_sub_path()
    c.arc(30, 76, 15, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc(62, 70, 15, 0, 2 * math.pi)


def g_speaker(c):
    c.new_sub_path()
    c.move_to(14, 36)
    c.line_to(32, 36)
    c.line_to(54, 16)
    c.line_to(54, 80)
    c.line_to(32, 60)
    c.line_to(14, 60)
    c.close_path()
    for r in (16, 30):
        c.new_sub_path()
        c.arc(56, 48, r + 6, -0.8, 0.8)
        c.arc_negative(56, 48, r, 0.8, -0.8)
        c.close_path()


def slashed(draw):
    def out(c):
        draw(c)
        c.new_sub_path()
        c.move_to(14, 22)
        c.line_to(22, 14)
        c.line_to(84, 76)
        c.line_to(76, 84)
        c.close_path()
    return out


def g_check(c):
    c.new_sub_path()
    c.move_to(12, 50)
    c.line_to(24, 38)
    c.line_to(40, 54)
    c.line_to(74, 18)
    c.line_to(86, 30)
    c.line_to(40, 78)
    c.close_path()


def g_exit(c):
    c.new_sub_path()
    c.move_to(14, 12)
    c.line_to(56, 12)
    c.line_to(56, 30)
    c.line_to(46, 30)
    c.line_to(46, 22)
    c.line_to(24, 22)
    c.line_to(24, 74)
    c.line_to(46, 74)
    c.line_to(46, 66)
    c.line_to(56, 66)
    c.line_to(56, 84)
    c.line_to(14, 84)
    c.close_path()
    c.new_sub_path()
    c.move_to(36, 42)
    c.line_to(66, 42)
    c.line_to(66, 28)
    c.line_to(88, 48)
    c.line_to(66, 68)
    c.line_to(66, 54)
    c.line_to(36, 54)
    c.close_path()


def g_person(c):
    c.new_sub_path()
    c.arc(40, 30, 16, 0, 2 * math.pi)
    c.new_sub_path()
    c.move_to(10, 84)
    c.curve_to(10, 52, 70, 52, 70, 84)
    c.close_path()
    c.new_sub_path()
    c.move_to(62, 36)
    c.line_to(76, 36)
    c.line_to(76, 26)
    c.line_to(92, 42)
    c.line_to(76, 58)
    c.line_to(76, 48)
    c.line_to(62, 48)
    c.close_path()


def g_mail(c):
    c.new_sub_path()
    rounded(c, 10, 22, 76, 54, 8)
    c.close_path()


# ------------------------------------------------------------------------ calendar

def day_cell():
    """A calendar day: a cream card with a gold band on top for the day's name."""
    w, h = 128, 160
    r = 26
    s, c = surface(w, h)
    rounded(c, 4, 8, w - 8, h - 10, r)
    fill(c, "#C99A5B")
    c.fill()
    rounded(c, 4, 4, w - 8, h - 12, r)
    fill(c, vgrad(4, h - 8, [(0, "#FFFFFF"), (1, "#FBEAD0")]))
    c.fill()
    c.save()
    rounded(c, 4, 4, w - 8, h - 12, r)
    c.clip()
    c.rectangle(0, 0, w, 42)
    fill(c, vgrad(0, 42, [(0, "#FFD65C"), (1, "#F5A915")]))
    c.fill()
    c.restore()
    save(s, "DayCell", border=(r + 6, r + 10, r + 6, 48))


def day_today():
    """Today's glow: a thick gold rim with a soft halo, drawn over the cell."""
    w, h = 160, 192
    r = 36
    s, c = surface(w, h)
    for i, a in enumerate((0.10, 0.18, 0.3)):
        rounded(c, 4 + i * 4, 4 + i * 4, w - 8 - i * 8, h - 8 - i * 8, r)
        c.set_source_rgba(1, 0.85, 0.2, a)
        c.set_line_width(8)
        c.stroke()
    rounded(c, 16, 16, w - 32, h - 32, r - 10)
    fill(c, "#FFB000")
    c.set_line_width(8)
    c.stroke()
    rounded(c, 22, 22, w - 44, h - 44, r - 14)
    fill(c, "#FFF3A8")
    c.set_line_width(3)
    c.stroke()
    save(s, "DayToday", border=(r + 16, r + 16, r + 16, r + 16))


def day_shade():
    w, h = 128, 160
    r = 26
    s, c = surface(w, h)
    rounded(c, 4, 4, w - 8, h - 12, r)
    c.set_source_rgba(0.24, 0.17, 0.1, 0.38)
    c.fill()
    save(s, "DayShade", border=(r + 6, r + 10, r + 6, r + 6))


def day_signed():
    """The stamp on a claimed day: a green disc with a white check."""
    d = 150
    s, c = surface(d, d)
    kit.raised_disc(c, d / 2, d / 2, 62, vgrad(12, 138, [(0, "#7ED957"), (1, "#3FA52A")]), 5, 0.3,
                    3, outline="#2A7419", width=5)
    c.arc(d / 2, d / 2, 50, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.6)
    c.set_line_width(3)
    c.stroke()
    c.save()
    c.translate(d / 2 - 48, d / 2 - 46)
    g_check(c)
    fill(c, WHITE)
    c.fill()
    c.restore()
    save(s, "DaySigned")


def coin_pile():
    w, h = 220, 170
    s, c = surface(w, h)
    for x, y in ((60, 118), (110, 126), (160, 118), (84, 84), (136, 84), (110, 46)):
        for k in range(3, 0, -1):
            kit.coin(c, x, y + k * 6, 34)
    save(s, "CoinPile")


def main():
    wheel()
    wheel_pointer()
    wheel_hub()
    for name, draw in (("IconMusic", g_music), ("IconMusicOff", slashed(g_music)),
                       ("IconSound", g_speaker), ("IconSoundOff", slashed(g_speaker)),
                       ("IconCheck", g_check), ("IconExit", g_exit),
                       ("IconLogout", g_person)):
        kit.glyph(name, draw)
    day_cell()
    day_today()
    day_shade()
    day_signed()
    coin_pile()


if __name__ == "__main__":
    main()
