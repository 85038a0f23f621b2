#!/usr/bin/env python3
"""Generates Kestrel's committed content: the mission set-up scene (48 missions' tables, start
points and enemy groups in one scene), the UI gallery scene and its sprites, the scene list and
the weapon-switch sound.

Run from the repository root: tools/make_content.py. The output is committed; rerun after
changing this file.
"""
import json
import math
import struct
import wave
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
MISSIONS = 48
WEAPONS = 16


def ref(path):
    return {"ref": path}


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
    frames = bytearray()
    for i in range(int(rate * length)):
        t = i / rate
        envelope = math.exp(-t * 40)
        value = envelope * (0.6 * math.sin(2 * math.pi * 1800 * t) + 0.3 * math.sin(2 * math.pi * 4100 * t))
        frames += struct.pack("<h", int(max(-1.0, min(1.0, value)) * 32000))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5), safe=False):
    fields = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
              "anchoredPosition": list(position), "sizeDelta": list(size)}
    if safe:
        fields["fitSafeArea"] = True
    return {"type": "RectTransform", "fields": fields}


def text(words, size=18, align="Center", color=(1, 1, 1, 1)):
    return {"type": "Text", "fields": {"text": words, "fontSize": size, "alignment": align,
                                       "color": list(color)}}


def image(color, sprite="", fill=1.0, method="Horizontal"):
    return {"type": "Image", "fields": {"color": list(color), "sprite": sprite,
                                        "fillAmount": fill, "fillMethod": method}}


def button(on_click, interactable=True):
    return {"type": "Button", "fields": {"onClick": on_click, "interactable": interactable}}


CLICK = {"target": ref("Gallery"), "operation": "PlayClick"}


def ui_gallery_scene():
    """Every retained widget on a canvas, an immediate-mode panel and the radar with moving blips."""
    left = (0, 0.5)
    row = lambda y, height=40: rect(left, left, (40, y), (360, height), pivot=(0, 0.5))
    enemies = [{"name": f"Enemy {n}", "tag": "Enemy"} for n in range(4)]
    allies = [{"name": f"Ally {n}", "tag": "Ally"} for n in range(2)]
    panel = [
        {"name": "Background", "components": [rect((0, 0), (1, 1)), image((0.1, 0.12, 0.16, 0.85))]},
        {"name": "HealthBar", "components": [row(-150, 24), image((0.9, 0.2, 0.2, 1), fill=0.75)]},
        {"name": "Gauge", "components": [
            rect(left, left, (40, -70), (40, 100), pivot=(0, 0.5)),
            image((0.2, 0.8, 0.3, 1), fill=0.5, method="Vertical")]},
        {"name": "Dial", "components": [
            rect(left, left, (110, -70), (100, 100), pivot=(0, 0.5)),
            image((1, 1, 1, 1), sprite="compass", fill=0.3, method="Radial")]},
        {"name": "VolumeSlider", "components": [
            row(20, 24), {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 7,
                                                       "wholeNumbers": True}}]},
        {"name": "ClickButton", "components": [row(80), image((0.25, 0.45, 0.8, 1)), button([CLICK])],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Click")]}]},
        {"name": "ShowPanelButton", "components": [
            row(135), image((0.3, 0.3, 0.35, 1)),
            button([CLICK, {"target": ref("Canvas/Safe/Popup"), "operation": "SetActive",
                            "argument": True}])],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Show panel")]}]},
        {"name": "DisabledButton", "components": [
            row(190), image((0.3, 0.3, 0.35, 1)), button([CLICK], interactable=False)],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Disabled")]}]},
        {"name": "Status", "components": [row(240, 30), text("Clicks: 0", 16, "Left")]},
    ]
    popup = [
        {"name": "Background", "components": [rect((0, 0), (1, 1)), image((0.05, 0.05, 0.08, 0.95))]},
        {"name": "Message", "components": [
            rect((0, 0), (1, 0.5)), text("A panel shown and hidden as an object", 18)]},
        {"name": "CloseButton", "components": [
            rect((0.5, 1), (0.5, 1), (0, -40), (160, 44)), image((0.8, 0.3, 0.2, 1)),
            button([CLICK, {"target": ref("Canvas/Safe/Popup"), "operation": "SetActive",
                            "argument": False}])],
         "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text("Close")]}]},
    ]
    return {
        "name": "UI Gallery",
        "objects": [
            {"name": "Player", "tag": "Player"},
            {"name": "Radar", "components": [{"type": "Radar", "fields": {
                "Size": 200, "Distance": 150, "Alpha": 0.9, "Scale": 1,
                "Navtexture": ["blip", "blip_ally"], "EnemyTag": ["Enemy", "Ally"],
                "NavCompass": "compass", "NavBG": "radar_bg",
                "PositionOffset": [-20, 20], "PositionAlignment": 2,
                "Player": ref("Player")}}]},
            {"name": "Blips", "children": enemies + allies},
            {"name": "Gallery", "components": [
                {"type": "AudioSource"},
                {"type": "UiGallery", "fields": {
                    "blips": [ref(f"Blips/{b['name']}") for b in enemies + allies],
                    "click": "switch", "speaker": ref("Gallery"),
                    "status": ref("Canvas/Safe/Panel/Status")}}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Safe", "components": [rect((0, 0), (1, 1), safe=True)], "children": [
                    {"name": "Title", "components": [
                        rect((0, 0), (1, 0), (0, 40), (0, 60)), text("UI Gallery", 32)]},
                    {"name": "Panel", "components": [
                        rect((0, 0.5), (0, 0.5), (320, 40), (440, 560), pivot=(0, 0.5))],
                     "children": panel},
                    {"name": "Popup", "active": False, "components": [
                        rect((0.5, 0.5), (0.5, 0.5), (220, 0), (420, 220))],
                     "children": popup},
                ]}]},
        ],
    }


def png(path, width, height, pixel):
    """A small RGBA PNG whose pixel (x, y) is pixel(x, y) as four bytes."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def disc(size, inside, outside=(0, 0, 0, 0)):
    centre = (size - 1) / 2
    return lambda x, y: inside if math.hypot(x - centre, y - centre) <= size / 2 else outside


def sprites(folder):
    png(folder / "radar_bg.png", 128, 128, disc(128, (20, 60, 30, 200)))
    png(folder / "blip.png", 16, 16, disc(16, (230, 40, 40, 255)))
    png(folder / "blip_ally.png", 16, 16, disc(16, (60, 140, 255, 255)))
    # A needle pointing north on a faint ring.
    png(folder / "compass.png", 32, 32,
        lambda x, y: (255, 255, 255, 255) if 14 <= x <= 17 and y < 16 else
        (255, 255, 255, 60) if abs(math.hypot(x - 15.5, y - 15.5) - 14) < 1.5 else (0, 0, 0, 0))


def main():
    (CONTENT / "scenes").mkdir(parents=True, exist_ok=True)
    (CONTENT / "sounds").mkdir(parents=True, exist_ok=True)
    (CONTENT / "templates").mkdir(parents=True, exist_ok=True)
    with open(CONTENT / "scenes" / "mission_setup.json", "w") as out:
        json.dump(mission_setup_scene(), out, indent=1)
        out.write("\n")
    with open(CONTENT / "scenes" / "ui_gallery.json", "w") as out:
        json.dump(ui_gallery_scene(), out, indent=1)
        out.write("\n")
    (CONTENT / "sprites").mkdir(parents=True, exist_ok=True)
    sprites(CONTENT / "sprites")
    build = {"scenes": [{"index": 0, "name": "MissionSetup", "file": "scenes/mission_setup.json"},
                        {"index": 1, "name": "UI Gallery", "file": "scenes/ui_gallery.json"}]}
    with open(CONTENT / "build.json", "w") as out:
        json.dump(build, out, indent=2)
        out.write("\n")
    switch_sound(CONTENT / "sounds" / "switch.wav")


if __name__ == "__main__":
    main()
