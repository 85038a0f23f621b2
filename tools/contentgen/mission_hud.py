"""The mission's HUD and panels as scene content, for any gameplay scene: the mission controller
(PlayerControll) with the kill counter, the countdown, the health bar, the coin display and the
pause control, the celebration, and the pause, continue-offer, failure, completion and loading
panels with their figures and buttons. Laid out on a 1280 x 720 canvas that scales with the
screen, so the panels read the same at 800 x 480."""
from contentgen.backdrop import backdrop_image
from contentgen.common import ref
from contentgen.settings_panel import settings_objects, show_settings
from contentgen.ui_gallery import button, image, rect, text

HUD = "MissionHUD"
CONTROLLER = "MissionControl"

PANEL_BACK = (0.06, 0.07, 0.1, 1)  # opaque: a panel opened over another hides it whole
DIM = (0, 0, 0, 0.55)
HUD_BACK = (0, 0, 0, 0.6)  # behind the HUD's figures: dark enough over the snow's bright sky
GOLD = (1, 0.82, 0.3, 1)
RED = (0.95, 0.3, 0.25, 1)
GREEN = (0.3, 0.85, 0.4, 1)
BUTTON = (0.22, 0.42, 0.78, 1)
BUTTON_QUIET = (0.32, 0.34, 0.4, 1)
BUTTON_GOOD = (0.2, 0.62, 0.3, 1)

TOP = (0.5, 0)
TOP_LEFT = (0, 0)
TOP_RIGHT = (1, 0)
CENTRE = (0.5, 0.5)


def path(*names):
    return "/".join((HUD,) + names)


def click(name):
    """The binding of a panel button that sends its name to the mission controller."""
    return {"target": ref(CONTROLLER), "operation": "OnButtonClick", "argument": name}


def call(operation, target=CONTROLLER):
    return {"target": ref(target), "operation": operation}


def label(name, words, position, size=(400, 40), font=24, colour=(1, 1, 1, 1), anchor=CENTRE):
    return {"name": name, "components": [rect(anchor, anchor, position, size), text(words, font,
                                                                                  color=colour)]}


def push_button(name, words, position, on_click, colour=BUTTON, size=(260, 60), anchor=CENTRE,
                font=24, extra=(), key=None, second_key=None):
    """A button with its label; `key` (and `second_key`) name the input buttons that also click
    it ("Submit" is Enter, a panel's main button; "Pause" is Escape)."""
    control = button(list(on_click))
    if key:
        control["fields"]["inputButton"] = key
    if second_key:
        control["fields"]["secondInputButton"] = second_key
    return {"name": name, "components": [rect(anchor, anchor, position, size), image(colour),
                                         control, *extra],
            "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)),
                                                          text(words, font)]}]}


def panel(name, title, colour, children, size=(620, 520), extra=()):
    """A hidden panel in the middle of the screen over a dimmed game: a title and its content."""
    return {"name": name, "active": False, "components": [rect((0, 0), (1, 1)), image(DIM),
                                                          *extra],
            "children": [{"name": "Box", "components": [rect(CENTRE, CENTRE, (0, 0), size),
                                                        image(PANEL_BACK)],
                          "children": [label("Title", title, (0, -size[1] / 2 + 50), (560, 60),
                                             40, colour)] + children}]}


def figures(prefix, top):
    """The mission's coins, body shots and head shots, one row each; the texts the controller
    fills are named "<prefix>Coins", "<prefix>BodyShots" and "<prefix>HeadShots"."""
    rows = []
    for n, (caption, name) in enumerate((("Coins earned", "Coins"), ("Body shots", "BodyShots"),
                                         ("Head shots", "HeadShots"))):
        y = top + 46 * n
        rows += [label(f"{caption} caption", caption, (-100, y), (260, 40), 24, (0.8, 0.82, 0.88, 1)),
                 label(prefix + name, "0", (130, y), (160, 40), 28, GOLD)]
    return rows


def game_controls():
    """What the player watches while fighting: the kill counter and the countdown at the top, the
    pause control beside them. Hidden under the briefing; its start control shows them
    (start_bindings())."""
    children = [
        # Caption inside the counter's box: over a bright sky a bare caption would not read.
        {"name": "KillCounter", "components": [rect(TOP, TOP, (0, 48), (200, 76)),
                                               image(HUD_BACK)],
         "children": [label("Count", "0/0", (0, -10), (200, 56), 36, anchor=CENTRE),
                      label("Caption", "KILLS", (0, 26), (200, 24), 18, (0.85, 0.85, 0.85, 1))]},
        {"name": "Countdown", "components": [rect(TOP, TOP, (0, 114), (160, 44)),
                                             image(HUD_BACK), text("0:00", 30)]},
        # Beside the counter: the corners are the player's own HUD's (health, ammunition).
        # Where the player's HUD layout puts it; by default beside the counter.
        push_button("PauseButton", "II", (150, 52), [click("Pause")], BUTTON_QUIET, (72, 72),
                    TOP, 32, extra=({"type": "LayoutPlaced", "fields": {"control": "Pause"}},),
                    key="Pause"),
    ]
    return {"name": "Gamecontrols", "active": False, "components": [rect((0, 0), (1, 1))],
            "children": children}


def ingame_controls():
    """The player's standing: the health bar at the top left, the coin balance under it."""
    return {"name": "IngameControls", "components": [rect((0, 0), (1, 1))], "children": [
        {"name": "HealthBar", "components": [rect(TOP_LEFT, TOP_LEFT, (190, 100), (300, 26)),
                                             image((0.15, 0.05, 0.05, 0.8))],
         "children": [
             {"name": "Fill", "components": [rect((0, 0), (1, 1)), image(RED, fill=1.0)]},
             label("Caption", "HEALTH", (0, 0), (300, 26), 18, anchor=CENTRE)]},
        {"name": "Coins", "components": [rect(TOP_LEFT, TOP_LEFT, (130, 146), (180, 40)),
                                         image(HUD_BACK), text("0", 26, color=GOLD)]},
    ]}


def celebration_bands():
    """The three maps' celebrations: bands of their colours across the screen while the banner
    shows (industrial, jungle, snow, in the controller's order)."""
    looks = (("Industrial", (0.95, 0.6, 0.15, 0.85), (0.5, 0.5, 0.55, 0.85)),
             ("Jungle", (0.2, 0.7, 0.25, 0.85), (0.75, 0.9, 0.3, 0.85)),
             ("Snow", (0.85, 0.92, 1, 0.85), (0.4, 0.6, 0.95, 0.85)))
    objects = []
    for name, first, second in looks:
        bands = [{"name": f"Band {n}", "components": [
            rect((0, 0), (1, 0), (0, 280 + 70 * n), (0, 40), pivot=(0.5, 0.5)),
            image(first if n % 2 == 0 else second)]} for n in range(4)]
        objects.append({"name": f"Celebration {name}", "active": False,
                        "components": [rect((0, 0), (1, 1))], "children": bands})
    return objects


def ad_on_click(button_path, ad_type):
    """What a button adds to ask the ad manager for the interstitial of `ad_type` (OnClickAd's
    sequence) when it is clicked: the binding to its own OnClickAd, and that component."""
    return ({"target": ref(button_path), "operation": "OnClick"},
            {"type": "OnClickAd", "fields": {"adType": ad_type}})


def pause_panel():
    leave, leave_ad = ad_on_click(path("PausePenal", "Box", "Exit"), "ExitGame")
    return panel("PausePenal", "PAUSED", (1, 1, 1, 1), [
        push_button("Resume", "Resume", (0, -140), [click("Resume")], BUTTON_GOOD, key="Pause",
                    second_key="Submit"),
        push_button("Restart", "Restart", (0, -60), [click("Restart")]),
        push_button("Settings", "Settings", (0, 20), show_settings(HUD, path("PausePenal"))),
        push_button("Home", "Home", (0, 100), [click("Home")]),
        push_button("Exit", "Exit", (0, 180), [click("Exit"), leave], BUTTON_QUIET,
                    extra=(leave_ad,)),
    ], size=(620, 560))


def continue_offer():
    return panel("ExtraHealthPenal", "STILL IN THE FIGHT?", GOLD, [
        label("Offer", "Watch a video and get 800 health back", (0, -60), (560, 40), 26),
        push_button("Watch", "Watch video", (0, 30), [call("XHealth")], BUTTON_GOOD, (320, 70),
                    key="Submit"),
        push_button("Decline", "No thanks", (0, 130), [call("Levelfailed")], BUTTON_QUIET),
    ], size=(620, 420))


def fail_panel():
    home, home_ad = ad_on_click(path("FailPenal", "Box", "Home"), "LevelFailedComplete")
    return panel("FailPenal", "MISSION FAILED", RED, [
        label("Reason", "The enemy held out", (0, -110), (560, 40), 26),
        *figures("Fail", -40),
        push_button("Restart", "Restart", (-140, 190), [click("Restart")], BUTTON_GOOD, (240, 60),
                    key="Submit"),
        push_button("Home", "Home", (140, 190), [click("Home"), home], BUTTON_QUIET, (240, 60),
                    extra=(home_ad,)),
    ])


def complete_panel():
    """The completion panel: the figures, 400 coins as a gift each time it opens, and the
    doubled-reward offer that shows a second later, its close control six seconds after that."""
    bonus = {"name": "Bonus", "active": False,
             "components": [rect(CENTRE, CENTRE, (0, 105), (520, 70)), image((0.12, 0.1, 0.04, 1))],
             "children": [
                 push_button("Double", "Double reward (video)", (-40, 0), [call("XReward")],
                             (0.85, 0.6, 0.1, 1), (380, 56)),
                 push_button("Close", "X", (225, 0), [
                     {"target": ref(path("Completepenal", "Box", "Bonus")),
                      "operation": "SetActive", "argument": False}], BUTTON_QUIET, (50, 50))]}
    bonus["children"][1]["active"] = False
    home, home_ad = ad_on_click(path("Completepenal", "Box", "Home"), "LevelFailedComplete")
    return panel("Completepenal", "MISSION COMPLETE", GREEN, [
        label("Gift", "+400 coins", (0, -130), (400, 36), 22, GOLD),
        *figures("Complete", -75),
        bonus,
        push_button("Next", "Next", (-140, 200), [click("Next")], BUTTON_GOOD, (240, 60),
                    key="Submit"),
        push_button("Home", "Home", (140, 200), [click("Home"), home], BUTTON_QUIET, (240, 60),
                    extra=(home_ad,)),
    ], extra=({"type": "RewardUser"},
              {"type": "ButtonEnable", "fields": {
                  "PopUpPanel": ref(path("Completepenal", "Box", "Bonus")),
                  "CloseButton": ref(path("Completepenal", "Box", "Bonus", "Close"))}}))


def mission_hud(celebrations=True):
    """The canvas with every HUD widget and panel; it draws over the player's own HUD. A scene
    with celebrations of its own (objects in its map areas) leaves out the HUD's bands of
    colour."""
    skip = push_button("SkipButton", "Skip", (0, -80), [call("GameFinish"),
                                                       call("DestroyButton", path("SkipButton"))],
                       BUTTON_QUIET, (200, 64), (0.5, 1), extra=({"type": "destroySkip"},),
                       key="Submit")
    skip["active"] = False
    banner = label("CompleteBanner", "MISSION COMPLETE", (0, -170), (600, 80), 52, GREEN)
    # On a dark band: the banner shows over whatever sky the mission ends under. The controller
    # keeps showing it beside the completion panel, whose box hides it whole.
    banner["components"].insert(1, {"type": "Image", "fields": {"color": [0, 0, 0, 0.6],
                                                                "raycastTarget": False}})
    banner["active"] = False
    # High over the middle, clear of the tutorial's first step and its button.
    start_flash = label("StartFlash", "GO!", (0, -170), (400, 110), 80, GOLD)
    start_flash["active"] = False
    start_flash["components"].append({"type": "destoryDisplayBG"})
    loading = {"name": "LoadingPenal", "active": False,
               "components": [rect((0, 0), (1, 1)), backdrop_image()],
               "children": [label("Label", "Loading...", (0, 0), (400, 60), 36)]}
    return {"name": HUD, "components": [{"type": "Canvas", "fields": {"sortOrder": 1}}],
            "children": [
                {"name": "Safe", "components": [rect((0, 0), (1, 1), safe=True)], "children": [
                    game_controls(), ingame_controls()]},
                *(celebration_bands() if celebrations else []), banner, start_flash, skip,
                pause_panel(), *settings_objects(HUD, path("PausePenal"), banner_behind=True),
                continue_offer(), fail_panel(),
                complete_panel(), loading]}


def mission_controller(dances=None):
    """The mission controller and the widgets' behaviours, wired to mission_hud()'s objects.
    `dances` are the references of the scene's own celebrations (industrial, jungle, snow), when
    it has some; else the HUD's bands."""
    box = lambda name, *rest: ref(path(name, "Box", *rest))
    return {"name": CONTROLLER, "components": [
        {"type": "PlayerControll", "fields": {
            "PausePenal": ref(path("PausePenal")),
            "FailPenal": ref(path("FailPenal")),
            "Completepenal": ref(path("Completepenal")),
            "Gamecontrols": ref(path("Safe", "Gamecontrols")),
            "IngameControls": ref(path("Safe", "IngameControls")),
            "LoadingPenal": ref(path("LoadingPenal")),
            "ExtraHealthPenal": ref(path("ExtraHealthPenal")),
            "DanceObjects": dances or [ref(path(f"Celebration {name}"))
                                       for name in ("Industrial", "Jungle", "Snow")],
            "levelCompleteText": ref(path("CompleteBanner")),
            "SkipButton": ref(path("SkipButton")),
            "_CompleteEarnCoin": box("Completepenal", "CompleteCoins"),
            "_CompleteBodyShots": box("Completepenal", "CompleteBodyShots"),
            "_CompleteHeadShot": box("Completepenal", "CompleteHeadShots"),
            "_FailEarnCoin": box("FailPenal", "FailCoins"),
            "_FailBodyShots": box("FailPenal", "FailBodyShots"),
            "_FailHeadShot": box("FailPenal", "FailHeadShots"),
            "_FailReasionText": box("FailPenal", "Reason"),
            "EnemyCountText": ref(path("Safe", "Gamecontrols", "KillCounter", "Count"))}},
        {"type": "timer", "fields": {
            "timerLabel": ref(path("Safe", "Gamecontrols", "Countdown"))}},
        {"type": "cointxt", "fields": {
            "_CoinText": ref(path("Safe", "IngameControls", "Coins"))}},
        {"type": "PlayerHealth", "fields": {
            "HealthImage": ref(path("Safe", "IngameControls", "HealthBar", "Fill"))}},
    ]}


def start_bindings():
    """What the briefing's start control adds: the game controls with the game's time
    (ClickBtnDisplay), and the "GO!" flash, which hides itself."""
    return [call("ClickBtnDisplay"),
            {"target": ref(path("StartFlash")), "operation": "SetActive", "argument": True}]


def gameplay_script(player, groups, kills, time_limits, descriptions):
    """The "Mission" object: GameplayScript with the missions' tables, the start points
    ("StartPoints/Start N"), the enemy groups (paths, one a mission), the player, and the
    briefing, warning box and tutorial on the HUD."""
    return {"name": "Mission", "components": [{"type": "GameplayScript", "fields": {
        "playerPositions": [ref(f"StartPoints/Start {n}") for n in range(len(kills))],
        "PLayer": ref(player),
        "Enemies": [ref(group) if group else None for group in groups],
        "LevelEnemies": kills,
        "CurLevelDesc": descriptions,
        "curlvlText": ref("HUD/Briefing/Description"),
        "WarningText": ref("HUD/WarningBox/WarningText"),
        "WarningBox": ref("HUD/WarningBox"),
        "levelTutorial": ref("HUD/Tutorial"),
        "TmerValue": time_limits}}]}
