"""The player's sixteen weapons in one table a designer edits: each row gives a gun's name, its
numbers and its model, and the generator turns the rows into the weapon nodes of the Player
template (the rifle's node is the pattern: same firer, rigs and sounds wiring) and the composed
models content/meshes/gun_NAME.json. Rows 0..14 are the menu guns by gun number; row 15 is the
sidearm the first "CycleWeapons" press reaches."""
import copy

from contentgen.common import CONTENT, write_json

# rate: shots per second (the fire clip lasts 1 / rate); clip: cartridges in a full clip;
# reserve: cartridges carried besides; range in metres; zoom: the field of view while aiming
# (smaller looks closer); sound: content/sounds/NAME.wav of the shot.
# Model: body length, barrel length, stock ("full", "short" or None), magazine ("box", "drum",
# "tube" or None), scope (True / False), colour.
GUNS = [
    # name           damage rate  clip reserve range zoom  sound           body  barrel stock    magazine scope  colour
    ("rifle",           50, 8.3,   20,  200,   100,  45, "shot_rifle",   0.45, 0.30, "full",  "box",  False, (0.25, 0.25, 0.27)),
    ("carbine",         40, 10.0,  30,  180,    80,  50, "shot_rifle",   0.38, 0.22, "short", "box",  False, (0.30, 0.28, 0.22)),
    ("smg",             25, 14.0,  32,  256,    50,  55, "shot_pistol",  0.30, 0.12, "short", "box",  False, (0.18, 0.18, 0.20)),
    ("shotgun",         90, 1.2,    8,   48,    25,  55, "shot_shotgun", 0.40, 0.45, "full",  "tube", False, (0.35, 0.22, 0.12)),
    ("assault",         45, 11.0,  30,  210,    90,  45, "shot_rifle",   0.42, 0.28, "full",  "box",  True,  (0.40, 0.36, 0.26)),
    ("marksman",        80, 3.0,   10,   80,   150,  30, "shot_rifle",   0.48, 0.40, "full",  "box",  True,  (0.22, 0.26, 0.20)),
    ("sniper",         150, 0.8,    5,   40,   250,  18, "shot_rifle",   0.50, 0.55, "full",  "box",  True,  (0.16, 0.20, 0.16)),
    ("lmg",             40, 12.0, 100,  300,   100,  50, "shot_rifle",   0.55, 0.40, "full",  "drum", False, (0.28, 0.30, 0.25)),
    ("battle",          60, 6.0,   20,  160,   120,  40, "shot_rifle",   0.46, 0.35, "full",  "box",  True,  (0.45, 0.40, 0.30)),
    ("pdw",             22, 16.0,  40,  240,    45,  58, "shot_pistol",  0.28, 0.10, "short", "box",  False, (0.12, 0.12, 0.14)),
    ("combat_shotgun",  75, 2.5,   12,   60,    30,  55, "shot_shotgun", 0.42, 0.38, "short", "drum", False, (0.20, 0.20, 0.22)),
    ("dmr",            100, 2.0,   10,   70,   180,  25, "shot_rifle",   0.50, 0.45, "full",  "box",  True,  (0.30, 0.24, 0.18)),
    ("heavy_sniper",   250, 0.5,    4,   24,   300,  14, "shot_rifle",   0.58, 0.65, "full",  "box",  True,  (0.20, 0.18, 0.14)),
    ("minigun",         30, 20.0, 150,  450,    70,  55, "shot_rifle",   0.60, 0.50, None,    "drum", False, (0.38, 0.38, 0.40)),
    ("golden_rifle",    70, 9.0,   30,  240,   130,  35, "shot_rifle",   0.46, 0.32, "full",  "box",  True,  (0.85, 0.68, 0.20)),
    # Weapon 15 is what the selector counts as a weapon without ammunition (its reserve entry is
    # -1 and no count is shown), so it carries no reserve: one clip is what it has.
    ("sidearm",         35, 4.0,   15,    0,    40,  55, "shot_pistol",  0.20, 0.08, None,    "box",  False, (0.15, 0.15, 0.15)),
]
COLUMNS = ("name", "damage", "rate", "clip", "reserve", "range", "zoom", "sound",
           "body", "barrel", "stock", "magazine", "scope", "colour")


def gun_rows():
    """The table as dictionaries keyed by column."""
    return [dict(zip(COLUMNS, row)) for row in GUNS]


def fire_clip(row):
    """The fire clip's name and length: its length is the time between two shots."""
    return f"gun_{row['name']}_fire", {"length": round(1.0 / row["rate"], 4)}


def gun_model(row):
    """A composed model along +z (the barrel points forward): body, barrel, and the stock,
    magazine and scope the row asks for. Sizes in metres as the gun is held."""
    dark = [0.1, 0.1, 0.1]
    colour = list(row["colour"])
    body, barrel = row["body"], row["barrel"]
    parts = [{"primitive": "box", "position": [0, 0, 0], "scale": [0.06, 0.09, body], "color": colour},
             {"primitive": "cylinder", "position": [0, 0.02, round(body / 2 + barrel / 2, 3)],
              "rotation": [90, 0, 0], "scale": [0.025, round(barrel / 2, 3), 0.025], "color": dark},
             {"primitive": "box", "position": [0, -0.08, round(-body / 4, 3)], "rotation": [15, 0, 0],
              "scale": [0.04, 0.1, 0.04], "color": dark}]  # the grip
    if row["stock"]:
        length = 0.22 if row["stock"] == "full" else 0.12
        parts.append({"primitive": "box", "position": [0, -0.01, round(-body / 2 - length / 2, 3)],
                      "scale": [0.05, 0.08, length], "color": colour})
    magazine = row["magazine"]
    if magazine == "box":
        parts.append({"primitive": "box", "position": [0, -0.1, round(body / 6, 3)], "rotation": [-10, 0, 0],
                      "scale": [0.04, 0.12, 0.06], "color": dark})
    elif magazine == "drum":
        parts.append({"primitive": "cylinder", "position": [0, -0.1, round(body / 6, 3)], "rotation": [0, 0, 90],
                      "scale": [0.12, 0.04, 0.12], "color": dark})
    elif magazine == "tube":
        parts.append({"primitive": "cylinder", "position": [0, -0.03, round(body / 2 + barrel / 2, 3)],
                      "rotation": [90, 0, 0], "scale": [0.03, round(barrel / 2, 3), 0.03], "color": colour})
    if row["scope"]:
        parts.append({"primitive": "cylinder", "position": [0, 0.08, 0], "rotation": [90, 0, 0],
                      "scale": [0.04, 0.12, 0.04], "color": dark})
    return {"parts": parts}


def _renamed(value, old, new):
    """A copy of a node's field values with every reference into `old` pointing into `new`."""
    if isinstance(value, dict):
        return {key: (item.replace(f"/{old}", f"/{new}") if key == "ref" else _renamed(item, old, new))
                for key, item in value.items()}
    if isinstance(value, list):
        return [_renamed(item, old, new) for item in value]
    return value


def weapon_nodes(pattern):
    """The sixteen weapon nodes Gun0..Gun15 from the rifle's node `pattern`: each a copy with its
    references moved to its own node, the row's numbers and sounds on its genericShooter, and a
    "Model" child showing content/meshes/gun_NAME.json."""
    nodes = []
    for index, row in enumerate(gun_rows()):
        name = f"Gun{index}"
        node = _renamed(copy.deepcopy(pattern), pattern["name"], name)
        node["name"] = name
        shooter = next(c for c in node["components"] if c["type"] == "genericShooter")
        shooter["fields"].update({
            "damage": float(row["damage"]), "currentammo": row["clip"], "ammo": row["reserve"],
            "range": float(row["range"]), "aimFOV": float(row["zoom"]), "fireSound": row["sound"],
            "fireAnim": fire_clip(row)[0]})
        node["children"] = [child for child in node.get("children", []) if child["name"] != "Model"]
        node["children"].append({"name": "Model", "components": [{"type": "MeshRenderer", "fields": {
            "mesh": f"gun_{row['name']}"}}]})
        nodes.append(node)
    return nodes


def write_gun_content():
    """content/meshes/gun_NAME.json and content/animations/gun_NAME_fire.json for every row, and
    the table's numbers as content/guns.json (what a test reads back against the template)."""
    numbers = ("name", "damage", "rate", "clip", "reserve", "range", "zoom", "sound")
    write_json(CONTENT / "guns.json", {"guns": [{key: row[key] for key in numbers} for row in gun_rows()]})
    for row in gun_rows():
        write_json(CONTENT / "meshes" / f"gun_{row['name']}.json", gun_model(row))
        clip, data = fire_clip(row)
        write_json(CONTENT / "animations" / f"{clip}.json", data)
