"""The missions' own scripts as scene content, for the generator of the gameplay scene: the
reinforcement scripts of the seventh to tenth missions (with the tenth's gun hint), sleeping
enemies woken by the player's approach (mainactivator), enemies that switch between chasing and
shooting (activaotr), bomb points with their objective markers (obj_trigger1, ObjectiveMarker),
and the first mission's three-step tutorial (LevelTutorialController).

Every function returns plain scene dicts (objects or components) whose references are scene
paths, given by the caller: `group` is the path of the mission's enemy group (Enemies[n]), the
player's path is where the scene places the player template, a HUD path is where the caller puts
the returned HUD object. Nothing here writes files; the scene's generator places what these
return and regenerates the scene.

    from contentgen.level_scripts import reinforcements, reinforcement_wave, soldier_on_foot, ...
"""
from contentgen.common import ref
from contentgen.soldiers import rig

# The scripts that bring a second wave at a kill count: the script, its field, whether the
# field is a list of objects, and the kill count it reacts to (as the game's code tests it).
REINFORCEMENTS = {
    "Level7Enemies": ("EnemeiesKil", True, 2),
    "level8Control": ("Enemies", False, 4),
    "Level9EnableScripts": ("Group2", False, 4),
    "level10Enemies": ("Group2", False, 5),
}
# What level10Enemies reads of "Levelnumber" to show its gun hint, and the bomb rule's mission.
GUN_HINT_LEVELNUMBER = 9
BOMB_LEVELNUMBER = 47


def reinforcement_kills(script):
    """The kill count at which `script` brings its wave: a mission that carries it must ask for
    more kills than that, and its first wave must hold at least that many enemies."""
    return REINFORCEMENTS[script][2]


def reinforcements(script, waves, hint=None):
    """The component that brings `waves` (paths of inactive objects, usually inside the group)
    at the script's kill count. For level10Enemies, `hint` = (hint panel path, switch button
    path) from gun_hint_panel."""
    field, is_list, _ = REINFORCEMENTS[script]
    if not is_list and len(waves) != 1:
        raise ValueError(f"{script} brings one group, not {len(waves)}")
    fields = {field: [ref(w) for w in waves] if is_list else ref(waves[0])}
    if script == "level10Enemies" and hint:
        fields.update({"KnifeGunPenal": ref(hint[0]), "Switchbutn": ref(hint[1])})
    return {"type": script, "fields": fields}


def reinforcement_wave(name, members):
    """An inactive object holding a wave's enemies; the reinforcement script shows it."""
    return {"name": name, "active": False, "children": members}


def soldier_on_foot(name, path, position, player, rotation=(0, 0, 0), slider=None, reach=3.0,
                    hit_points=100.0, speed=3.0, awake=True, wake_distance=5.0,
                    attack_distance=15):
    """A simple foot soldier: walks the navigation mesh to the player (enemyagent), shoots when
    the chase-or-shoot switch says so (activaotr: within 12 of the player whatever lies between,
    or in sight within `attack_distance`), and strikes at the player in `reach` (enemyai, which
    lowers `slider` when one is given). It has the living rig of the NPC soldiers, so the
    player's shots hurt it, pay and count its kill. With `awake` False it sleeps
    (mainactivator) until the player comes within `wake_distance`.

    `path` is the soldier's own scene path (where the caller puts it), `player` the player's."""
    def root_ref(part):
        return path if part == "." else f"{path}/{part}"
    attacker = {"attackDist": reach, "damage": 4.0, "enemy": ref(path),
                "attackAnim": "soldier/Attack", "enemyattack": "enemy_attack",
                "muzzle": ref(root_ref("Chest/Gun/MuzzleFlash"))}
    if slider:
        attacker["mainSlider"] = ref(slider)
    components = [
        {"type": "NavMeshAgent", "fields": {"speed": speed, "radius": 0.4, "height": 1.8,
                                            "stoppingDistance": 1.5}},
        {"type": "ClipPlayer", "fields": {
            "clips": ["soldier/Idle", "soldier/Run", "soldier/Attack"], "clip": "soldier/Idle"}},
        {"type": "AudioSource"},
        {"type": "enemyagent", "fields": {"goal": ref(player), "run": "soldier/Run"}},
        {"type": "enemyai", "enabled": False, "fields": attacker},
        {"type": "activaotr", "fields": {
            "nv": ref(path), "goal": ref(player), "eg": ref(path), "eai": ref(path),
            "attackdistance": attack_distance, "muzzle": ref(root_ref("Chest/Gun/MuzzleFlash")),
            "player": ref(player)}},
        {"type": "CharacterDamage", "fields": {"hitPoints": hit_points,
                                               "deadReplacement": "SoldierCorpse"}},
        # Its body parts reach its CharacterDamage through an NPC brain, which also tells the
        # player's shots that it lives (the brain goes off as it dies). As no combatant the brain
        # picks no target and, without patrol points, no way: the chaser and the switch drive it.
        {"type": "NpcBrain", "fields": {"combatant": False}},
    ]
    if not awake:
        components.append({"type": "mainactivator", "fields": {
            "attackDist": wake_distance, "player": ref(player), "eg": ref(path),
            "ac": ref(path)}})
    return {"name": name, "tag": "Enemy", "position": list(position), "rotation": list(rotation),
            "components": components, "children": [rig(root_ref, living=True)]}


def bomb_point(name, position, marker, check_points=None, defused=None, tip=None):
    """A bomb point: a trigger the player walks into (2.4 m wide, 3 m high) that counts once,
    puts its `marker` (the path of its bomb_marker) away, hides the `check_points` group and
    shows the `defused` image; `tip` is what hide_tpx hides. A beacon shows where it is."""
    fields = {"hud": ref(marker)}
    for key, value in (("check_points", check_points), ("bgImage", defused), ("tpx", tip)):
        if value:
            fields[key] = ref(value)
    return {"name": name, "position": list(position), "components": [
        {"type": "BoxCollider", "fields": {"size": [2.4, 3, 2.4], "center": [0, 1.5, 0],
                                           "isTrigger": True}},
        {"type": "obj_trigger1", "fields": fields}],
        "children": [{"name": "Beacon", "position": [0, 0.4, 0], "scale": [0.6, 0.8, 0.6],
                      "components": [{"type": "MeshRenderer", "fields": {
                          "mesh": "box", "color": [0.9, 0.2, 0.1, 1]}}]}]}


def bomb_marker(name, point, camera=None, colour=(1, 0.78, 0.1, 1)):
    """The HUD marker of a bomb point at path `point`, drawn from `camera` (the main camera
    when None), 1.5 m above the point."""
    fields = {"target": ref(point), "offset": [0, 1.5, 0], "color": list(colour)}
    if camera:
        fields["camera"] = ref(camera)
    return {"name": name, "components": [{"type": "ObjectiveMarker", "fields": fields}]}


def _panel(name, rect, colour, children, active=True):
    (ax, ay), (w, h), (x, y) = rect
    return {"name": name, "active": active, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [ax, ay], "anchorMax": [ax, ay],
                                             "pivot": [0.5, 0.5], "anchoredPosition": [x, y],
                                             "sizeDelta": [w, h]}},
        {"type": "Image", "fields": {"color": list(colour)}}], "children": children}


def _text(name, words, size, box, font=26):
    return {"name": name, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                             "pivot": [0.5, 0.5], "anchoredPosition": list(box),
                                             "sizeDelta": list(size)}},
        {"type": "Text", "fields": {"text": words, "fontSize": font, "alignment": "Center"}}]}


def _button(name, words, position, bindings, key=""):
    button = {"onClick": bindings}
    if key:
        button["inputButton"] = key
    return {"name": name, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                             "pivot": [0.5, 0.5], "anchoredPosition": list(position),
                                             "sizeDelta": [220, 64]}},
        {"type": "Image", "fields": {"color": [0.95, 0.65, 0.1, 1]}},
        {"type": "Button", "fields": button}],
        "children": [_text("Label", words, (220, 64), (0, 0), 28)]}


def gun_hint_panel(hud, script_path, switch_target=None):
    """The tenth mission's gun hint under the HUD object at path `hud`: a panel telling the
    player his gun cannot finish the job, with a close control (hidpenal on the level10Enemies at
    `script_path`), and the weapon-switch button it shows beside it (which sends the weapon
    selector's switch to `switch_target`, when given). Returns (objects, (panel path, button
    path)) for reinforcements(..., hint=...)."""
    panel = _panel("Gun hint", ((0.5, 0.5), (640, 260), (0, -40)), (0.08, 0.1, 0.14, 0.92), [
        _text("Words", "Five down and more coming. Switch to a heavier gun!", (600, 100),
              (0, -50)),
        _button("Close", "OK", (0, 70), [{"target": ref(script_path), "operation": "hidpenal"}],
                key="Submit")], active=False)
    switch_bindings = []
    if switch_target:
        switch_bindings = [{"target": ref(switch_target), "operation": "nextweapon"}]
    switch = _button("Switch gun", "SWITCH", (0, 160), switch_bindings)
    switch["active"] = False
    return [panel, switch], (f"{hud}/Gun hint", f"{hud}/Switch gun")


TUTORIAL_STEPS = [
    # (panel name, what it says, the control's word, the operation it calls)
    ("Swipe", "Swipe anywhere on the screen to look around.", "GOT IT", "startSwiping"),
    ("Zoom", "Hold AIM to zoom in on your target.", "GOT IT", "hideZoomPanel"),
    ("Fire", "Press FIRE to shoot. Head shots pay double!", "LET'S GO", "hidefirePanel"),
]


def tutorial_overlay(path="HUD/Tutorial"):
    """The first mission's tutorial overlay (GameplayScript.levelTutorial), inactive until the
    mission starts: three step panels, each with a control that ends its step; the swipe step
    shows first, each next one 0.2 s after the last is done. `path` is where it is placed."""
    panels = []
    for n, (name, words, label, operation) in enumerate(TUTORIAL_STEPS):
        panels.append(_panel(name, ((0.5, 0.5), (620, 220), (0, 150)), (0.05, 0.08, 0.12, 0.88), [
            _text("Words", words, (580, 90), (0, -40)),
            _button("Next", label, (0, 60), [{"target": ref(path), "operation": operation}],
                    key="Submit")], active=n == 0))
    return {"name": path.rsplit("/", 1)[-1], "active": False, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                                             "sizeDelta": [0, 0]}},
        {"type": "LevelTutorialController", "fields": {
            "swipePanel": ref(f"{path}/Swipe"), "_zoompanel": ref(f"{path}/Zoom"),
            "_firePanel": ref(f"{path}/Fire")}}],
        "children": panels}


def _offset(origin, dx, dz):
    return [origin[0] + dx, origin[1], origin[2] + dz]


def mission_scripts(scripts, group, player, hud, origin, camera=None, slider=None):
    """What a mission's row of the designer table asks for, by script name, for the mission
    whose enemy group is at path `group` and whose player starts at `origin`: returns a dict
    with "components" (for the group object), "children" (for the group) and "hud" (objects for
    the HUD object at path `hud`). The names:

      "Level7Enemies", "level8Control", "Level9EnableScripts", "level10Enemies": a wave of
          soldiers 30 m ahead of the start, brought at the script's kill count (level10Enemies
          also with its gun hint on the HUD);
      "mainactivator": three sleeping soldiers 25 to 35 m ahead, woken as the player nears;
      "activaotr": two soldiers that chase the player and shoot when near or in sight;
      "obj_trigger1": two bomb points 20 m to the left and right of the start, each with its
          HUD marker (the bomb rule needs both);
      "LevelTutorialController": the tutorial overlay on the HUD (GameplayScript.levelTutorial
          points at f"{hud}/Tutorial").

    Unknown names raise, so a typo in the table stops the generator rather than the game."""
    out = {"components": [], "children": [], "hud": []}

    def foot(name, dx, dz, **kwargs):
        return soldier_on_foot(name, f"{group}/{name}", _offset(origin, dx, dz), player,
                               rotation=(0, 180, 0), slider=slider, **kwargs)
    for script in scripts:
        if script in REINFORCEMENTS:
            # A wave of half the count it comes at (two at least), 30 m ahead of the start.
            wave = f"{group}/Reinforcements"
            members = [soldier_on_foot(f"Reinforcement {k}", f"{wave}/Reinforcement {k}",
                                       _offset(origin, -3 + 3 * k, 30), player,
                                       rotation=(0, 180, 0), slider=slider)
                       for k in range(max(2, reinforcement_kills(script) // 2))]
            out["children"].append(reinforcement_wave("Reinforcements", members))
            hint = None
            if script == "level10Enemies":
                objects, hint = gun_hint_panel(hud, group, switch_target=player)
                out["hud"] += objects
            out["components"].append(reinforcements(script, [wave], hint))
        elif script == "mainactivator":
            out["children"] += [foot(f"Sleeper {k}", -6 + 6 * k, 25 + 5 * k, awake=False,
                                     wake_distance=20.0) for k in range(3)]
        elif script == "activaotr":
            out["children"] += [foot(f"Switcher {k}", -8 + 16 * k, 22) for k in range(2)]
        elif script == "obj_trigger1":
            for k, dx in enumerate((-20, 20)):
                point, marker = f"Bomb point {k}", f"Bomb marker {k}"
                out["children"].append(bomb_point(point, _offset(origin, dx, 10),
                                                  f"{hud}/{marker}"))
                out["hud"].append(bomb_marker(marker, f"{group}/{point}", camera))
        elif script == "LevelTutorialController":
            out["hud"].append(tutorial_overlay(f"{hud}/Tutorial"))
        else:
            raise ValueError(f"no level script named {script!r}")
    return out


# ---- a test yard for the scripts with the real player ---------------------------------------------

def sleeper_yard_scene(player):
    """A walkable yard with the player template (`player`, placed in full) at the south end
    facing north and one sleeping foot soldier 30 m ahead of it, woken within 20 m: the scene
    of the scenario test in which the player walks up, wakes it, is chased, shot at and kills
    it."""
    return {"name": "Sleeper Yard", "objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Yard", "components": [{"type": "NavMeshSettings", "fields": {"agentRadius": 0.4}}],
         "children": [{"name": "Ground", "position": [0, -0.5, 0], "components": [
             {"type": "BoxCollider", "fields": {"size": [60, 1, 60], "walkable": True}}]}]},
        player,
        {"name": "Enemies", "children": [
            soldier_on_foot("Sleeper", "Enemies/Sleeper", [0, 0, 30], "Player",
                            rotation=(0, 180, 0), slider="HUD/Health", awake=False,
                            wake_distance=20.0)]},
        {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "Health", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                     "pivot": [0, 0], "sizeDelta": [240, 24]}},
                {"type": "Slider", "fields": {"minValue": 0, "maxValue": 100, "value": 100}}]}]}]}


def write_level_script_fixtures(folder):
    """The scenario tests' scenes made of what this module gives the missions, into `folder`."""
    from contentgen.common import placed, write_json
    from contentgen.player import player_templates
    folder.mkdir(parents=True, exist_ok=True)
    player = placed(player_templates()["Player"], "Player", [0, 0.05, 0])
    write_json(folder / "sleeper_yard.json", sleeper_yard_scene(player))
