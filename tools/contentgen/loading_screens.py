"""The loading screens as scene content: the splash of the start scene (loadmenu), the timed
loading scene (LoadLevel), the pass-through scene back to the menu (loading), and the bar with
its percentage that they and the ad overlay (LoadingAd) of a loading panel draw. Laid out on a
1280 x 720 canvas that scales with the screen; the middle is left free for the rectangle ad.
Every loading page (these scenes and the menu's, the shop's and the mission's loading panels)
stands on one backdrop (contentgen/backdrop.py)."""
from contentgen.ads import ad_manager
from contentgen.backdrop import backdrop_image
from contentgen.common import CONTENT, ref, write_json
from contentgen.ui_gallery import image, rect, text

BAR_BACK = (0.16, 0.18, 0.24, 1)
BAR_FILL = (1, 0.72, 0.2, 1)
TITLE = (1, 0.82, 0.3, 1)
QUIET = (0.75, 0.78, 0.85, 1)
BOTTOM = (0.5, 1)
TOP = (0.5, 0)


def loading_bar(prefix, y=-120, width=760):
    """The bar's frame and fill and the percentage beside it, anchored at the bottom of the screen;
    the loaders fill "<prefix>/Bar/Fill" and write "<prefix>/Percent"."""
    return [
        {"name": "Bar", "components": [rect(BOTTOM, BOTTOM, (0, y), (width, 28)), image(BAR_BACK)],
         "children": [{"name": "Fill", "components": [rect((0, 0), (1, 1)),
                                                     image(BAR_FILL, fill=0.0)]}]},
        {"name": "Percent", "components": [rect(BOTTOM, BOTTOM, (width / 2 + 70, y), (120, 40)),
                                           text("0%", 28, "Left", color=QUIET)]},
    ]


def bar_fields(prefix):
    return {"loadingBar": ref(f"{prefix}/Bar/Fill"), "Loadingpercent": ref(f"{prefix}/Percent")}


def screen(name, title, caption, loader):
    """A whole-screen loading scene: the title at the top, a caption over the bar at the bottom."""
    return {"name": name, "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Screen", "components": [rect((0, 0), (1, 1)), backdrop_image()], "children": [
                {"name": "Title", "components": [rect(TOP, TOP, (0, 110), (1000, 110)),
                                                 text(title, 84, color=TITLE)]},
                {"name": "Tagline", "components": [rect(TOP, TOP, (0, 190), (1000, 40)),
                                                   text("FIRST-PERSON COMBAT", 26, color=QUIET)]},
                {"name": "Caption", "components": [rect(BOTTOM, BOTTOM, (0, -170), (760, 40)),
                                                   text(caption, 26)]},
                *loading_bar("Canvas/Screen")]}]},
        {"name": "Loader", "components": [{"type": loader[0], "fields": {
            **bar_fields("Canvas/Screen"), **loader[1]}}]},
    ]}


def splash_scene():
    # The first scene of a run makes the ad manager, which lives on through every later scene.
    scene = screen("Splash", "KESTREL", "Loading...", ("loadmenu", {}))
    scene["objects"].append(ad_manager())
    return scene


def loading_level_scene(scene_name, target):
    return screen(scene_name, "KESTREL", "Loading...", ("LoadLevel", {"LevelName": [target]}))


def menu_return_scene(scene_name):
    """Passes straight on to the menu: nothing of it is ever drawn."""
    return {"name": scene_name, "objects": [{"name": "Loader", "components": [{"type": "loading"}]}]}


def write_splash():
    write_json(CONTENT / "scenes" / "splash.json", splash_scene())
    return "scenes/splash.json"
