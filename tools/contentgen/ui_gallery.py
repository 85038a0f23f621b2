"""The UI gallery: every retained widget on a canvas, an immediate-mode panel, the radar with
moving blips, and the sprites they draw."""
import math

from contentgen.common import CONTENT, disc, png, ref, write_json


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
        {"name": "ShieldBar", "components": [row(-190, 24), image((0.3, 0.7, 1, 1), fill=0.25)]},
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



def sprites(folder):
    png(folder / "radar_bg.png", 128, 128, disc(128, (20, 60, 30, 200)))
    png(folder / "blip.png", 16, 16, disc(16, (230, 40, 40, 255)))
    png(folder / "blip_ally.png", 16, 16, disc(16, (60, 140, 255, 255)))
    # A needle pointing north on a faint ring.
    png(folder / "compass.png", 32, 32,
        lambda x, y: (255, 255, 255, 255) if 14 <= x <= 17 and y < 16 else
        (255, 255, 255, 60) if abs(math.hypot(x - 15.5, y - 15.5) - 14) < 1.5 else (0, 0, 0, 0))


def write_ui_gallery():
    write_json(CONTENT / "scenes" / "ui_gallery.json", ui_gallery_scene())
    sprites(CONTENT / "sprites")
    return "scenes/ui_gallery.json"
