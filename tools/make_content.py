#!/usr/bin/env python3
"""Generates Kestrel's committed content: the mission set-up scene (48 missions' tables, start
points and enemy groups in one scene), the physics sandbox scene with its templates and walk,
the Showcase scene with its model and texture, the UI gallery scene and its sprites, the scene
list and the weapon-switch sound.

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
    a launcher that fires shells at the walker, which explode where they hit; and the walker, a
    capsule mover that follows the movement axes (keyboard, touch stick or a scripted timeline:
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
            {"name": "Walker", "tag": "Player", "position": [-10.5, 1, 10.5], "components": [
                {"type": "CharacterController"},
                {"type": "InputWalker", "fields": {"speed": 3}}]},
            {"name": "Soldiers", "children": [
                *[{"name": f"Wanderer {n}", "position": [-6 + 4 * n, 1, -8], "components": [
                    {"type": "CharacterController"},
                    {"type": "Enemy", "fields": {"PatolDistance": 12, "Speed": 1,
                                                 "AiDelayMin": 1, "AiDelayMax": 4}}]}
                  for n in range(3)],
                *[{"name": f"Chaser {n}", "position": [-10 + 20 * n, 0, -10], "components": [
                    {"type": "NavMeshAgent", "fields": {"speed": 3.5, "stoppingDistance": 1.5}},
                    {"type": "enemyagent", "fields": {"goal": ref("Walker")}}]}
                  for n in range(2)],
            ]},
            {"name": "Launcher", "position": [12, 1, -12], "components": [
                {"type": "ProjectileShooterScript", "fields": {
                    "Target": ref("Walker"), "Projectile": "SandboxShell",
                    "ProjectileForce": 900, "Scatter": 40, "Rate": 0.75}}],
             "children": [{"name": "Beryl", "position": [0, 0, 1]}]},
        ],
    }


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


def player_clips():
    """The weapon and rig clips the player template plays by name: their lengths set the rate of
    fire, the reload time and how long a throw or a strike keeps the gun away."""
    return {"rifle_fire": {"length": 0.12}, "rifle_reload": {"length": 2.0},
            "rifle_ready": {"length": 0.4}, "rifle_hide": {"length": 0.3},
            "grenade_throw": {"length": 1.0}, "knife_strike": {"length": 0.6}}


def player_templates():
    """The player (capsule mover, controller, body turn, weapon selector, the camera rig with the
    vertical look and recoil, a rifle with its ray-cast firer as weapon 0) and the hit-point popup.
    HUD references (health text, ammunition text, crosshair, pain flash) are scene content."""
    gun = {"name": "Gun0", "position": [0.25, -0.2, 0.5], "components": [
        {"type": "AudioSource"}, {"type": "ClipPlayer", "fields": {"playAutomatically": False}},
        {"type": "genericShooter", "fields": {
            "rayfirer": {"ref": "Look/Main Camera/Firer"}, "player": {"ref": "."},
            "recoilCamera": {"ref": "Look/Main Camera"},
            "weaponcamera": {"ref": "Look/Main Camera/WeaponCam"},
            "projectilePos": {"ref": "Look/Main Camera/Firer"},
            "muzzle": {"ref": "Look/Main Camera/Gun0/Flash"},
            "clipShell": {"ref": "Look/Main Camera/Gun0/Magazine"},
            "myAudioSource": {"ref": "Look/Main Camera/Gun0"},
            "fireAudioSource": {"ref": "Look/Main Camera/Gun0/Barrel"},
            "grenadethrower": {"ref": "Look/Main Camera/Grenades"},
            "meleeweapon": {"ref": "Look/Main Camera/Knife"},
            "fireSound": "shot_rifle", "reloadSound": "reload", "readySound": "ready",
            "emptySound": "empty", "fireAnim": "rifle_fire", "reloadAnim": "rifle_reload",
            "readyAnim": "rifle_ready", "hideAnim": "rifle_hide",
            "normalposition": [0.25, -0.2, 0.5], "aimposition": [0, -0.15, 0.4],
            "retractPos": [0.25, -0.6, 0.3], "runposition": [0.15, -0.25, 0.45]}}],
        "children": [{"name": "Flash", "active": False}, {"name": "Magazine"},
                     {"name": "Barrel", "components": [{"type": "AudioSource"}]}]}
    others = [{"name": f"Gun{i}", "position": [0.25, -0.2, 0.5]} for i in range(1, 16)]
    camera = {"name": "Main Camera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 65}}, {"type": "CameraRecoil"}],
        "children": [
            {"name": "WeaponCam", "components": [{"type": "Camera", "fields": {
                "depth": 1, "fieldOfView": 32, "clearDepthOnly": True}}]},
            {"name": "Firer", "components": [{"type": "RaycastFirer"}]},
            {"name": "Grenades", "active": False,
             "components": [{"type": "ClipPlayer", "fields": {"clip": "grenade_throw"}}]},
            {"name": "Knife", "active": False,
             "components": [{"type": "ClipPlayer", "fields": {"clip": "knife_strike"}}]},
            gun] + others}
    weapons = [ref(f"Look/Main Camera/Gun{i}") for i in range(16)]
    player = {"name": "Player", "tag": "Player", "components": [
        {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
        {"type": "AudioSource"},
        {"type": "weaponselector", "fields": {
            "Weapons": weapons, "WeaponsAmmo": [0] * 15 + [-1], "switchsound": "switch",
            "myaudioSource": ref(".")}},
        {"type": "playerrotate"},
        {"type": "playercontroller", "fields": {
            "mycamera": ref("Look/Main Camera"), "recoilCamera": ref("Look/Main Camera"),
            "hurtsounds": ["pain1", "pain2", "pain3"],
            "myAudioSource": ref("."), "myAudioSource2": ref("Voice"),
            "walkloop": "walk_loop", "runloop": "run_loop", "crouchloop": "crouch_loop",
            "climbloop": "climb_loop", "jumpclip": "jump", "landclip": "land"}}],
        "children": [{"name": "Look", "position": [0, 1.75, 0],
                      "components": [{"type": "CameraLook"}], "children": [camera]},
                     {"name": "Voice", "components": [{"type": "AudioSource"}]}]}
    popup = {"name": "HPPopup", "components": [
        {"type": "FaceCamera", "fields": {"turnSpeed": 720}},
        {"type": "Rigidbody", "fields": {"useGravity": False}}, {"type": "HPParticleScript"}],
        "children": [{"name": "HPLabel", "components": [{"type": "TextMesh"}]}]}
    return {"Player": player, "HPPopup": popup}


def write_player_content():
    """content/templates/Player.json and HPPopup.json with the clips they play."""
    (CONTENT / "animations").mkdir(parents=True, exist_ok=True)
    for name, clip in player_clips().items():
        with open(CONTENT / "animations" / f"{name}.json", "w") as out:
            json.dump(clip, out, indent=1)
            out.write("\n")
    for name, template in player_templates().items():
        with open(CONTENT / "templates" / f"{name}.json", "w") as out:
            json.dump(template, out, indent=1)
            out.write("\n")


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
    for name, template in sandbox_templates().items():
        with open(CONTENT / "templates" / f"{name}.json", "w") as out:
            json.dump(template, out, indent=1)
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
    with open(CONTENT / "build.json", "w") as out:
        json.dump(build, out, indent=2)
        out.write("\n")
    switch_sound(CONTENT / "sounds" / "switch.wav")
    write_player_content()


if __name__ == "__main__":
    main()
