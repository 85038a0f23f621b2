"""The settings panel and the HUD layout editor as canvas content any scene can include: sliders
for the look speeds, the field of view, the volumes, the resolution and the on-screen controls'
size and opacity; switches for the inverted look, the frame-rate cap, the shadows, the vibration
and the hand; a reset, and the editor that moves the on-screen controls. Laid out on the 1280 x
720 canvas that scales with the screen, so it reads the same at 800 x 480.

A scene puts settings_objects(parent) among the children of its canvas object `parent` (a scene
path) and a control that shows it, settings_button(...); menu_settings(...) does both for a
menu's screen."""
from contentgen.common import ref
from contentgen.ui_gallery import button, image, rect, text

PANEL = "SettingsPanel"
EDITOR = "LayoutEditor"

BACK = (0.06, 0.07, 0.1, 1)
DIM = (0, 0, 0, 0.6)
ROW = (0.12, 0.13, 0.18, 1)
CAPTION = (0.85, 0.87, 0.92, 1)
VALUE = (1, 0.82, 0.3, 1)
SWITCH = (0.22, 0.42, 0.78, 1)
QUIET = (0.32, 0.34, 0.4, 1)
GOOD = (0.2, 0.62, 0.3, 1)
CENTRE = (0.5, 0.5)

# The sliders, in the order the panel's behaviour reads them.
SLIDERS = (("HipLook", "Look speed"), ("AimedLook", "Look speed, aiming"),
           ("FieldOfView", "Field of view"), ("MasterVolume", "Master volume"),
           ("EffectsVolume", "Effects volume"), ("Resolution", "Resolution"),
           ("ControlsSize", "Controls' size"), ("ControlsOpacity", "Controls' opacity"))
# The switches, in the order of the behaviour's texts: the operation each one calls.
# The vibration row is the last one shown: without a motor it is hidden and leaves no hole.
SWITCHES = (("InvertLook", "Invert look", "ToggleInvertLook", 0),
            ("FrameCap", "Frame rate", "NextFrameCap", 1),
            ("Shadows", "Shadows", "NextShadowQuality", 2),
            ("Vibration", "Vibrate on hit", "ToggleVibration", 4),
            ("Hand", "Controls' hand", "ToggleLeftHanded", 3))

TOP = -195  # the first row's centre, from the box's centre
STEP = 58


def words(name, said, position, size, font, colour=(1, 1, 1, 1), align="Center"):
    return {"name": name, "components": [rect(CENTRE, CENTRE, position, size),
                                         text(said, font, align, colour)]}


def control(name, said, position, size, colour, bindings, font=22):
    return {"name": name, "components": [rect(CENTRE, CENTRE, position, size), image(colour),
                                         button(bindings)],
            "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text(said, font)]}]}


def slider_row(name, caption, y):
    return {"name": name, "components": [rect(CENTRE, CENTRE, (-255, y), (530, 50)), image(ROW)],
            "children": [
                words("Caption", caption, (-150, 0), (220, 40), 20, CAPTION, "Left"),
                {"name": "Slider", "components": [
                    rect(CENTRE, CENTRE, (60, 0), (200, 22)),
                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0}}]},
                words("Value", "", (215, 0), (100, 40), 20, VALUE)]}


def switch_row(name, caption, operation, y, panel):
    return {"name": name, "components": [rect(CENTRE, CENTRE, (280, y), (440, 50)), image(ROW)],
            "children": [
                words("Caption", caption, (-95, 0), (220, 40), 20, CAPTION, "Left"),
                control("Switch", "", (120, 0), (170, 40), SWITCH,
                        [{"target": ref(panel), "operation": operation}])]}


def settings_objects(parent, opened_from=None, banner_behind=False):
    """The panel and the editor, hidden, for the canvas object at scene path `parent`; closing
    the panel shows the object at `opened_from` again, when given (see show_settings).
    `banner_behind`: that object shows the rectangle ad banner, which the panel puts away while
    it is open."""
    panel = f"{parent}/{PANEL}"
    box = f"{panel}/Box"
    rows = [slider_row(name, caption, TOP + STEP * n) for n, (name, caption) in enumerate(SLIDERS)]
    switches = [switch_row(name, caption, operation, TOP + STEP * row, panel)
                for name, caption, operation, row in SWITCHES]
    call = lambda operation: [{"target": ref(panel), "operation": operation}]
    buttons = [
        control("EditLayout", "Edit HUD layout", (280, TOP + STEP * 5 + 10), (440, 54), SWITCH,
                call("OpenLayoutEditor"), 24),
        control("Reset", "Reset to defaults", (170, TOP + STEP * 6 + 30), (220, 54), QUIET,
                call("ResetDefaults")),
        control("Back", "Back", (395, TOP + STEP * 6 + 30), (210, 54), GOOD, call("Close"), 24),
    ]
    buttons[2]["components"][2]["fields"]["inputButton"] = "Submit"
    behaviour = {"type": "SettingsPanel", "fields": {
        "sliders": [ref(f"{box}/{name}/Slider") for name, _ in SLIDERS],
        "sliderValues": [ref(f"{box}/{name}/Value") for name, _ in SLIDERS],
        "switchValues": [ref(f"{box}/{name}/Switch/Label") for name, _, _, _ in SWITCHES],
        "vibrationRow": ref(f"{box}/Vibration"),
        "layoutEditor": ref(f"{parent}/{EDITOR}")}}
    if opened_from:
        behaviour["fields"]["returnTo"] = ref(opened_from)
    if banner_behind:
        behaviour["fields"]["rectangleBannerBehind"] = True
    # The editor takes the panel's place: its preview lies over the game and its HUD.
    buttons[0]["components"][2]["fields"]["onClick"].append(
        {"target": ref(panel), "operation": "SetActive", "argument": False})
    settings = {"name": PANEL, "active": False,
                "components": [rect((0, 0), (1, 1)), image(DIM), behaviour],
                "children": [{"name": "Box", "components": [rect(CENTRE, CENTRE, (0, 0), (1160, 560)),
                                                            image(BACK)],
                              "children": [words("Title", "SETTINGS", (0, -245), (600, 50), 36)]
                              + rows + switches + buttons}]}
    editor = {"name": EDITOR, "active": False,
              "components": [rect((0, 0), (1, 1)), image((0.02, 0.03, 0.05, 0.45)),
                             {"type": "HudLayoutEditor", "fields": {"returnTo": ref(panel)}}],
              "children": [words("Hint", "Drag a control to move it, its white corner to resize it",
                                 (0, -200), (900, 40), 22, CAPTION)]}
    return [settings, editor]


def show_settings(parent, opened_from=None):
    """The bindings that open the panel placed under `parent`, hiding the object at
    `opened_from` (the panel's Back shows it again)."""
    hide = [{"target": ref(opened_from), "operation": "SetActive", "argument": False}] \
        if opened_from else []
    return [{"target": ref(f"{parent}/{PANEL}"), "operation": "SetActive", "argument": True}] + hide


def menu_settings(parent, position, opened_from=None, size=(420, 72), colour=QUIET):
    """For a menu screen: the "Settings" button at `position` on the canvas object `parent`, and
    the panel and editor it opens, over the screen at `opened_from` (hidden meanwhile) when
    given. Returns the objects to add to `parent`'s children."""
    entry = control("SettingsButton", "SETTINGS", position, size, colour,
                    show_settings(parent, opened_from), 30)
    return [entry, *settings_objects(parent, opened_from)]
