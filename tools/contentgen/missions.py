"""The mission set-up scene: 48 missions' tables, start points and enemy groups in one scene, and
the weapon-switch sound."""
import math

from contentgen.common import CONTENT, ref, write_json, write_wav


MISSIONS = 48
WEAPONS = 16



def mission_setup_scene():
    starts = [{"name": f"Start {n}", "position": [float(n % 8) * 6.0, 0.0, float(n // 8) * 6.0]}
              for n in range(MISSIONS)]
    groups = [{"name": f"Mission {n} enemies", "active": False} for n in range(MISSIONS)]
    weapons = [{"name": f"Gun{n}", "position": [0.25, -0.2, 0.5]} for n in range(WEAPONS)]
    # Every mission asks for a few more kills and a little more time than the one before.
    kills = [3 + n // 4 for n in range(MISSIONS)]
    time_limits = [float(180 + 10 * (n // 6) * 6) for n in range(MISSIONS)]
    descriptions = [f"Mission {n + 1}: kill {kills[n]} enemies before the time runs out."
                    for n in range(MISSIONS)]
    return {
        "name": "MissionSetup",
        "objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Player", "tag": "Player", "position": [0, 1, 0],
             "components": [
                 {"type": "AudioSource"},
                 {"type": "weaponselector", "fields": {
                     "Weapons": [ref(f"Player/Camera/Gun{n}") for n in range(WEAPONS)],
                     # No reserve cartridges at the start: pickups and the shop fill them
                     # (InitCurrentWeaponAmmo). The last gun takes none.
                     "WeaponsAmmo": [0] * (WEAPONS - 1) + [-1],
                     "switchsound": "switch",
                     "myaudioSource": ref("Player"),
                     "ammotext": ref("HUD/AmmoText"),
                     "AIM": ref("HUD/Crosshair")}}],
             "children": [{"name": "Camera", "position": [0, 0.7, 0], "children": weapons}]},
            {"name": "StartPoints", "children": starts},
            {"name": "Enemies", "children": groups},
            {"name": "HUD", "children": [
                {"name": "AmmoText", "components": [{"type": "Text"}]},
                {"name": "Crosshair"},
                {"name": "Briefing", "children": [
                    {"name": "Description", "components": [{"type": "Text"}]},
                    {"name": "StartButton", "components": [{"type": "Button", "fields": {
                        # Confirming starts the mission and puts the briefing away.
                        "onClick": [
                            {"target": ref("Mission"), "operation": "StartMission"},
                            {"target": ref("HUD/Briefing"), "operation": "SetActive",
                             "argument": False}],
                        "inputButton": "Submit"}}]}]},
                {"name": "WarningBox", "active": False, "children": [
                    {"name": "WarningText", "components": [{"type": "Text"}]}]},
                {"name": "Tutorial", "active": False}]},
            {"name": "Mission", "components": [{"type": "GameplayScript", "fields": {
                "playerPositions": [ref(f"StartPoints/Start {n}") for n in range(MISSIONS)],
                "PLayer": ref("Player"),
                "Enemies": [ref(f"Enemies/Mission {n} enemies") for n in range(MISSIONS)],
                "LevelEnemies": kills,
                "CurLevelDesc": descriptions,
                "curlvlText": ref("HUD/Briefing/Description"),
                "WarningText": ref("HUD/WarningBox/WarningText"),
                "WarningBox": ref("HUD/WarningBox"),
                "levelTutorial": ref("HUD/Tutorial"),
                "TmerValue": time_limits}}]},
        ],
    }



def switch_sound(path):
    """A short metallic click: two decaying partials, 0.12 s at 22050 Hz."""
    rate, length = 22050, 0.12

    def value(t):
        return math.exp(-t * 40) * (0.6 * math.sin(2 * math.pi * 1800 * t) +
                                    0.3 * math.sin(2 * math.pi * 4100 * t))
    write_wav(path, (value(i / rate) for i in range(int(rate * length))), rate)


def write_mission_setup():
    write_json(CONTENT / "scenes" / "mission_setup.json", mission_setup_scene())
    switch_sound(CONTENT / "sounds" / "switch.wav")
    return "scenes/mission_setup.json"
