"""The physics sandbox: boxes, a ragdoll, soldiers on movers and on the navigation mesh, a launcher
and its shells, a guard, a health bar, and the player's scripted round."""

from contentgen.common import CONTENT, placed, ref, write_json
from contentgen.looks import scene_looks, with_looks
from contentgen.player import player_templates


def physics_sandbox_scene():
    """The physics playground: boxes dropped in columns onto a floor, a ramp and a low wall, where
    they fall, tumble and stack; a ragdoll of capsule bones that drops and settles; soldiers that
    wander on their capsule movers or chase the player over the navigation mesh around the boxes;
    a launcher that fires shells at the player, which explode where they hit; a guard that strikes
    at the player in reach and lowers the health bar; and the player template, walking at 3 m/s,
    driven by the keyboard, the touch stick or a scripted timeline (content/input/sandbox.json)."""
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
            sandbox_player([-10.5, 0.05, 10.5]),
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
                # Stands by the player's path and strikes at it in reach, lowering the health bar.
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


def sandbox_player(position):
    """The player template (with its own HUD), slowed to 3 m/s so its round of the floor stays
    clear of the edges."""
    return placed(player_templates()["Player"], "Player", position, fields={
        "playercontroller": {"normalspeed": 3.0}})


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
    """The player's scripted round of the floor, clear of the boxes: right along the back, down
    the side beyond the ramp, left along the front, and back to where it started."""
    return {"events": [
        {"time": 0.5, "axis": "Horizontal", "value": 1, "for": 7.0},
        {"time": 7.5, "axis": "Vertical", "value": -1, "for": 7.0},
        {"time": 14.5, "axis": "Horizontal", "value": -1, "for": 7.0},
        {"time": 21.5, "axis": "Vertical", "value": 1, "for": 7.0},
    ]}


def write_sandbox():
    scene = scene_looks(physics_sandbox_scene(), eye=(0, 14, -26), target=(0, 0, 2))
    # The player brings its own camera: the looks' overview camera is dropped, as in the yard.
    scene["objects"] = [obj for obj in scene["objects"] if obj.get("name") != "View"]
    write_json(CONTENT / "scenes" / "physics_sandbox.json", scene)
    for name, clip in soldier_clips().items():
        (CONTENT / "animations" / name).parent.mkdir(parents=True, exist_ok=True)
        write_json(CONTENT / "animations" / f"{name}.json", clip)
    for name, template in sandbox_templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", with_looks(template))
    write_json(CONTENT / "input" / "sandbox.json", sandbox_walk())
    return "scenes/physics_sandbox.json"
