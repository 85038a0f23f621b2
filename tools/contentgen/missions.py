"""The mission set-up scene: 48 missions' tables, start points and enemy groups in one scene, and
the weapon-switch sound."""

from contentgen.common import CONTENT, placed, ref, write_json
from contentgen.looks import scene_looks
from contentgen.mission_hud import gameplay_script, mission_controller, mission_hud
from contentgen.mission_hud import start_bindings
from contentgen.player import ammo_box, player_templates
from contentgen.ui_gallery import image, rect, text


MISSIONS = 48



def briefing_hud():
    """The mission's briefing (its description and the start control, which also flashes "GO!"),
    the warning box and the tutorial overlay (the ammunition line and the crosshair are the
    player's own HUD's). Escape on the briefing goes back to the start scene; "Start over"
    opens this scene afresh."""
    start = [{"target": ref("Mission"), "operation": "StartMission"},
             {"target": ref("HUD/Briefing"), "operation": "SetActive", "argument": False},
             *start_bindings()]
    return {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Briefing", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (760, 360)), image((0.06, 0.07, 0.1, 0.92)),
            {"type": "descripotion"}],
         "children": [
             {"name": "Title", "components": [
                 rect((0.5, 0), (0.5, 0), (0, 50), (700, 60)), text("BRIEFING", 40)]},
             {"name": "Description", "components": [
                 rect((0.5, 0.5), (0.5, 0.5), (0, -30), (700, 120)), text("", 26)]},
             {"name": "StartButton", "components": [
                 rect((0.5, 1), (0.5, 1), (-120, -60), (260, 64)), image((0.2, 0.62, 0.3, 1)),
                 {"type": "Button", "fields": {"onClick": start, "inputButton": "Submit"}}],
              "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)),
                                                            text("Start", 28)]}]},
             {"name": "StartOver", "components": [
                 rect((0.5, 1), (0.5, 1), (170, -60), (220, 64)), image((0.32, 0.34, 0.4, 1)),
                 {"type": "Button", "fields": {"onClick": [
                     {"target": ref("HUD/Briefing"), "operation": "next"}]}}],
              "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)),
                                                            text("Start over", 24)]}]}]},
        {"name": "WarningBox", "active": False, "components": [
            rect((0.5, 0), (0.5, 0), (0, 200), (900, 70)), image((0.5, 0.12, 0.08, 0.9))],
         "children": [{"name": "WarningText", "components": [rect((0, 0), (1, 1)),
                                                             text("", 20)]}]},
        {"name": "Tutorial", "active": False, "components": [
            rect((0.5, 1), (0.5, 1), (0, -150), (900, 80)), image((0.05, 0.2, 0.35, 0.85)),
            text("Move with the left stick (WASD), look with the right (mouse), fire with Fire1.",
                 20)]}]}


def mission_targets(n, start, count):
    """Mission n's group: as many targets as it asks kills, in a file straight ahead of its start
    point (each falls flat when shot, clearing the way to the next), and an ammunition box on the
    start point for the longer files."""
    targets = [{"template": "Plane", "name": f"Target {k}", "position": [0, 0, 8 + 1.5 * k]}
               for k in range(count)]
    return {"name": f"Mission {n} enemies", "active": False, "position": list(start),
            "children": targets + [ammo_box("Ammo box", [0, 0.5, 0], grenades=0)]}


def mission_setup_scene():
    """The 48 missions' tables, start points and enemy groups (targets to shoot), the real player
    on open ground, the briefing, and the mission controller with its HUD and panels."""
    starts = [{"name": f"Start {n}", "position": [float(n % 8) * 6.0, 0.0, float(n // 8) * 6.0]}
              for n in range(MISSIONS)]
    # Every mission asks for a few more kills and a little more time than the one before.
    kills = [3 + n // 4 for n in range(MISSIONS)]
    groups = [mission_targets(n, starts[n]["position"], kills[n]) for n in range(MISSIONS)]
    time_limits = [float(180 + 10 * (n // 6) * 6) for n in range(MISSIONS)]
    descriptions = [f"Mission {n + 1}: kill {kills[n]} enemies before the time runs out."
                    for n in range(MISSIONS)]
    # The player brings its own HUD: hit points, ammunition, grenades, crosshair, pain flash.
    player = placed(player_templates()["Player"], "Player", [0, 0.05, 0])
    return {
        "name": "MissionSetup",
        "objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Ground", "position": [21, -0.5, 15], "components": [
                {"type": "BoxCollider", "fields": {"size": [120, 1, 120], "walkable": True}}]},
            player,
            {"name": "StartPoints", "children": starts},
            {"name": "Enemies", "children": groups},
            briefing_hud(),
            gameplay_script("Player", [f"Enemies/Mission {n} enemies" for n in range(MISSIONS)],
                            kills, time_limits, descriptions),
            mission_controller(),
            mission_hud(),
        ],
    }


def write_mission_setup():
    scene = mission_setup_scene()
    # The player brings its own camera; the scene adds light and fog (the looks' camera goes).
    scene_looks(scene, eye=(0, 10, -10), target=(0, 0, 10))
    # The fog object goes first: it sets the fog's colour and density as the scene loads, and
    # the mission set-up then switches the fog on or off for the chosen mission.
    looks = {obj["name"]: obj for obj in scene["objects"] if obj.get("name") in ("View", "Fog")}
    scene["objects"] = [looks["Fog"]] + [obj for obj in scene["objects"]
                                         if obj.get("name") not in looks]
    write_json(CONTENT / "scenes" / "mission_setup.json", scene)
    return "scenes/mission_setup.json"
