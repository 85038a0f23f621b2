"""The player: its template (capsule mover, controller, body turn, weapon selector, camera rig,
a rifle as weapon 0), the hit-point popup, and the clips they play."""
from contentgen.common import CONTENT, placed, ref, write_json
from contentgen.guns import weapon_nodes, write_gun_content
from contentgen.looks import scene_looks
from contentgen.soldiers import plane_target, soldier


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
    a rifle with its ray-cast firer as weapon 0) and the hit-point popup.
    HUD references (health text, ammunition text, crosshair, pain flash) are scene content."""
    gun = {"name": "Gun0", "position": [0.25, -0.2, 0.5], "components": [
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
            "normalposition": [0.25, -0.2, 0.5], "aimposition": [0, -0.15, 0.4],
            "retractPos": [0.25, -0.6, 0.3], "runposition": [0.15, -0.25, 0.45]}}],
        "children": [{"name": "Flash", "active": False}, {"name": "Magazine"},
                     {"name": "Barrel", "components": [{"type": "AudioSource"}]}]}
    # The rifle node is the pattern; the guns table in guns.py gives each weapon its numbers.
    gun, *others = weapon_nodes(gun)
    camera = {"name": "Main Camera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 65}}, {"type": "CameraRecoil"}],
        "children": [
            {"name": "WeaponCam", "components": [{"type": "Camera", "fields": {
                "depth": 1, "fieldOfView": 32, "clearDepthOnly": True}}]},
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
        {"type": "weaponselector", "fields": {
            "Weapons": weapons, "WeaponsAmmo": [0] * 15 + [-1], "switchsound": "switch",
            "myaudioSource": ref("."), "grenade": START_GRENADES}},
        {"type": "playerrotate"},
        # The weapon buttons' bridge: the enemies hear the player's shots through it.
        {"type": "FPSWeaponInputController"},
        {"type": "playercontroller", "fields": {
            "regen": REGENERATION,
            "mycamera": ref("Look/Main Camera"), "recoilCamera": ref("Look/Main Camera"),
            "hurtsounds": ["pain1", "pain2", "pain3"],
            "myAudioSource": ref("."), "myAudioSource2": ref("Voice"),
            "walkloop": "walk_loop", "runloop": "run_loop", "crouchloop": "crouch_loop",
            "climbloop": "climb_loop", "jumpclip": "jump", "landclip": "land"}}],
        # The controller raises the camera to eye height itself (and lowers it to crouch), so
        # the look node stays at the feet.
        "children": [{"name": "Look", "position": [0, 0, 0],
                      "components": [{"type": "CameraLook"}], "children": [camera]},
                     {"name": "Voice", "components": [{"type": "AudioSource"}]}]}
    popup = {"name": "HPPopup", "components": [
        {"type": "FaceCamera", "fields": {"turnSpeed": 720}},
        {"type": "Rigidbody", "fields": {"useGravity": False}}, {"type": "HPParticleScript"}],
        "children": [{"name": "HPLabel", "components": [{"type": "TextMesh"}]}]}
    return {"Player": player, "HPPopup": popup, **grenade_templates()}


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
    and flies it, and a camera a little behind and above it that shows the flight."""
    return {"name": "BulletCam", "components": [
        {"type": "SlowMotionBullet", "fields": {"followCamera": {"ref": "Cam"}}}],
        "children": [
            {"name": "Shape", "scale": [0.05, 0.05, 0.05], "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [1, 0.85, 0.3, 1]}}]},
            {"name": "Cam", "position": [0, 0.3, -1.5], "rotation": [10, 0, 0], "components": [
                {"type": "Camera", "enabled": False,
                 "fields": {"depth": 10, "fieldOfView": 50, "nearClipPlane": 0.05}}]}]}


def write_player_content():
    """content/templates/Player.json, HPPopup.json and BulletCam.json with the clips and gun
    models they use."""
    write_gun_content()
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
        placed(player_templates()["Player"], "Player", [0, 0.05, 0],
               fields={"playercontroller": {"healthtext": ref("HUD/Health")}}),
        health_hud(),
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


def health_hud():
    """The player's health as a number in the screen's top left corner."""
    return {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Health", "components": [
            {"type": "RectTransform", "fields": {
                "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [24, -24], "sizeDelta": [200, 40]}},
            {"type": "Text", "fields": {"text": "100", "fontSize": 28, "alignment": "Left"}}]}]}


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
    # The player brings its own camera; the yard only adds light and fog (the looks' camera is
    # dropped so the player's view is the one drawn).
    scene_looks(scene, eye=(0, 10, -10), target=(0, 0, 10))
    scene["objects"] = [obj for obj in scene["objects"] if obj.get("name") != "View"]
    write_json(CONTENT / "scenes" / "player_yard.json", scene)
    write_json(CONTENT / "input" / "player_yard.json", player_yard_walk())
    return "scenes/player_yard.json"
