"""The vehicle range: tanks, turrets, helicopters and jets with their projectiles, wrecks and
effects, the player's rocket launcher and its rocket, and the range scene with the player
template (and a crowded one for the benchmark)."""
import math

from contentgen.looks import scene_looks, with_looks
from contentgen.common import CONTENT, placed, ref, write_json
from contentgen.player import ammo_box, player_templates
from contentgen.player import down_notice as player_down_notice


# ---- the vehicle range ------------------------------------------------------------------------
# Tanks, turrets, helicopters and jets built from plain boxes (colliders and nodes; the looks come
# with the renderer), the projectiles they fire, and a range where they all fire at the player.
# The same builders write the templates (references from the template's root) and the scene's
# objects (references from the scene's roots, with the per-vehicle fields filled in).
#
# Every vehicle can be destroyed: its root carries the hit points (EnemyDamage) and every part's
# collider is tagged "Plane" like the root, so a hit on a turret, a rotor or a wing reaches them.
# A destroyed vehicle leaves its wreck, which goes up in an explosion.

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


# Hit points of each kind: a tank takes three of the player's rockets, a turret or a helicopter
# two, a jet one (a rocket strikes with 120).
HIT_POINTS = {"tank": 300.0, "turret": 200.0, "helicopter": 150.0, "jet": 100.0}


def damage_receiver(kind, on_hit=()):
    fields = {"hitpoints": HIT_POINTS[kind], "deadbody": f"{kind}_wreck"}
    if on_hit:
        fields["onHit"] = list(on_hit)
    return {"type": "EnemyDamage", "fields": fields}


def part(name, position, components, children=()):
    """A part of a vehicle: its collider is tagged like the vehicle, so hits reach the root."""
    node = {"name": name, "tag": "Plane", "position": list(position), "components": components}
    if children:
        node["children"] = list(children)
    return node


def tank_object(name="Tank", root=".", position=(0, 0, 0), waypoints=(), player=None, speed=6.0):
    prefix = "" if root == "." else root + "/"
    return {"name": name, "tag": "Plane", "position": list(position),
            "components": [
                box_collider((3, 1.2, 5), (0, 0.6, 0)),
                damage_receiver("tank"),
                {"type": "TankBehaviour", "fields": {
                    "playerPos": ref(player) if player else None,
                    "Shooot_Pos": ref(prefix + "Turret/Barrel/Muzzle"),
                    "speed": speed,
                    "wayPoints": [ref(w) for w in waypoints],
                    "heliMissile": "rocket"}}],
            "children": [part("Turret", [0, 1.6, 0], [box_collider((2, 0.8, 2))], [
                part("Barrel", [0, 0.1, 1.5], [box_collider((0.3, 0.3, 3))],
                     [{"name": "Muzzle", "position": [0, 0, 1.7]}])])]}


# The turret's object is its head, the pivot the barrel turns and tilts about, this high above
# the ground it stands on: the behaviour measures the barrel's elevation from it, so a head at
# the barrel's height aims the shells down at the player's feet, not level over them.
TURRET_HEAD = 1.4


def turret_object(name="Turret", root=".", position=(0, 0, 0), mode="Idle"):
    """A turret standing on `position` (its head TURRET_HEAD above it)."""
    prefix = "" if root == "." else root + "/"
    # The first hit wakes a turret that patrols (stands idle): it turns on whoever shoots it.
    wake = {"target": ref(root), "operation": "OnDamage"}
    head = [position[0], round(position[1] + TURRET_HEAD, 3), position[2]]
    return {"name": name, "tag": "Plane", "position": head,
            "components": [
                box_collider((2.5, 1.2, 2.5), (0, 0.6 - TURRET_HEAD, 0)),
                damage_receiver("turret", [wake]),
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
                part("Barrel", [0, 0, 0.6], [box_collider((0.3, 0.3, 2.5), (0, 0, 1.25))],
                     [{"name": "Muzzle", "position": [0, 0, 2.6]}]),
                {"name": "GyroBase", "position": [0, 0, 0]},
                {"name": "Gyro", "position": [0, 0, 0]},
                {"name": "HGyro", "position": [0, 0, 0]}]}


def helicopter_object(name="Helicopter", root=".", position=(0, 15, 0), waypoints=(), speed=12.0):
    prefix = "" if root == "." else root + "/"
    return {"name": name, "tag": "Plane", "position": list(position),
            "components": [
                box_collider((2, 2, 6)),
                damage_receiver("helicopter"),
                {"type": "HeliBehaviour", "fields": {
                    "Shooot_Pos": ref(prefix + "Muzzle"),
                    "speed": speed,
                    "wayPoints": [ref(w) for w in waypoints],
                    "heliMissile": "rocket"}}],
            "children": [
                part("Rotor", [0, 1.3, 0], [box_collider((8, 0.1, 0.5))]),
                part("Tail", [0, 0.5, -4.5], [box_collider((0.5, 0.5, 3))]),
                {"name": "Muzzle", "position": [0, -1.3, 3.3]}]}


def jet_object(name="Jet", root=".", position=(0, 30, -200), player=None, speed=20.0,
               start_x=0.0, height=30.0):
    prefix = "" if root == "." else root + "/"
    return {"name": name, "tag": "Plane", "position": list(position),
            "components": [
                box_collider((1.5, 1.5, 10)),
                damage_receiver("jet"),
                {"type": "F16Behaviour", "fields": {
                    "playerPos": ref(player) if player else None,
                    "speed": speed,
                    "MissileLanuchPos": ref(prefix + "Launcher"),
                    "bullet_MiniRocket": "missile",
                    "fighter_Height": height,
                    "fighter_Height1": start_x}}],
            "children": [
                part("Wings", [0, 0, -1], [box_collider((9, 0.2, 2.5))]),
                {"name": "Launcher", "position": [0, -1.2, 5.5]}]}


WRECK_LOOK = [0.16, 0.15, 0.14, 1]
# The burnt-out hull of each kind, its size and its centre from the vehicle's root (so a tank's
# or a turret's stands on the ground the vehicle stood on).
WRECKS = {"tank": ((3, 1.8, 5), (0, 0.9, 0)),
          "turret": ((2.5, 1.2, 2.5), (0, round(0.6 - TURRET_HEAD, 3), 0)),
          "helicopter": ((2, 2, 6), (0, 0, 0)), "jet": ((1.5, 1.5, 10), (0, 0, 0))}


def wreck_template(kind):
    """What a destroyed vehicle leaves: a burnt-out hull that falls where it was, and the
    explosion that goes up from it."""
    size, center = WRECKS[kind]
    return {"name": f"{kind.capitalize()} wreck", "components": [
        box_collider(size, center),
        {"type": "Rigidbody", "fields": {"mass": 500.0}}],
        "children": [
            {"name": "Shape", "position": list(center), "scale": list(size), "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "box", "color": WRECK_LOOK}}]},
            {"template": "explosion", "name": "Explosion"}]}


# ---- the player's rocket launcher -----------------------------------------------------------
# A weapon of the range's player beside the template's sixteen: the last of the weapon list, so
# stepping back from the first gun ("CycleWeapons" below zero, the Q key) takes it up. It fires
# the weapon kit's rocket, which strikes what it meets and goes off in a grenade's blast.

LAUNCHER_LOOK = [0.3, 0.34, 0.24]
# The layer of the weapons held before the player's eye, which the player's weapon camera draws;
# the launcher is held where the template's guns are.
HELD_WEAPON_LAYER = 8
HELD_AT = [0.22, -0.2, 0.95]


def player_rocket_template():
    return {"name": "PlayerRocket", "components": [
        {"type": "Rocket", "fields": {"speed": 60.0, "impactDamage": 120.0}},
        # The fuse is the rocket's range: 5 s of flight, 300 units.
        {"type": "GrenadeFuse", "fields": {"fuse": 5.0, "radius": 5.0, "damage": 150.0,
                                           "blast": "GrenadeBlast"}}],
        "children": [{"name": "Shape", "scale": [0.12, 0.12, 0.5], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "box", "color": [0.9, 0.9, 0.85, 1]}}]}]}


def launcher_model():
    """A composed model along +z: the tube, its sight and the grip."""
    dark = [0.1, 0.1, 0.1]
    return {"parts": [
        {"primitive": "cylinder", "position": [0, 0, 0], "rotation": [90, 0, 0],
         "scale": [0.09, 0.45, 0.09], "color": LAUNCHER_LOOK},
        {"primitive": "box", "position": [-0.06, 0.05, 0.1], "scale": [0.02, 0.04, 0.06],
         "color": dark},
        {"primitive": "box", "position": [0, -0.1, -0.05], "rotation": [15, 0, 0],
         "scale": [0.04, 0.12, 0.05], "color": dark}]}


def launcher_node(player):
    """The launcher under the player's main camera, with its references from the scene's root."""
    camera = f"{player}/Look/Main Camera"
    return {"name": "Launcher", "position": HELD_AT, "components": [
        {"type": "AudioSource"},
        {"type": "RocketLauncher", "fields": {
            "rocket": "PlayerRocket", "muzzle": ref(f"{camera}/Launcher/Muzzle"),
            "aim": ref(camera), "player": ref(player), "ammo": 16, "currentammo": 4,
            "fireSound": "explosion", "reloadSound": "reload", "audio": ref(f"{camera}/Launcher")}}],
        "children": [{"name": "Muzzle", "position": [0, 0, 0.6]},
                     {"name": "Model", "layer": HELD_WEAPON_LAYER, "components": [
                         {"type": "MeshRenderer", "fields": {"mesh": "launcher",
                                                             "castShadows": False}}]}]}


def range_player(position, rotation):
    """The player template placed in full as "MainPlayer" (the name the turrets look for), with
    grenades and the rocket launcher as its last weapon. Its HUD is the template's own."""
    name = "MainPlayer"
    player = placed(player_templates()["Player"], name, position, rotation,
                    {"weaponselector": {"grenade": 8}})
    look = next(child for child in player["children"] if child["name"] == "Look")
    camera = next(child for child in look["children"] if child["name"] == "Main Camera")
    camera["children"].append(launcher_node(name))
    selector = next(c for c in player["components"] if c["type"] == "weaponselector")["fields"]
    selector["Weapons"].append(ref(f"{name}/Look/Main Camera/Launcher"))
    selector["WeaponsAmmo"].append(0)
    return player


def vehicle_templates():
    templates = {"tank": tank_object(), "turret": turret_object(), "helicopter": helicopter_object(),
                 "jet": jet_object(), "rocket": rocket_template(), "shell": shell_template(),
                 "missile": missile_template(), "muzzle_flash": muzzle_flash_template(),
                 "explosion": explosion_template()}
    for template in templates.values():
        with_looks(template)
    templates.update({f"{kind}_wreck": wreck_template(kind) for kind in WRECKS})
    templates["PlayerRocket"] = player_rocket_template()
    return templates


def ring(count, radius, height, phase=0.0):
    return [[round(radius * math.cos(phase + 2 * math.pi * k / count), 2), height,
             round(radius * math.sin(phase + 2 * math.pi * k / count), 2)] for k in range(count)]


def arc(radius, height, bearings):
    """Points `radius` out from the player at the given bearings (degrees from +x toward +z)."""
    return [[round(radius * math.cos(math.radians(b)), 2), height,
             round(radius * math.sin(math.radians(b)), 2)] for b in bearings]


# The range's plan, the player at the centre facing north (+z). Tanks keep to the north, each on
# a loop of its own sector, and charging the player they come no nearer than about 27 units
# before they turn away, so their ground (bearings 5 to 165, 25 to 95 units out) holds no
# building and no turret, and the two tanks never meet. The buildings (cover, and walls that stop rockets) and the turrets
# stand in the south, no building on a turret's line of fire to the player's start. Jets make
# their passes along the north-south line through the player.
BUILDINGS = [(0, -24), (-14, -44), (14, -44), (-44, -36)]
TURRET_BEARINGS = [200, 235, 305, 338]


def vehicle_range_scene(name, tanks, turrets, helicopters, jets):
    """A flat range with a few buildings and the player in the middle. Tanks charge the player
    from loops in the north, helicopters fly loops around the player, turrets stand in the south
    cycling through the four modes, jets make passes over the player from the south."""
    player = "MainPlayer"
    objects = [
        {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
         "components": [box_collider((600, 1, 600))]},
        # Tagged "Terrain": rockets and shells go off on their walls, and a turret does not fire
        # through them.
        {"name": "Buildings", "children": [
            {"name": f"Building {n}", "tag": "Terrain", "position": [x, 4, z],
             "components": [box_collider((8, 8, 8))]}
            for n, (x, z) in enumerate(BUILDINGS)]},
        # Rockets for the launcher in hand (or cartridges for a gun), and grenades.
        range_ammo_box("Ammo box", [3, 0.5, -3]),
        range_player([0, 0.05, 0], [0, 0, 0]),
        down_notice(player),
    ]
    loops = []
    for n in range(tanks):
        # Two sectors of the north, one tank each: bearings 100 to 130 and 10 to 40 (a crowd
        # shares them, each tank a little farther out).
        points = [f"Waypoints/Tank {n}/{k}" for k in range(4)]
        radius, first = 70 + 4 * (n // 2), 100 if n % 2 == 0 else 10
        bearings = [first + 10 * k for k in range(4)]
        loops.append({"name": f"Tank {n}", "children": [
            {"name": str(k), "position": p} for k, p in enumerate(arc(radius, 0, bearings))]})
        start = arc(radius, 0, [first + 15])[0]
        objects.append(tank_object(f"Tank {n}", f"Tank {n}", start, points, player))
    for n in range(helicopters):
        points = [f"Waypoints/Helicopter {n}/{k}" for k in range(5)]
        loops.append({"name": f"Helicopter {n}", "children": [
            {"name": str(k), "position": p} for k, p in enumerate(ring(5, 90, 15 + 2 * n, n))]})
        start = ring(1, 90, 15 + 2 * n, n + 0.5)[0]
        objects.append(helicopter_object(f"Helicopter {n}", f"Helicopter {n}", start, points))
    modes = ["Idle", "Aggressive", "Patrol", "Guarder"]
    for n in range(turrets):
        bearing = TURRET_BEARINGS[n % 4] + 8 * (n // 4)
        position = arc(32 + 6 * (n // 4), 0, [bearing])[0]
        objects.append(turret_object(f"Turret {n}", f"Turret {n}", position, modes[n % 4]))
    for n in range(jets):
        # The start line runs through the player (x = 0), so every pass comes over the player.
        start_x = 4.0 * (n - (jets - 1) / 2)
        objects.append(jet_object(f"Jet {n}", f"Jet {n}", [start_x, 30, -200 - 30 * n], player,
                                  start_x=start_x, height=30.0 + 3 * n))
    objects.append({"name": "Waypoints", "children": loops})
    return {"name": name, "objects": objects}


def down_notice(player):
    return player_down_notice(player)


def range_ammo_box(name, position):
    return ammo_box(name, position, grenades=3, amount=8)


def player_scene_looks(scene):
    """Light, fog and looks; the player brings the camera (the looks' own one is dropped)."""
    scene_looks(scene, eye=(0, 35, -70), target=(0, 0, 10))
    scene["objects"] = [obj for obj in scene["objects"] if obj.get("name") != "View"]
    return scene


def vehicle_range_round():
    """A round for the range's player (kestrel --scene "Vehicle Range" --input
    content/input/vehicle_range.json): takes up the launcher, fires north at the tanks as they
    come, throws a grenade, and walks off to the south-west."""
    return {"events": [
        {"time": 2.5, "axis": "CycleWeapons", "value": -1, "for": 0.1},
        {"time": 3.0, "hold": "Fire1", "for": 6.0},
        {"time": 10.0, "hold": "ThrowGrenade", "for": 0.1},
        {"time": 12.0, "axis": "Horizontal", "value": -1, "for": 3.0},
        {"time": 15.0, "axis": "Vertical", "value": -1, "for": 3.0},
    ]}


def write_vehicle_range():
    for name, template in vehicle_templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", template)
    write_json(CONTENT / "meshes" / "launcher.json", launcher_model())
    write_json(CONTENT / "scenes" / "vehicle_range.json",
               player_scene_looks(vehicle_range_scene("Vehicle Range", tanks=2, turrets=4,
                                                      helicopters=1, jets=1)))
    # The benchmark's crowd: not in the scene list, opened by its path.
    write_json(CONTENT / "scenes" / "vehicle_range_crowded.json",
               vehicle_range_scene("Vehicle Range Crowded", tanks=20, turrets=10, helicopters=5, jets=5))
    write_json(CONTENT / "input" / "vehicle_range.json", vehicle_range_round())
    return "scenes/vehicle_range.json"
