"""The 48 missions of the gameplay scene "Industrial_map" in one table a designer edits: per
mission its map area, start point, kill target, time limit, description, enemy group and
scripts. tools/contentgen/industrial_map.py builds the scene from it. row_faults() finds each bad
row's first fault, one line naming the table, the row and the field: the scene is built with that
mission left unplayable (no enemy group, which the game says at load) and every other mission as
it stands; check_rows() refuses the first.

The difficulty curve, read down the table:
- Kill target: 3 in the tutorial, rising by about one every three missions to 19 in mission 46
  (the bomb mission, 47, asks both bomb points, then 12 kills: the twelfth kill with a bomb
  left fails it).
- Enemy kinds: missions 0-5 foot soldiers only (NPC-kit soldiers, then chasers that wake as the
  player comes near); 6-9 the four reinforcement waves; 10-13 switchers (chase, then stand and
  shoot) and the first turrets; 14-18 tanks; 19-26 helicopters; 27 on jets, and from 33 every
  mission mixes three or more kinds.
- Slack: a mission with vehicles holds at least one enemy more than its kill target, so the
  player may leave the hardest of them (a jet, most often) standing.
- Rockets: at most four tanks, helicopters and jets in a group, six vehicles with the turrets.
  Tanks and helicopters fire bursts of seven rockets, jets two missiles a pass, a turret one shell
  at a time, and the blasts reach through cover: more of them land faster than a player can
  fight back.
- Time pressure: about 100 s a kill in the tutorial, 40 s a kill by mission 9, 25 s by mission
  24 and 15 s by mission 46.

One side fights the player in every mission: a group holds the NPC kit's soldiers of one
faction only ("soldier" or "rival", never both), so no enemy turns on another; it holds either
those soldiers or raiders, never both, as raiders run at the player through the soldiers' fire;
the soldiers stand on an arc round the start, each at its own bearing, so none stands in
another's line of fire at the player; civilians ("people", forbidden targets) walk a
line well to the side of the start, out of every line of fire between the player and the enemy.

Enemy entries: (kind, count, where, flags).
- kind: "soldier" (Soldier, the NPC kit, faction 1), "rival" (RivalSoldier, faction 2),
  "raider" (a chaser and close-range shooter), "tank", "turret", "helicopter", "jet", "people".
- where: "near" (about 20 m ahead of the start), "far" (about 40 m), "flank" (ahead and to the
  sides, behind cover).
- flags: "asleep" (a raider woken when the player comes within 15 m), "switch" (a raider that
  chases, then stands and shoots), "wave2" (a reinforcement, brought in by the mission's
  reinforcement script).
Scripts: "tutorial" (the first mission's three steps), "Level7Enemies", "level8Control",
"Level9EnableScripts", "level10Enemies" (reinforcements at 2, 4, 4 and 5 kills; the last also
shows the gun hint), "bomb" (two bomb points; this mission stores "Levelnumber" 47).

Every mission's group stores its own index in "Levelnumber" when it wakes (the 48-mission grid
writes no number of its own), so "Levelnumber" is 47 exactly while mission 47, the bomb
mission, is played, and 9 while mission 9, the gun-hint mission, is played.
"""

MISSIONS = 48

# Start points of each map area: position in the area (x, z; the area's centre is 0, 0) and the
# direction the enemies come from is +z.
AREA_STARTS = {
    "industrial": {"yard": (-38, -52), "dock": (36, -54), "depot": (0, -22)},
    "jungle": {"clearing": (-36, -50), "river": (38, -52), "ruins": (0, -20)},
    "snow": {"pass": (-38, -54), "camp": (36, -50), "ridge": (0, -24)},
}

# The missions up to 30 whose completion shows each area's celebration object (24 has none).
CELEBRATION_MASKS = {"industrial": 0x08218249, "jungle": 0x224a6492, "snow": 0x54941924}
REINFORCEMENT_AT = {"Level7Enemies": 2, "level8Control": 4, "Level9EnableScripts": 4,
                    "level10Enemies": 5}
SCRIPTS = {"tutorial", "bomb", *REINFORCEMENT_AT}
KINDS = {"soldier", "rival", "raider", "tank", "turret", "helicopter", "jet", "people"}
PLACES = {"near", "far", "flank"}
FLAGS = {"asleep", "switch", "wave2"}


def E(kind, count, where="near", *flags):
    return (kind, count, where, tuple(flags))


# n   area          start       kills time  description / group / scripts
MISSION_ROWS = [
    ("industrial", "yard", 3, 300, "Training yard: three guards patrol the containers. Learn to look, aim and fire, then take them down.",
     [E("soldier", 3, "near")], ["tutorial"]),
    ("jungle", "clearing", 4, 300, "A patrol has made camp in the clearing. Clear it.",
     [E("soldier", 4, "near")], []),
    ("snow", "pass", 4, 300, "Raiders hold the pass, two more are on their way down the slope.",
     [E("raider", 3, "near"), E("raider", 2, "far")], []),
    ("industrial", "dock", 5, 300, "Workers are still on the dock: kill the five gunmen and keep your fire off the civilians.",
     [E("soldier", 5, "near"), E("people", 2)], []),
    ("jungle", "river", 5, 280, "Raiders cross the river toward you, a second band close behind.",
     [E("raider", 3, "near"), E("raider", 3, "far")], []),
    ("snow", "camp", 6, 300, "The camp sleeps. Its guards wake as you come near: take them one by one.",
     [E("raider", 4, "near"), E("raider", 3, "far", "asleep")], []),
    ("industrial", "depot", 6, 300, "Two kills and they will call for help: be ready for the second squad.",
     [E("soldier", 3, "near"), E("soldier", 4, "far", "wave2")], ["Level7Enemies"]),
    ("jungle", "ruins", 7, 300, "Raiders hold the ruins; at the fourth kill the rest of the band comes out.",
     [E("raider", 4, "near"), E("raider", 4, "far", "wave2")], ["level8Control"]),
    ("snow", "ridge", 7, 300, "Fog on the ridge. Four kills will bring their second group over the top.",
     [E("soldier", 4, "near"), E("soldier", 4, "far", "wave2")], ["Level9EnableScripts"]),
    ("industrial", "yard", 8, 320, "The yard is theirs again. After five kills the rest of them come; a better gun would help.",
     [E("soldier", 5, "near"), E("soldier", 4, "far", "wave2")], ["level10Enemies"]),
    ("jungle", "clearing", 6, 260, "These raiders chase you down, then stand and strike. Keep moving.",
     [E("raider", 4, "near", "switch"), E("raider", 3, "far")], []),
    ("snow", "pass", 7, 280, "A turret guards the pass road. Civilians are sheltering on the side track.",
     [E("soldier", 7, "near"), E("turret", 1, "far"), E("people", 2)], []),
    ("snow", "camp", 7, 270, "Two turrets and a sleeping guard post.",
     [E("raider", 4, "near"), E("turret", 2, "far"), E("raider", 2, "flank", "asleep")], []),
    ("jungle", "river", 8, 280, "A raider band has moved into the river bend; some chase, then stand.",
     [E("raider", 6, "near"), E("raider", 3, "flank", "switch")], []),
    ("jungle", "ruins", 8, 300, "A tank patrols the ruins. Villagers are on the path to the east.",
     [E("soldier", 8, "near"), E("tank", 1, "far"), E("people", 2)], []),
    ("industrial", "dock", 8, 280, "A tank and two turrets cover the dock.",
     [E("soldier", 6, "near"), E("tank", 1, "far"), E("turret", 2, "flank")], []),
    ("industrial", "depot", 9, 300, "Two tanks at the depot; the night shift is still at work.",
     [E("soldier", 8, "near"), E("tank", 2, "far"), E("people", 3)], []),
    ("jungle", "clearing", 9, 270, "Sleeping raiders and a turret in the clearing.",
     [E("raider", 5, "flank", "asleep"), E("raider", 4, "near"), E("turret", 1, "far")], []),
    ("snow", "ridge", 9, 280, "Armour on the ridge: a tank and two turrets.",
     [E("soldier", 7, "near"), E("tank", 1, "far"), E("turret", 2, "flank")], []),
    ("jungle", "river", 10, 300, "A helicopter hunts along the river.",
     [E("raider", 6, "near"), E("helicopter", 1, "far"), E("raider", 4, "flank")], []),
    ("snow", "pass", 10, 280, "Rivals hold the pass with air cover and two turrets.",
     [E("rival", 8, "near"), E("helicopter", 1, "far"), E("turret", 2, "flank")], []),
    ("industrial", "yard", 10, 290, "A helicopter and two tanks over the yard; workers on the loading bay.",
     [E("soldier", 8, "near"), E("helicopter", 1, "far"), E("tank", 2, "far"), E("people", 2)], []),
    ("jungle", "ruins", 10, 250, "Switchers everywhere in the ruins.",
     [E("raider", 6, "near", "switch"), E("raider", 5, "far")], []),
    ("snow", "camp", 11, 290, "The camp's armour: two tanks and a helicopter.",
     [E("soldier", 9, "near"), E("tank", 2, "far"), E("helicopter", 1, "far")], []),
    ("industrial", "dock", 11, 280, "Three turrets on the dock, a helicopter above, dock workers to spare.",
     [E("soldier", 8, "near"), E("turret", 3, "flank"), E("helicopter", 1, "far"), E("people", 3)], []),
    ("jungle", "clearing", 11, 280, "Two helicopters and a sleeping camp.",
     [E("raider", 6, "near"), E("raider", 4, "flank", "asleep"), E("helicopter", 2, "far")], []),
    ("snow", "ridge", 12, 290, "Rivals with tanks and a helicopter, in fog.",
     [E("rival", 10, "near"), E("tank", 2, "far"), E("helicopter", 1, "far")], []),
    ("industrial", "depot", 12, 290, "A jet makes passes over the depot while tanks hold it.",
     [E("soldier", 10, "near"), E("jet", 1, "far"), E("tank", 2, "far"), E("people", 2)], []),
    ("snow", "pass", 12, 280, "Jet, turrets and raiders in the pass.",
     [E("raider", 7, "near"), E("jet", 1, "far"), E("turret", 3, "flank"), E("raider", 2, "flank")], []),
    ("jungle", "river", 12, 260, "Switchers at the river with a helicopter.",
     [E("raider", 7, "near", "switch"), E("raider", 5, "far"), E("helicopter", 1, "far")], []),
    ("snow", "camp", 13, 300, "Every kind they have at the camp.",
     [E("soldier", 10, "near"), E("tank", 2, "far"), E("jet", 1, "far"), E("helicopter", 1, "far")], []),
    ("jungle", "ruins", 13, 270, "A sleeping garrison, and villagers still in the ruins.",
     [E("raider", 9, "near"), E("raider", 5, "flank", "asleep"), E("people", 3)], []),
    ("snow", "ridge", 13, 280, "Rivals, turrets, a jet and a helicopter on the ridge.",
     [E("rival", 9, "near"), E("turret", 3, "flank"), E("jet", 1, "far"), E("helicopter", 1, "far")], []),
    ("industrial", "yard", 14, 300, "Three tanks and a helicopter over the yard; workers on the loading bay.",
     [E("soldier", 11, "near"), E("tank", 3, "far"), E("helicopter", 1, "far"), E("people", 2)], []),
    ("jungle", "clearing", 14, 280, "Switchers, a jet and a helicopter in the clearing.",
     [E("raider", 9, "near"), E("raider", 4, "flank", "switch"), E("jet", 1, "far"), E("helicopter", 1, "far")], []),
    ("snow", "pass", 14, 280, "Tanks, turrets and a jet in the pass, in fog.",
     [E("soldier", 10, "near"), E("tank", 2, "far"), E("turret", 2, "flank"), E("jet", 1, "far")], []),
    ("industrial", "dock", 15, 300, "The whole dock is theirs: take it back without touching the workers.",
     [E("soldier", 12, "near"), E("tank", 2, "far"), E("helicopter", 1, "far"), E("jet", 1, "far"), E("people", 3)], []),
    ("jungle", "river", 15, 270, "A sleeping army along the river, two helicopters above.",
     [E("raider", 8, "flank", "asleep"), E("raider", 7, "near"), E("helicopter", 2, "far")], []),
    ("snow", "camp", 15, 280, "Rivals with two tanks and two jets.",
     [E("rival", 12, "near"), E("tank", 2, "far"), E("jet", 2, "far")], []),
    ("industrial", "depot", 16, 290, "Turrets, helicopters and a jet over the depot.",
     [E("soldier", 11, "near"), E("turret", 3, "flank"), E("helicopter", 2, "far"), E("jet", 1, "far")], []),
    ("jungle", "ruins", 16, 280, "Switchers and tanks in the ruins, a jet above.",
     [E("raider", 10, "near"), E("raider", 5, "flank", "switch"), E("tank", 2, "far"), E("jet", 1, "far")], []),
    ("snow", "ridge", 16, 290, "Two jets, a helicopter and a tank over the ridge, in fog.",
     [E("soldier", 13, "near"), E("tank", 1, "far"), E("helicopter", 1, "far"), E("jet", 2, "far")], []),
    ("industrial", "yard", 17, 290, "The last stand at the yard; workers on the loading bay.",
     [E("soldier", 12, "near"), E("tank", 3, "far"), E("turret", 2, "flank"), E("jet", 1, "far"), E("people", 3)], []),
    ("jungle", "clearing", 17, 270, "Switchers, helicopters and a jet.",
     [E("raider", 8, "near", "switch"), E("raider", 8, "far"), E("helicopter", 2, "far"), E("jet", 1, "far")], []),
    ("snow", "pass", 18, 290, "The rivals' full force in the pass, in fog.",
     [E("rival", 14, "near"), E("tank", 2, "far"), E("turret", 1, "flank"), E("helicopter", 1, "far"), E("jet", 1, "far")], []),
    ("industrial", "dock", 18, 280, "Every gun on the dock.",
     [E("soldier", 14, "near"), E("tank", 2, "far"), E("turret", 1, "flank"), E("helicopter", 1, "far"), E("jet", 1, "far")], []),
    ("jungle", "river", 19, 280, "The river's whole garrison.",
     [E("raider", 11, "near"), E("raider", 6, "flank", "asleep"), E("tank", 2, "far"), E("helicopter", 1, "far"), E("jet", 1, "far")], []),
    ("snow", "ridge", 12, 300, "Two bombs by the ridge path: step onto both to defuse them, then kill twelve of their guards.",
     [E("raider", 8, "near"), E("turret", 2, "flank"), E("helicopter", 1, "far"), E("raider", 4, "flank", "asleep")], ["bomb"]),
]

HOSTILE = KINDS - {"people"}
MOST_HEAVY, MOST_VEHICLES = 4, 6  # tanks, helicopters and jets; all vehicles


def hostile_count(group, wave=None):
    """How many enemies the group holds (of one wave: 1 the first, 2 the reinforcements)."""
    return sum(count for kind, count, _, flags in group if kind in HOSTILE and
               (wave is None or (wave == 2) == ("wave2" in flags)))


class MissionTableError(ValueError):
    pass


def check_rows(rows, templates, table="MISSION_ROWS", missions=MISSIONS):
    """Refuses the first bad row with one line naming the table, the row and the field.
    `templates` is the set of template names the scene can place."""
    faults = row_faults(rows, templates, table, missions)
    if faults:
        raise MissionTableError(faults[min(faults)])
    return rows


def row_faults(rows, templates, table="MISSION_ROWS", missions=MISSIONS):
    """The first fault of each bad row, by row number: one line naming the table, the row and
    the field. A table of the wrong length is refused whole."""
    if len(rows) != missions:
        raise MissionTableError(f"{table}: {len(rows)} rows, the scene has {missions} missions")
    faults = {}
    for n, row in enumerate(rows):
        try:
            check_row(n, row, templates, table)
        except MissionTableError as refused:
            faults[n] = str(refused)
    return faults


def check_row(n, row, templates, table):
    def fault(n, field, message):
        raise MissionTableError(f"{table}[{n}].{field}: {message}")

    if len(row) != 7:
        fault(n, "row", f"expected 7 fields, got {len(row)}")
    area, start, kills, limit, description, group, scripts = row
    if area not in AREA_STARTS:
        fault(n, "area", f"no map area \"{area}\" (the areas are {', '.join(AREA_STARTS)})")
    if n <= 30 and n != 24 and not (CELEBRATION_MASKS[area] >> n) & 1:
        fault(n, "area", f"mission {n} celebrates in another area than {area}")
    if start not in AREA_STARTS[area]:
        fault(n, "start", f"no start point \"{start}\" in the {area} area")
    if not isinstance(limit, (int, float)) or limit < 0:
        fault(n, "time", f"a time limit of {limit} s: it can't be negative")
    if not isinstance(description, str) or not description:
        fault(n, "description", "empty")
    for k, entry in enumerate(group):
        kind, count, where, flags = entry
        if kind not in KINDS:
            fault(n, f"group[{k}].kind", f"no template for the enemy kind \"{kind}\"")
        if TEMPLATE_OF[kind] not in templates:
            fault(n, f"group[{k}].kind", f"no template \"{TEMPLATE_OF[kind]}\"")
        if count < 1:
            fault(n, f"group[{k}].count", f"{count} enemies")
        if where not in PLACES:
            fault(n, f"group[{k}].where", f"no placement \"{where}\"")
        for flag in flags:
            if flag not in FLAGS:
                fault(n, f"group[{k}].flags", f"no flag \"{flag}\"")
        if {"asleep", "switch"} & set(flags) and kind != "raider":
            fault(n, f"group[{k}].flags", "only raiders sleep or switch")
        if {"asleep", "switch"} <= set(flags):
            # Once awake, the sleeper's script turns the chaser back on every frame the
            # player is near, so the switch could never make it stand and shoot.
            fault(n, f"group[{k}].flags", "a raider sleeps or switches, not both")
    kinds = {entry[0] for entry in group}
    if "raider" in kinds and kinds & {"soldier", "rival"}:
        fault(n, "group", "raiders run into the soldiers' fire: one or the other in a group")
    if {"soldier", "rival"} <= kinds:
        fault(n, "group", "soldiers and rivals in one group fight each other")
    heavy = sum(count for kind, count, _, _ in group if kind in ("tank", "helicopter", "jet"))
    vehicles = heavy + sum(count for kind, count, _, _ in group if kind == "turret")
    if heavy > MOST_HEAVY or vehicles > MOST_VEHICLES:
        fault(n, "group", f"{heavy} tanks, helicopters and jets, {vehicles} vehicles with the "
                          f"turrets: {MOST_HEAVY} and {MOST_VEHICLES} at most, or their blasts "
                          "overwhelm the player")
    size = hostile_count(group)
    if size == 0:
        fault(n, "group", "no enemies")
    if not isinstance(kills, int) or kills < 1 or kills > size:
        fault(n, "kills", f"a kill target of {kills} for a group of {size} enemies")
    for script in scripts:
        if script not in SCRIPTS:
            fault(n, "scripts", f"no script \"{script}\"")
    waves = [s for s in scripts if s in REINFORCEMENT_AT]
    if len(waves) > 1:
        fault(n, "scripts", "one reinforcement script a mission")
    if hostile_count(group, 2) and not waves:
        fault(n, "group", "reinforcements without a reinforcement script")
    if waves:
        if not hostile_count(group, 2):
            fault(n, "scripts", f"{waves[0]} without reinforcements (wave2) in the group")
        if hostile_count(group, 1) < REINFORCEMENT_AT[waves[0]]:
            fault(n, "group", f"{waves[0]} waits for {REINFORCEMENT_AT[waves[0]]} kills, "
                              f"the first wave has {hostile_count(group, 1)}")
    if "tutorial" in scripts and n != 0:
        fault(n, "scripts", "the tutorial plays in the first mission only")
    if "bomb" in scripts and n != 47:
        fault(n, "scripts", "the bomb mission is mission 47 (\"Levelnumber\" 47)")
    if "level10Enemies" in scripts and n != 9:
        fault(n, "scripts", "the gun hint shows in mission 9 only (\"Levelnumber\" 9)")


TEMPLATE_OF = {"soldier": "Soldier", "rival": "RivalSoldier", "raider": "Raider", "tank": "tank",
               "turret": "turret", "helicopter": "helicopter", "jet": "jet", "people": "People"}
