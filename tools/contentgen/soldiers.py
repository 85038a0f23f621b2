"""Enemy soldiers (a ragdoll rig of ten bones tagged as flesh), their corpse, a loose gun, a
target, a civilian: the templates the firing range (firing_range.py) and the missions place."""
from contentgen.common import ref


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
            # The far shot's slow-motion bullet is fired only at flesh, and tells the part's
            # receiver where it struck: a head or a body hit.
            components.append({"type": "Hit_Head" if head else "Hit_Box"})
        children = [build(child[0]) for child in BONES if child[1] == name]
        node = {"name": name, "layer": BODY_PART_LAYER, "position": local(name),
                "components": components}
        if living:
            node["tag"] = "Flesh"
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
