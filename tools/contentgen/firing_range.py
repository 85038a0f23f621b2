"""The firing range: a yard where two squads fight, a lane where the player template's scripted
round shoots sentries and boards, and the soldier templates the range and the other scenes place.
It stands on both the soldiers and the player, so neither of those modules needs the other's
scene."""
import json
import math

from contentgen.common import CONTENT, placed, ref, write_json
from contentgen.looks import scene_looks, with_looks
from contentgen.player import ammo_box, down_notice, player_templates
from contentgen.soldiers import people, soldier, templates


# The firing lane: where the player starts (facing south, yaw 180) and what it shoots at, in the
# order of its round. Soldiers' heads are 1.72 above the ground once their agents stand on the
# mesh; a board's face is 1.4 up.
PLAYER_AT = [14, 0.05, 29]
SENTRIES = [("Sentry", [14, 0, 16]), ("Sentry 2", [-20, 0, 27]), ("Sentry 3", [-26, 0, 20])]
BOARDS = [[-4, 0, 19], [4, 0, 19], [10, 0, 21]]


def firing_range_scene():
    """A 60 x 60 yard with crates and walls for cover, two squads that fight each other, spawners
    that top up each side (the red more), a civilian; north of a wall across it, the firing lane:
    the player template (its round is input/firing_range.json), "Plane" targets and three red
    sentries, one near and two beyond the reach of the ray-cast bullet. The ground and the cover
    are walkable boxes (they make the navigation mesh)."""
    def block(name, position, size, walkable=False):
        fields = {"size": size, "walkable": True} if walkable else {"size": size}
        return {"name": name, "position": position,
                "components": [{"type": "BoxCollider", "fields": fields}]}
    cover = [block("Ground", [0, -0.5, 0], [60, 1, 60], walkable=True)]
    for n, (x, z, sx, sz) in enumerate([(-6, -4, 3, 1), (6, 4, 3, 1), (0, 0, 1, 6), (-14, 8, 1, 4),
                                        (14, -8, 1, 4), (-8, 14, 4, 1), (8, -14, 4, 1),
                                        (18, 6, 2, 2), (-18, -12, 2, 2)]):
        cover.append(block(f"Cover {n}", [x, 1.0, z], [sx, 2.0, sz]))
    # The lane wall: the squads' fight stays south of it, so the sentries in the lane are the
    # player's to shoot and the squads' crossfire does not reach the player.
    cover.append(block("Lane wall", [0, 1.5, 11], [60, 3, 0.5]))
    points = [{"name": f"Point {n}", "position": p} for n, p in enumerate(
        [[-20, 0, -20], [-20, 0, 6], [20, 0, 3], [20, 0, -20], [0, 0, -24], [0, 0, 6],
         [-24, 0, 0], [12, 0, 0]])]
    # The squads face each other across the yard, west against east.
    red = [soldier(f"Red {n}", 1, prefix=f"Red/Red {n}", position=[-22.0, 0, -9.0 + 6 * n],
                   rotation=[0, 90, 0], patrol=[f"Points/Point {n % 2}", "Points/Point 6"])
           for n in range(4)]
    blue = [soldier(f"Blue {n}", 2, prefix=f"Blue/Blue {n}", position=[22.0, 0, -9.0 + 6 * n],
                    rotation=[0, 270, 0], patrol=[f"Points/Point {2 + n % 2}", "Points/Point 7"])
            for n in range(4)]
    spawn_points = [{"name": f"Spawn {n}", "position": p, "rotation": [0, 45, 0]}
                    for n, p in enumerate([[-26, 0, -26], [-26, 0, -22], [-22, 0, -26]])]
    # The boards turn their faces to the player's start.
    targets = [{"template": "Plane", "name": f"Plane {n}", "position": p,
                "rotation": [0, facing(p, PLAYER_AT), 0]} for n, p in enumerate(BOARDS)]
    civilian = people(position=[0, 0, 2], patrol=["Points/Point 5", "Points/Point 1"])
    # The player starts at the lane's east end facing south, the near sentry 13 m ahead; the two
    # far ones stand at the west end, 34 and 41 m off. Each faces the player and holds its ground
    # (the player is well within the span of distances it fights from, 0.6 to 1.9 times its
    # preferred range), so the round's aim finds it where it stood.
    posted = [soldier(name, 1, name, position=at, rotation=[0, facing(at, PLAYER_AT), 0],
                      extra={"preferredRange": round(1.5 * math.dist(at, PLAYER_AT), 1)})
              for name, at in SENTRIES]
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
            # The blue side's reinforcements, fewer than the red's: the squads wear each other
            # down instead of one side being wiped out.
            {"name": "Blue spawner", "components": [{"type": "NpcSpawner", "fields": {
                "npcTemplate": "RivalSoldier",
                "spawnPoints": [ref(f"Blue spawner/Spawn {n}") for n in range(2)],
                "maxAlive": 1, "totalLimit": 3, "spawnInterval": 6.0, "firstSpawnDelay": 8.0,
                "patrolPoints": [ref("Points/Point 7"), ref("Points/Point 3")]}}],
             "children": [{"name": f"Spawn {n}", "position": p, "rotation": [0, 315, 0]}
                          for n, p in enumerate([[26, 0, -26], [22, 0, -26]])]},
            {"name": "Targets", "children": targets},
            civilian,
            *posted,
            the_player(PLAYER_AT, [0, 180, 0]),
            {"name": "Pickups", "children": range_pickups()},
            down_notice(),
        ],
    }


def facing(at, toward):
    """The yaw in degrees that turns something at `at` to face `toward` (0 is +z, 90 is +x)."""
    return round(math.degrees(math.atan2(toward[0] - at[0], toward[2] - at[2])), 2) % 360


def range_pickups():
    """Health packs and ammunition boxes (with grenades) in the firing lane: on the way from the
    player's start toward the near sentry, and beside the lane's cover."""
    packs = [{"template": "HealthPack", "name": f"Health pack {n}", "position": p}
             for n, p in enumerate([[14, 1, 22], [-8, 1, 16]])]
    boxes = [ammo_box(f"Ammo box {n}", p) for n, p in enumerate([[14, 0.5, 25], [10, 0.5, 18]])]
    return packs + boxes


def the_player(position, rotation):
    """The player template placed in full (it brings its own HUD)."""
    return placed(player_templates()["Player"], "Player", position, rotation)


# How the player template turns: "Mouse X" motion m turns the body m x 6 x 0.5 degrees a second
# (playerrotate, not aiming), "Mouse Y" motion m pitches the view m x 3 degrees at once
# (CameraLook); the eye is 1.75 above the player's feet; headless frames are 1/60 s.
TURN_PER_MOTION = 6 * 0.5 / 60
PITCH_PER_MOTION = 3
EYE_HEIGHT = 1.75
MOST_MOTION = 1000  # the body's turn holds a motion at this; bigger turns take several frames
HEAD_AIM = 1.62     # a little below a head's centre: an enemy's hit on the player kicks the view up
CHEST_AIM = 1.35


def firing_range_round():
    """The player's round on the firing range, as a scripted-input timeline: it pitches onto the
    near sentry's chest, aims and fires a burst; turns to each far sentry in turn, aims at its head
    and fires once (the slow-motion bullet; the turns wait for its flight, as the game is slowed
    while it flies); then knocks down the three boards and walks up the lane. Each turn and pitch
    is worked out from where the player and its targets stand."""
    eye = [PLAYER_AT[0], PLAYER_AT[1] + EYE_HEIGHT, PLAYER_AT[2]]
    yaw, pitch = 180.0, 0.0
    events = []

    def turn_to(time, point):
        nonlocal yaw, pitch
        dx, dz = point[0] - eye[0], point[2] - eye[2]
        wanted_yaw = math.degrees(math.atan2(dx, dz)) % 360
        step = (wanted_yaw - yaw + 180) % 360 - 180
        wanted_pitch = math.degrees(math.atan2(point[1] - eye[1], math.hypot(dx, dz)))
        motion = step / TURN_PER_MOTION
        frames = max(1, math.ceil(abs(motion) / MOST_MOTION))
        if abs(step) > 1e-6:
            events.append({"time": time, "motion": "Mouse X", "value": round(motion / frames, 3),
                           "frames": frames})
        events.append({"time": time, "motion": "Mouse Y",
                       "value": round((wanted_pitch - pitch) / PITCH_PER_MOTION, 4)})
        yaw, pitch = wanted_yaw, wanted_pitch

    def aim_and_fire(time, burst):
        events.append({"time": time, "hold": "Aim", "for": 1.0})
        if burst:
            events.append({"time": time + 0.3, "hold": "Fire1", "for": burst})
        else:
            events.append({"time": time + 0.3, "press": "Fire1"})

    (_, near), *far = SENTRIES
    turn_to(0.6, [near[0], CHEST_AIM, near[2]])
    aim_and_fire(0.7, burst=0.4)
    time = 2.2
    for _, at in far:
        turn_to(time, [at[0], HEAD_AIM, at[2]])
        aim_and_fire(time + 0.2, burst=None)
        time += 2.6  # the slow-motion flight, a second and a half of real time, and the linger
    for board in reversed(BOARDS):
        turn_to(time, [board[0], 1.4, board[2]])
        aim_and_fire(time + 0.2, burst=None)
        time += 1.4
    events.append({"time": round(time + 0.5, 2), "axis": "Vertical", "value": 1, "for": 2.0})
    for event in events:
        event["time"] = round(event["time"], 2)
    lines = ",\n".join("  " + json.dumps(event) for event in events)
    return ("// The player's round on the firing range (tools/contentgen/firing_range.py): it aims and\n"
            "// fires at the near sentry, turns to the two far ones and brings each down with one\n"
            "// far shot, knocks down the boards and walks up the lane.\n"
            "{ \"events\": [\n" + lines + "\n] }\n")


def write_firing_range():
    for name, data in templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", with_looks(data))
    write_json(CONTENT / "scenes" / "firing_range.json",
               scene_looks(firing_range_scene(), eye=(0, 30, -48), target=(0, 0, 0)))
    with open(CONTENT / "input" / "firing_range.json", "w") as out:
        out.write(firing_range_round())
    return "scenes/firing_range.json"
