#!/usr/bin/python3
"""Draws the pictures of the shops and the reward dialogs into resources/Textures/UI
(deterministic; run from anywhere, after or without make_ui_art.py).

Set-up: apt-get install python3-cairo. It reuses the kit's palette and drawing helpers from
make_ui_art.py, so both scripts draw one style:

- UpgradeReach, UpgradeMoveSpeed, UpgradeTurret, UpgradeArmor, UpgradeDamage, UpgradeFireRate:
  the six tank attributes (112 x 112 badges like the item icons);
- RewardCoins, RewardStamina, RewardPack: the reward dialog's pictures, shown at their native
  size (240 x 240); RewardGlow: the light rays behind them (480 x 480);
- IconVideo: the white glyph of the buttons that start a rewarded video (96 x 96).
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import cairo  # noqa: E402

from make_ui_art import (GOLD, INK, WHITE, badge, bolt_path, coin, fill, glyph,  # noqa: E402
                         hex_rgb, icon_surface, outlined, rounded, save, shield_path, star,
                         surface, vgrad)

REWARD = 240


# --------------------------------------------------------------------------- attributes

def upgrade_reach():
    """A magnet pulling a coin: the pickup reach."""
    s, c = icon_surface()
    badge(c, "#D6A6FF", "#8246DB")

    def magnet():
        c.move_to(30, 76)
        c.line_to(30, 48)
        c.arc(56, 48, 26, math.pi, 2 * math.pi)
        c.line_to(82, 76)
        c.line_to(66, 76)
        c.line_to(66, 48)
        c.arc_negative(56, 48, 10, 0, math.pi)
        c.line_to(46, 76)
        c.close_path()
    outlined(c, magnet, vgrad(22, 78, [(0, "#FF6B6B"), (1, "#D8232E")]), width=4)
    for x in (30, 66):
        rounded(c, x, 64, 16, 12, 2)
        fill(c, "#E9EEF5")
        c.fill()
    coin(c, 56, 92, 11)
    save(s, "UpgradeReach")


def upgrade_move_speed():
    """A tread wheel with speed lines: the driving speed."""
    s, c = icon_surface()
    badge(c, "#9DF07A", "#2E9E38")
    for i, y in enumerate((38, 56, 74)):
        rounded(c, 14, y - 4, 26 - i * 4, 8, 4)
        fill(c, WHITE)
        c.fill()
    outlined(c, lambda: c.arc(66, 56, 30, 0, 2 * math.pi),
             vgrad(26, 86, [(0, "#5A5F6B"), (1, "#2C2F36")]), width=4)
    for k in range(8):
        a = k * math.pi / 4
        c.arc(66 + 22 * math.cos(a), 56 + 22 * math.sin(a), 4, 0, 2 * math.pi)
        fill(c, "#C9CED6")
        c.fill()
    c.arc(66, 56, 11, 0, 2 * math.pi)
    fill(c, vgrad(45, 67, [(0, "#FFE36B"), (1, "#F5A915")]))
    c.fill()
    save(s, "UpgradeMoveSpeed")


def upgrade_turret():
    """A turret from above with a turning arrow: the turret's turn rate."""
    s, c = icon_surface()
    badge(c, "#7FD4FF", "#2479D6")
    c.save()
    c.translate(56, 58)
    c.rotate(-math.pi / 4)
    outlined(c, lambda: rounded(c, -6, -44, 12, 36, 4), "#C9CED6", width=4)
    c.restore()
    outlined(c, lambda: c.arc(56, 58, 20, 0, 2 * math.pi),
             vgrad(38, 78, [(0, "#5EC2FF"), (1, "#1A5AA3")]), width=4)
    # The arrow around it.
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.arc(56, 58, 34, math.pi * 0.15, math.pi * 0.95)
    fill(c, INK)
    c.set_line_width(11)
    c.stroke_preserve()
    fill(c, WHITE)
    c.set_line_width(5)
    c.stroke()
    ax, ay = 56 + 34 * math.cos(math.pi * 0.15), 58 + 34 * math.sin(math.pi * 0.15)
    outlined(c, lambda: (c.move_to(ax + 10, ay - 12), c.line_to(ax + 8, ay + 10),
                         c.line_to(ax - 14, ay + 4), c.close_path()), WHITE, width=3)
    save(s, "UpgradeTurret")


def upgrade_armor():
    """A riveted steel plate on a shield: the armour."""
    s, c = icon_surface()
    badge(c, "#FFC54D", "#F58A0B")
    outlined(c, lambda: shield_path(c, 56, 56, 1.05),
             vgrad(14, 100, [(0, "#EEF1F5"), (1, "#8E96A3")]), width=4)
    shield_path(c, 56, 56, 0.72)
    fill(c, vgrad(26, 88, [(0, "#B7BFCB"), (1, "#6C717B")]))
    c.fill()
    for x, y in ((40, 36), (72, 36), (40, 62), (72, 62), (56, 84)):
        c.arc(x, y, 4, 0, 2 * math.pi)
        fill(c, "#F3F5F8")
        c.fill()
    save(s, "UpgradeArmor")


def shell_path(c, x, y, w, h):
    """A shell pointing up, its base at (x, y + h)."""
    c.new_sub_path()
    c.move_to(x, y + h)
    c.line_to(x, y + h * 0.42)
    c.curve_to(x, y + h * 0.15, x + w * 0.3, y, x + w / 2, y)
    c.curve_to(x + w * 0.7, y, x + w, y + h * 0.15, x + w, y + h * 0.42)
    c.line_to(x + w, y + h)
    c.close_path()


def upgrade_damage():
    """One big shell with a spark: the weapons' damage."""
    s, c = icon_surface()
    badge(c, "#FF9A4D", "#D6401A")
    star(c, 78, 34, 20, 8, points=8)
    fill(c, "#FFF27A")
    c.fill()
    outlined(c, lambda: shell_path(c, 38, 18, 32, 60), vgrad(18, 78, [(0, GOLD[0]), (1, GOLD[1])]),
             width=4)
    outlined(c, lambda: rounded(c, 34, 76, 40, 16, 4),
             vgrad(76, 92, [(0, "#D99A3B"), (1, "#9C5B12")]), width=4)
    save(s, "UpgradeDamage")


def upgrade_fire_rate():
    """Three shells in a row: the fire rate."""
    s, c = icon_surface()
    badge(c, "#FF7A66", "#DE3424")
    for i, x in enumerate((20, 44, 68)):
        y = 34 - i * 8
        outlined(c, lambda x=x, y=y: shell_path(c, x, y, 22, 48),
                 vgrad(y, y + 48, [(0, GOLD[0]), (1, GOLD[1])]), width=3)
        outlined(c, lambda x=x, y=y: rounded(c, x - 2, y + 46, 26, 12, 3),
                 vgrad(y + 46, y + 58, [(0, "#D99A3B"), (1, "#9C5B12")]), width=3)
    for i in range(3):
        rounded(c, 22 + i * 24, 92 - i * 4, 18, 6, 3)
        c.set_source_rgba(1, 1, 1, 0.8)
        c.fill()
    save(s, "UpgradeFireRate")


# --------------------------------------------------------------------------- rewards

def reward_glow():
    """Soft golden rays, drawn behind a reward picture."""
    d = 480
    s, c = surface(d, d)
    cx = cy = d / 2
    rays = 16
    for k in range(rays):
        a0 = k * 2 * math.pi / rays
        a1 = a0 + math.pi / rays * 0.8
        c.move_to(cx, cy)
        c.arc(cx, cy, d / 2, a0, a1)
        c.close_path()
    g = cairo.RadialGradient(cx, cy, 20, cx, cy, d / 2)
    g.add_color_stop_rgba(0, *hex_rgb("#FFF3B0", 0.9))
    g.add_color_stop_rgba(0.6, *hex_rgb("#FFD84D", 0.35))
    g.add_color_stop_rgba(1, *hex_rgb("#FFD84D", 0.0))
    c.set_source(g)
    c.fill()
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, d * 0.32)
    g.add_color_stop_rgba(0, 1, 1, 0.9, 0.85)
    g.add_color_stop_rgba(1, 1, 0.95, 0.6, 0.0)
    c.arc(cx, cy, d * 0.32, 0, 2 * math.pi)
    c.set_source(g)
    c.fill()
    save(s, "RewardGlow")


def sparkles(c, points):
    for x, y, r in points:
        star(c, x, y, r, r * 0.3, points=4)
        fill(c, WHITE)
        c.fill()


def reward_coins():
    """A heap of coins."""
    s, c = surface(REWARD, REWARD)
    for x, y, r in ((70, 168, 50), (170, 168, 50), (120, 176, 52), (92, 118, 50),
                    (150, 116, 50), (120, 70, 50)):
        coin(c, x, y, r)
    sparkles(c, ((44, 58, 14), (196, 70, 11), (206, 136, 8)))
    save(s, "RewardCoins")


def reward_stamina():
    """A big bolt in a green ring."""
    s, c = surface(REWARD, REWARD)
    outlined(c, lambda: c.arc(120, 122, 96, 0, 2 * math.pi),
             vgrad(26, 218, [(0, "#A8F07A"), (1, "#2E9E38")]), width=6)
    c.arc(120, 122, 78, 0, 2 * math.pi)
    fill(c, vgrad(44, 200, [(0, "#2E8A2A"), (1, "#1C5E19")]))
    c.fill()
    outlined(c, lambda: bolt_path(c, 60, 58, 1.2),
             vgrad(60, 190, [(0, "#FFFBA8"), (1, "#FFD21F")]), width=5)
    c.save()
    c.translate(84, 62)
    c.scale(1, 0.5)
    c.arc(0, 0, 34, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.3)
    c.fill()
    sparkles(c, ((30, 40, 14), (212, 58, 10), (206, 200, 12)))
    save(s, "RewardStamina")


def reward_pack():
    """A purple gift box with a golden ribbon."""
    s, c = surface(REWARD, REWARD)
    body = vgrad(104, 220, [(0, "#C48BFF"), (1, "#6B2FC4")])
    lid = vgrad(70, 112, [(0, "#D6A6FF"), (1, "#8246DB")])
    ribbon = vgrad(60, 220, [(0, GOLD[0]), (1, GOLD[1])])
    outlined(c, lambda: rounded(c, 40, 104, 160, 116, 14), body, width=5)
    outlined(c, lambda: rounded(c, 28, 70, 184, 44, 12), lid, width=5)
    outlined(c, lambda: (rounded(c, 106, 104, 28, 116, 4), rounded(c, 102, 70, 36, 44, 4)),
             ribbon, width=4)

    def loop(dirn):
        c.move_to(120, 70)
        c.curve_to(120 + dirn * 20, 20, 120 + dirn * 76, 24, 120 + dirn * 58, 58)
        c.curve_to(120 + dirn * 48, 74, 120 + dirn * 20, 74, 120, 70)
        c.close_path()
    outlined(c, lambda: (loop(-1), loop(1)), ribbon, width=4)
    c.arc(120, 68, 13, 0, 2 * math.pi)
    fill(c, GOLD[1])
    c.fill()
    rounded(c, 50, 112, 40, 10, 5)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.fill()
    sparkles(c, ((30, 40, 14), (214, 110, 10), (24, 176, 9)))
    save(s, "RewardPack")


def g_video(c):
    """A screen with a play triangle: watch a video (filled even-odd: the screen is a frame)."""
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rounded(c, 10, 16, 76, 60, 14)
    rounded(c, 20, 26, 56, 40, 7)
    c.move_to(40, 33)
    c.line_to(62, 47)
    c.line_to(40, 61)
    c.close_path()
    rounded(c, 30, 80, 36, 8, 4)


def main():
    upgrade_reach()
    upgrade_move_speed()
    upgrade_turret()
    upgrade_armor()
    upgrade_damage()
    upgrade_fire_rate()
    reward_glow()
    reward_coins()
    reward_stamina()
    reward_pack()
    glyph("IconVideo", g_video)


if __name__ == "__main__":
    main()
