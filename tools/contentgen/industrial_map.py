"""The gameplay scene "Industrial_map": the three map areas (industrial, jungle, snow) side by
side, each with its own palette, lamps, cover, a ladder tower and its celebration object; the
player template; GameManager and GameplayScript with the 48 missions' tables; one start point
and one enemy group per mission, built from the designer table in mission_table.py.

Scene budget: only the chosen mission's group is ever active, so the other 47 cost their
objects but no physics, navigation or drawing. An area draws about 40 meshes (its ground, cover,
props and lamps); the heaviest group (mission 46) adds 21 enemies."""
import math
import sys

from contentgen.ads import ad_manager
from contentgen.common import CONTENT, ref, write_json
from contentgen.level_scripts import bomb_marker
from contentgen.mission_table import AREA_STARTS, MISSION_ROWS, TEMPLATE_OF, row_faults
from contentgen.looks import with_looks
from contentgen.mission_hud import gameplay_script, mission_controller, start_bindings
from contentgen.mission_hud import mission_hud as controller_hud
from contentgen.soldiers import rig
from contentgen.vehicles import TURRET_HEAD

# Side by side with a 10 m gap: the navigation mesh is built over the three at once, and the
# empty ground between them is build time for nothing.
AREA_ORIGINS = {"industrial": (0.0, 0.0), "jungle": (160.0, 0.0), "snow": (320.0, 0.0)}
AREA_SIZE = 150.0
PLAYER = "Player"
SKY = [0.66, 0.74, 0.82, 1]

# Each area's palette: ground, cover, props, accents; and its lamps' colour.
PALETTES = {
    "industrial": {"ground": [0.42, 0.42, 0.44, 1], "cover": [0.55, 0.33, 0.16, 1],
                   "prop": [0.3, 0.34, 0.4, 1], "accent": [0.9, 0.72, 0.1, 1],
                   "lamp": [1.0, 0.85, 0.65, 1]},
    "jungle": {"ground": [0.22, 0.42, 0.16, 1], "cover": [0.4, 0.28, 0.14, 1],
               "prop": [0.12, 0.5, 0.18, 1], "accent": [0.55, 0.4, 0.2, 1],
               "lamp": [0.75, 1.0, 0.6, 1]},
    "snow": {"ground": [0.9, 0.92, 0.96, 1], "cover": [0.55, 0.62, 0.7, 1],
             "prop": [0.16, 0.32, 0.26, 1], "accent": [0.35, 0.45, 0.6, 1],
             "lamp": [0.6, 0.75, 1.0, 1]},
}


def at(area, x, y, z):
    ox, oz = AREA_ORIGINS[area]
    return [round(ox + x, 3), round(y, 3), round(oz + z, 3)]


def looks(mesh, scale, colour, position=(0, 0, 0)):
    return {"name": "Shape", "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "color": colour}}]}


def block(name, position, size, colour, tag="concrete", walkable=False):
    """A solid box that is seen and stops bullets; walkable ones make the navigation mesh."""
    fields = {"size": list(size)}
    if walkable:
        fields["walkable"] = True
    return {"name": name, "tag": tag, "position": position,
            "components": [{"type": "BoxCollider", "fields": fields}],
            "children": [looks("box", size, colour)]}


def composed(name, position, mesh, collider_size, collider_centre, rotation=(0, 0, 0)):
    """A composed mesh (content/meshes) with a box collider around its solid part."""
    return {"name": name, "tag": "wood" if mesh == "palm" else "concrete", "position": position,
            "rotation": list(rotation),
            "components": [{"type": "BoxCollider", "fields": {"size": list(collider_size),
                                                              "center": list(collider_centre)}},
                           {"type": "MeshRenderer", "fields": {"mesh": mesh}}]}


def lamp(name, position, colour):
    return {"name": name, "position": position, "components": [
        {"type": "Light", "fields": {"type": "point", "color": colour, "intensity": 1.6,
                                     "range": 30}}]}


def area_cover(area):
    """Cover for the player a few metres ahead of every start, and for the enemies further in."""
    palette = PALETTES[area]
    objects = []
    for start, (sx, sz) in AREA_STARTS[area].items():
        for k, dx in enumerate((-5, 5)):
            objects.append(block(f"{start} cover {k}", at(area, sx + dx, 0.7, sz + 9),
                                 [3, 1.4, 1], palette["cover"]))
        for k, dx in enumerate((-14, 0, 14)):
            objects.append(block(f"{start} far cover {k}", at(area, sx + dx, 1.0, sz + 32),
                                 [2.5, 2.0, 1.2], palette["cover"]))
    return objects


def area_props(area):
    """What makes each area read as itself: containers and a crane in the industrial yard, palms
    and ruined walls in the jungle, pines and snow banks in the snow."""
    palette = PALETTES[area]
    props = []
    if area == "industrial":
        for n, (x, z, turn) in enumerate([(-62, 20, 0), (-62, 34, 0), (62, -10, 90), (62, 30, 90),
                                          (-20, 62, 90), (24, 62, 90)]):
            props.append(composed(f"Container {n}", at(area, x, 0, z), "container",
                                  [2.6, 2.6, 6.2], [0, 1.3, 0], (0, turn, 0)))
        props.append(composed("Crane", at(area, 0, 0, 20), "crane", [3, 20, 3], [0, 10, 0]))
    elif area == "jungle":
        for n, (x, z) in enumerate([(-60, -20), (-55, 25), (-25, 60), (10, 64), (50, 40),
                                    (62, -5), (-12, 38), (18, 30), (-64, 58), (58, 62)]):
            props.append(composed(f"Palm {n}", at(area, x, 0, z), "palm", [0.8, 7, 0.8], [0, 3.5, 0]))
        for n, (x, z, sx, sz) in enumerate([(-30, 45, 10, 1.2), (30, 50, 1.2, 8)]):
            props.append(block(f"Ruin wall {n}", at(area, x, 1.5, z), [sx, 3, sz], palette["accent"]))
    else:
        for n, (x, z) in enumerate([(-62, -30), (-58, 30), (-30, 64), (5, 62), (45, 58),
                                    (63, 10), (-18, 44), (24, 36), (63, -40), (-64, 62)]):
            props.append(composed(f"Pine {n}", at(area, x, 0, z), "pine", [1.2, 8, 1.2], [0, 4, 0]))
        for n, (x, z, sx) in enumerate([(-40, 15, 14), (40, 20, 12)]):
            props.append(block(f"Snow bank {n}", at(area, x, 0.6, z), [sx, 1.2, 3], palette["ground"],
                               tag="nodecal"))
    return props


def area_tower(area):
    """A lookout tower with a ladder on its south face (facing out from it: walking into it
    climbs), its roof walkable."""
    palette = PALETTES[area]
    return [block("Tower", at(area, 56, 3, -40), [3, 6, 3], palette["accent"], walkable=True),
            {"template": "Ladder", "name": "Ladder", "position": at(area, 56, 3.2, -41.9),
             "rotation": [0, 180, 0]}]


def celebration(area):
    """The area's celebration, shown when a mission there is won: coloured banners on poles and
    a ring of lights over the area's middle, seen from every start."""
    palette = PALETTES[area]
    colours = [[1, 0.2, 0.2, 1], [1, 0.85, 0.1, 1], [0.2, 0.8, 0.3, 1], [0.2, 0.5, 1, 1]]
    parts = []
    for k in range(8):
        angle = 2 * math.pi * k / 8
        x, z = 14 * math.cos(angle), 14 * math.sin(angle)
        parts.append({"name": f"Banner {k}", "position": [round(x, 2), 6, round(z, 2)],
                      "children": [looks("cylinder", [0.2, 6, 0.2], palette["accent"]),
                                   looks("box", [2.4, 1.6, 0.1], colours[k % 4], (0, 5, 0))]})
    parts.append(lamp("Glow", [0, 10, 0], palette["lamp"]))
    return {"name": f"Celebration {area}", "active": False, "position": at(area, 0, 0, 0),
            "children": parts}


def area_objects(area):
    palette = PALETTES[area]
    half = AREA_SIZE / 2
    lamps = [lamp(f"Lamp {n}", at(area, x, 6, z), palette["lamp"])
             for n, (x, z) in enumerate([(-40, -40), (40, -40), (0, 30)])]
    return {"name": f"Area {area}", "components": [
        # Cells as wide as an agent's radius: fine enough for the cover, and the build over the
        # three areas stays quick.
        {"type": "NavMeshSettings", "fields": {"agentRadius": 0.4, "cellSize": 0.4}}],
        "children": [block("Ground", at(area, 0, -0.5, 0), [AREA_SIZE, 1, AREA_SIZE],
                           palette["ground"], tag="Terrain", walkable=True),
                     *[block(f"Edge {n}", at(area, x, 1.5, z), size, palette["prop"])
                       for n, (x, z, size) in enumerate([(0, half, [AREA_SIZE, 3, 1]),
                                                         (0, -half, [AREA_SIZE, 3, 1]),
                                                         (half, 0, [1, 3, AREA_SIZE]),
                                                         (-half, 0, [1, 3, AREA_SIZE])])],
                     *area_cover(area), *area_props(area), *area_tower(area), *lamps]}


# ---- the missions' groups ----------------------------------------------------------------------

def spots(count, sx, sz, where, index_base=0):
    """Positions (area-local x, z) for `count` enemies placed `where` ahead of a start."""
    out = []
    for i in range(count):
        if where == "near":
            out.append((sx + (i - (count - 1) / 2) * 3.0, sz + 20 + (i % 2) * 3))
        elif where == "far":
            out.append((sx + (i - (count - 1) / 2) * 3.5, sz + 38 + (i % 3) * 3))
        else:  # flank: alternating sides, behind the far cover's line
            side = -1 if (i + index_base) % 2 == 0 else 1
            out.append((sx + side * (12 + 3 * (i // 2)), sz + 28 + (i // 2) * 2))
    return [(max(-68, min(68, x)), max(-68, min(68, z))) for x, z in out]


SOLDIER_RADIUS = {"near": 22.0, "far": 34.0, "flank": 28.0}
# The NPC kit's soldiers fire aimed shots here, one a second, not the template's bursts: a whole
# arc of them in sight at once (twelve in the last missions) must leave a player who fights from
# cover the time to take them down one by one.
SOLDIER_SHOTS_A_SECOND = 0.75
BEARING_STEP = 8.0  # degrees between soldiers: 3 m apart at the nearest radius


def bearing_spot(slot, sx, sz, where):
    """Where the NPC kit's soldier number `slot` of a group stands: on an arc round the start,
    every soldier on a bearing of its own (0, +8, -8, +16 ... degrees from straight ahead), so
    no soldier stands in the line of fire from another to the player."""
    side = 1 if slot % 2 == 0 else -1
    angle = math.radians(side * BEARING_STEP * ((slot + 1) // 2))
    radius = SOLDIER_RADIUS[where]
    return sx + radius * math.sin(angle), sz + radius * math.cos(angle)


def vehicle(kind, name, area, x, z, n_in_kind, waypoint_root):
    """A tank, turret, helicopter or jet placed from its template, with the fields this
    placement gives it (its loop, the player) and the loop's points."""
    points = []
    settings = []
    if kind == "tank":
        loop = [(x - 6, z - 4), (x + 6, z - 4), (x + 6, z + 4), (x - 6, z + 4)]
        points = [{"name": str(k), "position": at(area, px, 0, pz)} for k, (px, pz) in enumerate(loop)]
        settings = [{"type": "TankBehaviour", "fields": {
            "playerPos": ref(PLAYER),
            "wayPoints": [ref(f"{waypoint_root}/{k}") for k in range(len(loop))]}}]
        position = at(area, x, 0, z + 12)
    elif kind == "turret":
        position = at(area, x, TURRET_HEAD, z)  # the template's root is the turret's head
        settings = [{"type": "AITankHeadyBehaviour", "fields": {"currentType": "Aggressive"}}]
    elif kind == "helicopter":
        height = 16 + 2 * n_in_kind
        loop = [(x + 18 * math.cos(2 * math.pi * k / 5), z + 18 * math.sin(2 * math.pi * k / 5))
                for k in range(5)]
        points = [{"name": str(k), "position": at(area, px, height, pz)} for k, (px, pz) in enumerate(loop)]
        settings = [{"type": "HeliBehaviour", "fields": {
            "wayPoints": [ref(f"{waypoint_root}/{k}") for k in range(5)]}}]
        position = at(area, x, height, z + 20)
    else:  # jet: passes start behind the player, at the start's own line
        ox, _ = AREA_ORIGINS[area]
        start_x = ox + x
        height = 30 + 3 * n_in_kind
        settings = [{"type": "F16Behaviour", "fields": {
            "playerPos": ref(PLAYER), "fighter_Height": height, "fighter_Height1": start_x}}]
        position = at(area, x, height, z - 220)
    placed = {"template": TEMPLATE_OF[kind], "name": name, "position": position, "set": settings}
    return placed, points


# The slider the raiders' strikes lower: the player's hit points (HitPointSlider).
HIT_POINTS = "PlayerHitPoints"
# How far a raider that stands to shoot reaches: as far as its switch lets it stand and shoot
# at a player in sight (the template's attackdistance), so a raider that stops is one that hits.
STANDING_REACH = 20.0


def raider(name, position, flags):
    """A chaser and close-range shooter placed from its template: asleep until the player comes
    near, or switching between chasing and shooting, as its flags say. A sleeper wakes with its
    switch on, so it too stands and shoots once near. Its strikes take the player's hit points."""
    sleeping, switching = "asleep" in flags, "switch" in flags
    attack = {"player": ref(PLAYER), "mainSlider": ref(HIT_POINTS)}
    if sleeping or switching:
        attack["attackDist"] = STANDING_REACH
    return {"template": "Raider", "name": name, "position": position, "rotation": [0, 180, 0],
            "set": [
                {"type": "enemyagent", "fields": {"goal": ref(PLAYER)}},
                {"type": "enemyai", "fields": attack},
                {"type": "activaotr", "enabled": switching,
                 "fields": {"goal": ref(PLAYER), "player": ref(PLAYER)}},
                {"type": "mainactivator", "enabled": sleeping,
                 "fields": {"player": ref(PLAYER), "attackDist": 15.0}}]}


def civilian_line(area, sx, sz, count, path):
    """Civilians on a walk well to the side of the start, level with it: out of every line of
    fire between the player and enemies that come from ahead."""
    side = 1 if sx < 0 else -1
    x = sx + side * 32
    points = [{"name": f"Walk {k}", "position": at(area, x + side * 3 * k, 0, sz - 6 + 4 * k)}
              for k in range(2)]
    people = [{"template": "People", "name": f"People {k}",
               "position": at(area, x + side * 2 * k, 0, sz - 4 + 2 * k),
               "set": [{"type": "NpcBrain", "fields": {
                   "patrolPoints": [ref(f"{path}/Walk {j}") for j in range(2)]}}]}
              for k in range(count)]
    return points, people


def mission_group(n, row):
    area, start, kills, limit, description, group, scripts = row
    sx, sz = AREA_STARTS[area][start]
    path = f"Missions/Mission {n}"
    first, second, extra = [], [], []
    waypoints = []
    counts = {}
    bearings = 0  # soldiers placed so far, each on a bearing of its own
    for kind, count, where, flags in group:
        if kind == "people":
            points, people = civilian_line(area, sx, sz, count, path)
            extra += points + people
            continue
        base = counts.get(kind, 0)
        wave = second if "wave2" in flags else first
        for i, (x, z) in enumerate(spots(count, sx, sz, where, base)):
            name = f"{TEMPLATE_OF[kind]} {base + i}"
            if kind in ("soldier", "rival"):
                x, z = bearing_spot(bearings, sx, sz, where)
                bearings += 1
                wave.append({"template": TEMPLATE_OF[kind], "name": name,
                             "position": at(area, x, 0, z), "rotation": [0, 180, 0],
                             "set": [{"type": "NpcAttack",
                                      "fields": {"fireRate": SOLDIER_SHOTS_A_SECOND}}]})
            elif kind == "raider":
                wave.append(raider(name, at(area, x, 0, z), flags))
            else:
                loop = f"{path}/Waypoints/{name}"
                placed, points = vehicle(kind, name, area, x, z + 14, base + i, loop)
                wave.append(placed)
                if points:
                    waypoints.append({"name": name, "children": points})
        counts[kind] = base + count
    children = first + extra
    if waypoints:
        children.append({"name": "Waypoints", "children": waypoints})
    components = [{"type": "MissionNumber", "fields": {"number": n}}]
    if second:
        children.append({"name": "Wave 2", "active": False, "children": second})
    for script in scripts:
        if script == "Level7Enemies":
            components.append({"type": script, "fields": {"EnemeiesKil": [ref(f"{path}/Wave 2")]}})
        elif script == "level8Control":
            components.append({"type": script, "fields": {"Enemies": ref(f"{path}/Wave 2")}})
        elif script == "Level9EnableScripts":
            components.append({"type": script, "fields": {"Group2": ref(f"{path}/Wave 2")}})
        elif script == "level10Enemies":
            components.append({"type": script, "fields": {
                "Group2": ref(f"{path}/Wave 2"), "KnifeGunPenal": ref("HUD/Gun hint"),
                "Switchbutn": ref("HUD/Gun hint/Switch")}})
        elif script == "bomb":
            children += bomb_points(area, sx, sz, path)
    return {"name": f"Mission {n}", "active": False, "components": components,
            "children": children}


# Where the bomb points lie from the start: either side of the way ahead, short of the
# enemies' line. The kill that meets the target ends the mission, failed if a bomb is left, so the
# bombs come first and must be within a player's reach before the fight is over.
BOMB_OFFSETS = ((-12, 14), (12, 14))


def bomb_points(area, sx, sz, path):
    """Two bomb points ahead of the start: the player defuses each by stepping in, led there by
    each point's marker on the HUD."""
    points = []
    for k, (dx, dz) in enumerate(BOMB_OFFSETS):
        name = f"Bomb {k}"
        points.append({"name": name, "position": at(area, sx + dx, 1, sz + dz), "components": [
            {"type": "BoxCollider", "fields": {"size": [2.5, 2, 2.5], "isTrigger": True}},
            {"type": "obj_trigger1", "fields": {"check_points": ref(f"{path}/{name}/Beacon"),
                                                "hud": ref(f"{path}/{name} marker")}}],
            "children": [{"name": "Beacon", "children": [
                looks("cylinder", [1.6, 0.1, 1.6], [1, 0.15, 0.1, 1], (0, -0.95, 0)),
                lamp("Light", [0, 2, 0], [1, 0.2, 0.1, 1])]}]})
        points.append(bomb_marker(f"{name} marker", f"{path}/{name}"))
    return points


# ---- the Raider template -----------------------------------------------------------------------

def raider_template():
    """A chaser that runs at its goal and strikes within reach, with the soldiers' bones (so hits
    land on body parts and count) and the two level scripts a mission may switch on. Killed, it
    falls as the soldiers' corpse: one left standing would still look alive and draw fire."""
    def root_ref(p):
        return "." if p == "." else p
    return {"name": "Raider", "tag": "Enemy", "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 3.0, "radius": 0.4, "height": 1.8,
                                            "stoppingDistance": 1.5}},
        {"type": "AudioSource"},
        {"type": "ClipPlayer", "fields": {
            "clips": ["soldier/Idle", "soldier/Run", "soldier/Attack"], "clip": "soldier/Idle"}},
        {"type": "enemyagent", "fields": {"run": "soldier/Run"}},
        {"type": "enemyai", "fields": {
            "attackDist": 4.0, "damage": 5.0, "enemy": ref("."), "attackAnim": "soldier/Attack",
            "muzzle": ref("Chest/Gun/MuzzleFlash")}},
        {"type": "activaotr", "enabled": False, "fields": {
            "nv": ref("."), "eg": ref("."), "eai": ref("."), "attackdistance": int(STANDING_REACH),
            "muzzle": ref("Chest/Gun/MuzzleFlash")}},
        {"type": "mainactivator", "enabled": False, "fields": {"eg": ref("."), "ac": ref(".")}},
        # The body parts reach the hit points through a live brain; a brain that fights nobody
        # and walks no patrol leaves the moving to the chaser and the striking to the striker.
        {"type": "NpcBrain", "fields": {"combatant": False}},
        {"type": "CharacterDamage", "fields": {
            "hitPoints": 100.0, "gunObj": ref("Chest/Gun"), "deadReplacement": "SoldierCorpse",
            "removeBody": True, "bodyStayTime": 10.0}},
        {"type": "NpcBodyRemoval", "enabled": False}],
        "children": [rig(root_ref, living=True)]}


# ---- composed meshes of the areas --------------------------------------------------------------

def part(primitive, position, scale, colour, rotation=None):
    p = {"primitive": primitive, "position": list(position), "scale": list(scale),
         "color": list(colour)}
    if rotation:
        p["rotation"] = list(rotation)
    return p


def area_meshes():
    container = {"parts": [part("box", (0, 1.3, 0), (2.6, 2.6, 6.2), (0.7, 0.25, 0.15)),
                           *[part("box", (1.32, 1.3, z), (0.05, 2.4, 0.12), (0.5, 0.18, 0.1))
                             for z in (-2.4, -1.2, 0, 1.2, 2.4)]]}
    crane = {"parts": [part("box", (0, 10, 0), (1.6, 20, 1.6), (0.95, 0.75, 0.1)),
                       part("box", (4, 20.5, 0), (16, 1, 1.2), (0.95, 0.75, 0.1)),
                       part("box", (-3.5, 19.5, 0), (3, 2, 2), (0.35, 0.35, 0.38)),
                       part("cylinder", (10, 15, 0), (0.1, 5, 0.1), (0.2, 0.2, 0.2))]}
    palm = {"parts": [part("cylinder", (0, 3.5, 0), (0.5, 3.5, 0.5), (0.45, 0.32, 0.18)),
                      *[part("box", (1.6 * math.cos(a), 7.1, 1.6 * math.sin(a)), (3.4, 0.12, 0.9),
                             (0.15, 0.55, 0.15), (0, -math.degrees(a), -20))
                        for a in (0.0, 1.26, 2.51, 3.77, 5.03)]]}
    pine = {"parts": [part("cylinder", (0, 1.5, 0), (0.5, 1.5, 0.5), (0.35, 0.24, 0.15)),
                      part("sphere", (0, 4, 0), (3.6, 3.0, 3.6), (0.12, 0.3, 0.22)),
                      part("sphere", (0, 6.2, 0), (2.6, 2.4, 2.6), (0.14, 0.34, 0.25)),
                      part("sphere", (0, 7.8, 0), (1.2, 1.2, 1.2), (0.92, 0.94, 0.98))]}
    return {"container": container, "crane": crane, "palm": palm, "pine": pine}


# ---- the scene ---------------------------------------------------------------------------------

def mission_starts(rows=MISSION_ROWS):
    starts = []
    for n, (area, start, *_rest) in enumerate(rows):
        sx, sz = AREA_STARTS[area][start]
        starts.append({"name": f"Start {n}", "position": at(area, sx, 0.05, sz)})
    return starts


# What stands in for a bad row: the first area's first start and a kill target and time that the
# game takes, with no enemy group, so the game says at load that the mission can't be played.
def unplayable(row):
    area = next(iter(AREA_STARTS))
    description = row[4] if len(row) > 4 and isinstance(row[4], str) and row[4] else ""
    return (area, next(iter(AREA_STARTS[area])), 1, 0, description or "can't be played", [], [])


def unplayable_group(n):
    return {"name": f"Mission {n}", "active": False,
            "components": [{"type": "MissionNumber", "fields": {"number": n}}]}


def mission_hud():
    """The mission's HUD as scene content: the briefing with the mission's description and its
    start button, the warning box, the first mission's tutorial, the gun hint, the player's
    health. mission_hud_and_panels() adds the mission controller's panels and figures."""
    def rect(anchor, position, size):
        return {"type": "RectTransform", "fields": {
            "anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5],
            "anchoredPosition": position, "sizeDelta": size}}

    def text(name, anchor, position, size, words, font=28, colour=(1, 1, 1, 1), band=False):
        """A centred text; on a dark band where it lies over the world, so any sky behind it
        leaves it readable."""
        shown = {"name": name, "components": [rect(anchor, position, size), {"type": "Text", "fields": {
            "text": words, "fontSize": font, "alignment": "Center", "color": list(colour)}}]}
        if band:
            shown["components"].insert(1, {"type": "Image", "fields": {"color": [0, 0, 0, 0.6],
                                                                       "raycastTarget": False}})
        return shown

    def button(name, position, words, clicks, key=None):
        fields = {"onClick": clicks}
        if key:
            fields["inputButton"] = key
        return {"name": name, "components": [rect([0.5, 0.5], position, [260, 60]),
                                             {"type": "Image", "fields": {"color": [0.15, 0.45, 0.2, 0.95]}},
                                             {"type": "Button", "fields": fields}],
                "children": [text("Label", [0.5, 0.5], [0, 0], [260, 60], words, 26)]}

    def panel(name, children, active):
        return {"name": name, "active": active, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [0, 0, 0, 0.55]}}], "children": children}

    # The canvas's y runs down the screen: each text above its button.
    def step(name, words, operation):
        return panel(name, [text("Text", [0.5, 0.5], [0, -50], [1000, 70], words, 30, band=True),
                            button("OK", [0, 50], "OK", [
                                {"target": ref("HUD/Tutorial"), "operation": operation}],
                                   "Submit")], active=name == "Swipe")
    return {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        panel("Briefing", [
            text("Description", [0.5, 0.5], [0, -60], [1260, 80], "", 22, band=True),
            button("StartButton", [0, 50], "START", [
                {"target": ref("Mission"), "operation": "StartMission"},
                {"target": ref("HUD/Briefing"), "operation": "SetActive", "argument": False},
                *start_bindings()],
                "Submit")], active=True),
        {"name": "WarningBox", "active": False, "children": [
            text("WarningText", [0.5, 1], [0, -120], [1100, 80], "", 26, (1, 0.85, 0.3, 1))]},
        {"name": "Tutorial", "active": False, "components": [
            {"type": "LevelTutorialController", "fields": {
                "swipePanel": ref("HUD/Tutorial/Swipe"), "_zoompanel": ref("HUD/Tutorial/Zoom"),
                "_firePanel": ref("HUD/Tutorial/Fire")}}],
         "children": [step("Swipe", "Swipe the screen (or move the mouse) to look around", "startSwiping"),
                      step("Zoom", "Hold Aim to look down the sights", "hideZoomPanel"),
                      step("Fire", "Tap Fire to shoot: kill every enemy before the time runs out",
                           "hidefirePanel")]},
        panel("Gun hint", [
            text("Text", [0.5, 0.5], [0, -50], [1000, 70],
                 "Their armour is heavy: switch to a stronger gun", 30, band=True),
            button("Switch", [0, 50], "CLOSE", [
                {"target": ref("Missions/Mission 9"), "operation": "hidpenal"}], "Submit")],
              active=False),
    ]}


def mission_hud_and_panels(scene):
    """Where the mission controller's HUD widgets and result panels join the scene: the kill
    counter, the countdown, the health bar, the coins, the pause control, and the pause,
    continue-offer, failure and completion panels, wired to PlayerControll (mission_hud.py). Its
    `DanceObjects` are the areas' celebrations, in the controller's order: "Dance/Celebration
    industrial", ".../jungle", ".../snow"."""
    dances = [ref(f"Dance/Celebration {area}") for area in ("industrial", "jungle", "snow")]
    scene["objects"] += [mission_controller(dances), controller_hud(celebrations=False)]


def industrial_map_scene(rows=MISSION_ROWS, templates=frozenset(TEMPLATE_OF.values())):
    """The scene of the missions in `rows`. A bad row is named in one line on stderr and its
    mission left unplayable; the others are built as they stand."""
    faults = row_faults(rows, templates)
    for n, line in sorted(faults.items()):
        print(f"{line} (mission {n + 1} is left unplayable)", file=sys.stderr)
    playable = [unplayable(row) if n in faults else row for n, row in enumerate(rows)]
    kills = [row[2] for row in playable]
    limits = [float(row[3]) for row in playable]
    # The mission's number over its description: the longest line fits the briefing at size 22.
    descriptions = [f"Mission {n + 1}\n{row[4]}" for n, row in enumerate(playable)]
    starts = mission_starts(playable)
    first = starts[0]["position"]
    scene = {"name": "Industrial_map", "objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        # Before the mission's set-up, which switches the fog on or off for the mission.
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
            "type": "directional", "intensity": 1.0, "shadows": True}}]},
        {"name": "Fog", "components": [{"type": "SceneFog", "fields": {
            "mode": "exponential", "density": 0.012, "color": SKY}}]},
        *[area_objects(area) for area in AREA_ORIGINS],
        {"name": "Dance", "children": [celebration(area) for area in AREA_ORIGINS]},
        # The player brings its own HUD: hit points, ammunition, grenades, crosshair, pain flash.
        {"template": "Player", "name": PLAYER, "position": first, "set": [
            # The sky behind the areas, the colour the fog fades into.
            {"object": "Look/Main Camera", "type": "Camera",
             "fields": {"clearColor": SKY, "farClipPlane": 600}}]},
        # Never drawn (it is on no canvas): the health bar shows the hit points.
        {"name": HIT_POINTS, "components": [
            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1000, "value": 1000,
                                          "interactable": False}},
            {"type": "HitPointSlider", "fields": {"slider": ref(HIT_POINTS),
                                                  "player": ref(PLAYER)}}]},
        {"name": "StartPoints", "children": starts},
        {"name": "Missions", "children": [unplayable_group(n) if n in faults else
                                          mission_group(n, row)
                                          for n, row in enumerate(playable)]},
        mission_hud(),
        # Started here directly, the mission has its own; through the menu, the menu's lives on.
        # No main banner under the fight: the touch controls are along the bottom.
        ad_manager(admobBanner=False),
        gameplay_script(PLAYER, [None if n in faults else f"Missions/Mission {n}"
                                 for n in range(len(kills))], kills, limits, descriptions),
    ]}
    mission_hud_and_panels(scene)
    return scene


def briefing_and_tutorial_taps():
    """A timeline that takes the first mission's briefing and its tutorial's three steps with
    Enter, each step as it opens, and then leaves the player standing."""
    return {"events": [{"time": 0.5 + 0.5 * n, "press": "Submit"} for n in range(4)]}


def write_industrial_map():
    write_json(CONTENT / "input" / "industrial_map.json", briefing_and_tutorial_taps())
    for name, mesh in area_meshes().items():
        write_json(CONTENT / "meshes" / f"{name}.json", mesh)
    write_json(CONTENT / "templates" / "Raider.json", with_looks(raider_template()))
    write_json(CONTENT / "scenes" / "industrial_map.json", industrial_map_scene())
    return "scenes/industrial_map.json"
