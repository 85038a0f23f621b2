"""The menu scene "MainMenu": its title and the ways on from it, a button to the missions and a
button to the shop's flow and its ten missions (contentgen/shop_menu.py)."""
from contentgen.common import CONTENT, ref, write_json
from contentgen.loading_screens import BACK, TITLE, TOP
from contentgen.shop_menu import entry_button
from contentgen.ui_gallery import button, image, rect, text

CENTRE = (0.5, 0.5)


def opener(name, words, y, scene, colour):
    """A button that opens another scene by name."""
    return {"name": name, "components": [
        rect(CENTRE, CENTRE, (0, y), (420, 72)), image(colour),
        {"type": "SceneOpener", "fields": {"scene": scene}},
        button([{"target": ref(f"Canvas/Screen/{name}"), "operation": "Open"}])],
        "children": [{"name": "Label", "components": [rect((0, 0), (1, 1)), text(words, 30)]}]}


def main_menu_scene():
    return {"name": "MainMenu", "objects": [
        {"name": "Menu", "components": [{"type": "MainMenu"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Screen", "components": [rect((0, 0), (1, 1)), image(BACK)], "children": [
                {"name": "Title", "components": [rect(TOP, TOP, (0, 110), (1000, 110)),
                                                 text("KESTREL", 84, color=TITLE)]},
                opener("Play", "PLAY", 20, "Industrial_map", (0.22, 0.42, 0.78, 1)),
                entry_button("Canvas/Screen/Shop", (0, 110)),
            ]}]},
    ]}


def write_main_menu():
    write_json(CONTENT / "scenes" / "main_menu.json", main_menu_scene())
    return "scenes/main_menu.json"
