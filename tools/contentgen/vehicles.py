"""The vehicle range: tanks, turrets, helicopters and jets with their projectiles and effects,
the range scene (and a crowded one for the benchmark), and the stand-in player's walk."""
import math

from contentgen.looks import scene_looks, with_looks
from contentgen.common import CONTENT, ref, write_json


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



def write_vehicle_range():
    for name, template in vehicle_templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", template)
    write_json(CONTENT / "scenes" / "vehicle_range.json",
               scene_looks(vehicle_range_scene("Vehicle Range", tanks=2, turrets=4, helicopters=1,
                                               jets=1), eye=(0, 35, -70), target=(0, 0, 10)))
    # The benchmark's crowd: not in the scene list, opened by its path.
    write_json(CONTENT / "scenes" / "vehicle_range_crowded.json",
               vehicle_range_scene("Vehicle Range Crowded", tanks=20, turrets=10, helicopters=5, jets=5))
    write_json(CONTENT / "input" / "vehicle_range.json", vehicle_range_walk())
    return "scenes/vehicle_range.json"
