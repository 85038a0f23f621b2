"""The player: its template (capsule mover, controller, body turn, weapon selector, camera rig,
a rifle as weapon 0, the HUD), the hit-point popup, and the clips they play."""
import math

from contentgen.common import CONTENT, placed, png, ref, write_json
from contentgen.guns import gun_rows, weapon_nodes, write_gun_content
from contentgen.looks import PLAYER_BODY_LAYER, scene_looks
from contentgen.soldiers import plane_target, soldier

# What the player's eye draws: the main camera every layer but the held weapons and the player's
# own body (the camera sits inside it); the weapon camera only the held weapons, over the world.
WEAPON_LAYER = 8
EYE_MASK = ~((1 << WEAPON_LAYER) | (1 << PLAYER_BODY_LAYER))
WEAPON_MASK = 1 << WEAPON_LAYER


# Hit points regained a second. Enemy fire must win against a player who stands in it: one
# soldier (2.5 shots a second of 8 points, landing 70 % of the time up to 10 m, falling to 7 % at
# 60 m) takes 14 a second at 10 m and still 5.2 at 45 m, the edge of its sight; regeneration
# only heals a player who gets out of the fire.
REGENERATION = 4.0
# Grenades the player brings into a level; ammunition boxes add more.
START_GRENADES = 3


def player_clips():
    """The weapon and rig clips the player template plays by name: their lengths set the rate of
    fire, the reload time and how long a throw or a strike keeps the gun away."""
    return {"rifle_fire": {"length": 0.12}, "rifle_reload": {"length": 2.0},
            "rifle_ready": {"length": 0.4}, "rifle_hide": {"length": 0.3},
            "grenade_throw": {"length": 1.0}, "knife_strike": {"length": 0.6}}


def player_templates():
    """The player (capsule mover, controller, body turn, weapon selector, the weapon buttons'
    bridge the enemies hear its shots through, the camera rig with the vertical look and recoil,
    a rifle with its ray-cast firer as weapon 0, and its HUD: health, ammunition, grenades, the
    crosshair and the pain flash) and the hit-point popup."""
    gun = {"name": "Gun0", "position": HIP, "components": [
        {"type": "AudioSource"}, {"type": "ClipPlayer", "fields": {"playAutomatically": False}},
        {"type": "genericShooter", "fields": {
            "rayfirer": {"ref": "Look/Main Camera/Firer"}, "player": {"ref": "."},
            "recoilCamera": {"ref": "Look/Main Camera"},
            "weaponcamera": {"ref": "Look/Main Camera/WeaponCam"},
            "projectilePos": {"ref": "Look/Main Camera/Firer"},
            "projectile": "BulletCam",
            "muzzle": {"ref": "Look/Main Camera/Gun0/Flash"},
            "clipShell": {"ref": "Look/Main Camera/Gun0/Magazine"},
            "myAudioSource": {"ref": "Look/Main Camera/Gun0"},
            "fireAudioSource": {"ref": "Look/Main Camera/Gun0/Barrel"},
            "grenadethrower": {"ref": "Look/Main Camera/Grenades"},
            "meleeweapon": {"ref": "Look/Main Camera/Knife"},
            "fireSound": "shot_rifle", "reloadSound": "reload", "readySound": "ready",
            "emptySound": "empty", "fireAnim": "rifle_fire", "reloadAnim": "rifle_reload",
            "readyAnim": "rifle_ready", "hideAnim": "rifle_hide",
            "normalposition": HIP, "aimposition": [0, -0.08, 0.85],
            "retractPos": [0.22, -0.6, 0.7], "runposition": [0.18, -0.28, 0.85]}}],
        "children": [{"name": "Flash", "active": False}, {"name": "Magazine"},
                     {"name": "Barrel", "components": [{"type": "AudioSource"}]}]}
    # The rifle node is the pattern; the guns table in guns.py gives each weapon its numbers.
    gun, *others = held_in_view(weapon_nodes(gun))
    camera = {"name": "Main Camera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 65, "cullingMask": EYE_MASK}},
        {"type": "CameraRecoil"}],
        "children": [
            {"name": "WeaponCam", "components": [{"type": "Camera", "fields": {
                "depth": 1, "fieldOfView": 32, "clearDepthOnly": True, "nearClipPlane": 0.05,
                "cullingMask": WEAPON_MASK}}]},
            {"name": "Firer", "components": [{"type": "RaycastFirer"}]},
            {"name": "Grenades", "active": False,
             "components": [{"type": "ClipPlayer", "fields": {"clip": "grenade_throw"}},
                            {"type": "GrenadeThrower"}]},
            {"name": "Knife", "active": False,
             "components": [{"type": "ClipPlayer", "fields": {"clip": "knife_strike"}},
                            {"type": "MeleeStrike"}]},
            gun] + others}
    weapons = [ref(f"Look/Main Camera/Gun{i}") for i in range(16)]
    player = {"name": "Player", "tag": "Player", "components": [
        {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
        {"type": "AudioSource"},
        # The clip count starts unknown (-1, as nothing has been shown), so the ammunition text
        # waits for the gun in hand to report its clip rather than showing an empty reserve.
        {"type": "weaponselector", "fields": {
            "Weapons": weapons, "WeaponsAmmo": [0] * 15 + [-1], "switchsound": "switch",
            "myaudioSource": ref("."), "grenade": START_GRENADES, "currentammo": -1,
            "ammotext": ref("PlayerHUD/Ammo"), "grenadetext": ref("PlayerHUD/Grenades/Count"),
            "AIM": ref("PlayerHUD/Crosshair")}},
        {"type": "playerrotate"},
        # The weapon buttons' bridge: the enemies hear the player's shots through it.
        {"type": "FPSWeaponInputController"},
        {"type": "playercontroller", "fields": {
            "regen": REGENERATION,
            "mycamera": ref("Look/Main Camera"), "recoilCamera": ref("Look/Main Camera"),
            "healthtext": ref("PlayerHUD/Health/Value"), "PainFadeObject": ref("PlayerHUD/PainFlash"),
            "hurtsounds": ["pain1", "pain2", "pain3"],
            "myAudioSource": ref("."), "myAudioSource2": ref("Voice"),
            "walkloop": "walk_loop", "runloop": "run_loop", "crouchloop": "crouch_loop",
            "climbloop": "climb_loop", "jumpclip": "jump", "landclip": "land"}}],
        # The controller raises the camera to eye height itself (and lowers it to crouch), so
        # the look node stays at the feet.
        "children": [{"name": "Look", "position": [0, 0, 0],
                      "components": [{"type": "CameraLook"}], "children": [camera]},
                     {"name": "Voice", "components": [{"type": "AudioSource"}]},
                     # Turrets aim at the object named "MainPlayer": this point at the chest is
                     # it wherever the player keeps its own name.
                     {"name": "MainPlayer", "position": [0, 1.2, 0]},
                     player_hud()]}
    popup = {"name": "HPPopup", "components": [
        {"type": "FaceCamera", "fields": {"turnSpeed": 720}},
        {"type": "Rigidbody", "fields": {"useGravity": False}}, {"type": "HPParticleScript"}],
        "children": [{"name": "HPLabel", "components": [{"type": "TextMesh"}]}]}
    return {"Player": player, "HPPopup": popup, **grenade_templates()}


# Where the gun sits in the weapon camera's narrow view: right of and below the eye, so it runs
# from the lower right corner toward the middle of the screen.
HIP = [0.22, -0.2, 0.95]


def held_in_view(nodes):
    """The weapon nodes as the weapon camera draws them: their models and muzzle flashes on the
    weapon layer, each flash a bright star at its own barrel's end."""
    for node, row in zip(nodes, gun_rows()):
        for child in node["children"]:
            if child["name"] == "Model":
                child["layer"] = WEAPON_LAYER
                child["components"][0]["fields"]["castShadows"] = False
            elif child["name"] == "Flash":
                child.update({"layer": WEAPON_LAYER,
                              "position": [0, 0.02, round(row["body"] / 2 + row["barrel"] + 0.04, 3)],
                              "components": [{"type": "MeshRenderer", "fields": {
                                  "mesh": "muzzle_flash", "color": [1, 0.85, 0.4, 1],
                                  "emission": [1, 0.65, 0.2, 1], "castShadows": False}}]})
    return nodes


def muzzle_flash_model():
    """A flash seen end on: three flattened blades turned about the barrel's axis and a hot core;
    the firearm gives it a random roll at every shot."""
    blades = [{"primitive": "box", "rotation": [0, 0, angle], "scale": [0.11, 0.022, 0.02],
               "color": [1, 0.9, 0.5]} for angle in (0, 60, 120)]
    core = {"primitive": "sphere", "scale": [0.05, 0.05, 0.08], "color": [1, 1, 0.8]}
    return {"parts": blades + [core]}


def player_hud():
    """The player's HUD, a canvas of its own so that every scene with the player shows it:
    health top left, ammunition (clip / reserve) and grenades top right, where a phone's thumbs
    leave them in sight, the crosshair at the centre and the full-screen pain flash under them.
    Nothing on it takes touches."""
    def widget(name, anchor, pivot, position, size, components=(), children=()):
        return {"name": name, "components": [
            {"type": "RectTransform", "fields": {
                "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
                "anchoredPosition": position, "sizeDelta": size}}, *components],
            "children": list(children)}

    def image(color, sprite=None):
        fields = {"color": color, "raycastTarget": False}
        if sprite:
            fields["sprite"] = sprite
        return {"type": "Image", "fields": fields}

    def text(value, size, alignment):
        return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": alignment}}

    def stretched(name, inset, components):
        return {"name": name, "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2 * inset, -2 * inset]}},
            *components]}

    red, white, shade = [0.85, 0.12, 0.1, 1], [1, 1, 1, 0.95], [0, 0, 0, 0.55]
    # The cross's arms: a dark outline with a white line inside, each kept its spread away from
    # the centre by the Crosshair behaviour (the pivot is the end nearest the centre).
    arms = [widget(name, [0.5, 0.5], pivot, [0, 0], size, [image(shade)],
                   [stretched("Line", 1, [image(white)])])
            for name, pivot, size in (("Up", [0.5, 1], [5, 16]), ("Down", [0.5, 0], [5, 16]),
                                      ("Left", [1, 0.5], [16, 5]), ("Right", [0, 0.5], [16, 5]))]
    dot = widget("Dot", [0.5, 0.5], [0.5, 0.5], [0, 0], [6, 6], [image(shade)],
                 [stretched("Line", 1, [image(white)])])
    crosshair = widget("Crosshair", [0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0], [
        {"type": "Crosshair", "fields": {"inventory": ref("."), **{
            arm: ref(f"PlayerHUD/Crosshair/{arm.capitalize()}") for arm in ("up", "down", "left", "right")}}}],
        arms + [dot])
    pain = {"name": "PainFlash", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}},
        image([0.8, 0.05, 0.05, 0.45]), {"type": "PainFade"}]}
    health = widget("Health", [0, 0], [0, 0], [24, 20], [200, 36], children=[
        widget("Cross", [0, 0.5], [0, 0.5], [0, 0], [30, 30], children=[
            widget("Across", [0.5, 0.5], [0.5, 0.5], [0, 0], [30, 10], [image(red)]),
            widget("Upright", [0.5, 0.5], [0.5, 0.5], [0, 0], [10, 30], [image(red)])]),
        widget("Value", [0, 0.5], [0, 0.5], [40, 0], [160, 36], [text("100", 28, "Left")])])
    ammo = widget("Ammo", [1, 0], [1, 0], [-24, 20], [240, 36], [text("", 28, "Right")])
    grenades = widget("Grenades", [1, 0], [1, 0], [-24, 62], [240, 30], children=[
        widget("Icon", [1, 0.5], [1, 0.5], [0, 0], [24, 24], [image([1, 1, 1, 1], "hud_grenade")]),
        widget("Count", [1, 0.5], [1, 0.5], [-32, 0], [200, 30], [
            text("0", 24, "Right"), {"type": "GrenadeCount", "fields": {"inventory": ref(".")}}])])
    return {"name": "PlayerHUD", "components": [{"type": "Canvas"}],
            "children": [pain, crosshair, health, ammo, grenades]}


def grenade_sprite(path):
    """The HUD's grenade: an olive egg with a darker band and its lever on top."""
    size = 32

    def pixel(x, y):
        cx, cy = (size - 1) / 2, size * 0.58
        inside = ((x - cx) / 10) ** 2 + ((y - cy) / 12.5) ** 2 <= 1
        lever = 12 <= x <= 22 and 2 <= y <= 7
        if inside:
            band = abs(y - cy) < 2
            shade = 0.75 + 0.25 * math.cos(math.atan2(y - cy, x - cx) + 2.4)
            base = (70, 85, 40) if band else (110, 130, 60)
            return tuple(int(c * shade) for c in base) + (255,)
        if lever:
            return (150, 150, 140, 255)
        return (0, 0, 0, 0)
    png(path, size, size, pixel)


def grenade_templates():
    """The grenade the player's rig throws (a small ball with a fuse) and the blast it leaves: the
    explosion sound, gone after two seconds. The blast's damage is the fuse's own."""
    grenade = {"name": "Grenade", "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.08}},
        {"type": "Rigidbody", "fields": {"mass": 0.4}},
        {"type": "GrenadeFuse", "fields": {"fuse": 2.5, "radius": 5, "damage": 150,
                                           "blast": "GrenadeBlast"}}]}
    blast = {"name": "GrenadeBlast", "components": [
        {"type": "AudioSource", "fields": {"clip": "explosion", "playOnAwake": True}},
        {"type": "AutoDestruct", "fields": {"lifeCycle": 2.0}}]}
    return {"Grenade": grenade, "GrenadeBlast": blast}


def bulletcam_template():
    """The slow-motion bullet of a far shot: a small bright sphere, the behaviour that slows time
    and flies it, and a camera a little behind and above it that shows the flight (the world and
    the player's body, not the guns held before the player's eye)."""
    return {"name": "BulletCam", "components": [
        {"type": "SlowMotionBullet", "fields": {"followCamera": {"ref": "Cam"}}}],
        "children": [
            {"name": "Shape", "scale": [0.05, 0.05, 0.05], "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [1, 0.85, 0.3, 1]}}]},
            {"name": "Cam", "position": [0, 0.3, -1.5], "rotation": [10, 0, 0], "components": [
                {"type": "Camera", "enabled": False,
                 "fields": {"depth": 10, "fieldOfView": 50, "nearClipPlane": 0.05,
                            "cullingMask": ~WEAPON_MASK}}]}]}


def write_player_content():
    """content/templates/Player.json, HPPopup.json and BulletCam.json with the clips and gun
    models they use."""
    write_gun_content()
    write_json(CONTENT / "meshes" / "muzzle_flash.json", muzzle_flash_model())
    grenade_sprite(CONTENT / "sprites" / "hud_grenade.png")
    for name, clip in player_clips().items():
        write_json(CONTENT / "animations" / f"{name}.json", clip)
    for name, template in player_templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", template)
    write_json(CONTENT / "templates" / "BulletCam.json", bulletcam_template())
    for name, template in pickup_templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", template)


def pickup_templates():
    """Things a level places for the player: a health pack and a ladder volume (6 m tall; walking
    into its foot climbs; its forward points out from the wall it stands on)."""
    def volume(name, size, behaviour):
        return {"name": name, "components": [
            {"type": "BoxCollider", "fields": {"size": size, "isTrigger": True}},
            {"type": behaviour}]}
    return {"HealthPack": volume("HealthPack", [1, 2, 1], "HealthPickup"),
            "Ladder": volume("Ladder", [1, 6, 1.2], "Ladder")}


def player_yard_scene():
    """Where the player can be met: the player template on a walled yard with a ladder up a
    tower, a health pack, two targets and a soldier who fights back."""
    def box(name, position, size, walkable=False):
        fields = {"size": size}
        if walkable:
            fields["walkable"] = True
        return {"name": name, "position": position,
                "components": [{"type": "BoxCollider", "fields": fields}]}
    targets = []
    for n, x in enumerate((-4, 4)):
        target = plane_target()
        target.update({"name": f"Target {n}", "position": [x, 0, 18]})
        targets.append(target)
    return {"name": "Player Yard", "objects": [
        box("Ground", [0, -0.5, 0], [50, 1, 50], walkable=True),
        box("Wall", [0, 1.5, 24], [30, 3, 0.5]),
        box("Tower", [10, 3, 6], [3, 6, 3], walkable=True),
        # A ladder volume on the tower's south face, turned to face out from it: walking into it
        # climbs, facing the tower, and it reaches a little above the top, so forward at the top
        # steps off onto the tower.
        {"template": "Ladder", "name": "Ladder", "position": [10, 3.2, 4.1], "rotation": [0, 180, 0]},
        {"template": "HealthPack", "name": "Health pack", "position": [-6, 1, 6]},
        *yard_armoury(),
        *targets,
        soldier("Guard", 1, "Guard", position=[0, 0, 22], rotation=[0, 180, 0]),
        placed(player_templates()["Player"], "Player", [0, 0.05, 0]),
        down_notice(),
    ]}


def down_notice(player="Player"):
    """What a range does with a beaten player until missions bring their own failure: a line in
    the middle of the screen that says "you are down" once the player is, and the range loads
    again 3 s later."""
    return {"name": "Down notice", "components": [
        {"type": "Canvas"},
        {"type": "RestartWhenDown", "fields": {
            "player": ref(player), "downText": ref("Down notice/Line"), "delay": 3.0}}],
        "children": [{"name": "Line", "components": [
            {"type": "RectTransform", "fields": {
                "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 60], "sizeDelta": [600, 60]}},
            {"type": "Text", "fields": {"text": "", "fontSize": 40, "alignment": "Center",
                                        "color": [1, 0.25, 0.2, 1]}}]}]}


def ammo_box(name, position, grenades=2, amount=60):
    """An ammunition box for the gun in hand that holds grenades too."""
    return {"name": name, "position": position, "components": [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isTrigger": True}},
        {"type": "AmmoPickup", "fields": {"amount": amount, "weapon": -1, "grenades": grenades}}]}


def yard_armoury():
    """An ammunition box for the gun in hand (with grenades), and a grenade lying near the
    targets, its fuse already burning (it goes off a few seconds into the round)."""
    return [ammo_box("Ammo box", [6, 0.5, 6]),
            {"template": "Grenade", "name": "Grenade", "position": [0, 0.1, 14]}]


def player_yard_walk():
    """A short round: forward toward the guard, then down onto its chest (it holds about 11 m
    off by then), aiming, firing; then to the health pack."""
    return {"events": [
        {"time": 0.5, "axis": "Vertical", "value": 1, "for": 2.0},
        {"time": 2.6, "motion": "Mouse Y", "value": -0.84},
        {"time": 2.7, "hold": "Aim", "for": 2.5},
        {"time": 3.0, "hold": "Fire1", "for": 2.0},
        {"time": 6.0, "axis": "Horizontal", "value": -1, "for": 2.0},
        {"time": 8.5, "axis": "Vertical", "value": -1, "for": 1.5},
    ]}


def write_player_yard():
    scene = player_yard_scene()
    # The player brings its own camera; the yard only adds light and fog.
    scene_looks(scene, eye=(0, 10, -10), target=(0, 0, 10))
    write_json(CONTENT / "scenes" / "player_yard.json", scene)
    write_json(CONTENT / "input" / "player_yard.json", player_yard_walk())
    return "scenes/player_yard.json"
