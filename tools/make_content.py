#!/usr/bin/env python3
"""Generates Kestrel's committed content: the mission set-up scene (48 missions' tables, start
points and enemy groups in one scene), the physics sandbox scene with its templates and walk,
the Showcase scene with its model and texture, the UI gallery scene and its sprites, the vehicle
range (scene, vehicle and projectile templates, the stand-in player's walk), the firing range
with its soldier, corpse, gun, target and civilian templates and its scripted player, the scene
list and the weapon-switch sound (the other sounds come from tools/make_sounds.py).

Run from the repository root: tools/make_content.py. The output is committed; rerun after
changing this file.
"""
import json
import math
import struct
import wave
import zlib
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
    """The physics playground: boxes dropped in columns onto a floor, a ramp and a low wall, where
    they fall, tumble and stack; a ragdoll of capsule bones that drops and settles; soldiers that
    wander on their capsule movers or chase the walker over the navigation mesh around the boxes;
    a launcher that fires shells at the walker, which explode where they hit; a guard that strikes
    at the walker in reach and lowers the health bar; and the walker ("Player"), a capsule mover
    that follows the movement axes (keyboard, touch stick or a scripted timeline:
    content/input/sandbox.json)."""
    def box(name, position, size, mass=None, rotation=None, walkable=False):
        fields = {"size": size}
        if walkable:
            fields["walkable"] = True
        obj = {"name": name, "position": position,
               "components": [{"type": "BoxCollider", "fields": fields}]}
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
            {"name": "Navigation", "components": [
                {"type": "NavMeshSettings", "fields": {"cellSize": 0.3}}]},
            box("Floor", [0, -0.5, 0], [30, 1, 30], walkable=True),
            box("Wall", [0, 0.5, -3], [10, 1, 0.5]),
            box("Ramp", [6, 0.5, 0], [6, 0.5, 4], rotation=[0, 0, 20]),
            {"name": "Ball", "position": [5, 8, 0.5], "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.5}},
                {"type": "Rigidbody", "fields": {"mass": 20.0}}]},
            {"name": "Crates", "children": crates},
            sandbox_ragdoll("Ragdoll", [-8, 4, 6]),
            {"name": "Player", "tag": "Player", "position": [-10.5, 1, 10.5], "components": [
                {"type": "CharacterController"},
                {"type": "InputWalker", "fields": {"speed": 3}}]},
            {"name": "Soldiers", "children": [
                *[{"name": f"Wanderer {n}", "position": [-6 + 4 * n, 1, -8], "components": [
                    {"type": "CharacterController"},
                    SOLDIER_CLIPS,
                    {"type": "Enemy", "fields": {"PatolDistance": 12, "Speed": 1,
                                                 "AiDelayMin": 1, "AiDelayMax": 4}}]}
                  for n in range(3)],
                *[{"name": f"Chaser {n}", "position": [-10 + 20 * n, 0, -10], "components": [
                    {"type": "NavMeshAgent", "fields": {"speed": 3.5, "stoppingDistance": 1.5}},
                    SOLDIER_CLIPS,
                    {"type": "enemyagent", "fields": {"goal": ref("Player"), "run": "soldier/Run"}}]}
                  for n in range(2)],
                # Stands by the walker's path and strikes at it in reach, lowering the health bar.
                {"name": "Guard", "position": [-13, 0, 0], "components": [
                    {"type": "AudioSource"},
                    SOLDIER_CLIPS,
                    {"type": "enemyai", "fields": {
                        "attackDist": 4, "damage": 5, "enemy": ref("Soldiers/Guard"),
                        "attackAnim": "soldier/Attack", "enemyattack": "enemy_attack",
                        "mainSlider": ref("HUD/Health"), "muzzle": ref("Soldiers/Guard/Muzzle")}}],
                 "children": [{"name": "Muzzle", "position": [0, 1.4, 0.6]}]},
                {"name": "Sentry", "position": [13, 0, 13], "components": [
                    SOLDIER_CLIPS, {"type": "enemy", "fields": {"idle": "soldier/Idle"}}]},
                {"name": "Police", "position": [-13, 0, -13], "components": [
                    {"type": "NavMeshAgent"}, {"type": "policeai"}]},
            ]},
            {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
                {"name": "Health", "components": [
                    {"type": "RectTransform", "fields": {
                        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                        "anchoredPosition": [20, -20], "sizeDelta": [240, 24]}},
                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 100}}]}]},
            {"name": "Launcher", "position": [12, 1, -12], "components": [
                {"type": "ProjectileShooterScript", "fields": {
                    "Target": ref("Player"), "Projectile": "SandboxShell",
                    "ProjectileForce": 900, "Scatter": 40, "Rate": 0.75}}],
             "children": [{"name": "Beryl", "position": [0, 0, 1]}]},
        ],
    }


# A soldier's clip player: the clips the soldier behaviours play by name.
SOLDIER_CLIPS = {"type": "ClipPlayer", "fields": {
    "clips": ["soldier/Idle", "soldier/Run", "soldier/Attack"], "clip": "soldier/Idle"}}


def soldier_clips():
    """The soldiers' animation clips: their names and lengths (the poses are the renderer's)."""
    return {"soldier/Idle": {"length": 2.0, "wrapMode": "Loop"},
            "soldier/Run": {"length": 0.8, "wrapMode": "Loop"},
            "soldier/Attack": {"length": 0.5}}


def sandbox_ragdoll(name, position):
    """A figure of capsule bones nested like a skeleton, each held to its parent bone by a
    cone-twist joint (a hinge at the knees)."""
    def bone(bone_name, local, path, joint=None, children=()):
        components = [{"type": "CapsuleCollider", "fields": {"radius": 0.12, "height": 0.6}},
                      {"type": "Rigidbody", "fields": {"mass": 3}}]
        if joint:
            components.append(joint)
        return {"name": bone_name, "position": local, "components": components,
                "children": list(children)}

    def cone(parent, anchor, axis, twist=None):
        fields = {"connectedBody": ref(parent), "anchor": anchor, "axis": axis}
        if twist is not None:
            fields["twistLimit"] = twist
        return {"type": "ConeTwistJoint", "fields": fields}

    def hinge(parent):
        return {"type": "HingeJoint", "fields": {"connectedBody": ref(parent), "anchor": [0, 0.3, 0],
                                                  "axis": [1, 0, 0], "lowerLimit": -120,
                                                  "upperLimit": 0}}
    pelvis = f"{name}/Pelvis"
    spine = f"{pelvis}/Spine"
    legs = []
    arms = []
    for side, x in (("L", -1), ("R", 1)):
        thigh = f"{pelvis}/Thigh {side}"
        legs.append(bone(f"Thigh {side}", [0.2 * x, -0.6, 0], thigh,
                         cone(pelvis, [0, 0.3, 0], [0, -1, 0]),
                         [bone(f"Shin {side}", [0, -0.6, 0], f"{thigh}/Shin {side}", hinge(thigh))]))
        arms.append(bone(f"Arm {side}", [0.45 * x, 0.15, 0], f"{spine}/Arm {side}",
                         cone(spine, [0, 0.3, 0], [0, -1, 0])))
    head = bone("Head", [0, 0.6, 0], f"{spine}/Head", cone(spine, [0, -0.3, 0], [0, 1, 0], twist=10))
    spine_bone = bone("Spine", [0, 0.6, 0], spine, cone(pelvis, [0, -0.3, 0], [0, 1, 0]),
                      [head, *arms])
    return {"name": name, "position": position,
            "children": [bone("Pelvis", [0, 0, 0], pelvis, None, [spine_bone, *legs])]}


def sandbox_templates():
    """The launcher's shell (it explodes on its first contact, or vanishes after 6 s) and the
    explosion it leaves (gone after a second)."""
    shell = {"name": "SandboxShell", "tag": "Projectile", "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.15}},
        {"type": "Rigidbody", "fields": {"mass": 1}},
        {"type": "ProjectileScript", "fields": {"Damage": -5, "Explosion": "SandboxBlast"}},
        {"type": "AutoDestruct", "fields": {"lifeCycle": 6}}]}
    blast = {"name": "SandboxBlast", "components": [
        {"type": "AutoDestruct", "fields": {"lifeCycle": 1}}]}
    return {"SandboxShell": shell, "SandboxBlast": blast}


def sandbox_walk():
    """The walker's scripted round of the floor, clear of the boxes: right along the back, down
    the side beyond the ramp, left along the front, and back to where it started."""
    return {"events": [
        {"time": 0.5, "axis": "Horizontal", "value": 1, "for": 7.0},
        {"time": 7.5, "axis": "Vertical", "value": -1, "for": 7.0},
        {"time": 14.5, "axis": "Horizontal", "value": -1, "for": 7.0},
        {"time": 21.5, "axis": "Vertical", "value": 1, "for": 7.0},
    ]}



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
    def block(name, position, size, walkable=False):
        fields = {"size": size, "walkable": True} if walkable else {"size": size}
        return {"name": name, "position": position,
                "components": [{"type": "BoxCollider", "fields": fields}]}
    cover = [block("Ground", [0, -0.5, 0], [60, 1, 60], walkable=True)]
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


# ---- the Showcase: a scene to look around in the window ------------------------------------------

def showcase_tower():
    """A composed model: a watchtower of a cylinder, a roof and four posts."""
    parts = [{"primitive": "cylinder", "position": [0, 2, 0], "scale": [1.2, 2, 1.2], "color": [0.55, 0.5, 0.45]},
             {"primitive": "sphere", "position": [0, 4.4, 0], "scale": [2.4, 1.2, 2.4], "color": [0.7, 0.2, 0.15]}]
    for n in range(4):
        angle = math.pi / 2 * n + math.pi / 4
        parts.append({"primitive": "box", "position": [round(1.1 * math.cos(angle), 3), 0.5, round(1.1 * math.sin(angle), 3)],
                      "rotation": [0, 45 + 90 * n, 0], "scale": [0.3, 1, 0.3], "color": [0.35, 0.3, 0.25]})
    return {"parts": parts}


def checker_png(path, size=64, cells=8):
    """A two-tone checker, written as a plain PNG (zlib, no filter) so no imaging library is needed."""
    import zlib
    rows = b""
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            light = ((x * cells // size) + (y * cells // size)) % 2 == 0
            row += bytes([225, 200, 150] if light else [150, 105, 60])
        rows += bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def showcase_scene():
    fog = [0.62, 0.7, 0.78, 1]
    objects = [
        {"name": "Player", "position": [0, 4, -24], "rotation": [8, 0, 0],
         "components": [{"type": "Camera", "fields": {"clearColor": fog, "farClipPlane": 400}},
                        {"type": "FlyCamera"}]},
        {"name": "Fog", "components": [{"type": "SceneFog", "fields": {
            "mode": "exponential", "density": 0.018, "color": fog}}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
            "type": "directional", "intensity": 1.1, "color": [1, 0.96, 0.88, 1], "shadows": True,
            "shadowStrength": 0.8}}]},
        {"name": "Warm light", "position": [-9, 2, 2], "components": [{"type": "Light", "fields": {
            "intensity": 2.5, "range": 14, "color": [1, 0.55, 0.2, 1]}}]},
        {"name": "Cool light", "position": [9, 2, 2], "components": [{"type": "Light", "fields": {
            "intensity": 2.5, "range": 14, "color": [0.3, 0.55, 1, 1]}}]},
        {"name": "Ground", "scale": [20, 1, 20], "components": [{"type": "MeshRenderer", "fields": {
            "mesh": "plane", "color": [0.42, 0.5, 0.36, 1]}}]},
    ]
    # A field of a few hundred primitives: boxes, spheres, capsules and cylinders, each kind one
    # instanced draw whatever their colours.
    field = []
    kinds = ["box", "sphere", "capsule", "cylinder"]
    for i in range(18):
        for j in range(18):
            kind = kinds[(i * 7 + j * 3) % 4]
            x, z = (i - 8.5) * 3.2, 14 + j * 3.2
            height = 0.5 + ((i * 13 + j * 29) % 7) * 0.25
            hue = ((i * 37 + j * 91) % 100) / 100
            color = [round(0.35 + 0.6 * abs(math.sin(math.pi * (hue + k / 3))), 3) for k in range(3)] + [1]
            scale = [0.8, height, 0.8] if kind != "sphere" else [height, height, height]
            y = height / 2 if kind in ("box", "sphere") else height
            field.append({"name": f"{kind} {i} {j}", "position": [round(x, 3), round(y, 3), round(z, 3)],
                          "rotation": [0, (i * 17 + j * 23) % 90, 0], "scale": scale,
                          "components": [{"type": "MeshRenderer", "fields": {"mesh": kind, "color": color}}]})
    objects.append({"name": "Field", "children": field})
    objects.append({"name": "Crates", "children": [
        {"name": f"Crate {n}", "position": [-6 + 1.6 * n, 0.6 + (0.9 if n == 2 else 0), -8], "rotation": [0, 12 * n, 0],
         "scale": [1.2, 1.2, 1.2],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "texture": "checker.png"}}]}
        for n in range(5)]})
    objects.append({"name": "Towers", "children": [
        {"name": f"Tower {n}", "position": [x, 0, z], "components": [{"type": "MeshRenderer", "fields": {"mesh": "tower"}}]}
        for n, (x, z) in enumerate([(-14, -2), (14, -2), (0, 72)])]})
    objects.append({"name": "Fountain", "position": [0, 0.2, 2], "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.6, 0.6, 0.65, 1]}},
        {"type": "ParticleSystem", "fields": {"emissionRate": 120, "lifetime": 1.6, "speed": 6, "spread": 12,
                                              "gravity": 7, "size": 0.18, "color": [0.6, 0.85, 1, 0.9],
                                              "maxParticles": 400}}], "scale": [1.2, 0.2, 1.2]})
    objects.append({"name": "Title", "position": [0, 6.5, 2], "components": [
        {"type": "TextMesh", "fields": {"text": "KESTREL\nWASD + right mouse to fly", "characterSize": 0.8,
                                        "color": [1, 0.95, 0.8, 0.9]}},
        {"type": "FaceCamera"}]})
    objects.append({"name": "Glow", "position": [0, 1.2, -4], "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [0.2, 0.2, 0.2, 1],
                                            "emission": [1, 0.8, 0.3, 1], "castShadows": False}}]})
    return {"name": "Showcase", "objects": objects}


def write_showcase(build):
    """The Showcase scene, its model and texture; listed after the game's own scenes."""
    (CONTENT / "meshes").mkdir(parents=True, exist_ok=True)
    (CONTENT / "textures").mkdir(parents=True, exist_ok=True)
    with open(CONTENT / "scenes" / "showcase.json", "w") as out:
        json.dump(showcase_scene(), out, indent=1)
        out.write("\n")
    with open(CONTENT / "meshes" / "tower.json", "w") as out:
        json.dump(showcase_tower(), out, indent=1)
        out.write("\n")
    checker_png(CONTENT / "textures" / "checker.png")
    build["scenes"].append({"index": len(build["scenes"]), "name": "Showcase", "file": "scenes/showcase.json"})


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5), safe=False):
    fields = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
              "anchoredPosition": list(position), "sizeDelta": list(size)}
    if safe:
        fields["fitSafeArea"] = True
    return {"type": "RectTransform", "fields": fields}


def text(words, size=18, align="Center", color=(1, 1, 1, 1)):
    return {"type": "Text", "fields": {"text": words, "fontSize": size, "alignment": align,
                                       "color": list(color)}}


def image(color, sprite="", fill=1.0, method="Horizontal"):
    return {"type": "Image", "fields": {"color": list(color), "sprite": sprite,
                                        "fillAmount": fill, "fillMethod": method}}


def button(on_click, interactable=True):
    return {"type": "Button", "fields": {"onClick": on_click, "interactable": interactable}}


CLICK = {"target": ref("Gallery"), "operation": "PlayClick"}


def ui_gallery_scene():
    """Every retained widget on a canvas, an immediate-mode panel and the radar with moving blips."""
    left = (0, 0.5)
    row = lambda y, height=40: rect(left, left, (40, y), (360, height), pivot=(0, 0.5))
    enemies = [{"name": f"Enemy {n}", "tag": "Enemy"} for n in range(4)]
    allies = [{"name": f"Ally {n}", "tag": "Ally"} for n in range(2)]
    panel = [
        {"name": "Background", "components": [rect((0, 0), (1, 1)), image((0.1, 0.12, 0.16, 0.85))]},
        {"name": "HealthBar", "components": [row(-150, 24), image((0.9, 0.2, 0.2, 1), fill=0.75)]},
        {"name": "Gauge", "components": [
            rect(left, left, (40, -70), (40, 100), pivot=(0, 0.5)),
            image((0.2, 0.8, 0.3, 1), fill=0.5, method="Vertical")]},
        {"name": "Dial", "components": [
            rect(left, left, (110, -70), (100, 100), pivot=(0, 0.5)),
            image((1, 1, 1, 1), sprite="compass", fill=0.3, method="Radial")]},
        {"name": "VolumeSlider", "components": [
            row(20, 24), {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 7,
                                                       "wholeNumbers": True}}]},
        {"name": "ClickButton", "components": [row(80), image((0.25, 0.45, 0.8, 1)), button([CLICK])],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Click")]}]},
        {"name": "ShowPanelButton", "components": [
            row(135), image((0.3, 0.3, 0.35, 1)),
            button([CLICK, {"target": ref("Canvas/Safe/Popup"), "operation": "SetActive",
                            "argument": True}])],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Show panel")]}]},
        {"name": "DisabledButton", "components": [
            row(190), image((0.3, 0.3, 0.35, 1)), button([CLICK], interactable=False)],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Disabled")]}]},
        {"name": "Status", "components": [row(240, 30), text("Clicks: 0", 16, "Left")]},
    ]
    popup = [
        {"name": "Background", "components": [rect((0, 0), (1, 1)), image((0.05, 0.05, 0.08, 0.95))]},
        {"name": "Message", "components": [
            rect((0, 0), (1, 0.5)), text("A panel shown and hidden as an object", 18)]},
        {"name": "CloseButton", "components": [
            rect((0.5, 1), (0.5, 1), (0, -40), (160, 44)), image((0.8, 0.3, 0.2, 1)),
            button([CLICK, {"target": ref("Canvas/Safe/Popup"), "operation": "SetActive",
                            "argument": False}])],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Close")]}]},
    ]
    return {
        "name": "UI Gallery",
        "objects": [
            {"name": "Player", "tag": "Player"},
            {"name": "Radar", "components": [{"type": "Radar", "fields": {
                "Size": 200, "Distance": 150, "Alpha": 0.9, "Scale": 1,
                "Navtexture": ["blip", "blip_ally"], "EnemyTag": ["Enemy", "Ally"],
                "NavCompass": "compass", "NavBG": "radar_bg",
                "PositionOffset": [-20, 20], "PositionAlignment": 2,
                "Player": ref("Player")}}]},
            {"name": "Blips", "children": enemies + allies},
            {"name": "Gallery", "components": [
                {"type": "AudioSource"},
                {"type": "UiGallery", "fields": {
                    "blips": [ref(f"Blips/{b['name']}") for b in enemies + allies],
                    "click": "switch", "speaker": ref("Gallery"),
                    "status": ref("Canvas/Safe/Panel/Status")}}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Safe", "components": [rect((0, 0), (1, 1), safe=True)], "children": [
                    {"name": "Title", "components": [
                        rect((0, 0), (1, 0), (0, 40), (0, 60)), text("UI Gallery", 32)]},
                    {"name": "Panel", "components": [
                        rect((0, 0.5), (0, 0.5), (320, 40), (440, 560), pivot=(0, 0.5))],
                     "children": panel},
                    {"name": "Popup", "active": False, "components": [
                        rect((0.5, 0.5), (0.5, 0.5), (220, 0), (420, 220))],
                     "children": popup},
                ]}]},
        ],
    }


def png(path, width, height, pixel):
    """A small RGBA PNG whose pixel (x, y) is pixel(x, y) as four bytes."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def disc(size, inside, outside=(0, 0, 0, 0)):
    centre = (size - 1) / 2
    return lambda x, y: inside if math.hypot(x - centre, y - centre) <= size / 2 else outside


def sprites(folder):
    png(folder / "radar_bg.png", 128, 128, disc(128, (20, 60, 30, 200)))
    png(folder / "blip.png", 16, 16, disc(16, (230, 40, 40, 255)))
    png(folder / "blip_ally.png", 16, 16, disc(16, (60, 140, 255, 255)))
    # A needle pointing north on a faint ring.
    png(folder / "compass.png", 32, 32,
        lambda x, y: (255, 255, 255, 255) if 14 <= x <= 17 and y < 16 else
        (255, 255, 255, 60) if abs(math.hypot(x - 15.5, y - 15.5) - 14) < 1.5 else (0, 0, 0, 0))


# ---- the vehicle range ------------------------------------------------------------------------
# Tanks, turrets, helicopters and jets built from plain boxes (colliders and nodes; the looks come
# with the renderer), the projectiles they fire, and a range where they all fire at a stand-in
# player. The same builders write the templates (references from the template's root) and the
# scene's objects (references from the scene's roots, with the per-vehicle fields filled in).

# Projectiles sit on the "ignore raycast" layer, so no one's line-of-fire or look-ahead ray meets
# a rocket in flight.
PROJECTILE_LAYER = 2


def box_collider(size, center=(0, 0, 0), trigger=False):
    fields = {"size": list(size), "center": list(center)}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def sound(clip, volume=1.0, pitch=1.0):
    return {"type": "AudioSource", "fields": {"clip": clip, "volume": volume, "pitch": pitch,
                                              "playOnAwake": True}}


def explosion_template():
    return {"name": "Explosion", "components": [
        {"type": "BlastDamage", "fields": {"radius": 4.0, "damage": 10.0}},
        sound("explosion"),
        {"type": "AutoDestruct", "fields": {"lifeCycle": 2.0}}]}


def muzzle_flash_template():
    return {"name": "MuzzleFlash", "components": [
        sound("explosion", volume=0.5, pitch=1.8),
        {"type": "AutoDestruct", "fields": {"lifeCycle": 0.15}}]}


def projectile(name, extra=()):
    """A rocket-like projectile: flies at 100 units a second, explodes on the player or terrain,
    and goes by itself after a while if it meets neither."""
    return {"name": name, "tag": "Projectile", "layer": PROJECTILE_LAYER, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.2, "isTrigger": True}},
        {"type": "HeliRocketBehaviour", "fields": {"explosionParticle": "explosion"}},
        *extra,
        {"type": "AutoDestruct", "fields": {"lifeCycle": 5.0}}]}


def rocket_template():
    return projectile("Rocket")


def shell_template():
    return projectile("Shell")


def missile_template():
    # The look-ahead report rides on the rocket's flight and explosion.
    return projectile("Missile", [{"type": "FighterMissileBehaviour"}])


def tank_object(name="Tank", root=".", position=(0, 0, 0), waypoints=(), player=None, speed=6.0):
    prefix = "" if root == "." else root + "/"
    return {"name": name, "tag": "Plane", "position": list(position),
            "components": [
                box_collider((3, 1.2, 5), (0, 0.6, 0)),
                {"type": "TankBehaviour", "fields": {
                    "playerPos": ref(player) if player else None,
                    "Shooot_Pos": ref(prefix + "Turret/Barrel/Muzzle"),
                    "speed": speed,
                    "wayPoints": [ref(w) for w in waypoints],
                    "heliMissile": "rocket"}}],
            "children": [{"name": "Turret", "position": [0, 1.6, 0],
                          "components": [box_collider((2, 0.8, 2))],
                          "children": [{"name": "Barrel", "position": [0, 0.1, 1.5],
                                        "components": [box_collider((0.3, 0.3, 3))],
                                        "children": [{"name": "Muzzle",
                                                      "position": [0, 0, 1.7]}]}]}]}


def turret_object(name="Turret", root=".", position=(0, 0, 0), mode="Idle"):
    prefix = "" if root == "." else root + "/"
    return {"name": name, "tag": "Plane", "position": list(position),
            "components": [
                box_collider((2.5, 1.2, 2.5), (0, 0.6, 0)),
                {"type": "AITankHeadyBehaviour", "fields": {
                    "currentType": mode,
                    "canon": ref(prefix + "Barrel"),
                    "canonSP": ref(prefix + "Barrel/Muzzle"),
                    "gyroBase": ref(prefix + "GyroBase"),
                    "gyro": ref(prefix + "Gyro"),
                    "h_Gyro": ref(prefix + "HGyro"),
                    "shotFlame": "muzzle_flash",
                    "tankShell": "shell"}}],
            "children": [
                {"name": "Barrel", "position": [0, 1.4, 0.6],
                 "components": [box_collider((0.3, 0.3, 2.5), (0, 0, 1.25))],
                 "children": [{"name": "Muzzle", "position": [0, 0, 2.6]}]},
                {"name": "GyroBase", "position": [0, 1.4, 0]},
                {"name": "Gyro", "position": [0, 1.4, 0]},
                {"name": "HGyro", "position": [0, 1.4, 0]}]}


def helicopter_object(name="Helicopter", root=".", position=(0, 15, 0), waypoints=(), speed=12.0):
    prefix = "" if root == "." else root + "/"
    return {"name": name, "tag": "Plane", "position": list(position),
            "components": [
                box_collider((2, 2, 6)),
                {"type": "HeliBehaviour", "fields": {
                    "Shooot_Pos": ref(prefix + "Muzzle"),
                    "speed": speed,
                    "wayPoints": [ref(w) for w in waypoints],
                    "heliMissile": "rocket"}}],
            "children": [
                {"name": "Rotor", "position": [0, 1.3, 0],
                 "components": [box_collider((8, 0.1, 0.5))]},
                {"name": "Tail", "position": [0, 0.5, -4.5],
                 "components": [box_collider((0.5, 0.5, 3))]},
                {"name": "Muzzle", "position": [0, -1.3, 3.3]}]}


def jet_object(name="Jet", root=".", position=(0, 30, -200), player=None, speed=20.0,
               start_x=0.0, height=30.0):
    prefix = "" if root == "." else root + "/"
    return {"name": name, "tag": "Plane", "position": list(position),
            "components": [
                box_collider((1.5, 1.5, 10)),
                {"type": "F16Behaviour", "fields": {
                    "playerPos": ref(player) if player else None,
                    "speed": speed,
                    "MissileLanuchPos": ref(prefix + "Launcher"),
                    "bullet_MiniRocket": "missile",
                    "fighter_Height": height,
                    "fighter_Height1": start_x}}],
            "children": [
                {"name": "Wings", "position": [0, 0, -1],
                 "components": [box_collider((9, 0.2, 2.5))]},
                {"name": "Launcher", "position": [0, -1.2, 5.5]}]}


def vehicle_templates():
    templates = {"tank": tank_object(), "turret": turret_object(), "helicopter": helicopter_object(),
                 "jet": jet_object(), "rocket": rocket_template(), "shell": shell_template(),
                 "missile": missile_template(), "muzzle_flash": muzzle_flash_template(),
                 "explosion": explosion_template()}
    for template in templates.values():
        with_looks(template)
    return templates


# ---- what the renderer draws of the generated scenes ---------------------------------------------

# Colours by tag, so a vehicle, the ground and the buildings read apart at a glance.
LOOK_COLOURS = {"Plane": [0.35, 0.4, 0.3, 1], "Terrain": [0.45, 0.5, 0.35, 1],
                "concrete": [0.6, 0.6, 0.62, 1], "Player": [0.2, 0.45, 0.9, 1],
                "Projectile": [1, 0.55, 0.15, 1]}
DEFAULT_LOOK = [0.7, 0.65, 0.55, 1]
BODY_LOOK = [0.78, 0.52, 0.26, 1]  # what falls and tumbles
SOLDIER_LOOK = [0.7, 0.18, 0.15, 1]
SOLDIER_KINDS = {"Enemy", "enemyagent", "enemyai", "enemy", "policeai", "NpcBrain"}


def with_looks(obj, colour=None):
    """Gives every solid shape of an object tree a primitive the renderer draws: a child "Look"
    node scaled to the collider, with a mesh renderer of the same shape. The physics and the
    behaviours never see it."""
    kinds = {component["type"] for component in obj.get("components", [])}
    if kinds & SOLDIER_KINDS:
        colour = SOLDIER_LOOK
    elif "Rigidbody" in kinds:
        colour = BODY_LOOK
    colour = LOOK_COLOURS.get(obj.get("tag"), colour or DEFAULT_LOOK)
    looks = []
    for component in obj.get("components", []):
        kind, fields = component["type"], component.get("fields", {})
        center = fields.get("center", [0, 0, 0])
        if kind == "BoxCollider":
            mesh, scale = "box", fields.get("size", [1, 1, 1])
        elif kind == "SphereCollider":
            diameter = 2 * fields.get("radius", 0.5)
            mesh, scale = "sphere", [diameter] * 3
        elif kind in ("CapsuleCollider", "CharacterController"):
            radius, height = fields.get("radius", 0.5), fields.get("height", 2)
            mesh, scale = "capsule", [2 * radius, height / 2, 2 * radius]
        else:
            continue
        looks.append({"name": "Look", "position": list(center), "scale": list(scale),
                      "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh,
                                                                         "color": colour}}]})
    for child in obj.get("children", []):
        with_looks(child, colour)
    if looks:
        obj["children"] = obj.get("children", []) + looks
    return obj


def scene_looks(scene, eye, target, fog=(0.62, 0.7, 0.78, 1)):
    """A camera looking from `eye` at `target`, a sun with shadows, fog, and looks for every
    object: what a generated scene needs to be seen in the window."""
    for obj in scene["objects"]:
        with_looks(obj)
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    scene["objects"] += [
        {"name": "View", "position": list(eye), "rotation": [round(pitch, 3), round(yaw, 3), 0],
         "components": [{"type": "Camera", "fields": {"clearColor": list(fog), "farClipPlane": 800}},
                        {"type": "FlyCamera"}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
            "type": "directional", "intensity": 1.1, "shadows": True}}]},
        {"name": "Fog", "components": [{"type": "SceneFog", "fields": {
            "mode": "exponential", "density": 0.004, "color": list(fog)}}]},
    ]
    return scene


def ring(count, radius, height, phase=0.0):
    return [[round(radius * math.cos(phase + 2 * math.pi * k / count), 2), height,
             round(radius * math.sin(phase + 2 * math.pi * k / count), 2)] for k in range(count)]


def vehicle_range_scene(name, tanks, turrets, helicopters, jets):
    """A flat range with a few buildings and the player in the middle. Tanks and helicopters fly
    loops around the player, turrets stand in a ring cycling through the four modes, jets make
    passes from the south at spread-out start lines."""
    player = "MainPlayer"
    objects = [
        {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
         "components": [box_collider((600, 1, 600))]},
        {"name": "Buildings", "children": [
            {"name": f"Building {n}", "tag": "concrete", "position": [x, 4, z],
             "components": [box_collider((8, 8, 8))]}
            for n, (x, z) in enumerate([(25, 10), (-20, 30), (-30, -25), (35, -35)])]},
        {"name": player, "tag": "Player", "position": [0, 0, 0], "components": [
            {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0]}},
            {"type": "RangePlayer", "fields": {"inputTimeline": "input/vehicle_range.json",
                                               "moveSpeed": 4.0}}]},
    ]
    loops = []
    for n in range(tanks):
        points = [f"Waypoints/Tank {n}/{k}" for k in range(4)]
        loops.append({"name": f"Tank {n}", "children": [
            {"name": str(k), "position": p} for k, p in enumerate(ring(4, 70 + 4 * n, 0, 0.3 * n))]})
        start = ring(1, 70 + 4 * n, 0, 0.3 * n + 0.4)[0]
        objects.append(tank_object(f"Tank {n}", f"Tank {n}", start, points, player))
    for n in range(helicopters):
        points = [f"Waypoints/Helicopter {n}/{k}" for k in range(5)]
        loops.append({"name": f"Helicopter {n}", "children": [
            {"name": str(k), "position": p} for k, p in enumerate(ring(5, 90, 15 + 2 * n, n))]})
        start = ring(1, 90, 15 + 2 * n, n + 0.5)[0]
        objects.append(helicopter_object(f"Helicopter {n}", f"Helicopter {n}", start, points))
    modes = ["Idle", "Aggressive", "Patrol", "Guarder"]
    for n, position in enumerate(ring(turrets, 34, 0, 0.2)):
        objects.append(turret_object(f"Turret {n}", f"Turret {n}", position, modes[n % 4]))
    for n in range(jets):
        start_x = -40.0 + 20 * n
        objects.append(jet_object(f"Jet {n}", f"Jet {n}", [start_x, 30, -200 - 30 * n], player,
                                  start_x=start_x, height=30.0 + 3 * n))
    objects.append({"name": "Waypoints", "children": loops})
    return {"name": name, "objects": objects}


def vehicle_range_walk():
    """The stand-in player's walk: a slow square among the buildings, then standing still."""
    steps = [(2.0, "Horizontal", 1), (8.0, "Vertical", 1), (14.0, "Horizontal", -1),
             (20.0, "Vertical", -1), (30.0, "Horizontal", 1), (36.0, "Horizontal", -1)]
    return {"events": [{"time": t, "axis": axis, "value": value, "for": 4.0}
                       for t, axis, value in steps]}


def write_json(path, data):
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def write_vehicle_range():
    for name, template in vehicle_templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", template)
    write_json(CONTENT / "scenes" / "vehicle_range.json",
               scene_looks(vehicle_range_scene("Vehicle Range", tanks=2, turrets=4, helicopters=1,
                                               jets=1), eye=(0, 35, -70), target=(0, 0, 10)))
    # The benchmark's crowd: not in the scene list, opened by its path.
    write_json(CONTENT / "scenes" / "vehicle_range_crowded.json",
               vehicle_range_scene("Vehicle Range Crowded", tanks=20, turrets=10, helicopters=5, jets=5))
    (CONTENT / "input").mkdir(parents=True, exist_ok=True)
    write_json(CONTENT / "input" / "vehicle_range.json", vehicle_range_walk())


def main():
    (CONTENT / "scenes").mkdir(parents=True, exist_ok=True)
    (CONTENT / "sounds").mkdir(parents=True, exist_ok=True)
    (CONTENT / "templates").mkdir(parents=True, exist_ok=True)
    with open(CONTENT / "scenes" / "mission_setup.json", "w") as out:
        json.dump(mission_setup_scene(), out, indent=1)
        out.write("\n")
    with open(CONTENT / "scenes" / "physics_sandbox.json", "w") as out:
        json.dump(scene_looks(physics_sandbox_scene(), eye=(0, 14, -26), target=(0, 0, 2)), out,
                  indent=1)
        out.write("\n")
    for name, clip in soldier_clips().items():
        (CONTENT / "animations" / name).parent.mkdir(parents=True, exist_ok=True)
        with open(CONTENT / "animations" / f"{name}.json", "w") as out:
            json.dump(clip, out, indent=1)
            out.write("\n")
    for name, template in sandbox_templates().items():
        with open(CONTENT / "templates" / f"{name}.json", "w") as out:
            json.dump(with_looks(template), out, indent=1)
            out.write("\n")
    with open(CONTENT / "input" / "sandbox.json", "w") as out:
        json.dump(sandbox_walk(), out, indent=1)
        out.write("\n")
    with open(CONTENT / "scenes" / "ui_gallery.json", "w") as out:
        json.dump(ui_gallery_scene(), out, indent=1)
        out.write("\n")
    (CONTENT / "sprites").mkdir(parents=True, exist_ok=True)
    sprites(CONTENT / "sprites")
    build = {"scenes": [{"index": 0, "name": "MissionSetup", "file": "scenes/mission_setup.json"},
                        {"index": 1, "name": "Physics Sandbox", "file": "scenes/physics_sandbox.json"}]}
    write_showcase(build)
    build["scenes"].append({"index": len(build["scenes"]), "name": "UI Gallery", "file": "scenes/ui_gallery.json"})
    build["scenes"].append({"index": len(build["scenes"]), "name": "Vehicle Range", "file": "scenes/vehicle_range.json"})
    build["scenes"].append({"index": len(build["scenes"]), "name": "Firing Range", "file": "scenes/firing_range.json"})
    with open(CONTENT / "build.json", "w") as out:
        json.dump(build, out, indent=2)
        out.write("\n")
    switch_sound(CONTENT / "sounds" / "switch.wav")
    write_vehicle_range()
    npc_content()


if __name__ == "__main__":
    main()
