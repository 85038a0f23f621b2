"""The "MainMenu" scene: the menu controller (MainMenu) and its screens on one canvas (the main
screen with the way into the shop's flow of contentgen/shop_menu.py, settings, the exit confirmation, the garage, the notices over it, the 48-mission grid and
the loading panel), and the garage's 3D half: a stand whose turntable carries the 15 guns' composed
models (content/meshes/gun_NAME.json, the player's own), one shown at a time. Laid out on a 1280 x
720 canvas that scales with the screen, so it reads the same at 800 x 480."""
from contentgen.ads import ad_manager
from contentgen.backdrop import backdrop_image
from contentgen.common import CONTENT, disc, png, ref, write_json
from contentgen.guns import gun_rows
from contentgen.mission_table import MISSION_ROWS, TEMPLATE_OF, row_faults
from contentgen.mission_hud import (BUTTON, BUTTON_GOOD, BUTTON_QUIET, GOLD, GREEN, RED, label,
                                    panel, push_button)
from contentgen.settings_panel import settings_objects, show_settings
from contentgen.shop_menu import entry_button
from contentgen.ui_gallery import image, rect, text

MENU = "Menu"
CANVAS = "MenuCanvas"
SAFE = f"{CANVAS}/Safe"
SETTING_PANEL = f"{SAFE}/SettingPanel"
GUNS = 15
MISSIONS = 48

# Coins by gun number. Gun 0 is every player's first gun; 5 and 10 are given to every player, so
# their prices only show.
GUN_PRICES = [0, 1000, 1500, 2500, 4000, 5000, 8000, 10000, 12000, 14000, 15000, 18000, 25000,
              35000, 50000]
# The store pages the menu links to.
LINKS = {"RateLink": "market://details?id=com.kestrelgames.kestrel",
         "MoreLink": "market://search?q=pub:Kestrel+Games",
         "Game1Link": "market://details?id=com.kestrelgames.harrier",
         "Game2Link": "market://details?id=com.kestrelgames.tankrush",
         "Game3Link": "https://kestrel-games.example/nightraid"}
PROMOTED = ("Harrier Strike", "Tank Rush", "Night Raid")
# Short names that read better in capitals than the table's.
SHOWN_NAMES = {"smg": "SMG", "lmg": "LMG", "pdw": "PDW", "dmr": "DMR"}

TOP = (0.5, 0)
TOP_LEFT = (0, 0)
TOP_RIGHT = (1, 0)
CENTRE = (0.5, 0.5)
LEFT = (0, 0.5)
RIGHT = (1, 0.5)
BOTTOM = (0.5, 1)
PANEL_BACK = (0.06, 0.07, 0.1, 0.85)
BUY = (0.85, 0.6, 0.1, 1)
GREY = (0.8, 0.82, 0.88, 1)


def path(*names):
    return "/".join((CANVAS, "Safe") + names)


def call(operation, argument=None):
    binding = {"target": ref(MENU), "operation": operation}
    if argument is not None:
        binding["argument"] = argument
    return binding


def shown_name(row):
    return SHOWN_NAMES.get(row["name"], row["name"].replace("_", " ").title()).upper()


def box(name, position, size, anchor=CENTRE, colour=PANEL_BACK, children=(), active=True):
    obj = {"name": name, "components": [rect(anchor, anchor, position, size), image(colour)],
           "children": list(children)}
    if not active:
        obj["active"] = False
    return obj


def top_bar():
    """The strip along the top: the game's name and the coin balance."""
    return {"name": "TopBar", "components": [rect((0, 0), (1, 0), (0, 38), (0, 76)),
                                             image((0.03, 0.04, 0.06, 0.8))],
            "children": [
                label("Title", "KESTREL", (150, 0), (260, 60), 38, GOLD, anchor=LEFT),
                box("CoinBox", (-170, 0), (300, 52), RIGHT, (0, 0, 0, 0.45), [
                    {"name": "Coin", "components": [rect(LEFT, LEFT, (34, 0), (36, 36)),
                                                    image((1, 1, 1, 1), sprite="coin")]},
                    {"name": "RemainingCoins", "components": [
                        rect((0, 0), (1, 1), (24, 0), (-56, 0)), text("0", 30, "Right", GOLD)]}])]}


def main_screen():
    """The main screen's canvas half: the way into the garage, the settings, the links and the
    way out, and three promoted games."""
    left = [("PlayButton", "PLAY", "Garage", BUTTON_GOOD, (340, 84), 40),
            ("SettingsButton", "SETTINGS", "Setting", BUTTON, (340, 60), 26),
            ("RateButton", "RATE US", "Rate", BUTTON, (340, 60), 26),
            ("MoreButton", "MORE GAMES", "moreGames", BUTTON, (340, 60), 26),
            ("PrivacyButton", "PRIVACY POLICY", "PrivacyPolicy", BUTTON_QUIET, (340, 52), 22),
            ("ExitButton", "EXIT", "ExitButton", BUTTON_QUIET, (340, 52), 22)]
    buttons, y = [], -170
    for name, words, operation, colour, size, font in left:
        y += size[1] / 2
        buttons.append(push_button(name, words, (230, y), [call(operation)], colour, size, LEFT,
                                   font))
        y += size[1] / 2 + 14
    promoted = [push_button(f"Game{n + 1}Button", title, (0, -40 + 70 * n), [call(f"Game{n + 1}")],
                            BUTTON_QUIET, (300, 56), CENTRE, 24)
                for n, title in enumerate(PROMOTED)]
    return {"name": "Main", "components": [rect((0, 0), (1, 1))], "children": [
        label("Name", "KESTREL", (0, 150), (700, 110), 96, GOLD, anchor=TOP),
        label("Tagline", "48 MISSIONS  -  15 GUNS", (0, 222), (700, 40), 26, GREY, anchor=TOP),
        *buttons,
        box("Promoted", (-210, 40), (340, 300), RIGHT, children=[
            label("Caption", "MORE FROM US", (0, -110), (300, 40), 24, GOLD), *promoted]),
        # The second way to play: the shop's flow with its ten missions, behind its loading
        # screen.
        entry_button(path("Main", "Shop"), (0, 250), (420, 64))]}


def settings_panel():
    """The sound switch: element 0 is shown while the game is muted and turns sound on, element
    1 is shown while it plays and mutes it."""
    switch_off = push_button("SoundOffSwitch", "SOUND: OFF", (0, -20), [call("SoundOff")], RED,
                             (320, 70), font=28)
    switch_on = push_button("SoundOnSwitch", "SOUND: ON", (0, -20), [call("SoundOn")],
                            BUTTON_GOOD, (320, 70), font=28)
    # The rest of the game's settings (look, view, volumes, quality, the HUD's layout) open from
    # here over the whole screen, and give this panel back when they close.
    more = push_button("MoreSettings", "MORE SETTINGS", (0, 110),
                       show_settings(SAFE, SETTING_PANEL), BUTTON, (320, 60), font=24)
    obj = panel("SettingPanel", "SETTINGS", (1, 1, 1, 1), [
        label("Hint", "Tap to switch", (0, 40), (400, 36), 20, GREY),
        switch_off, switch_on, more,
        push_button("BackButton", "BACK", (0, 190), [call("Back")], BUTTON_QUIET, (240, 60))],
        size=(560, 520))
    return obj


def exit_panel():
    return panel("ExitPanel", "LEAVE THE GAME?", (1, 1, 1, 1), [
        label("Question", "Your guns and missions are kept.", (0, -30), (520, 40), 24, GREY),
        push_button("YesButton", "YES", (-130, 80), [call("ExitYes")], RED, (220, 64)),
        push_button("NoButton", "NO", (130, 80), [call("ExitNo")], BUTTON_GOOD, (220, 64))],
        size=(580, 340))


def info_panel(number, row):
    """What the garage says of one gun: its name and numbers."""
    stats = [("DAMAGE", f"{row['damage']}"), ("FIRE RATE", f"{row['rate']:g} / s"),
             ("CLIP", f"{row['clip']}"), ("RANGE", f"{row['range']} m")]
    lines = [label("Name", shown_name(row), (0, -105), (280, 50), 34, (1, 1, 1, 1)),
             label("Number", f"GUN {number + 1} OF {GUNS}", (0, -68), (280, 30), 18, GREY)]
    for n, (caption, value) in enumerate(stats):
        y = -20 + 42 * n
        lines += [label(f"{caption.title()} caption", caption, (-60, y), (150, 36), 20, GREY),
                  label(caption.title(), value, (75, y), (120, 36), 24, GOLD)]
    return box(f"Info {number}", (190, -10), (300, 280), LEFT, children=lines, active=number == 0)


# The row of gun buttons stands clear of the banner along the bottom of the screen (up to 90 dp
# tall: about 86 of the canvas's 720 on a phone held sideways).
PICKS_Y = -130


def garage_screen():
    """The garage's canvas half: the gun's information on the left, its price with the buy and
    select buttons on the right, the arrows either side of the stand, and one button per gun."""
    rows = gun_rows()
    picks = [push_button(f"G{n + 1}", f"{n + 1}", (-7 * 64 + 64 * n, PICKS_Y), [call(f"G{n + 1}")],
                         BUTTON_QUIET, (56, 56), BOTTOM, 24) for n in range(GUNS)]
    buy = push_button("BuyButton", "BUY", (-190, 60), [call("Buy")], BUY, (280, 70), RIGHT, 32)
    select = push_button("SelectButton", "SELECT", (-190, 60), [call("SelectGun"), call("FirstMod")],
                         BUTTON_GOOD, (280, 70), RIGHT, 32)
    select["active"] = False
    return {"name": "Garage", "active": False, "components": [rect((0, 0), (1, 1))], "children": [
        push_button("BackButton", "BACK", (100, 120), [call("Back")], BUTTON_QUIET, (160, 56),
                    TOP_LEFT, 24),
        label("Caption", "GARAGE", (0, 118), (400, 50), 36, (1, 1, 1, 1), anchor=TOP),
        *[info_panel(n, row) for n, row in enumerate(rows)],
        push_button("PrevButton", "<", (400, 150), [call("PrevBtn")], BUTTON_QUIET, (72, 96), LEFT,
                    44),
        push_button("NextButton", ">", (-400, 150), [call("NextBtn")], BUTTON_QUIET, (72, 96), RIGHT,
                    44),
        box("PriceBox", (-190, -50), (280, 100), RIGHT, children=[
            label("Caption", "PRICE", (0, -26), (240, 30), 20, GREY),
            {"name": "Coin", "components": [rect(CENTRE, CENTRE, (-90, 16), (34, 34)),
                                            image((1, 1, 1, 1), sprite="coin")]},
            {"name": "GunPrice", "components": [rect(CENTRE, CENTRE, (20, 16), (180, 44)),
                                                text("0", 34, "Center", GOLD)]}]),
        buy, select,
        box("Picks", (0, PICKS_Y), (15 * 64 + 16, 72), BOTTOM, (0, 0, 0, 0.35)),
        *picks]}


def notices():
    """The notices over the garage: not enough coins (with the free-coins offer), bought, and
    the error notice."""
    short = panel("InsuffCoinsPanel", "NOT ENOUGH COINS", RED, [
        label("Offer", "Watch a video and get 1000 coins free", (0, -40), (540, 40), 24),
        push_button("FreeCoinsButton", "FREE COINS", (0, 50), [call("FreeCoins")], BUTTON_GOOD,
                    (320, 70), font=28),
        push_button("SkipButton", "SKIP", (0, 140), [call("Skip")], BUTTON_QUIET, (220, 56))],
        size=(600, 400))
    bought = panel("PurchasedPanel", "PURCHASED", GREEN, [
        label("Message", "The gun is yours: select it to fight with it.", (0, -20), (540, 40),
              22),
        push_button("OkButton", "OK", (0, 80), [call("PurchasedOk")], BUTTON_GOOD, (220, 60))],
        size=(600, 320))
    error = panel("ErrorPanel", "SORRY", GOLD, [
        label("Message", "That page could not be opened.", (0, -20), (540, 40), 22),
        push_button("OkButton", "OK", (0, 80), [call("ErrorOk")], BUTTON, (220, 60))],
        size=(600, 320))
    return [short, bought, error]


# The marks over a mission button that does not answer: a padlock while the player has not
# reached it, a no-entry sign when the mission table leaves it unplayable. Beside the number, so
# the number still reads.
MARK_AT, MARK_SIZE = (34, 0), (30, 30)


def mission_mark(name, sprite):
    mark = image((1, 1, 1, 1), sprite=sprite)
    mark["fields"]["raycastTarget"] = False  # a tap goes to the button under it
    return {"name": name, "active": False, "components": [
        rect(CENTRE, CENTRE, MARK_AT, MARK_SIZE), mark]}


def mission_grid():
    """The 48 missions, eight a row; only mission 1 is open until the select button's FirstMod
    opens the ones the player has reached. A locked mission shows a padlock, one the mission
    table leaves unplayable a no-entry sign (MainMenu shows them)."""
    columns, step = 8, (132, 76)
    buttons = []
    for n in range(MISSIONS):
        column, row = n % columns, n // columns
        position = ((column - (columns - 1) / 2) * step[0], -160 + row * step[1])
        control = push_button(f"Mission {n + 1}", f"{n + 1}", position, [call("LevelSelect", n + 1)],
                              BUTTON, (116, 66), CENTRE, 28)
        button = next(c for c in control["components"] if c["type"] == "Button")
        button["fields"]["interactable"] = n == 0
        # The tint turns the blue of an open mission into a grey one.
        button["fields"]["disabledColor"] = [1, 0.52, 0.28, 0.6]
        control["children"] += [mission_mark("Lock", "lock"),
                                mission_mark("Unplayable", "no_entry")]
        buttons.append(control)
    return {"name": "LevelSelectPanel", "active": False, "components": [rect((0, 0), (1, 1))],
            "children": [
                box("Grid", (0, 40), (1110, 580), CENTRE, children=[
                    label("Caption", "CHOOSE A MISSION", (0, -245), (600, 50), 36),
                    push_button("BackButton", "BACK", (-470, -245), [call("Back")],
                                BUTTON_QUIET, (140, 50), CENTRE, 24),
                    *buttons])]}


def loading_panel():
    return {"name": "Loading", "active": False,
            "components": [rect((0, 0), (1, 1)), backdrop_image()],
            "children": [
                label("Caption", "LOADING", (0, -50), (500, 70), 48, GOLD),
                {"name": "ProgressBar", "components": [
                    rect(CENTRE, CENTRE, (0, 30), (640, 28)),
                    {"type": "Slider", "fields": {"interactable": False, "value": 0.1,
                                                  "trackColor": [0.2, 0.2, 0.24, 1],
                                                  "fillColor": list(GOLD),
                                                  "handleColor": [0, 0, 0, 0]}}]}]}


def menu_canvas():
    return {"name": CANVAS, "components": [{"type": "Canvas"}, {"type": "ButtonNavigator"},
                                           {"type": "HideOnScreenControls"}],
            "children": [
        {"name": "Safe", "components": [rect((0, 0), (1, 1), safe=True)], "children": [
            main_screen(), garage_screen(), mission_grid(), top_bar(), settings_panel(),
            exit_panel(), *notices(), loading_panel(),
            *settings_objects(SAFE, SETTING_PANEL)]}]}


STOCKS = {"full": 0.22, "short": 0.12, None: 0}
# The longest a gun is shown, in metres: the longest guns come down to it, so their barrels
# stay clear of the garage's panels as they turn.
SHOWN_LENGTH = 1.7


def garage_stand():
    """The garage's 3D half: a plinth and a turntable with one display object per gun, the
    player's composed model of that gun, turned to show its side and centred on the turntable
    (the models run from the stock behind the body to the barrel in front of it)."""
    cars = []
    for n, row in enumerate(gun_rows()):
        stock = STOCKS[row["stock"]]
        length = row["body"] + row["barrel"] + stock
        scale = round(min(1.6, SHOWN_LENGTH / length), 3)
        middle = (row["barrel"] - stock) / 2  # along the model's forward axis
        # Turned a quarter about y, the model's forward axis lies along x; the grip and the
        # magazine reach 0.17 below the model's middle, and rest on the turntable.
        cars.append({"name": f"Car {n}",
                     "position": [round(-middle * scale, 3), round(0.02 + 0.17 * scale, 3), 0],
                     "rotation": [0, 90, 0], "scale": [scale, scale, scale], "active": n == 0,
                     "components": [{"type": "MeshRenderer", "fields": {
                         "mesh": f"gun_{row['name']}"}}]})
    return {"name": "Stand", "active": False, "children": [
        {"name": "Plinth", "position": [0, 0.25, 0], "scale": [1.4, 0.25, 1.4], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.22, 0.23, 0.26, 1]}}]},
        {"name": "Turntable", "position": [0, 0.52, 0], "scale": [1.2, 0.02, 1.2], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.75, 0.6, 0.2, 1]}}]},
        {"name": "Guns", "position": [0, 0.54, 0], "components": [
            {"type": "GunStand", "fields": {"degreesPerSecond": 30}}], "children": cars}]}


def yard():
    """The main screen's 3D half: containers stacked at the back of the yard and a watchtower."""
    spots = [(-10, 0, 15, 75), (-4.2, 0, 17, 90), (-4.2, 2.6, 17, 84), (1.8, 0, 18, 90),
             (8.5, 0, 14, 60)]
    containers = [{"name": f"Container {n}", "position": [x, y, z], "rotation": [0, turn, 0],
                   "components": [{"type": "MeshRenderer", "fields": {"mesh": "container"}}]}
                  for n, (x, y, z, turn) in enumerate(spots)]
    tower = {"name": "Tower", "position": [5.5, 0, 22], "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "tower"}}]}
    return {"name": "Yard", "children": containers + [tower]}


def mission_faults(rows=MISSION_ROWS, templates=frozenset(TEMPLATE_OF.values())):
    """What the menu knows of the missions the gameplay scene is built with: why each one the
    table leaves unplayable can't be played (contentgen/industrial_map.py builds it so), by
    mission, up to the last such one; "" for the missions that play."""
    faults = row_faults(rows, templates)
    return [faults.get(n, "") for n in range(max(faults) + 1 if faults else 0)]


def menu_controller(rows=MISSION_ROWS, templates=frozenset(TEMPLATE_OF.values())):
    safe = lambda *names: ref(path(*names))
    grid = lambda n, *names: safe("LevelSelectPanel", "Grid", f"Mission {n + 1}", *names)
    return {"name": MENU, "components": [{"type": "MainMenu", "fields": {
        "ExitPanel": safe("ExitPanel"),
        "LevelSelectPanel": safe("LevelSelectPanel"),
        "GaragePanel": [safe("Garage"), ref("Stand")],
        "SettingPanel": safe("SettingPanel"),
        "SoundButton": [safe("SettingPanel", "Box", "SoundOffSwitch"),
                        safe("SettingPanel", "Box", "SoundOnSwitch")],
        "Loading": safe("Loading"),
        "TopBar": safe("TopBar"),
        "MainPanel": [safe("Main"), ref("Yard")],
        "InsuffCoinsPanel": safe("InsuffCoinsPanel"),
        "ErrorPanel": safe("ErrorPanel"),
        "PurchasedPanel": safe("PurchasedPanel"),
        "ProgressBar": safe("Loading", "ProgressBar"),
        "Level": [grid(n) for n in range(MISSIONS)],
        "LevelLock": [grid(n, "Lock") for n in range(MISSIONS)],
        "LevelUnplayable": [grid(n, "Unplayable") for n in range(MISSIONS)],
        "MissionFaults": mission_faults(rows, templates),
        "SelectButton": safe("Garage", "SelectButton"),
        "BuyButton": safe("Garage", "BuyButton"),
        "RemainingCoins": safe("TopBar", "CoinBox", "RemainingCoins"),
        "GunPriceTxt": safe("Garage", "PriceBox", "GunPrice"),
        "Car": [ref(f"Stand/Guns/Car {n}") for n in range(GUNS)],
        "InfoPanel": [safe("Garage", f"Info {n}") for n in range(GUNS)],
        **LINKS,
        "GunPrices": GUN_PRICES}}]}


def main_menu_scene(rows=MISSION_ROWS, templates=frozenset(TEMPLATE_OF.values())):
    """The menu for the gameplay scene built from the mission table `rows`."""
    sky = [0.36, 0.45, 0.56, 1]
    return {"name": "MainMenu", "objects": [
        {"name": "Camera", "position": [0, 1.3, -2.6], "rotation": [8, 0, 0],
         "components": [{"type": "Camera", "fields": {"clearColor": sky, "farClipPlane": 200}},
                        # Lights the gun's side that faces the player.
                        {"type": "Light", "fields": {"intensity": 0.6, "range": 8,
                                                     "color": [1, 0.95, 0.85, 1]}}]},
        {"name": "Fog", "components": [{"type": "SceneFog", "fields": {
            "mode": "exponential", "density": 0.03, "color": sky}}]},
        {"name": "Sun", "rotation": [40, -35, 0], "components": [{"type": "Light", "fields": {
            "type": "directional", "intensity": 1.1, "color": [1, 0.95, 0.85, 1], "shadows": True,
            "shadowStrength": 0.6}}]},
        {"name": "Ground", "scale": [10, 1, 10], "components": [{"type": "MeshRenderer", "fields": {
            "mesh": "plane", "color": [0.3, 0.31, 0.3, 1]}}]},
        yard(), garage_stand(), menu_controller(rows, templates), menu_canvas(),
        # Through the splash the splash's manager lives on and this one stands down; opened
        # directly, the menu has its banners and videos all the same.
        ad_manager()]}


def write_main_menu():
    write_json(CONTENT / "scenes" / "main_menu.json", main_menu_scene())
    png(CONTENT / "sprites" / "coin.png", 32, 32,
        lambda x, y: (120, 80, 10, 255) if abs(((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5 - 13) < 2
        else disc(32, (250, 200, 60, 255))(x, y))
    png(CONTENT / "sprites" / "lock.png", 48, 48, padlock)
    png(CONTENT / "sprites" / "no_entry.png", 48, 48, no_entry)
    return "scenes/main_menu.json"


LOCK_METAL = (232, 234, 240, 255)
LOCK_SHADE = (40, 44, 56, 255)
NO_ENTRY_RED = (214, 48, 40, 255)


def padlock(x, y):
    """A padlock on 48 x 48: a round shackle over a body with a keyhole, with a dark rim so it
    reads on the grey of a locked button and on the blue of an open one alike."""
    cx = 23.5
    # The body: a rounded box in the lower part.
    left, right, top, bottom, corner = 8, 39, 21, 44, 4
    dx = max(left + corner - x, 0, x - (right - corner))
    dy = max(top + corner - y, 0, y - (bottom - corner))
    body = (dx * dx + dy * dy) ** 0.5
    if left <= x <= right and top <= y <= bottom and body <= corner:
        hole = (x - cx) ** 2 + (y - 30) ** 2 <= 9 or (abs(x - cx) <= 1.5 and 30 <= y <= 37)
        rim = body > corner - 1.5 or x < left + 1.5 or x > right - 1.5 or y < top + 1.5 \
            or y > bottom - 1.5
        return LOCK_SHADE if hole or rim else LOCK_METAL
    # The shackle: a half ring above the body, and its two legs down into it.
    ring = ((x - cx) ** 2 + (y - 16) ** 2) ** 0.5
    if y <= 16 and 8.5 <= ring <= 14.5:
        return LOCK_SHADE if ring < 10 or ring > 13 else LOCK_METAL
    if 16 < y < top and (8.5 <= abs(x - cx) <= 14.5):
        return LOCK_SHADE if abs(x - cx) < 10 or abs(x - cx) > 13 else LOCK_METAL
    return (0, 0, 0, 0)


def no_entry(x, y):
    """A no-entry sign on 48 x 48: a red disc with a white bar across it."""
    r = ((x - 23.5) ** 2 + (y - 23.5) ** 2) ** 0.5
    if r > 23:
        return (0, 0, 0, 0)
    if r > 21:
        return (255, 255, 255, 255)
    if abs(y - 23.5) <= 4.5 and abs(x - 23.5) <= 14:
        return (255, 255, 255, 255)
    return NO_ENTRY_RED
