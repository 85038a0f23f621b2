"""What the missions' level scripts need of the objective-marker kit, for the gameplay scene's
generator: the HUD marker of a bomb point (obj_trigger1's `hud`), which follows the point on
screen, keeps to the screen's edge with an arrow while the point is off screen or behind the
player, shows the distance in metres, and is put away by the point when the player reaches it.

    from contentgen.level_scripts import bomb_marker
    marker = bomb_marker("Bomb 0 marker", "Missions/Mission 47/Bomb 0")
    point["components"][...]["fields"]["hud"] = ref("Missions/Mission 47/Bomb 0 marker")

The marker draws only while its object and its point are shown, so it belongs in the mission's
group beside the point: it appears when the mission starts and not before.
"""
from contentgen.common import ref

MARKER_COLOUR = [1, 0.78, 0.1, 1]


def bomb_marker(name, point, camera=None, height=1.5, colour=MARKER_COLOUR):
    """An object named `name` with the ObjectiveMarker of the bomb point at scene path `point`,
    `height` metres above it, drawn from `camera` (the scene's main camera when None)."""
    fields = {"target": ref(point), "offset": [0, height, 0], "color": list(colour)}
    if camera:
        fields["camera"] = ref(camera)
    return {"name": name, "components": [{"type": "ObjectiveMarker", "fields": fields}]}
