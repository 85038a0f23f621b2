"""The Showcase: a scene to look around in the window, with its composed model and texture."""
import math

from contentgen.common import CONTENT, png, write_json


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
    """A two-tone checker."""
    def pixel(x, y):
        light = ((x * cells // size) + (y * cells // size)) % 2 == 0
        return (225, 200, 150, 255) if light else (150, 105, 60, 255)
    png(path, size, size, pixel)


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


def write_showcase():
    """The Showcase scene, its model and texture."""
    write_json(CONTENT / "scenes" / "showcase.json", showcase_scene())
    write_json(CONTENT / "meshes" / "tower.json", showcase_tower())
    checker_png(CONTENT / "textures" / "checker.png")
    return "scenes/showcase.json"
