#!/usr/bin/env python3
"""Writes resources/Config/Levels.xml from the difficulty ramp below.

Step k runs from 0 (1-1) to 20 (7-3). Tune the constants, run this, then check the result with
`tankgame --sweep 1-20 --seeds 20 --upgrades start|max`.

Waves and units per wave can only grow in whole steps, and each step is felt; unit health is
scaled so that the health of all the units of a sub-level together still follows a smooth line.
"""
import pathlib

LEVELS = ["Outskirts", "Farmland", "River Crossing", "Canyon", "Old Factory", "Fortress", "Capital"]
HEALTH0, HEALTH_GROWTH = 70.0, 1.01  # unit health at step k: HEALTH0 * HEALTH_GROWTH**k
DAMAGE0, DAMAGE_STEP = 10.5, 0.1  # damage per shot at step k: DAMAGE0 + DAMAGE_STEP * k
WAVE_NUM = lambda k: 3 + k // 7  # waves
NPC_NUM = lambda k: 4 + k // 7  # units per wave: how many press at once
UNITS = lambda k: 16 + 0.7 * k  # the smooth line of units per sub-level the health follows
INTERVAL = lambda k: round(20 + 0.1 * k, 1)  # seconds between waves: later waves are bigger
# kind: (health multiplier, damage multiplier, first step it appears)
KINDS = {1: (1.0, 1.0, 0), 2: (1.6, 1.15, 1), 3: (2.5, 1.3, 4), 4: (1.4, 1.0, 6), 5: (0.8, 2.0, 9)}
BOSS = (3.0, 0.7)  # its guns fire many shots, so each does little


def r5(x):
    return int(5 * round(x / 5))


def is_boss_sub(level, sub):
    return sub == 3 or (level == 7 and sub == 2)


def waves(k, level, sub):
    """Every wave of a boss sub-level brings the boss, so from four waves on it has one wave
    fewer: with as many bosses as waves, 3-3 and 4-3 were walls that new players lost five to
    seven times in a row. Its units keep the health of the full count."""
    return WAVE_NUM(k) - (1 if is_boss_sub(level, sub) and WAVE_NUM(k) > 3 else 0)


def groups(k, level, sub):
    """(kind, health, damage, count, boss) rows; the counts add up to at least NPC_NUM."""
    boss_sub = is_boss_sub(level, sub)
    n = NPC_NUM(k)
    kinds = [kind for kind, (_, _, first) in KINDS.items() if first <= k]
    # A kind comes in rare and grows common. The heavy kind 3 grows slowly: one more of it per
    # six steps made 5-1 and 7-1 walls that new players lost five or six times in a row.
    weights = {1: 3, 2: 3 + k // 8, 3: 1 + k // 8, 4: 1 + (sub == 2) + k // 14, 5: 1 + k // 16}
    health = HEALTH0 * HEALTH_GROWTH**k * UNITS(k) / (n * WAVE_NUM(k))
    damage = DAMAGE0 + DAMAGE_STEP * k
    out = [
        [kind, r5(health * KINDS[kind][0]), round(damage * KINDS[kind][1]), weights[kind], 0]
        for kind in kinds
    ]
    ordinary = len(out)
    if boss_sub:
        bosses = [106, 107] if (level == 7 and sub == 3) else [100 + level]
        out += [[b, r5(health * BOSS[0]), round(damage * BOSS[1]), 1, 1] for b in bosses]
        # Every wave brings the boss: the groups add up to exactly NpcNum.
        while sum(g[3] for g in out) > n:
            max(out[:ordinary], key=lambda g: g[3])[3] -= 1
    i = 0
    while sum(g[3] for g in out) < n:
        out[i][3] += 1
        i = (i + 1) % ordinary
    return [g for g in out if g[3] > 0]


def main():
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<Levels>"]
    for level, name in enumerate(LEVELS, start=1):
        k0 = 3 * (level - 1)
        lines.append(f'  <Level LevelId="{level}" Name="{name}" WaveInterval="{INTERVAL(k0):g}">')
        for sub in (1, 2, 3):
            k = k0 + sub - 1
            lines.append(
                f'    <SubLevel SubLevelId="{sub}" Name="{level}-{sub}" NpcNum="{NPC_NUM(k)}" '
                f'WaveNum="{waves(k, level, sub)}" WaveInterval="{INTERVAL(k):g}">'
            )
            for kind, blood, dmg, num, boss in groups(k, level, sub):
                lines.append(
                    f'      <Npc NpcId="{kind}" Blood="{blood}" Damage="{dmg}" Num="{num}" Boss="{boss}"/>'
                )
            lines.append("    </SubLevel>")
        lines.append("  </Level>")
    lines.append("</Levels>")
    out = pathlib.Path(__file__).resolve().parent.parent / "resources/Config/Levels.xml"
    out.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
