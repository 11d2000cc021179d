"""The levels of modes 1, 2, 3, 5, 6 and 7: the objects under Levels/ModeN, the level records
of those modes on the level controller, and the mode-2 opening (the jeep and its cut-scene).

Modes 1 and 2 are played on foot with a gun. A level is a list of missions run in order by
its mission script: gunmen to clear (each kill is one objective), then a last mission that
ends the level: creatures to hunt (the last one hit hands over to the bullet camera), gunmen,
or a checkpoint run through gates to a finish line. Coins and gun pick-ups lie along the way,
guards patrol and civilians walk the streets. Difficulty rises across the 20 levels: more and
tougher creatures, more gunmen in more waves, longer runs, time limits.

Modes 3, 5, 6 and 7 (boat, truck, helicopter, second bike mode) have no path from the menus;
each of their 20 levels is a vehicle of the mode's kind at a start, gates and a finish line.

Everything is written from the tables below: the output is the same on every run.
"""
from pathlib import Path

from scene_tools import find, mode_records

ROOT = Path(__file__).resolve().parent.parent.parent

# The city's grid (docs/content.md): streets every 46 m, 10 m wide, crossings at these
# coordinates; the river runs north of z = 245, the open ground and helipad east of x = 290.
STREET = [5.0 + 46.0 * i for i in range(7)]  # x of the north-south streets
AVENUE = [5.0 + 46.0 * j for j in range(6)]  # z of the east-west streets
GROUND_Y = 0.1

PLAYER_BODY = "PlayerRoot/PlayerMain/Body"


def crossing(i, j, dx=0.0, dz=0.0):
    return [STREET[i] + dx, GROUND_Y, AVENUE[j] + dz]


def heading(frm, to):
    """Yaw in degrees that faces from `frm` towards `to` (0 = +Z)."""
    import math
    return round(math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2])), 2)


def rounded(p):
    return [round(v, 2) for v in p]


# --- Difficulty ---------------------------------------------------------------------------
#
# One row per level number of modes 1 and 2 (both modes climb the same curve). Level 1 is
# gentle, level 20 hard; a player who stands still loses every level from 3 on (docs/content.md).
#   gunman_hp      gunman health (the pistol deals 25 a shot)
#   gunman_damage  damage of one gunman shot (at most one shot per 4 s)
#   spread         degrees a gunman's or guard's shot strays from the chest, at most
#   reaction       longest wait, in seconds, between a gunman turning and firing
#   guard_hits     hits a guard takes (bullets, grenades and knife count one each)
#   guard_damage   damage of one guard shot (one every 1.5 s while it attacks)
#   creature_speed nav-mesh speed of a creature before it runs in (3.5)
#   creature_hit   health a creature loses per hit (of 1): 0.34 is three hits, 0.15 seven
#   time           time limit in seconds of a level whose design gives none (None: untimed);
#                  the runs and the later fights set their own in MODE1 and MODE2
DIFFICULTY_COLUMNS = ("gunman_hp", "gunman_damage", "spread", "reaction", "guard_hits",
                      "guard_damage", "creature_speed", "creature_hit", "time")
DIFFICULTY = {
    1: (60, 20, 2.0, 2.0, 3, 4, 2.0, 0.34, None),
    2: (70, 25, 1.8, 1.9, 3, 5, 2.0, 0.34, None),
    3: (75, 42, 1.4, 1.8, 4, 5, 2.1, 0.3, 180),
    4: (80, 42, 1.35, 1.7, 4, 6, 2.2, 0.3, 100),
    5: (85, 43, 1.3, 1.6, 5, 6, 2.3, 0.3, None),
    6: (90, 43, 1.25, 1.5, 5, 6, 2.4, 0.27, None),
    7: (95, 44, 1.2, 1.4, 6, 7, 2.5, 0.27, None),
    8: (100, 44, 1.15, 1.35, 6, 7, 2.5, 0.25, None),
    9: (100, 44, 1.1, 1.3, 6, 7, 2.6, 0.25, None),
    10: (105, 45, 1.05, 1.25, 7, 8, 2.7, 0.25, None),
    11: (110, 45, 1.0, 1.2, 7, 8, 2.7, 0.22, None),
    12: (110, 45, 0.95, 1.1, 7, 8, 2.8, 0.22, None),
    13: (115, 46, 0.9, 1.05, 8, 9, 3.0, 0.22, None),
    14: (120, 46, 0.85, 1.0, 8, 9, 3.0, 0.2, None),
    15: (120, 46, 0.8, 0.9, 8, 9, 3.0, 0.2, None),
    16: (120, 47, 0.75, 0.85, 9, 10, 3.0, 0.2, None),
    17: (125, 47, 0.7, 0.8, 9, 10, 3.1, 0.2, None),
    18: (125, 47, 0.65, 0.7, 10, 11, 3.1, 0.2, None),
    19: (130, 48, 0.6, 0.6, 10, 11, 3.2, 0.18, None),
    20: (130, 44, 0.5, 0.5, 11, 12, 3.2, 0.17, None),
}


def difficulty(n):
    """The difficulty row of level `n` as a dict of DIFFICULTY_COLUMNS."""
    return dict(zip(DIFFICULTY_COLUMNS, DIFFICULTY[n]))


# --- Level building ------------------------------------------------------------------------

class LevelBuilder:
    """Collects one level's objects, missions and record."""

    def __init__(self, mode, number, spawn, facing, title):
        self.mode = mode
        self.number = number
        self.stats = difficulty(number)
        self.path = f"Levels/Mode{mode}/Level{number}"
        self.spawn = spawn
        self.facing = facing
        self.title = title
        self.missions = []  # (object, detail)
        self.pickups = []
        self.street = []
        self.vehicles = []
        self.time = None
        self.final_creatures = 0
        self.only_chase = False  # a ridden chase or escort: its catch moves on by itself
        self.bus = None

    # Missions ----------------------------------------------------------------------------
    def mission(self, children, title, text, points=None):
        index = len(self.missions) + 1
        name = f"Mission{index}"
        obj = {"name": name, "active": False, "children": children}
        detail = {"mission": f"{self.path}/{name}",
                  "missionDiscription": [{"name": title, "discription": text}]}
        if points:
            pname = f"Points{index}"
            detail["missionPoints"] = f"{self.path}/{pname}"
            obj_points = {"name": pname, "active": False, "children": [
                {"prefab": "prefabs/waypoint_arrow.json", "name": f"Arrow{k + 1}",
                 "position": rounded([p[0], 6.0, p[2]])} for k, p in enumerate(points)]}
            self.missions.append((obj, detail, obj_points))
        else:
            self.missions.append((obj, detail, None))

    def gunmen(self, spots):
        children = [gunman(f"Gunman{k + 1}", p, self.spawn, self.stats)
                    for k, p in enumerate(spots)]
        count = len(spots)
        self.mission(children, "GUNMEN",
                     f"Take down the {count} gunm{'a' if count == 1 else 'e'}n guarding the street."
                     if count > 1 else "Take down the gunman guarding the street.",
                     points=spots)

    def creatures(self, spots):
        children = [creature(f"Creature{k + 1}", p, self.spawn, self.stats)
                    for k, p in enumerate(spots)]
        self.final_creatures = len(spots)
        count = len(spots)
        self.mission(children, "HUNT",
                     "A creature is loose in the city. Hunt it down." if count == 1 else
                     f"{count} creatures are loose in the city. Hunt them all down.")

    def checkpoint_run(self, gates, finish, vehicle=None):
        """Gates in order, each switching on the next, then the finish line (which stops the
        level's `vehicle`, when it has one)."""
        names = [f"Gate{k + 1}" for k in range(len(gates))] + ["Finish"]
        children = []
        points = gates + [finish]
        for k, p in enumerate(points):
            nxt = points[k + 1] if k + 1 < len(points) else None
            prev = points[k - 1] if k > 0 else self.spawn
            yaw = heading(prev, p)
            if nxt is None:
                line = {"prefab": "prefabs/finish_line.json", "name": "Finish",
                        "active": False, "position": rounded(p), "rotation": [0, yaw, 0]}
                if vehicle:
                    line["overrides"] = [{"path": "", "type": "CheckPointLevelComplete",
                                          "fields": {"PlayerBike": f"{self.path}/{vehicle}"}}]
                children.append(line)
                continue
            item = {"prefab": "prefabs/checkpoint_gate.json", "name": names[k],
                    "position": rounded(p), "rotation": [0, yaw, 0],
                    "overrides": [{"path": "", "type": "NextMisson",
                                   "fields": {"onNextCheckPoint": f"{self.path}/Mission"
                                              f"{len(self.missions) + 1}/{names[k + 1]}"}}]}
            if k > 0:
                item["active"] = False
            children.append(item)
        self.mission(children, "CHECKPOINTS",
                     f"Run through the {len(gates)} checkpoints, then cross the finish line.",
                     points=points[:1])

    def coins_along(self, a, b, count):
        for k in range(count):
            t = (k + 1) / (count + 1)
            p = [a[0] + (b[0] - a[0]) * t, 1.0, a[2] + (b[2] - a[2]) * t]
            self.pickups.append({"prefab": "prefabs/coin.json",
                                 "name": f"Coin{len(self.pickups) + 1}", "position": rounded(p)})

    def gun_pickup(self, p, index):
        self.pickups.append({"prefab": "prefabs/gun_pickup.json",
                             "name": f"GunPickUp{len(self.pickups) + 1}",
                             "position": rounded([p[0], 1.0, p[2]]),
                             "overrides": [{"path": "", "type": "GunPickUp",
                                            "fields": {"index": index}}]})

    def guard(self, route):
        n = len([s for s in self.street if s["name"].startswith("Guard")]) + 1
        name = f"Guard{n}"
        self.street.append({"prefab": "prefabs/guard.json", "name": name,
                            "position": rounded(route[0]),
                            "overrides": [{"path": "", "type": "Patrol_1",
                                           "fields": guard_fields(self.stats, [
                                               f"{self.path}/Street/{name}Route/P{k}"
                                               for k in range(len(route))])}]})
        self.street.append({"name": f"{name}Route", "children": [
            {"name": f"P{k}", "position": rounded(p)} for k, p in enumerate(route)]})

    def civilians(self, spots):
        for p in spots:
            n = len([s for s in self.street if s["name"].startswith("Civilian")]) + 1
            self.street.append({"prefab": "prefabs/civilian.json", "name": f"Civilian{n}",
                                "position": rounded(p), "rotation": [0, (n * 97) % 360, 0]})

    # Output --------------------------------------------------------------------------------
    def level_object(self):
        children = [{"name": "Spawn", "position": rounded(self.spawn),
                     "rotation": [0, self.facing, 0]}]
        details = []
        for obj, detail, points in self.missions:
            children.append(obj)
            if points:
                children.append(points)
            details.append(detail)
        children.extend(self.vehicles)
        if self.pickups:
            children.append({"name": "Pickups", "children": self.pickups})
        if self.street:
            children.append({"name": "Street", "children": self.street})
        objectives = self.final_creatures if self.final_creatures else 1
        script = {"type": "LevelsScript", "currentMissionObjectives": objectives,
                  "CutsceneTime": 2.0, "missionsDetail": details}
        if self.only_chase:
            script["isOnlyChase"] = True
        if self.bus:
            script.update(isBusLevel=True, bus=self.bus)
        return {"name": f"Level{self.number}", "active": False, "components": [script],
                "children": children}

    def record(self):
        objectives = self.final_creatures if self.final_creatures else 1
        rec = {"LevelObject": self.path, "SpawnPoint": f"{self.path}/Spawn",
               "Objective": objectives, "Instruction": self.title}
        if self.time:
            rec["isTimeBased"] = True
            rec["LevelTime"] = float(self.time)
        return rec


def gunman(name, p, spawn, stats):
    return {"prefab": "prefabs/gunman.json", "name": name, "position": rounded(p),
            "rotation": [0, heading(p, spawn), 0],
            "overrides": [{"path": "", "type": "EnemyAi", "fields": {
                "hitPoints": stats["gunman_hp"], "shotDamage": stats["gunman_damage"],
                "spread": stats["spread"], "reactionTime": stats["reaction"]}}]}


def creature(name, p, spawn, stats):
    return {"prefab": "prefabs/creature.json", "name": name, "position": rounded(p),
            "rotation": [0, heading(p, spawn), 0],
            "overrides": [{"path": "", "type": "EnemyAIAgent",
                           "fields": {"targret": PLAYER_BODY, "damageVal": stats["creature_hit"]}},
                          {"path": "", "type": "NavMeshAgent",
                           "fields": {"speed": stats["creature_speed"]}}]}


def guard_fields(stats, points):
    return {"points": points, "health": stats["guard_hits"], "shotDamage": stats["guard_damage"],
            "spread": stats["spread"]}


# --- Modes 1 and 2: on foot --------------------------------------------------------------

def down_street(origin, direction, distance, side=0.0):
    """A point `distance` metres from `origin` along a street direction ('N', 'S', 'E', 'W'),
    `side` metres to the right of the street's centre line."""
    if direction in ("NE", "NW"):
        corner = [origin[0], origin[1], origin[2] + 46.0]
        return down_street(corner, direction[1], distance - 46.0, side)
    dx, dz = {"N": (0, 1), "S": (0, -1), "E": (1, 0), "W": (-1, 0)}[direction]
    rx, rz = dz, -dx
    return [origin[0] + dx * distance + rx * side, GROUND_Y, origin[2] + dz * distance + rz * side]


def foot_level(mode, n, spawn_cell, design):
    """One on-foot level from its design: a dict of
       facing: street direction the player faces at the start,
       waves: gunman waves, each a list of (direction, distance, side),
       hunt: list of (direction, distance, side) creature spots, with speed and damage,
       run: list of crossing cells (i, j) for the gates; the finish is the last,
       time, coins, guards, civilians, pickup."""
    spawn = design.get("spawn") or crossing(*spawn_cell)
    facing_dir = design.get("facing", "N")
    facing = {"N": 0.0, "E": 90.0, "S": 180.0, "W": -90.0}[facing_dir]
    level = LevelBuilder(mode, n, spawn, facing, design["title"])
    ridden_missions(level)
    for wave in design.get("waves", []):
        level.gunmen([down_street(spawn, d, dist, side) for d, dist, side in wave])
    if "hunt" in design:
        level.creatures([down_street(spawn, d, dist, side) for d, dist, side in design["hunt"]])
    if "run" in design:
        cells = design["run"]
        points = [crossing(i, j) for i, j in cells]
        level.checkpoint_run(points[:-1], points[-1])
        previous = spawn
        for p in points:
            level.coins_along(previous, p, design.get("coins", 0))
            previous = p
    if "pickup" in design:
        index, direction, distance = design["pickup"]
        level.gun_pickup(down_street(spawn, direction, distance), index)
    for route in design.get("guards", []):
        level.guard([crossing(i, j) for i, j in route])
    if design.get("civilians"):
        level.civilians([down_street(spawn, d, dist, 3.5) for d, dist in design["civilians"]])
    level.time = design.get("time") or level.stats["time"]
    return level


# Mode 1: twenty levels spread over the city, from one creature in the plaza to three waves
# of gunmen and six tough creatures against the clock. Spots are (street direction from the
# spawn, metres, metres to the side).
MODE1 = [
    ((2, 2), {"title": "First blood", "facing": "E", "hunt": [("E", 45, 0)]}),
    ((4, 1), {"title": "Pair of hunters", "facing": "N", "hunt": [("N", 45, 1), ("N", 60, -1)],
              "civilians": [("S", 12), ("E", 15)]}),
    ((1, 3), {"title": "Gunman at the corner", "facing": "E",
              "waves": [[("E", 35, 3)]], "hunt": [("E", 50, 0), ("N", 45, 0)]}),
    ((1, 1), {"title": "Street run", "facing": "E", "run": [(2, 1), (3, 1), (3, 2), (4, 2)],
              "coins": 2, "pickup": (2, "E", 8), "guards": [[(3, 1), (3, 2)]]}),
    ((5, 2), {"title": "Three from the dark", "facing": "W",
              "hunt": [("W", 45, 0), ("N", 50, 0), ("S", 50, 0)],
              "guards": [[(5, 3), (6, 3)]]}),
    ((2, 4), {"title": "Clear the avenue", "facing": "E",
              "waves": [[("E", 30, 3), ("E", 45, -3)]],
              "hunt": [("E", 55, 0), ("S", 45, 0)], "civilians": [("W", 10), ("N", 14)]}),
    ((1, 4), {"title": "Night run", "facing": "E",
              "run": [(2, 4), (3, 4), (3, 3), (4, 3), (4, 4)], "coins": 2, "time": 100,
              "guards": [[(3, 4), (3, 3)]]}),
    ((4, 3), {"title": "Crossfire", "facing": "N",
              "waves": [[("N", 30, 3), ("E", 35, -3), ("W", 35, 3)]],
              "guards": [[(3, 3), (3, 4)]]}),
    ((3, 1), {"title": "Gunmen first", "facing": "W",
              "waves": [[("W", 32, 3), ("N", 36, -3)]],
              "hunt": [("W", 55, 0), ("N", 55, 0), ("E", 50, 0)]}),
    ((5, 4), {"title": "Four against the clock", "facing": "S",
              "hunt": [("S", 45, 0), ("W", 45, 0), ("S", 60, 2), ("W", 60, -2)], "time": 120, "guards": [[(6, 4), (6, 3)]]}),
    ((0, 1), {"title": "Long run", "facing": "E",
              "run": [(1, 1), (1, 2), (2, 2), (3, 2), (3, 3), (4, 3)], "coins": 2,
              "time": 120, "pickup": (5, "E", 10), "guards": [[(2, 2), (3, 2)]]}),
    ((2, 3), {"title": "Armed and dangerous", "facing": "N",
              "waves": [[("N", 30, 3), ("E", 34, -3), ("S", 32, 3)]],
              "hunt": [("N", 55, 0), ("E", 55, 0), ("W", 55, 0)],
              "civilians": [("W", 12), ("S", 16)]}),
    ((4, 2), {"title": "Pack of five", "facing": "E",
              "hunt": [("E", 45, 0), ("N", 45, 0), ("S", 45, 0), ("W", 45, 0), ("E", 65, 2)], "guards": [[(5, 2), (5, 1)]]}),
    ((6, 1), {"title": "Guarded run", "facing": "N",
              "run": [(6, 2), (5, 2), (5, 3), (4, 3), (4, 4)], "coins": 2, "time": 100,
              "guards": [[(5, 2), (5, 3)], [(4, 3), (4, 4)]]}),
    ((3, 4), {"title": "Hold the square", "facing": "S",
              "waves": [[("S", 30, 3), ("E", 32, -3), ("W", 32, 3), ("N", 30, -3)]],
              "hunt": [("S", 55, 0), ("E", 55, 0), ("W", 55, 0), ("N", 40, 0)], "time": 160, "pickup": (5, "S", 14)}),
    ((1, 2), {"title": "Two waves", "facing": "E",
              "waves": [[("E", 30, 3), ("N", 30, -3)],
                        [("S", 34, 3), ("E", 40, -3), ("N", 40, 3)]],
              "hunt": [("E", 60, 0), ("N", 60, 0), ("S", 60, 0)],
              "pickup": (1, "E", 14)}),
    ((0, 4), {"title": "Harbour run", "facing": "E",
              "run": [(1, 4), (1, 5), (2, 5), (3, 5), (3, 4), (4, 4), (4, 5)], "coins": 2,
              "time": 130, "guards": [[(2, 5), (3, 5)]]}),
    ((5, 3), {"title": "Six hunters", "facing": "W",
              "hunt": [("W", 45, 0), ("N", 45, 0), ("S", 45, 0), ("E", 45, 0), ("W", 65, 2),
                       ("N", 65, -2)], "time": 140, "pickup": (1, "W", 12),
              "guards": [[(4, 3), (4, 2)], [(6, 3), (6, 4)]]}),
    ((2, 1), {"title": "Siege", "facing": "N",
              "waves": [[("N", 30, 3), ("E", 32, -3), ("W", 32, 3), ("S", 30, -3)]],
              "hunt": [("N", 55, 0), ("E", 55, 0), ("W", 55, 0), ("S", 40, 0), ("N", 70, 2)], "time": 200, "pickup": (5, "N", 14),
              "civilians": [("E", 12), ("W", 14)]}),
    ((3, 3), {"title": "The last stand", "facing": "E",
              "waves": [[("E", 30, 3), ("N", 32, -3), ("S", 32, 3)],
                        [("W", 32, 3), ("E", 42, -3), ("N", 42, 3)]],
              "hunt": [("E", 55, 0), ("N", 55, 0), ("S", 55, 0), ("W", 55, 0), ("E", 70, 2),
                       ("N", 70, -2)], "time": 260, "pickup": (5, "E", 14), "guards": [[(4, 3), (4, 4)]]}),
]

# Mode 2: every level starts on the jeep at one crossing after the opening cut-scene, facing
# north; the player on the jeep turns at most a quarter turn either way, so the fights come
# from the north: down the street ahead ("N"), or from the next avenue east or west ("NE",
# "NW": to the next crossing north, then along the avenue). The runs climb down and go north.
JEEP_CELL = (3, 2)
MODE2 = [
    {"title": "Jeep patrol", "facing": "N", "hunt": [("N", 45, 0)]},
    {"title": "Two on the road", "facing": "N", "hunt": [("N", 45, 0), ("NE", 66, 0)]},
    {"title": "Roadblock", "facing": "N", "waves": [[("N", 30, 3)]],
     "hunt": [("N", 55, 0), ("NW", 66, 0)]},
    {"title": "Drive-by run", "facing": "N", "run": [(3, 3), (4, 3), (4, 4)], "coins": 2,
     "guards": [[(4, 3), (4, 4)]]},
    {"title": "Three at the crossing", "facing": "N",
     "hunt": [("N", 45, 0), ("NE", 70, 0), ("NW", 70, 0)],
     "civilians": [("N", 12), ("N", 20)]},
    {"title": "Ambush", "facing": "N", "waves": [[("N", 30, 3), ("N", 36, -3)]],
     "hunt": [("N", 55, 0), ("NW", 70, 0)]},
    {"title": "Night drive", "facing": "N", "run": [(3, 3), (2, 3), (2, 4), (1, 4)], "coins": 2,
     "time": 90, "guards": [[(2, 3), (2, 4)]]},
    {"title": "Crossfire at the jeep", "facing": "N",
     "waves": [[("N", 30, 3), ("N", 38, -3), ("N", 60, 3)]], "guards": [[(4, 2), (4, 1)]]},
    {"title": "Convoy guard", "facing": "N", "waves": [[("N", 30, 3), ("N", 40, -3)]],
     "hunt": [("N", 55, 0), ("NW", 70, 0), ("NE", 70, 0)]},
    {"title": "Four against the clock", "facing": "N",
     "hunt": [("N", 45, 0), ("NE", 66, 0), ("NW", 66, 0), ("N", 80, 0)],
     "time": 120},
    {"title": "Supply run", "facing": "N", "run": [(3, 3), (3, 4), (4, 4), (5, 4), (5, 5)],
     "coins": 2, "time": 120, "pickup": (5, "N", 14), "guards": [[(3, 4), (4, 4)]]},
    {"title": "Hostile streets", "facing": "N",
     "waves": [[("N", 30, 3), ("N", 36, -3), ("N", 48, 3)]],
     "hunt": [("N", 55, 0), ("NE", 70, 0), ("NW", 70, 0)],
     "civilians": [("N", 12), ("N", 18)]},
    {"title": "Pack of five", "facing": "N",
     "hunt": [("N", 45, 0), ("NE", 66, 0), ("NW", 66, 0), ("N", 80, 0), ("NE", 85, 0)], "guards": [[(4, 2), (4, 3)]]},
    {"title": "Guarded run", "facing": "N", "run": [(3, 3), (2, 3), (2, 4), (1, 4), (1, 5)],
     "coins": 2, "time": 100, "guards": [[(2, 3), (2, 4)]]},
    {"title": "Hold the jeep", "facing": "N",
     "waves": [[("N", 30, 3), ("N", 36, -3), ("N", 44, 3), ("N", 52, -3)]],
     "hunt": [("N", 60, 0), ("NE", 66, 0), ("NW", 66, 0), ("N", 90, 0)],
     "time": 160, "pickup": (5, "N", 14)},
    {"title": "Two waves", "facing": "N",
     "waves": [[("N", 30, 3), ("N", 36, -3)], [("N", 40, 3), ("N", 48, -3), ("N", 60, 3)]],
     "hunt": [("N", 70, 0), ("NE", 70, 0), ("NW", 70, 0)],
     "pickup": (1, "N", 14)},
    {"title": "River run", "facing": "N",
     "run": [(3, 3), (3, 4), (2, 4), (2, 5), (1, 5), (0, 5)], "coins": 2, "time": 120,
     "guards": [[(2, 4), (2, 5)]]},
    {"title": "Six hunters", "facing": "N",
     "hunt": [("N", 45, 0), ("NE", 66, 0), ("NW", 66, 0), ("N", 80, 0), ("NE", 85, 0),
              ("NW", 85, 0)], "time": 140, "pickup": (1, "N", 12),
     "guards": [[(4, 2), (4, 3)], [(2, 2), (2, 1)]]},
    {"title": "Siege", "facing": "N",
     "waves": [[("N", 30, 3), ("N", 36, -3), ("N", 44, 3), ("N", 52, -3)]],
     "hunt": [("N", 60, 0), ("NE", 66, 0), ("NW", 66, 0), ("N", 90, 0), ("NE", 90, 0)], "time": 200, "pickup": (5, "N", 14),
     "civilians": [("N", 12), ("N", 20)]},
    {"title": "The last convoy", "facing": "N",
     "waves": [[("N", 30, 3), ("N", 36, -3), ("N", 44, 3)],
               [("N", 40, -3), ("N", 50, 3), ("N", 60, -3)]],
     "hunt": [("N", 70, 0), ("NE", 66, 0), ("NW", 66, 0), ("N", 100, 0), ("NE", 90, 0),
              ("NW", 90, 0)], "time": 260,
     "pickup": (5, "N", 14)},
]


JEEP_PREFAB = ROOT / "data" / "prefabs" / "jeep.json"


def jeep_look():
    """The jeep's body, cabin and wheels as its prefab draws them, standing on the ground, and
    nothing else of it: the opening's parked and arriving jeeps are scenery."""
    import json
    jeep = json.loads(JEEP_PREFAB.read_text())["objects"][0]

    def drawn(o):
        parts = [drawn(c) for c in o.get("children", []) if c["name"] in ("Body", "Cabin", "Glass", "Model")
                 or c["name"].startswith("Wheel")]
        kept = {"name": o["name"], "position": o.get("position", [0, 0, 0])}
        if "scale" in o:
            kept["scale"] = o["scale"]
        kept["components"] = [c for c in o.get("components", []) if c["type"] in ("MeshFilter", "MeshRenderer")]
        if parts:
            kept["children"] = parts
        return kept

    look = drawn(jeep)
    look.update(name="Look", position=[0, jeep["position"][1], 0])
    return look


def jeep_spot():
    return crossing(*JEEP_CELL)


def write_opening(scene):
    """The mode-2 opening: the jeep at its crossing, its seat, the cut-scene set and the
    jeep that stands in its place once the cut-scene is over."""
    jeep = find(scene, "Opening/Jeep")
    spot = jeep_spot()
    jeep["position"] = [spot[0], 0.0, spot[2]]
    jeep["rotation"] = [0, 0, 0]
    jeep["children"] = [{"name": "Seat", "position": [0, 1.5, 0]}]
    # The jeep's body belongs to the mode-2 environment, which only mode 2 switches on: the
    # other modes' levels run through this crossing.
    env = find(scene, "Environment/Mode2")
    env["children"] = [
        {"name": "JeepBody", "position": [spot[0], 0.0, spot[2]],
         "components": [{"type": "BoxCollider", "center": [0, 0.7, 0], "size": [2.2, 1.4, 4.5]}],
         "children": [jeep_look()]}]
    ref = find(scene, "Opening/JeepRef")
    ref["position"] = [spot[0], 0.0, spot[2]]
    ref["children"] = [
        {"name": "Flag", "position": [0.9, 1.4, -1.8],
         "components": [{"type": "MeshFilter", "mesh": "models/props.glb#Flag"},
                        {"type": "MeshRenderer", "materials": ["materials/model.json"]}]}]
    cut = find(scene, "Opening/CutScene")
    arrive = [spot[0], 0.0, spot[2] - 40.0]
    cut["children"] = [
        {"name": "Camera", "position": [spot[0] + 12.0, 6.0, spot[2] - 20.0],
         "rotation": [15, heading([spot[0] + 12.0, 0, spot[2] - 20.0], spot), 0],
         "components": [{"type": "Camera", "fieldOfView": 55}]},
        {"name": "ArrivingJeep", "position": arrive,
         "components": [{"type": "SplineMover", "loop": False,
                         "waypoints": ["Opening/CutScene/Route/P0", "Opening/CutScene/Route/P1"]}],
         "children": [jeep_look()]},
        {"name": "Route", "children": [{"name": "P0", "position": arrive},
                                       {"name": "P1", "position": [spot[0], 0.0, spot[2]]}]}]


# --- Modes 3, 5, 6, 7: vehicle levels --------------------------------------------------------

def vehicle_level(mode, n, prefab_kind, start, gates, finish, title):
    level = LevelBuilder(mode, n, start, heading(start, gates[0]), title)
    level.checkpoint_run(gates, finish, vehicle="Vehicle")
    vehicle = {"prefab": f"prefabs/{prefab_kind}_{(n - 1) % 5 + 1}.json", "name": "Vehicle",
               "position": rounded([start[0], start[1] + 0.5, start[2]]),
               "rotation": [0, heading(start, gates[0]), 0]}
    level.vehicles.append(vehicle)
    level.coins_along(start, gates[0], 3)
    if n >= 10:
        level.time = TIME_LIMITS.get(prefab_kind, (120, 90))[0 if n < 15 else 1]
    return level


# Seconds for the timed levels (10 to 14, then 15 to 20). A truck is slow through the road
# loop's corners, where it backs round: its runs get longer.
TIME_LIMITS = {"truck": (150, 130)}


def road_course(n):
    """A checkpoint course along the city's road loop, longer for later levels."""
    loop = [crossing(i, 0) for i in range(7)] + [crossing(6, j) for j in range(1, 6)] + \
           [crossing(i, 5) for i in range(5, -1, -1)] + [crossing(0, j) for j in range(4, 0, -1)]
    first = (n * 3) % len(loop)
    length = 3 + n // 4
    points = [loop[(first + k) % len(loop)] for k in range(length + 2)]
    return points[0], points[1:-1], points[-1]


def river_course(n):
    # North of the pier (which reaches z = 256 at x = 48..54), so no course runs into it.
    xs = [20.0 + 30.0 * k for k in range(11)]
    z = 262.0
    length = 3 + n // 5
    start_k = n % 3
    points = [[xs[min(start_k + k, 10)], -0.4, z + (3.0 if k % 2 else -3.0)]
              for k in range(length + 2)]
    return points[0], points[1:-1], points[-1]


def air_course(n):
    base = [321.0, 0.2, 120.0]
    length = 3 + n // 5
    points = [base]
    for k in range(length + 1):
        points.append([321.0 + (-1) ** k * 15.0, 0.2, 60.0 + 25.0 * ((k + n) % 6)])
    return points[0], points[1:-1], points[-1]


VEHICLE_MODES = [
    (3, "boat", river_course, "River race"),
    (5, "truck", road_course, "Haulage run"),
    (6, "helicopter", air_course, "Flight course"),
    (7, "bike", road_course, "Street race"),
]


# --- The vehicle parked at the start (modes 1 and 2) -----------------------------------------

PARKED_HEIGHT = 0.75  # the vehicles' origin above the street when they stand on their wheels


def park_vehicle(level, side=3.0, behind=0.0):
    """The spot where the level's vehicle (the garage's bike or car, vehicles.py) stands at
    the start: `side` metres to the right of the spawn and `behind` metres back, facing the
    same way."""
    import math
    yaw = math.radians(level.facing)
    right = [math.cos(yaw), -math.sin(yaw)]
    ahead = [math.sin(yaw), math.cos(yaw)]
    spot = [level.spawn[0] + right[0] * side - ahead[0] * behind, PARKED_HEIGHT,
            level.spawn[2] + right[1] * side - ahead[1] * behind]
    level.vehicles.append({"name": "VehicleSpot", "position": rounded(spot),
                           "rotation": [0, level.facing, 0]})
    return level


# --- Ridden missions before the fights (modes 1 and 2) -------------------------------------
#
# A chase: a getaway car (a city car driven by the AI, tagged "EndGame") flees along a route
# of crossings; coming within CHASE_CATCH metres catches it (a pure chase: the next mission
# follows 3 s later), and the fail trigger at the route's end loses the level when it gets
# away. On its way it crosses a gate that opens two checkpoint markers for the player, and
# a stretch of street where a passing vehicle is heard from the chase camera.
# An escort: a bus waits at the start and drives off when the briefing closes; the mission
# is done when it reaches its stop.

CHASE_CATCH = 10.0
RIDDEN = {
    (1, 8): {"chase": [(4, 4), (5, 4), (5, 5), (4, 5), (3, 5), (2, 5)], "lead": ("N", 15.0)},
    (1, 13): {"escort": [(5, 2), (5, 3), (6, 3)], "lead": ("E", 10.0)},
    (2, 8): {"chase": [(3, 4), (4, 4), (4, 5), (3, 5), (2, 5), (1, 5)], "lead": ("N", 20.0)},
}
CAR_PREFAB = ROOT / "data" / "prefabs" / "city_car_2.json"
BUS_PREFAB = ROOT / "data" / "prefabs" / "city_car_3.json"


def inline_car(prefab, name, path, position, yaw, tag, driver_fields):
    """A copy of a city-car prefab as a plain object at `path` (so it can carry the chase's
    components), its AI driver following `driver_fields`."""
    import json
    car = json.loads(prefab.read_text())["objects"][0]
    car = json.loads(json.dumps(car).replace(f'"{car["name"]}/', f'"{path}/'))
    car.update(name=name, tag=tag, position=rounded(position), rotation=[0, yaw, 0])
    for component in car["components"]:
        if component["type"] == "CarAIDriver":
            component.update(driver_fields)
    return car


def trigger_box(name, position, yaw, size, components, children=()):
    return {"name": name, "layer": 15, "position": rounded(position), "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "center": [0, 2, 0], "size": size,
                            "isTrigger": True}] + components, "children": list(children)}


def route_points(level, cells, start):
    """The route's waypoint objects (`Route/P0..`) and their paths."""
    points = [crossing(i, j) for i, j in cells]
    level.vehicles.append({"name": "Route", "children": [
        {"name": f"P{k}", "position": rounded([p[0], 0.7, p[2]])} for k, p in enumerate(points)]})
    return points, [f"{level.path}/Route/P{k}" for k in range(len(points))]


def route_car(level, cells, lead, prefab, name, tag, cruise, corner):
    """The AI car of a ridden mission, `lead` (street direction, metres) from the spawn, with
    its route of crossings (`Route/P0..`) to drive once; also the route's points."""
    start = down_street(level.spawn, lead[0], lead[1])
    points, paths = route_points(level, cells, start)
    mpath = f"{level.path}/Mission{len(level.missions) + 1}"
    car = inline_car(prefab, name, f"{mpath}/{name}", [start[0], 0.7, start[2]],
                     heading(start, points[0]), tag,
                     {"waypoints": paths, "loop": False, "cruiseSpeed": cruise, "cornerSpeed": corner})
    return car, start, points, f"{mpath}/{name}"


def chase_mission(level, cells, lead):
    car, start, points, _ = route_car(level, cells, lead, CAR_PREFAB, "GetawayCar", "EndGame", 24.0, 10.0)
    car["components"].append({"type": "CheckDistance", "Dis": CHASE_CATCH})
    gate_at, sound_at = points[0], points[1]
    gate = trigger_box("CarGate", gate_at, heading(start, gate_at), [10, 4, 1.5],
                       [{"type": "CheckEnemyCarCrossTrigger"}], [
                           trigger_box(f"Marker{k}", [gate_at[0] + side, gate_at[1], gate_at[2]], 0,
                                       [3, 4, 3],
                                       [{"type": "CheckEnemyCarCrossTriggerForCheckPoints",
                                         "isChild": True}])
                           for k, side in enumerate((-3.0, 3.0))])
    for marker in gate["children"]:
        marker["active"] = False
        marker["position"] = [(-3.0 if marker["name"] == "Marker0" else 3.0), 0, 0]
    sound = trigger_box("PassingSound", sound_at, 0, [10, 4, 10], [
        {"type": "AudioSource", "playOnAwake": False,
         "clip": {"type": "AudioClip", "name": "car_passing", "length": 1.5}},
        {"type": "Playaudio"}])
    end = trigger_box("GetAway", points[-1], 0, [10, 4, 10], [{"type": "LastPathTrigger"}])
    level.mission([car, gate, sound, end], "CHASE",
                  "A getaway car is fleeing. Get on and catch it before it gets away.")
    level.only_chase = True


def escort_mission(level, cells, lead):
    bus, _, points, bus_path = route_car(level, cells, lead, BUS_PREFAB, "Bus", "Bike", 20.0, 8.0)
    for component in bus["components"]:
        if component["type"] == "Rigidbody":
            component["isKinematic"] = True  # it waits for the briefing to close
    stop = {"name": "BusStop", "position": rounded(points[-1]),
            "components": [{"type": "CheckDistance", "Dis": 8.0}]}
    level.mission([bus, stop], "ESCORT",
                  "The bus leaves when you are ready. Ride along to its stop.")
    level.only_chase = True
    level.bus = bus_path


def ridden_missions(level):
    spec = RIDDEN.get((level.mode, level.number))
    if not spec:
        return
    if "chase" in spec:
        chase_mission(level, spec["chase"], spec["lead"])
    else:
        escort_mission(level, spec["escort"], spec["lead"])


# --- Writing into the scene ----------------------------------------------------------------

def apply(scene):
    """Writes the story levels into `scene`: the level objects under Levels/ModeN and the
    level records of modes 1, 2, 3, 5, 6 and 7 (the frame leaves both empty)."""
    levels_root = find(scene, "Levels")
    by_name = {c["name"]: c for c in levels_root["children"]}

    def put(mode, builders):
        by_name[f"Mode{mode}"]["children"] = [b.level_object() for b in builders]
        records = mode_records(scene, mode)
        records.clear()
        records.extend(b.record() for b in builders)

    put(1, [park_vehicle(foot_level(1, k + 1, cell, design))
            for k, (cell, design) in enumerate(MODE1)])
    # Mode 2: the car stands behind the jeep (4.5 m long) at its crossing, out of the way of
    # the fights, which come from the north.
    put(2, [park_vehicle(foot_level(2, k + 1, JEEP_CELL, dict(design, spawn=jeep_spot())), 0.0, 7.0)
            for k, design in enumerate(MODE2)])
    write_opening(scene)
    for mode, kind, course, title in VEHICLE_MODES:
        builders = []
        for n in range(1, 21):
            start, gates, finish = course(n)
            builders.append(vehicle_level(mode, n, kind, start, gates, finish,
                                          f"{title} {n}"))
        put(mode, builders)
