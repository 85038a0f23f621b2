"""The shop's flow as scene content: the scene "ShopMenu" with its main panel (menucontroler),
the gun shop (GunsPurchase) with six guns bought with the float balance "CoinCollected", the
ten-mission panel (LevelsControl) with the gun each mission needs, its advice popup and its
loading panel carrying the ad overlay (LoadingAd), and the four-button chooser (leveklselection,
levelselection). Also the timed loading scene the menu opens it through (LoadLevel) and the
pass-through scene back to the menu (loading). Laid out on a 1280 x 720 canvas."""
from contentgen.backdrop import backdrop_image
from contentgen.common import CONTENT, ref, write_json
from contentgen.loading_screens import bar_fields, loading_bar, loading_level_scene, menu_return_scene
from contentgen.mission_hud import (BUTTON, BUTTON_GOOD, BUTTON_QUIET, CENTRE, DIM, GOLD, GREEN,
                                    PANEL_BACK, RED, label, push_button)
from contentgen.ui_gallery import image, rect, text

SCENE = "ShopMenu"
# The timed loading screen between the menu and the shop, and the way back to the menu.
LOADING_SCENE = "ShopLoading"
RETURN_SCENE = "MenuReturn"
FLOW = "Flow"
SCREEN = "Canvas/Screen"
BACK = (0.07, 0.08, 0.11, 1)
CARD = (0.13, 0.15, 0.2, 1)

# The shop's guns, by shop index: the name on the card, the price label, the profile key of its
# ownership and a line on it. The index is also the gun the player carries into the mission
# ("Gunslteded"), and the mission panel names guns 1 to 4 in its advice.
GUNS = [
    ("Standard", "50", "ShopGunStandard", "A rifle to start with: steady, 20 rounds."),
    ("Zurivuv CQ", "300", "ShopGunZurivuvCQ", "Close quarters: fast and light, 30 rounds."),
    ("Sniper", "900", "ShopGunSniper", "Rapid fire, 32 rounds, for crowds at short range."),
    ("Blaster", "1800", "ShopGunBlaster", "Hits hard at close range: 8 shells."),
    ("Knif", "3000", "ShopGunKnif", "Scoped assault rifle, 30 rounds."),
    ("Marksman", "5000", "ShopGunMarksman", "A scoped marksman rifle: 10 heavy rounds."),
]
# The gun each of the ten missions needs, as the mark on its button says (None: any gun).
MISSION_GUNS = [None, None, 1, 1, 2, 2, 3, 3, 3, 4]
# The designed missions (0-based) the four-button chooser's buttons set up.
QUICK_MISSIONS = [11, 14, 16, 19]


def path(*names):
    return "/".join((SCREEN,) + names)


def bind(target, operation, argument=None):
    binding = {"target": ref(target), "operation": operation}
    if argument is not None:
        binding["argument"] = argument
    return binding


def flow(operation, argument=None):
    return bind(FLOW, operation, argument)


def command(name):
    return flow("OnButtonClick", name)


def showing(target, shown):
    return bind(target, "SetActive", shown)


def screen_panel(name, title, children, active=False, extra=()):
    """A whole-screen panel with its title at the top."""
    return {"name": name, "active": active, "components": [rect((0, 0), (1, 1)), *extra],
            "children": [label("Title", title, (0, -300), (1000, 70), 48, GOLD)] + children}


def popup(name, title, colour, children, size=(620, 340)):
    return {"name": name, "active": False, "components": [rect((0, 0), (1, 1)), image(DIM)],
            "children": [{"name": "Box", "components": [rect(CENTRE, CENTRE, (0, 0), size),
                                                        image(PANEL_BACK)],
                          "children": [label("Title", title, (0, -size[1] / 2 + 45), (560, 50),
                                             34, colour)] + children}]}


def main_panel():
    rows = [("Play", "PLAY", [command("Play")], BUTTON_GOOD),
            ("Shop", "GUN SHOP", [command("Shop")], BUTTON),
            ("Quick", "QUICK MISSIONS", [showing(path("QuickPanel"), True),
                                         showing(path("MainPanel"), False)], BUTTON),
            ("Menu", "MAIN MENU", [bind(path("MainPanel", "Menu"), "Open")], BUTTON_QUIET),
            ("Exit", "EXIT", [command("Exit")], BUTTON_QUIET)]
    buttons = [push_button(name, words, (0, -170 + 78 * n), on_click, colour, (360, 62))
               for n, (name, words, on_click, colour) in enumerate(rows)]
    buttons[3]["components"].append({"type": "SceneOpener", "fields": {"scene": RETURN_SCENE}})
    links = [push_button(name, words, (-230 + 230 * n, 270), [command(cmd)], BUTTON_QUIET,
                         (210, 44), font=18)
             for n, (name, words, cmd) in enumerate([("Rate", "RATE US", "RateUs"),
                                                     ("More", "MORE GAMES", "More"),
                                                     ("Privacy", "PRIVACY", "Privicypolicy")])]
    return screen_panel("MainPanel", "KESTREL: SHOP AND MISSIONS", buttons + links, active=True)


def exit_panel():
    return popup("ExitPanel", "LEAVE THE GAME?", (1, 1, 1, 1), [
        push_button("Yes", "YES", (-140, 60), [command("ExitYes")], RED, (220, 60)),
        push_button("No", "NO", (140, 60), [command("ExitNo")], BUTTON_GOOD, (220, 60))])


def gun_card(k, name, price, about):
    """Gun k's card: tapping it shows its line under the row; its Buy button's first child is the
    price label, and its Select and Selected controls sit in the same place."""
    # Six cards fit the narrowest screens the canvas scales to (800 x 480 shows 1239 units).
    x = -487.5 + 195 * k
    card = "Gun" + str(k)
    buy = push_button("Buy", price, (0, 70), [flow("BuyUnlockCharacter", k)], (0.85, 0.6, 0.1, 1),
                      (160, 56), font=26)
    buy["children"].append({"name": "Caption", "components": [
        rect((0.5, 0), (0.5, 0), (0, -14), (160, 24)), text("BUY", 16, color=(1, 1, 1, 0.9))]})
    select = push_button("Select", "SELECT", (0, 70), [flow("ClickSelect", k)], BUTTON, (160, 56))
    selected = label("Selected", "SELECTED", (0, 70), (160, 56), 22, GREEN)
    selected["components"].insert(1, image((0.08, 0.25, 0.12, 1)))
    return {"name": card, "components": [rect(CENTRE, CENTRE, (x, -40), (180, 260)), image(CARD),
                                         {"type": "Button", "fields": {
                                             "onClick": [flow("ClickGun", k)],
                                             "interactable": True}}],
            "children": [label("Name", name.upper(), (0, -95), (176, 40), 21),
                         label("Number", f"GUN {k}", (0, -55), (180, 30), 16, (0.7, 0.72, 0.8, 1)),
                         buy, select, selected]}


def shop_panel():
    cards = [gun_card(k, name, price, about) for k, (name, price, _, about) in enumerate(GUNS)]
    details = [dict(label(f"About{k}", about, (0, 150), (1100, 40), 22), active=False)
               for k, (_, _, _, about) in enumerate(GUNS)]
    coins = {"name": "Coins", "components": [rect(CENTRE, CENTRE, (470, -300), (220, 50)),
                                             image((0, 0, 0, 0.4)), text("0", 28, color=GOLD),
                                             {"type": "cointxt",
                                              "fields": {"_CoinText": ref(path("ShopPanel", "Coins"))}}]}
    return screen_panel("ShopPanel", "GUN SHOP", [
        coins, label("CoinsCaption", "COINS", (470, -262), (220, 24), 16, (0.8, 0.8, 0.8, 1)),
        *cards, *details,
        push_button("Back", "BACK", (-480, 270), [flow("backBtn")], BUTTON_QUIET, (200, 56)),
        dict(push_button("PlayNext", "MISSIONS", (480, 270), [flow("NextPlayBtn")], BUTTON_GOOD,
                         (240, 60), key="Submit"), active=False),
        popup("NotEnoughCoins", "NOT ENOUGH COINS", RED, [
            label("Text", "Win missions to earn coins: hits on enemies pay.", (0, -10), (560, 40),
                  22),
            push_button("Close", "CLOSE", (0, 90), [flow("PoupPenalShow")], BUTTON_QUIET)])])


def mission_button(n):
    """Mission n (1..10): the button and, over its corner, the mark of the gun it needs; the mark
    takes no touches."""
    row, column = divmod(n - 1, 5)
    gun = MISSION_GUNS[n - 1]
    back = image((0.1, 0.1, 0.12, 0.85))
    back["fields"]["raycastTarget"] = False
    mark = {"name": "Needs", "components": [
        rect((0.5, 1), (0.5, 1), (0, -16), (170, 28)), back,
        text("ANY GUN" if gun is None else GUNS[gun][0].upper(), 16,
             color=(0.8, 0.82, 0.88, 1) if gun is None else GOLD)]}
    button = push_button(f"Mission{n}", str(n), (-440 + 220 * column, -120 + 190 * row),
                         [flow("OnclickButton", n)], BUTTON, (180, 150), font=54)
    button["children"].append(mark)
    return button


def mission_panel():
    loading = {"name": "LoadingPanel", "active": False,
               "components": [rect((0, 0), (1, 1)), backdrop_image()],
               "children": [label("Label", "Loading...", (0, -40), (400, 60), 36),
                            {"name": "Ad", "components": [rect((0, 0), (1, 1)),
                                                          {"type": "LoadingAd", "fields": bar_fields(
                                                              path("MissionPanel", "LoadingPanel", "Ad"))}],
                             "children": loading_bar(path("MissionPanel", "LoadingPanel", "Ad"))}]}
    return screen_panel("MissionPanel", "MISSIONS", [
        *[mission_button(n) for n in range(1, 11)],
        push_button("Back", "BACK", (-480, 270), [flow("backbutton")], BUTTON_QUIET, (200, 56)),
        popup("GunAdvice", "WRONG GUN", GOLD, [
            label("Text", "", (0, -20), (580, 40), 22),
            push_button("Shop", "GUN SHOP", (-140, 80), [flow("BuyGunBTN")], BUTTON_GOOD, (240, 60)),
            push_button("Close", "CLOSE", (140, 80),
                        [showing(path("MissionPanel", "GunAdvice"), False)], BUTTON_QUIET,
                        (240, 60))], size=(660, 320)),
        loading])


def quick_panel():
    """The four-button chooser: its "NEW" marks (levelselection) on buttons 2 to 4 stay until
    their progress keys are set; the back key leaves for the start scene."""
    buttons = []
    for k in range(4):
        button = push_button(f"Quick{k + 1}", f"QUICK {k + 1}", (-390 + 260 * k, -30),
                             [bind(path("QuickPanel"), f"level{k + 1}")], BUTTON, (220, 160),
                             font=30)
        if k > 0:
            button["children"].append(label("New", "NEW", (70, -60), (70, 30), 16, GOLD))
        buttons.append(button)
    return screen_panel("QuickPanel", "QUICK MISSIONS", [
        *buttons,
        label("Hint", "Each plays one mission of its own map", (0, 110), (900, 40), 22,
              (0.8, 0.82, 0.88, 1)),
        push_button("Menu", "START OVER", (0, 200), [bind(path("QuickPanel"), "gotomenu")],
                    BUTTON_QUIET, (260, 56)),
        push_button("Back", "BACK", (-480, 270), [showing(path("QuickPanel"), False),
                                                  showing(path("MainPanel"), True)],
                    BUTTON_QUIET, (200, 56))],
        extra=({"type": "leveklselection", "fields": {"crash1": "click",
                                                      "LevelMissions": QUICK_MISSIONS}},
               {"type": "levelselection", "fields": {
                   f"Level{k + 1}": ref(path("QuickPanel", f"Quick{k + 1}", "New"))
                   for k in range(1, 4)}}))


def shop_menu_scene():
    shop = "ShopPanel"
    return {"name": SCENE, "objects": [
        {"name": FLOW, "components": [
            {"type": "menucontroler", "fields": {
                "MainMenupanel": ref(path("MainPanel")), "Shop": ref(path(shop)),
                "ExitPenal": ref(path("ExitPanel"))}},
            {"type": "GunsPurchase", "fields": {
                "_buttonSelect": [ref(path(shop, f"Gun{k}", "Select")) for k in range(len(GUNS))],
                "_buttonSelected": [ref(path(shop, f"Gun{k}", "Selected")) for k in range(len(GUNS))],
                "_buttonBuy": [ref(path(shop, f"Gun{k}", "Buy")) for k in range(len(GUNS))],
                "_WeaponName": [key for _, _, key, _ in GUNS],
                "GunsClick": [ref(path(shop, f"About{k}")) for k in range(len(GUNS))],
                "weaponPenal": ref(path(shop)), "MainMenuPenal": ref(path("MainPanel")),
                "MissionPenal": ref(path("MissionPanel")), "PLaynextbtn": ref(path(shop, "PlayNext")),
                "PoupPenal": ref(path(shop, "NotEnoughCoins")),
                "_CoinText": ref(path(shop, "Coins"))}},
            {"type": "LevelsControl", "fields": {
                "LevelUnlocks": [ref(path("MissionPanel", f"Mission{n}", "Needs")) for n in range(1, 11)],
                "Mainmenupenal": ref(path("MainPanel")), "Levelpeneal": ref(path("MissionPanel")),
                "LoadingPenal": ref(path("MissionPanel", "LoadingPanel")),
                "BuyGunPoup": ref(path("MissionPanel", "GunAdvice")),
                "WeaponPenal": ref(path(shop)),
                "Displaytext": ref(path("MissionPanel", "GunAdvice", "Box", "Text"))}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Screen", "components": [rect((0, 0), (1, 1)), image(BACK)], "children": [
                main_panel(), shop_panel(), mission_panel(), quick_panel(), exit_panel()]}]},
    ]}


def entry_button(where, position, size=(420, 72)):
    """For the menu scene: the button at scene path `where` that opens the shop's flow behind its
    timed loading screen."""
    button = push_button(where.split("/")[-1], "SHOP AND TEN MISSIONS", position,
                         [bind(where, "Open")], BUTTON, size, font=26)
    button["components"].append({"type": "SceneOpener", "fields": {"scene": LOADING_SCENE}})
    return button


def write_shop_menu():
    """Writes the three scenes; their (name, file) entries in build order."""
    write_json(CONTENT / "scenes" / "shop_menu.json", shop_menu_scene())
    write_json(CONTENT / "scenes" / "shop_loading.json", loading_level_scene(LOADING_SCENE, SCENE))
    write_json(CONTENT / "scenes" / "menu_return.json", menu_return_scene(RETURN_SCENE))
    return [(SCENE, "scenes/shop_menu.json"), (LOADING_SCENE, "scenes/shop_loading.json"),
            (RETURN_SCENE, "scenes/menu_return.json")]
