"""What the renderer draws of the generated scenes: a primitive for every solid shape, and a
camera, a sun and fog for a scene."""
import math




# ---- what the renderer draws of the generated scenes ---------------------------------------------

# Colours by tag, so a vehicle, the ground and the buildings read apart at a glance.
LOOK_COLOURS = {"Plane": [0.35, 0.4, 0.3, 1], "Terrain": [0.45, 0.5, 0.35, 1],
                "concrete": [0.6, 0.6, 0.62, 1], "Player": [0.2, 0.45, 0.9, 1],
                "Projectile": [1, 0.55, 0.15, 1]}
DEFAULT_LOOK = [0.7, 0.65, 0.55, 1]
# The player's own body is drawn on a layer of its own, which the player's cameras leave out:
# they sit inside it. Other cameras (the slow-motion bullet's) still see it.
PLAYER_BODY_LAYER = 9
BODY_LOOK = [0.78, 0.52, 0.26, 1]  # what falls and tumbles
SOLDIER_LOOK = [0.7, 0.18, 0.15, 1]
SOLDIER_KINDS = {"Enemy", "enemyagent", "enemyai", "enemy", "policeai", "NpcBrain"}


def with_looks(obj, colour=None):
    """Gives every solid shape of an object tree a primitive the renderer draws: a child "Shape"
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
        look = {"name": "Shape", "position": list(center), "scale": list(scale),
                "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "color": colour}}]}
        if obj.get("tag") == "Player":
            look["layer"] = PLAYER_BODY_LAYER
        looks.append(look)
    for child in obj.get("children", []):
        with_looks(child, colour)
    if looks:
        obj["children"] = obj.get("children", []) + looks
    return obj


def has_camera(obj):
    return (any(c["type"] == "Camera" for c in obj.get("components", [])) or
            any(has_camera(child) for child in obj.get("children", [])))


def scene_looks(scene, eye, target, fog=(0.62, 0.7, 0.78, 1)):
    """A camera looking from `eye` at `target`, a sun with shadows, fog, and looks for every
    object: what a generated scene needs to be seen in the window. A scene that holds the
    player is seen through the player's eyes: it gets no overview camera, and the player's
    cameras clear to the fog."""
    for obj in scene["objects"]:
        with_looks(obj)
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    players = [obj for obj in scene["objects"] if obj.get("tag") == "Player" and has_camera(obj)]
    for player in players:
        sky_for_cameras(player, fog)
    if not players:
        scene["objects"].append(
            {"name": "View", "position": list(eye), "rotation": [round(pitch, 3), round(yaw, 3), 0],
             "components": [{"type": "Camera", "fields": {"clearColor": list(fog),
                                                          "farClipPlane": 800}},
                            {"type": "FlyCamera"}]})
    scene["objects"] += [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
            "type": "directional", "intensity": 1.1, "shadows": True}}]},
        {"name": "Fog", "components": [{"type": "SceneFog", "fields": {
            "mode": "exponential", "density": 0.004, "color": list(fog)}}]},
    ]
    return scene


def sky_for_cameras(obj, fog):
    """The cameras of an object tree clear to the fog's colour and see as far as the overview."""
    for component in obj.get("components", []):
        if component["type"] == "Camera":
            component.setdefault("fields", {}).update({"clearColor": list(fog), "farClipPlane": 800})
    for child in obj.get("children", []):
        sky_for_cameras(child, fog)
