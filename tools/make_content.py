#!/usr/bin/env python3
"""Generates Kestrel's committed content: the mission set-up scene (48 missions' tables, start
points and enemy groups in one scene), the physics sandbox scene, the firing range with its
soldier, corpse, gun, target and civilian templates and its scripted player, the scene list and
the weapon-switch sound.

Run from the repository root: tools/make_content.py. The output is committed; rerun after
changing this file.
"""
import json
import math
import struct
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
MISSIONS = 48
WEAPONS = 16


def ref(path):
    return {"ref": path}


def mission_setup_scene():
    starts = [{"name": f"Start {n}", "position": [float(n % 8) * 6.0, 0.0, float(n // 8) * 6.0]}
              for n in range(MISSIONS)]
    groups = [{"name": f"Mission {n} enemies", "active": False} for n in range(MISSIONS)]
    weapons = [{"name": f"Gun{n}", "position": [0.25, -0.2, 0.5]} for n in range(WEAPONS)]
    # Every mission asks for a few more kills and a little more time than the one before.
    kills = [3 + n // 4 for n in range(MISSIONS)]
    time_limits = [float(180 + 10 * (n // 6) * 6) for n in range(MISSIONS)]
    descriptions = [f"Mission {n + 1}: kill {kills[n]} enemies before the time runs out."
                    for n in range(MISSIONS)]
    return {
        "name": "MissionSetup",
        "objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Player", "tag": "Player", "position": [0, 1, 0],
             "components": [
                 {"type": "AudioSource"},
                 {"type": "weaponselector", "fields": {
                     "Weapons": [ref(f"Player/Camera/Gun{n}") for n in range(WEAPONS)],
                     # No reserve cartridges at the start: pickups and the shop fill them
                     # (InitCurrentWeaponAmmo). The last gun takes none.
                     "WeaponsAmmo": [0] * (WEAPONS - 1) + [-1],
                     "switchsound": "switch",
                     "myaudioSource": ref("Player"),
                     "ammotext": ref("HUD/AmmoText"),
                     "AIM": ref("HUD/Crosshair")}}],
             "children": [{"name": "Camera", "position": [0, 0.7, 0], "children": weapons}]},
            {"name": "StartPoints", "children": starts},
            {"name": "Enemies", "children": groups},
            {"name": "HUD", "children": [
                {"name": "AmmoText", "components": [{"type": "Text"}]},
                {"name": "Crosshair"},
                {"name": "Briefing", "children": [
                    {"name": "Description", "components": [{"type": "Text"}]},
                    {"name": "StartButton", "components": [{"type": "Button", "fields": {
                        # Confirming starts the mission and puts the briefing away.
                        "onClick": [
                            {"target": ref("Mission"), "operation": "StartMission"},
                            {"target": ref("HUD/Briefing"), "operation": "SetActive",
                             "argument": False}],
                        "inputButton": "Submit"}}]}]},
                {"name": "WarningBox", "active": False, "children": [
                    {"name": "WarningText", "components": [{"type": "Text"}]}]},
                {"name": "Tutorial", "active": False}]},
            {"name": "Mission", "components": [{"type": "GameplayScript", "fields": {
                "playerPositions": [ref(f"StartPoints/Start {n}") for n in range(MISSIONS)],
                "PLayer": ref("Player"),
                "Enemies": [ref(f"Enemies/Mission {n} enemies") for n in range(MISSIONS)],
                "LevelEnemies": kills,
                "CurLevelDesc": descriptions,
                "curlvlText": ref("HUD/Briefing/Description"),
                "WarningText": ref("HUD/WarningBox/WarningText"),
                "WarningBox": ref("HUD/WarningBox"),
                "levelTutorial": ref("HUD/Tutorial"),
                "TmerValue": time_limits}}]},
        ],
    }


def physics_sandbox_scene():
    """Boxes dropped in columns onto a floor, a ramp and a low wall: they fall, tumble and stack."""
    def box(name, position, size, mass=None, rotation=None):
        obj = {"name": name, "position": position,
               "components": [{"type": "BoxCollider", "fields": {"size": size}}]}
        if rotation:
            obj["rotation"] = rotation
        if mass:
            obj["components"].append({"type": "Rigidbody", "fields": {"mass": mass}})
        return obj
    crates = [box(f"Crate {column}-{level}",
                  [1.5 * (column % 4) - 2.25 + 0.1 * (level % 2), 1.0 + 1.2 * level, 1.5 * (column // 4)],
                  [1, 1, 1], mass=10.0)
              for column in range(8) for level in range(4)]
    return {
        "name": "Physics Sandbox",
        "objects": [
            box("Floor", [0, -0.5, 0], [30, 1, 30]),
            box("Wall", [0, 0.5, -3], [10, 1, 0.5]),
            box("Ramp", [6, 0.5, 0], [6, 0.5, 4], rotation=[0, 0, 20]),
            {"name": "Ball", "position": [5, 8, 0.5], "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.5}},
                {"type": "Rigidbody", "fields": {"mass": 20.0}}]},
            {"name": "Crates", "children": crates},
        ],
    }



# ---- enemy soldiers: a ragdoll rig of ten bones on layer 13 ---------------------------------------

BODY_PART_LAYER = 13
# Bones of the rig: name, parent, world position of the bone's centre with the soldier's feet at
# the origin, collider, mass, joint to the parent (kind, anchor in the bone's own space, axis),
# head part or not.
BONES = [
    ("Chest", None, [0, 1.15, 0], {"type": "BoxCollider", "fields": {"size": [0.4, 0.6, 0.25]}},
     12.0, None, False),
    ("Head", "Chest", [0, 1.62, 0], {"type": "SphereCollider", "fields": {"radius": 0.13}},
     4.0, ("ConeTwistJoint", [0, -0.15, 0], [0, 1, 0]), True),
]


def limb(name, parent, position, radius, height, mass, joint):
    """A capsule bone hanging from its parent: a shoulder or hip cone, an elbow or knee hinge."""
    anchor = [0, round(height / 2 - 0.02, 3), 0]
    kind, axis = ("HingeJoint", [1, 0, 0]) if joint == "hinge" else ("ConeTwistJoint", [0, -1, 0])
    return (name, parent, position,
            {"type": "CapsuleCollider", "fields": {"radius": radius, "height": height}},
            mass, (kind, anchor, axis), False)


for side, x in (("L", -1), ("R", 1)):
    BONES += [
        limb(f"UpperArm{side}", "Chest", [0.27 * x, 1.28, 0], 0.06, 0.32, 2.0, "cone"),
        limb(f"LowerArm{side}", f"UpperArm{side}", [0.27 * x, 0.97, 0], 0.05, 0.3, 1.5, "hinge"),
        limb(f"UpperLeg{side}", "Chest", [0.1 * x, 0.65, 0], 0.08, 0.45, 6.0, "cone"),
        limb(f"LowerLeg{side}", f"UpperLeg{side}", [0.1 * x, 0.22, 0], 0.07, 0.42, 4.0, "hinge"),
    ]
BONE_BY_NAME = {bone[0]: bone for bone in BONES}


def bone_path(name):
    """The path of a bone below the soldier's root: "Chest/UpperArmR/LowerArmR"."""
    parts = []
    while name:
        parts.insert(0, name)
        name = BONE_BY_NAME[name][1]
    return "/".join(parts)


def rig(root_ref, living):
    """The bone tree. Living bones are kinematic and carry LocationDamage; a corpse's fall."""
    def local(name):
        _, parent, position, *_ = BONE_BY_NAME[name]
        if parent is None:
            return position
        return [round(a - b, 4) for a, b in zip(position, BONE_BY_NAME[parent][2])]

    def build(name):
        _, parent, _, collider, mass, joint, head = BONE_BY_NAME[name]
        components = [collider, {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": living}}]
        if joint:
            kind, anchor, axis = joint
            fields = {"connectedBody": ref(root_ref(bone_path(parent))), "anchor": anchor, "axis": axis}
            if kind == "HingeJoint":
                fields.update({"lowerLimit": -120, "upperLimit": 0})
            else:
                fields.update({"swingLimit1": 40, "swingLimit2": 40, "twistLimit": 20})
            components.append({"type": kind, "fields": fields})
        if living:
            components.append({"type": "LocationDamage", "fields": {
                "AIComponent": ref(root_ref(".")), "Headshotdead1": head}})
        children = [build(child[0]) for child in BONES if child[1] == name]
        node = {"name": name, "layer": BODY_PART_LAYER, "position": local(name),
                "components": components}
        if name == "Chest" and living:
            children.append({"name": "Gun", "position": [0.2, 0.05, 0.35], "children": [
                {"name": "Muzzle", "position": [0, 0, 0.4]},
                {"name": "MuzzleFlash", "active": False, "position": [0, 0, 0.45]}]})
        if children:
            node["children"] = children
        return node
    return build("Chest")


def soldier(name, faction, prefix="", position=None, rotation=None, patrol=None, extra=None):
    """An enemy soldier of `faction`. As a template `prefix` is empty (references from its root);
    placed in a scene it is the soldier's path there."""
    def root_ref(path):
        if path == ".":
            return prefix or "."
        return f"{prefix}/{path}" if prefix else path
    brain = {"factionNum": faction, "sightRange": 45.0, "sightAngle": 140.0,
             "reactionTime": 0.4, "preferredRange": 14.0}
    if patrol:
        brain["patrolPoints"] = [ref(point) for point in patrol]
    if extra:
        brain.update(extra)
    obj = {"name": name, "tag": "Enemy", "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 3.5, "radius": 0.4, "height": 1.8,
                                            "stoppingDistance": 0.3}},
        {"type": "Animator"},
        {"type": "AudioSource"},
        {"type": "NpcAttack", "fields": {
            "fireRate": 2.5, "damage": 8.0, "accuracy": 0.7, "accurateRange": 10.0, "range": 60.0,
            "muzzle": ref(root_ref("Chest/Gun/Muzzle")),
            "muzzleFlash": ref(root_ref("Chest/Gun/MuzzleFlash")), "fireSound": "rifle"}},
        {"type": "NpcBrain", "fields": brain},
        {"type": "CharacterDamage", "fields": {
            "hitPoints": 100.0, "gunItem": "LooseGun", "gunObj": ref(root_ref("Chest/Gun")),
            "deadReplacement": "SoldierCorpse", "removeBody": True, "bodyStayTime": 15.0}},
        {"type": "NpcBodyRemoval", "enabled": False}],
        "children": [rig(root_ref, living=True)]}
    if position:
        obj["position"] = position
    if rotation:
        obj["rotation"] = rotation
    return obj


def soldier_corpse():
    """The corpse a soldier of at most one body is swapped for: the same bones, falling."""
    return {"name": "SoldierCorpse", "components": [{"type": "NpcBodyRemoval", "enabled": False}],
            "children": [rig(lambda path: path, living=False)]}


def loose_gun():
    return {"name": "LooseGun", "components": [
        {"type": "BoxCollider", "fields": {"size": [0.08, 0.2, 0.8]}},
        {"type": "Rigidbody", "fields": {"mass": 3.5}}]}


def plane_target():
    """A "Plane" target: a board on a post that the firearm's damage knocks down."""
    return {"name": "Plane", "tag": "Plane", "components": [
        {"type": "BoxCollider", "fields": {"size": [1.2, 1.2, 0.1], "center": [0, 1.4, 0]}},
        {"type": "EnemyDamage", "fields": {"hitpoints": 50.0, "deadbody": "PlaneWreck"}}]}


def plane_wreck():
    return {"name": "PlaneWreck", "components": [
        {"type": "BoxCollider", "fields": {"size": [1.2, 0.1, 1.2]}},
        {"type": "Rigidbody", "fields": {"mass": 8.0}},
        {"type": "NpcBodyRemoval", "fields": {"stayTime": 10.0}}]}


def people(prefix="", position=None, patrol=None):
    """A civilian: must not be shot (0 hit points), walks its points, fights nobody."""
    brain = {"combatant": False}
    if patrol:
        brain["patrolPoints"] = [ref(point) for point in patrol]
    obj = {"name": "People", "tag": "People", "layer": BODY_PART_LAYER, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "NavMeshAgent", "fields": {"speed": 1.5, "radius": 0.35, "height": 1.8}},
        {"type": "NpcBrain", "fields": brain},
        {"type": "CharacterDamage", "fields": {"hitPoints": 0.0}}]}
    if position:
        obj["position"] = position
    return obj


def templates():
    return {"Soldier": soldier("Soldier", 1), "RivalSoldier": soldier("RivalSoldier", 2),
            "SoldierCorpse": soldier_corpse(), "LooseGun": loose_gun(), "Plane": plane_target(),
            "PlaneWreck": plane_wreck(), "People": people()}


def firing_range_scene():
    """A 60 x 60 yard with crates and walls for cover, two squads that fight each other, a spawner
    that keeps the red side topped up, "Plane" targets, a civilian and a scripted stand-in
    player. The ground and the cover are walkable boxes (they make the navigation mesh)."""
    def block(name, position, size):
        return {"name": name, "position": position, "components": [
            {"type": "BoxCollider", "fields": {"size": size}}, {"type": "WalkableBox"}]}
    cover = [block("Ground", [0, -0.5, 0], [60, 1, 60])]
    for n, (x, z, sx, sz) in enumerate([(-6, -4, 3, 1), (6, 4, 3, 1), (0, 0, 1, 6), (-14, 8, 1, 4),
                                        (14, -8, 1, 4), (-8, 14, 4, 1), (8, -14, 4, 1),
                                        (18, 12, 2, 2), (-18, -12, 2, 2)]):
        cover.append(block(f"Cover {n}", [x, 1.0, z], [sx, 2.0, sz]))
    points = [{"name": f"Point {n}", "position": p} for n, p in enumerate(
        [[-20, 0, -20], [-20, 0, 20], [20, 0, 20], [20, 0, -20], [0, 0, -24], [0, 0, 24],
         [-24, 0, 0], [24, 0, 0]])]
    # The squads face each other across the yard, west against east; the player watches from
    # the south edge, farther than either side sees.
    red = [soldier(f"Red {n}", 1, prefix=f"Red/Red {n}", position=[-22.0, 0, -9.0 + 6 * n],
                   rotation=[0, 90, 0], patrol=[f"Points/Point {n % 2}", "Points/Point 6"])
           for n in range(4)]
    blue = [soldier(f"Blue {n}", 2, prefix=f"Blue/Blue {n}", position=[22.0, 0, -9.0 + 6 * n],
                    rotation=[0, 270, 0], patrol=[f"Points/Point {2 + n % 2}", "Points/Point 7"])
            for n in range(4)]
    spawn_points = [{"name": f"Spawn {n}", "position": p, "rotation": [0, 45, 0]}
                    for n, p in enumerate([[-26, 0, -26], [-26, 0, -22], [-22, 0, -26]])]
    targets = [{"template": "Plane", "name": f"Plane {n}", "position": p}
               for n, p in enumerate([[-4, 0, 20], [4, 0, 20], [10, 0, 22]])]
    civilian = people(position=[0, 0, 10], patrol=["Points/Point 5", "Points/Point 1"])
    return {
        "name": "Firing Range",
        "objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Yard", "components": [{"type": "NavMeshSettings", "fields": {"agentRadius": 0.4}}],
             "children": cover},
            {"name": "Points", "children": points},
            {"name": "Red", "children": red},
            {"name": "Blue", "children": blue},
            {"name": "Spawner", "components": [{"type": "NpcSpawner", "fields": {
                "npcTemplate": "Soldier", "spawnPoints": [ref(f"Spawner/Spawn {n}") for n in range(3)],
                "maxAlive": 2, "totalLimit": 6, "spawnInterval": 4.0, "firstSpawnDelay": 5.0,
                "patrolPoints": [ref("Points/Point 6"), ref("Points/Point 4")]}}],
             "children": spawn_points},
            {"name": "Targets", "children": targets},
            civilian,
            {"name": "Player", "tag": "Player", "position": [0, 0.1, 29], "rotation": [0, 180, 0],
             "components": [
                 {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
                 {"type": "StandInPlayer", "fields": {"inputTimeline": "input/firing_range.json",
                                                      "weaponDamage": 30.0, "fireRate": 1.5,
                                                      "range": 30.0}}]},
        ],
    }


def rifle_sound(path):
    """A rifle crack: a burst of noise decaying over 0.25 s at 22050 Hz."""
    rate, length = 22050, 0.25
    frames = bytearray()
    seed = 12345
    for i in range(int(rate * length)):
        seed = (seed * 1103515245 + 12345) & 0x7fffffff
        noise = seed / 0x3fffffff - 1.0
        value = math.exp(-i / rate * 18) * noise * 0.8
        frames += struct.pack("<h", int(max(-1.0, min(1.0, value)) * 32000))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


FIRING_RANGE_INPUT = """// The stand-in player of the firing range: walks into the yard, turns, fires in bursts, backs off.
{ "events": [
  { "time": 2.0, "axis": "Vertical", "value": 1, "for": 3.0 },
  { "time": 6.0, "hold": "Fire1", "for": 4.0 },
  { "time": 11.0, "motion": "Mouse X", "value": 2, "for": 1.0 },
  { "time": 12.5, "hold": "Fire1", "for": 5.0 },
  { "time": 18.0, "axis": "Horizontal", "value": -1, "for": 2.0 },
  { "time": 21.0, "hold": "Fire1", "for": 6.0 },
  { "time": 28.0, "axis": "Vertical", "value": -1, "for": 2.0 },
  { "time": 31.0, "hold": "Fire1", "for": 8.0 },
  { "time": 40.0, "motion": "Mouse X", "value": -2, "for": 1.0 },
  { "time": 42.0, "hold": "Fire1", "for": 10.0 }
] }
"""


def write_json(path, data):
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def npc_content():
    for name, data in templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", data)
    write_json(CONTENT / "scenes" / "firing_range.json", firing_range_scene())
    (CONTENT / "input").mkdir(parents=True, exist_ok=True)
    with open(CONTENT / "input" / "firing_range.json", "w") as out:
        out.write(FIRING_RANGE_INPUT)
    rifle_sound(CONTENT / "sounds" / "rifle.wav")


def switch_sound(path):
    """A short metallic click: two decaying partials, 0.12 s at 22050 Hz."""
    rate, length = 22050, 0.12
    frames = bytearray()
    for i in range(int(rate * length)):
        t = i / rate
        envelope = math.exp(-t * 40)
        value = envelope * (0.6 * math.sin(2 * math.pi * 1800 * t) + 0.3 * math.sin(2 * math.pi * 4100 * t))
        frames += struct.pack("<h", int(max(-1.0, min(1.0, value)) * 32000))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def main():
    (CONTENT / "scenes").mkdir(parents=True, exist_ok=True)
    (CONTENT / "sounds").mkdir(parents=True, exist_ok=True)
    (CONTENT / "templates").mkdir(parents=True, exist_ok=True)
    with open(CONTENT / "scenes" / "mission_setup.json", "w") as out:
        json.dump(mission_setup_scene(), out, indent=1)
        out.write("\n")
    with open(CONTENT / "scenes" / "physics_sandbox.json", "w") as out:
        json.dump(physics_sandbox_scene(), out, indent=1)
        out.write("\n")
    build = {"scenes": [{"index": 0, "name": "MissionSetup", "file": "scenes/mission_setup.json"},
                        {"index": 1, "name": "Physics Sandbox", "file": "scenes/physics_sandbox.json"},
                        {"index": 2, "name": "Firing Range", "file": "scenes/firing_range.json"}]}
    with open(CONTENT / "build.json", "w") as out:
        json.dump(build, out, indent=2)
        out.write("\n")
    switch_sound(CONTENT / "sounds" / "switch.wav")
    npc_content()


if __name__ == "__main__":
    main()
