#!/usr/bin/env python3
"""Generates Kestrel's committed content: the splash of the start scene and the menu scene
(contentgen/loading_screens.py, contentgen/main_menu.py), the shop's flow with its loading
scenes (contentgen/shop_menu.py), the mission set-up scene (48 missions' tables, start
points and enemy groups in one scene, the real player, and the mission controller's HUD and
panels from contentgen/mission_hud.py), the physics sandbox scene with its templates and walk,
the Showcase scene with its model and texture, the UI gallery scene and its sprites, the vehicle
range (scene, vehicle, wreck and projectile templates, the player's rocket launcher and its
round), the firing range with its soldier, corpse, gun, target and civilian templates and the
player's round (also the autoplay), the player template with its sixteen guns and their models,
"Industrial_map" (the gameplay scene of the 48 designed missions, from
tools/contentgen/mission_table.py) and the scene list. Every sound comes from
tools/make_sounds.py.

Run from the repository root: tools/make_content.py. The generators live in tools/contentgen/,
one module a scene or family. The output is committed; rerun after changing them.
tools/make_content.py --out DIR writes the same files under DIR instead of content/.
"""
import argparse
import os
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

# The output folder must be known before contentgen.common is imported: every generator takes
# CONTENT from it at import time.
_parser = argparse.ArgumentParser(description="Writes the committed content (content/).")
_parser.add_argument("--out", metavar="DIR", help="write under DIR instead of content/")
_arguments = _parser.parse_args()
if _arguments.out:
    os.environ["KESTREL_CONTENT_OUT"] = str(Path(_arguments.out).resolve())

from contentgen.ads import write_ad_manager_template, write_ads_gallery  # noqa: E402
from contentgen.common import CONTENT, write_json  # noqa: E402
from contentgen.backdrop import write_backdrop  # noqa: E402
from contentgen.effects_lab import write_effects_lab  # noqa: E402
from contentgen.firing_range import write_firing_range  # noqa: E402
from contentgen.industrial_map import write_industrial_map  # noqa: E402
from contentgen.loading_screens import write_splash  # noqa: E402
from contentgen.main_menu import write_main_menu  # noqa: E402
from contentgen.missions import write_mission_setup  # noqa: E402
from contentgen.player import write_player_content, write_player_yard  # noqa: E402
from contentgen.sandbox import write_sandbox  # noqa: E402
from contentgen.shop_menu import write_shop_menu  # noqa: E402
from contentgen.showcase import write_showcase  # noqa: E402
from contentgen.ui_gallery import write_ui_gallery  # noqa: E402
from contentgen.vehicles import write_vehicle_range  # noqa: E402


def main():
    for folder in ("scenes", "sounds", "templates", "input", "animations", "sprites", "meshes",
                   "textures"):
        (CONTENT / folder).mkdir(parents=True, exist_ok=True)
    write_player_content()
    write_backdrop()
    write_ad_manager_template()
    # The scene list in build-index order: each generator writes its files and names its scene.
    # The game's own rules load some scenes by build index: the splash at 0 goes on to the menu at
    # 1, the mission panels load 2 to 6, and a mission's exit goes back one index (so the gameplay
    # scene of the menu's missions sits at 2, right after the menu). The alternate flow's missions
    # play on the map areas of "Industrial_map": its entries at 3 to 6 are that scene under other
    # names; the mission panels set up the mission there as they load it. The ranges and galleries
    # come after them.
    industrial_map = write_industrial_map()
    scenes = [
        ("Splash", write_splash()),
        ("MainMenu", write_main_menu()),
        ("Industrial_map", industrial_map),
        ("Shop missions A", industrial_map),
        ("Shop missions B", industrial_map),
        ("Shop missions C", industrial_map),
        ("Shop missions D", industrial_map),
        # The shop's flow, opened from the menu through its timed loading screen.
        *write_shop_menu(),
        ("Firing Range", write_firing_range()),
        ("Showcase", write_showcase()),
        ("MissionSetup", write_mission_setup()),
        ("Physics Sandbox", write_sandbox()),
        ("UI Gallery", write_ui_gallery()),
        ("Vehicle Range", write_vehicle_range()),
        ("Player Yard", write_player_yard()),
        ("Effects Lab", write_effects_lab()),
        ("Ads Gallery", write_ads_gallery()),
    ]
    write_json(CONTENT / "build.json", {"scenes": [
        {"index": index, "name": name, "file": file} for index, (name, file) in enumerate(scenes)]},
        indent=2)
    # The headless autoplay (scripts/play) drives the Firing Range with the timeline of that scene.
    shutil.copyfile(CONTENT / "input" / "firing_range.json", CONTENT / "input" / "autoplay.json")


if __name__ == "__main__":
    main()
