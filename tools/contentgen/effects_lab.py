"""The scene "Effects Lab": a tester's bench for the visual effects. A launcher fires shells at a
target dummy whose hit counter shows every hit as a floating number; three tuning panels drawn in
the immediate GUI drive the popups (fade, colour, push), the launcher (rate, damage or heal) and
the camera (three views to step between); releasing Space previews a projectile with its trail;
three lamps flicker out of step."""
from contentgen.common import CONTENT, ref, write_json
from contentgen.looks import scene_looks, with_looks

SHELL = "LabShell"
BLAST = "LabBlast"
# Close enough to the dummy that its hit-point numbers read; the side view also sees the
# launcher's line of fire, the high one the whole bench.
VIEWS = (("Front", [-2.5, 2.2, -3], [10, 30, 0]), ("Side", [6, 2, 2], [5, -90, 0]),
         ("High", [0, 10, -3], [60, 0, 0]))
# Dark surfaces, so the lamps' flicker shows on them.
FLOOR = [0.28, 0.29, 0.32, 1]
WALL = [0.22, 0.24, 0.3, 1]


def shape(mesh, scale, colour, position=(0, 0, 0)):
    return {"name": "Shape", "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "color": colour}}]}


def lab_templates():
    """The launcher's shell (its hit-point change is what the projectile panel sets), and the
    spark burst it leaves where it hits."""
    shell = {"name": SHELL, "tag": "Projectile", "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.15}},
        {"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False}},
        {"type": "ProjectileScript", "fields": {"Damage": -1, "Explosion": BLAST}},
        {"type": "AutoDestruct", "fields": {"lifeCycle": 4}}]}
    blast = {"name": BLAST, "components": [
        {"type": "ParticleSystem", "fields": {"emissionRate": 200, "duration": 0.1,
                                               "lifetime": 0.4, "speed": 3, "spread": 80,
                                               "size": 0.06, "color": [1, 0.6, 0.2, 1]}},
        {"type": "AutoDestruct", "fields": {"lifeCycle": 1}}]}
    return {SHELL: with_looks(shell, [0.9, 0.3, 0.2, 1]), BLAST: blast}


def flickering_lamp(name, position, colour):
    return {"name": name, "position": position, "components": [
        {"type": "Light", "fields": {"type": "point", "color": colour, "intensity": 1.5,
                                     "range": 14}},
        {"type": "Lightflicker"}],
        "children": [shape("sphere", [0.3, 0.3, 0.3], colour)]}


def hint():
    """What the tester can do beyond the panels, along the bottom of the screen."""
    return {"name": "Hint", "components": [{"type": "Canvas"}], "children": [
        {"name": "Text", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                 "pivot": [0.5, 1], "anchoredPosition": [0, -16],
                                                 "sizeDelta": [760, 40]}},
            {"type": "Image", "fields": {"color": [0, 0, 0, 0.55], "raycastTarget": False}},
            {"type": "Text", "fields": {"text": "Release Space to preview the projectile",
                                        "fontSize": 22, "alignment": "Center"}}]}]}


def effects_lab_scene():
    views = [{"name": name, "position": position, "rotation": rotation}
             for name, position, rotation in VIEWS]
    first = VIEWS[0]
    objects = [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
        {"name": "Back wall", "position": [0, 2, 8], "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 5, 0.5]}}]},
        # The dummy stands in for the player: its counter takes the shells' hit-point changes.
        {"name": "Target dummy", "position": [0, 1, 2], "components": [
            {"type": "BoxCollider", "fields": {"size": [1.2, 2, 1.2]}},
            {"type": "HPScript", "fields": {"HP": 100, "HPParticle": "HPPopup"}},
            {"type": "PlayerCollisionScript"}]},
        # To the dummy's left, level with it: the shells burst on the side the front view sees.
        {"name": "Launcher", "position": [-6, 1.5, 1], "components": [
            {"type": "BoxCollider", "fields": {"size": [0.6, 0.6, 1.2]}},
            {"type": "ProjectileShooterScript", "fields": {
                "Target": ref("Target dummy"), "Projectile": SHELL, "ProjectileForce": 600,
                "Scatter": 20, "Rate": 0.25}}],
         "children": [{"name": "Beryl", "position": [0, 0, 1]}]},
        {"name": "Preview", "position": [4, 1.5, -1], "components": [
            {"type": "PlayAnimOnKeyUp", "fields": {
                "mainProjectile": ref("Preview/Projectile"),
                "mainParticleSystem": ref("Preview/Projectile/Trail")}}],
         "children": [{"name": "Projectile", "active": False, "children": [
             shape("sphere", [0.4, 0.4, 0.4], [0.3, 0.7, 1, 1]),
             {"name": "Trail", "components": [{"type": "ParticleSystem", "fields": {
                 "emissionRate": 60, "duration": 1.5, "lifetime": 0.8, "speed": 2,
                 "spread": 25, "color": [0.4, 0.8, 1, 1]}}]}]}]},
        {"name": "Lamps", "children": [
            flickering_lamp("Lamp red", [-4, 3, 4], [1, 0.45, 0.3, 1]),
            flickering_lamp("Lamp green", [0, 3.5, 5], [0.5, 1, 0.5, 1]),
            flickering_lamp("Lamp blue", [4, 3, 4], [0.45, 0.6, 1, 1])]},
        {"name": "Views", "children": views},
        # Named as the game's eye: the popups turn to face "Main Camera".
        {"name": "Main Camera", "position": first[1], "rotation": first[2], "components": [
            {"type": "Camera", "fields": {"farClipPlane": 200}},
            {"type": "CameraScript", "fields": {
                "CameraViews": [ref(f"Views/{name}") for name, _, _ in VIEWS],
                "Speed": 2, "RotateSpeed": 2}}]},
        {"name": "Panels", "components": [
            {"type": "GUIHPParticleScript", "fields": {"HPP": "HPPopup",
                                                       "Player": ref("Target dummy")}},
            {"type": "GUIProjectileSettingsScript", "fields": {
                "Projectile": SHELL, "ProjectileShooter": ref("Launcher")}},
            {"type": "GUICameraScript", "fields": {"CS": ref("Main Camera")}}]},
        hint(),
    ]
    scene = scene_looks({"name": "Effects Lab", "objects": objects}, eye=first[1],
                        target=(0, 1, 2))
    # The rig is the camera: the looks' overview camera is dropped.
    scene["objects"] = [obj for obj in scene["objects"] if obj.get("name") != "View"]
    for obj in scene["objects"]:
        colour = {"Floor": FLOOR, "Back wall": WALL}.get(obj["name"])
        for child in obj.get("children", []) if colour else []:
            if child["name"] == "Shape":
                child["components"][0]["fields"]["color"] = colour
        # The dummy is drawn as a thin post inside its wider body: the numbers burst where the
        # shells strike the body, clear of the post, not half inside it.
        if obj["name"] == "Target dummy":
            obj["children"][0]["scale"] = [0.3, 2, 0.3]
    return scene


def write_effects_lab():
    for name, template in lab_templates().items():
        write_json(CONTENT / "templates" / f"{name}.json", template)
    write_json(CONTENT / "scenes" / "effects_lab.json", effects_lab_scene())
    return "scenes/effects_lab.json"
