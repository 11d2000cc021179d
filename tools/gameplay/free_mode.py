"""Mode 4, the free-roaming city: Levels/FreeModeCity with its mission markers, civilians and
traffic, the mission templates under MissionTemplates, the call system's `missions` and the
mode's level record.

A free-mode mission is a switched-off template (a `LevelsScript` with its missions); a call or a
marker makes a live copy of it. Objectives that have no trigger of their own to count them
(a coin, a gate, the weapon pick-up, a creature's death) switch on a small "step" object whose
`LevelStartCalls` tells the copy's mission script that one objective is done.

The level controller's own objective count must not reach 0 during a free-mode mission (that
would end the whole free-mode level), so each template's script starts the controller's count
at FREE_MODE_OBJECTIVES, far above any kill count of a mission.
"""
import json
from pathlib import Path

import scene_tools

ROOT = Path(__file__).resolve().parent.parent.parent
FREE_MODE_OBJECTIVES = 100
PLAYER_BODY = "PlayerRoot/PlayerMain/Body"
TEMPLATES = "MissionTemplates"
CITY_CONTENT = "Levels/FreeModeCity"
ROAD_LOOP = 22  # City/RoadLoop/WP0..WP21

# Where the player starts: a crossing in the middle of the city, facing north.
SPAWN = (143.0, 0.1, 143.0)
# The ground's extent (docs/content.md): the city, the open ground east of it, the river and the
# far bank north. Invisible walls stand just outside it; the river itself fails the level.
WORLD_X = (0.0, 356.0)
WORLD_Z = (0.0, 290.0)
WALL_HEIGHT = 12.0
GUARD_HITS = 8  # hits a free-mode guard takes


def bounds():
    """Four invisible walls round the ground, on the Default layer so walking bodies, cars and
    shots meet them."""
    (x0, x1), (z0, z1) = WORLD_X, WORLD_Z
    cx, cz = (x0 + x1) / 2.0, (z0 + z1) / 2.0
    width, depth = x1 - x0 + 2.0, z1 - z0 + 2.0
    walls = {"West": ((x0 - 0.5, cz), (1.0, depth)), "East": ((x1 + 0.5, cz), (1.0, depth)),
             "South": ((cx, z0 - 0.5), (width, 1.0)), "North": ((cx, z1 + 0.5), (width, 1.0))}
    return {"name": "Bounds", "children": [
        {"name": f"{side}Wall", "static": True,
         "position": [x, WALL_HEIGHT / 2.0 - 1.0, z],
         "components": [{"type": "BoxCollider", "size": [sx, WALL_HEIGHT, sz]}]}
        for side, ((x, z), (sx, sz)) in walls.items()]}


def waypoint(index):
    return f"City/RoadLoop/WP{index % ROAD_LOOP}"


def road_loop_from(start):
    """The road loop's waypoints in driving order, beginning with the one after `start`."""
    return [waypoint(start + 1 + k) for k in range(ROAD_LOOP)]


def instance(prefab, name, position, overrides=(), rotation=None, active=None):
    obj = {"prefab": f"prefabs/{prefab}.json", "name": name, "position": list(position)}
    if rotation is not None:
        obj["rotation"] = list(rotation)
    if active is not None:
        obj["active"] = active
    if overrides:
        obj["overrides"] = list(overrides)
    return obj


def fields(component, path="", **values):
    return {"path": path, "type": component, "fields": values}


def step(name, template, method, argument=None):
    """A switched-off object that, once switched on, tells the mission script `method`."""
    binding = {"target": f"{TEMPLATES}/{template}", "component": "LevelsScript", "method": method}
    if argument is not None:
        binding["argument"] = argument
    return {"name": name, "active": False,
            "components": [{"type": "LevelStartCalls", "onStart": [binding]}]}


def mission_script(missions):
    return {"type": "LevelsScript", "CutsceneTime": 3.0,
            "currentMissionObjectives": FREE_MODE_OBJECTIVES, "missionsDetail": missions}


def mission_detail(template, group, title, text):
    return {"mission": f"{TEMPLATES}/{template}/{group}",
            "missionDiscription": [{"name": title, "discription": text}]}


def supplies(ammo_at):
    """Ammunition for a fight, lying near where it starts; taken once per mission copy."""
    return {"name": "Supplies", "children": [instance("free_mode_ammo", f"Ammo{k}", pos)
                                             for k, pos in enumerate(ammo_at)]}


def template(name, missions, groups, extra=()):
    return {"name": name, "active": False, "components": [mission_script(missions)],
            "children": list(groups) + list(extra)}


# ---- the six missions -------------------------------------------------------------------

PARK_CREATURES = [(110, 110), (130, 112), (118, 131)]
PARK_PATROL = [(106, 106), (134, 106), (134, 134), (106, 134)]


def park_hunt():
    """Creatures roam the park; each death is counted twice: by the creature itself and by
    the step it switches on, so the mission ends with the last step."""
    name = "ParkHunt"
    base = f"{TEMPLATES}/{name}"
    points = [{"name": f"P{k}", "position": [x, 0.2, z]} for k, (x, z) in enumerate(PARK_PATROL)]
    children = []
    for k, (x, z) in enumerate(PARK_CREATURES):
        children.append(instance("creature", f"Creature{k}", (x, 0.2, z), [
            fields("EnemyAIAgent", EnemyAttack=False, targret=PLAYER_BODY,
                   ObjectEnable=f"{base}/Hunt/Down{k}",
                   points=[f"{base}/Patrol/P{(k + j) % len(PARK_PATROL)}" for j in range(4)]),
            fields("NavMeshAgent", speed=1.5)]))
    children += [step(f"Down{k}", name, "OnMissionObjectiveComplete") for k in range(len(PARK_CREATURES))]
    hunt = {"name": "Hunt", "active": False, "children": children}
    patrol = {"name": "Patrol", "children": points}
    return template(name, [mission_detail(name, "Hunt", "PARK HUNT",
                                          "Creatures got loose in the park. Hunt all three down.")],
                    [hunt], [patrol, supplies([(100, 0.5, 99)])])


GUNMEN = [(186, 0, 92), (194, 0, 102), (184, 0, 104)]


def street_gunmen():
    name = "StreetGunmen"
    gunmen = [instance("gunman", f"Gunman{k}", pos, rotation=(0, 180 * k, 0))
              for k, pos in enumerate(GUNMEN)]
    group = {"name": "Gunmen", "active": False, "children": gunmen}
    return template(name, [mission_detail(name, "Gunmen", "GUNMEN",
                                          "Gunmen hold the crossing east of the park. Take them out.")],
                    [group], [supplies([(165, 0.5, 97)])])


GATES = [(51, 1, 30), (51, 1, 75), (75, 1, 97), (120, 1, 97), (143, 1, 75)]


def checkpoint_run():
    """Gates appear one after the other: passing one switches on its step, which opens the
    next gate (`NextObjectiveOn` in child order)."""
    name = "CheckpointRun"
    base = f"{TEMPLATES}/{name}"
    gates = []
    for k, pos in enumerate(GATES):
        along_x = k in (2, 3)
        gates.append(instance("free_mode_gate", f"Gate{k}", pos,
                              [fields("NextMisson", onNextCheckPoint=f"{base}/Steps/Passed{k}")],
                              rotation=(0, 90, 0) if along_x else (0, 0, 0),
                              active=True if k == 0 else False))
    steps = {"name": "Steps", "children": [step(f"Passed{k}", name, "NextObjectiveOn", False)
                                           for k in range(len(GATES))]}
    group = {"name": "Gates", "active": False, "children": gates}
    return template(name, [mission_detail(name, "Gates", "CHECKPOINT RUN",
                                          "Run through every gate. The next one shows when you pass.")],
                    [group], [steps])


COINS = [(143, 1, 160), (143, 1, 170), (143, 1, 180), (150, 1, 189), (160, 1, 189), (170, 1, 189)]


def coin_rush():
    name = "CoinRush"
    base = f"{TEMPLATES}/{name}"
    coins = [instance("free_mode_coin", f"Coin{k}", pos,
                      [fields("NextMisson", onNextCheckPoint=f"{base}/Steps/Collected{k}")])
             for k, pos in enumerate(COINS)]
    steps = {"name": "Steps", "children": [step(f"Collected{k}", name, "OnMissionObjectiveComplete")
                                           for k in range(len(COINS))]}
    group = {"name": "Coins", "active": False, "children": coins}
    return template(name, [mission_detail(name, "Coins", "COIN RUSH",
                                          "Coins are scattered north of the park. Collect them all.")],
                    [group], [steps])


ARMS_CRATE = (235, 0.6, 60)
ARMS_GUNMEN = [(230, 0, 80), (240, 0, 84), (235, 0, 92)]


def arms_drop():
    """Two missions: pick up the weapon, then clear the gunmen guarding the drop."""
    name = "ArmsDrop"
    base = f"{TEMPLATES}/{name}"
    crate = instance("free_mode_weapon_pickup", "Weapon", ARMS_CRATE,
                     [fields("NextMisson", onNextCheckPoint=f"{base}/Steps/PickedUp")])
    pickup = {"name": "PickUp", "active": False, "children": [crate]}
    guards = {"name": "Guards", "active": False,
              "children": [instance("gunman", f"Guard{k}", pos, rotation=(0, 180, 0))
                           for k, pos in enumerate(ARMS_GUNMEN)]}
    steps = {"name": "Steps", "children": [step("PickedUp", name, "OnMissionObjectiveComplete")]}
    return template(name, [
        mission_detail(name, "PickUp", "ARMS DROP", "A weapon was dropped on the east street. Pick it up."),
        mission_detail(name, "Guards", "ARMS DROP", "Its owners are coming for it. Take them out."),
    ], [pickup, guards], [steps, supplies([(235, 0.5, 52)])])


GETAWAY_START = 12  # the getaway car starts at WP12 on the north street, driving west


def getaway_car():
    """A pure chase: the car drives the road loop slowly; coming within `Dis` catches it."""
    name = "GetawayCar"
    path = f"{TEMPLATES}/{name}/Chase/Car"
    car = json.loads((ROOT / "data" / "prefabs" / "city_car_2.json").read_text())["objects"][0]
    car = json.loads(json.dumps(car).replace(f'"{car["name"]}/', f'"{path}/'))
    car["name"] = "Car"
    car["tag"] = "Bike"
    car["position"] = [237.5, 0.7, 237.5]
    car["rotation"] = [0, 270, 0]
    for component in car["components"]:
        if component["type"] == "CarAIDriver":
            component.update(cruiseSpeed=12.0, cornerSpeed=8.0, waypoints=road_loop_from(GETAWAY_START))
    # A marker over the car, seen from the chasing car's camera down the street; caught, it goes.
    car["children"].append({"prefab": "prefabs/waypoint_arrow.json", "name": "Arrow", "position": [0, 3.0, 0]})
    car["components"] += [{"type": "CheckDistance", "Dis": 8.0, "Arrow": f"{path}/Arrow"},
                          {"type": "MiniMapItem", "color": [0.85, 0.1, 0.1, 1], "size": 1.2}]
    for child in car["children"]:
        if child["name"] == "Body":  # the car's own body in the getaway's paint
            for component in child["components"]:
                if component["type"] == "MeshRenderer":
                    component["materials"] = ["materials/free_mode_getaway.json"]
    chase = {"name": "Chase", "active": False, "children": [car]}
    script = template(name, [mission_detail(name, "Chase", "GETAWAY",
                                            "A getaway car is circling the city. Catch it.")], [chase])
    script["components"][0]["isOnlyChase"] = True
    return script


MISSIONS = [park_hunt, street_gunmen, checkpoint_run, coin_rush, arms_drop, getaway_car]

# ---- the city ---------------------------------------------------------------------------

MARKERS = {  # where each mission's marker stands, away from the player's start
    "ParkHunt": (97, 1.5, 120), "StreetGunmen": (189, 1.5, 60), "CheckpointRun": (51, 1.5, 15),
    "CoinRush": (143, 1.5, 150), "ArmsDrop": (235, 1.5, 30), "GetawayCar": (235, 1.5, 225),
}
WANDERERS = [(112, 120), (128, 118), (120, 108), (60, 143), (200, 143), (250, 97)]
WALKER_PATHS = [[(53, 53), (53, 95), (95, 95), (95, 53)],  # inner streets, away from traffic
                [(191, 53), (233, 53), (233, 95), (191, 95)]]
TRAFFIC = [(1, 1), (2, 8), (3, 15)]  # (city car model, start waypoint)
GUARD_ROUNDS = {"Pier": [(51, 0.4, 243), (51, 0.4, 254)],  # guards walking their rounds
                "Helipad": [(315, 0.2, 110), (328, 0.2, 130)]}


def city_content():
    markers = [instance("free_mode_marker", f"Marker{name}", pos,
                        [fields("FreeModeLevelEnablerScript", Level=f"{TEMPLATES}/{name}")])
               for name, pos in MARKERS.items()]
    civilians = [instance("civilian", f"Wanderer{k}", (x, 0.1, z), rotation=(0, 45 * k, 0))
                 for k, (x, z) in enumerate(WANDERERS)]
    paths = []
    for k, route in enumerate(WALKER_PATHS):
        paths.append({"name": f"Path{k}", "children": [
            {"name": f"W{j}", "position": [x, 0.1, z]} for j, (x, z) in enumerate(route)]})
        civilians.append(instance("civilian_walker", f"Walker{k}", (route[0][0], 0.1, route[0][1]), [
            fields("SplineMover", waypoints=[f"{CITY_CONTENT}/Civilians/Paths/Path{k}/W{j}"
                                             for j in range(len(route))])]))
    civilians.append({"name": "Paths", "children": paths})
    traffic = []
    for model, start in TRAFFIC:
        here = road_point(start)
        ahead = road_point(start + 1)
        yaw = heading(here, ahead)
        traffic.append(instance(f"city_car_{model}", f"Car{len(traffic)}", (here[0], 0.7, here[1]), [
            fields("CarAIDriver", waypoints=road_loop_from(start), cruiseSpeed=30.0)], rotation=(0, yaw, 0)))
    traffic.extend(parked_city_cars())
    guards = []
    for place, rounds in GUARD_ROUNDS.items():
        guards.append({"name": f"{place}Round", "children": [
            {"name": f"R{k}", "position": list(pos)} for k, pos in enumerate(rounds)]})
        guards.append(instance("guard", f"{place}Guard", rounds[0], [
            fields("Patrol_1", health=GUARD_HITS,
                   points=[f"{CITY_CONTENT}/Guards/{place}Round/R{k}" for k in range(len(rounds))])]))
    return [{"name": "Spawn", "position": list(SPAWN), "rotation": [0, 0, 0]},
            {"name": "Markers", "children": markers},
            {"name": "Civilians", "children": civilians},
            {"name": "Traffic", "children": traffic},
            {"name": "Guards", "children": guards},
            bounds()]


# City cars standing at the kerb, brake on, for the player to take (one beside the getaway
# chase's marker, one by the checkpoint run's). Kinematic, their AI driver moves nothing; it
# has the loop as its route like the traffic's, and is removed when the player takes the car.
PARKED_CARS = [(2, (231.5, 0.7, 212.0), 0), (3, (47.5, 0.7, 25.0), 0)]


def parked_city_cars():
    return [instance(f"city_car_{model}", f"Parked{k}", position,
                     [fields("Rigidbody", isKinematic=True),
                      fields("CarAIDriver", waypoints=road_loop_from(0))], rotation=(0, yaw, 0))
            for k, (model, position, yaw) in enumerate(PARKED_CARS)]


def road_point(index):
    """(x, z) of road-loop waypoint `index`, as the city prefab places it."""
    city = json.loads((ROOT / "data" / "prefabs" / "city.json").read_text())["objects"][0]
    loop = next(c for c in city["children"] if c["name"] == "RoadLoop")
    position = loop["children"][index % ROAD_LOOP]["position"]
    return (position[0], position[2])


def heading(here, ahead):
    dx, dz = ahead[0] - here[0], ahead[1] - here[1]
    if abs(dx) > abs(dz):
        return 90 if dx > 0 else 270
    return 0 if dz > 0 else 180


def apply(scene):
    """Writes the free-mode content into `scene`."""
    templates = [make() for make in MISSIONS]
    scene_tools.find(scene, TEMPLATES)["children"] = templates
    city = scene_tools.find(scene, CITY_CONTENT)
    city["children"] = city_content()
    city["components"] = [{"type": "WorldBounds"}]
    calls = scene_tools.find(scene, "FreeModeCallSystem")["components"][0]
    calls["missions"] = [{"mission": f"{TEMPLATES}/{t['name']}"} for t in templates]
    # Only the markers go off while a mission runs; the city's people and traffic stay.
    scene_tools.level_controller(scene)["FreeMode"] = f"{CITY_CONTENT}/Markers"
    record = scene_tools.mode_records(scene, 4)
    record[:] = [{"LevelObject": CITY_CONTENT, "SpawnPoint": f"{CITY_CONTENT}/Spawn", "Objective": 1}]
