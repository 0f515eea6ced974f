#!/usr/bin/env python3
"""Writes resources/Prefabs/Field/FieldEdge.json: what closes and dresses the battlefield.

A band of rocks and trees around the field (beyond the spawn points, which sit 90 from the
centre) and small clutter (stones, tufts) scattered over the field. Shapes are
cubes: a sphere has ten times the vertices, and the field holds hundreds of shapes. Everything is drawn only: no colliders, so nothing
here changes how units drive or bullets fly. Foliage takes the level's look through a Ground
component (green, dry, dark pine, snowed), as the ground does.

Deterministic (seeded); run from anywhere, it writes into the repository next to this script.
"""
import json
import math
import random
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "resources/Prefabs/Field/FieldEdge.json"

ROCK = {"_MainTex": "Textures/Props/Rock", "_Color": [1, 1, 1, 1]}
FOLIAGE_LOOKS = [  # grass, sand, rock, snow: the ground's looks, in its order
    {"_MainTex": "Textures/Props/Foliage", "_Color": [1.0, 1.0, 1.0, 1]},
    {"_MainTex": "Textures/Props/Foliage", "_Color": [1.25, 1.15, 0.55, 1]},
    {"_MainTex": "Textures/Props/Foliage", "_Color": [0.6, 0.8, 0.7, 1]},
    {"_MainTex": "Textures/Props/Foliage", "_Color": [2.4, 2.3, 2.2, 1]},
]
TRUNK = {"_Color": [0.42, 0.3, 0.2, 1]}
SHADOW = {"shader": "Unlit/Transparent", "_MainTex": "Textures/Effects/BlobShadow",
          "_Color": [1, 1, 1, 0.55]}


def r2(x):
    return round(x, 2)


def renderer(mesh, size, material):
    # One unit mesh per shape, stretched by its entity's scale (see leaf): meshes are built per
    # size, and hundreds of sizes would be hundreds of draws.
    return {"type": "MeshRenderer", "mesh": mesh, "material": material, "_size": [r2(v) for v in size]}


def leaf(entity):
    """Moves the size of the entity's renderer into the entity's scale."""
    for c in entity.get("components", []):
        if "_size" in c:
            entity["scale"] = c.pop("_size")
    for child in entity.get("children", []):
        leaf(child)
    return entity


def foliage(mesh, size):
    return [renderer(mesh, size, FOLIAGE_LOOKS[0]), {"type": "Ground", "mats": FOLIAGE_LOOKS}]


def rock(rng, name, x, z, scale):
    w, h, d = (scale * rng.uniform(0.8, 1.3) for _ in range(3))
    # Chunky tilted blocks: a cube is a tenth of a sphere's vertices, and a field holds hundreds.
    children = [
        {"name": "Stone", "position": [0, r2(h * 0.6), 0],
         "rotation": [r2(rng.uniform(-14, 14)), r2(rng.uniform(0, 90)), r2(rng.uniform(-14, 14))],
         "components": [renderer("cube", (w * 5, h * 3, d * 4), ROCK)]},
        {"name": "Chip", "position": [r2(w * 2.6), r2(h * 0.4), r2(d * 1.6)],
         "rotation": [r2(rng.uniform(-20, 20)), r2(rng.uniform(0, 90)), r2(rng.uniform(-20, 20))],
         "components": [renderer("cube", (w * 2.4, h * 1.6, d * 2.2), ROCK)]},
    ]
    return {"name": name, "position": [r2(x), 0, r2(z)], "rotation": [0, r2(rng.uniform(0, 360)), 0],
            "children": children}


def tree(rng, name, x, z, scale):
    h = scale * rng.uniform(0.9, 1.2)
    children = [
        {"name": "Shadow", "position": [0, 0.05, 0],
         "components": [renderer("plane", (8 * scale, 1, 8 * scale), SHADOW)]},
        {"name": "Trunk", "position": [0, r2(2 * h), 0],
         "components": [renderer("cube", (1.0 * scale, 4 * h, 1.0 * scale), TRUNK)]},
        # Two tiers of leaves turned against each other: a faceted crown from above.
        {"name": "Crown", "position": [0, r2(5.5 * h), 0], "rotation": [0, 45, 0],
         "components": foliage("cube", (6.5 * scale, 4 * h, 6.5 * scale))},
        {"name": "Top", "position": [0, r2(8.5 * h), 0], "rotation": [0, r2(rng.uniform(0, 30)), 0],
         "components": foliage("cube", (4.2 * scale, 3 * h, 4.2 * scale))},
    ]
    return {"name": name, "position": [r2(x), 0, r2(z)], "rotation": [0, r2(rng.uniform(0, 360)), 0],
            "children": children}


def bush(rng, name, x, z, scale):
    children = [
        {"name": "Leaves", "position": [0, r2(1.0 * scale), 0], "rotation": [0, 45, 0],
         "components": foliage("cube", (3.6 * scale, 2.2 * scale, 3.2 * scale))},
    ]
    return {"name": name, "position": [r2(x), 0, r2(z)], "rotation": [0, r2(rng.uniform(0, 360)), 0],
            "children": children}


def edge_band(rng):
    """Rocks and trees in a ragged band from 116 to about 150 from the centre."""
    out = []
    n = 0
    # Inner row: low rocks and bushes, the visible rim of the field.
    count = 44
    for i in range(count):
        ang = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / count
        r = rng.uniform(116, 124)
        x, z = r * math.cos(ang), r * math.sin(ang)
        if rng.random() < 0.6:
            out.append(rock(rng, f"Rock{n}", x, z, rng.uniform(0.9, 1.5)))
        else:
            out.append(bush(rng, f"Bush{n}", x, z, rng.uniform(0.9, 1.4)))
        n += 1
    # Outer rows: trees, denser, a wall of crowns.
    for row, (r0, r1, count) in enumerate(((128, 138, 40), (144, 156, 34))):
        for i in range(count):
            ang = 2 * math.pi * (i + 0.5 * row + rng.uniform(-0.35, 0.35)) / count
            r = rng.uniform(r0, r1)
            x, z = r * math.cos(ang), r * math.sin(ang)
            out.append(tree(rng, f"Tree{n}", x, z, rng.uniform(1.0, 1.5)))
            n += 1
    return out


def clutter(rng):
    """Small things on the field, kept off the tank's start and low enough to drive over."""
    out = []
    i = 0
    while len(out) < 30:
        x, z = rng.uniform(-108, 108), rng.uniform(-108, 108)
        if math.hypot(x, z) < 14 or math.hypot(x, z) > 110:
            continue
        kind = rng.random()
        if kind < 0.55:
            s = rng.uniform(0.6, 1.2)
            out.append({"name": f"Pebble{i}", "position": [r2(x), 0, r2(z)],
                        "rotation": [0, r2(rng.uniform(0, 360)), 0],
                        "components": [renderer("cube", (1.8 * s, 0.7 * s, 1.4 * s), ROCK)]})
        else:
            s = rng.uniform(0.6, 1.0)
            out.append({"name": f"Tuft{i}", "position": [r2(x), 0, r2(z)],
                        "rotation": [0, r2(rng.uniform(0, 360)), 0],
                        "components": foliage("cube", (2.0 * s, 0.6 * s, 1.7 * s))})
        i += 1
    return out


def main():
    rng = random.Random(2112)
    field = {
        "name": "FieldEdge",
        "children": [
            {"name": "Clutter", "children": clutter(rng)},
            {"name": "Edge", "children": edge_band(rng)},
        ],
    }
    leaf(field)
    OUT.parent.mkdir(parents=True, exist_ok=True)
    header = ("// Written by tools/make_field_props.py: the band of rocks and trees that closes the field,\n"
              "// ground patches and clutter. Drawn only (no colliders). Edit the script, not this file.\n")
    OUT.write_text(header + json.dumps(field, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
