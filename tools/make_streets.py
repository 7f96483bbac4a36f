#!/usr/bin/env python3
"""make_streets.py — writes the street life of the road levels: content/prefabs/world/street_level_N.json
(a road beside the site with looping traffic, pedestrians on the pavement, a site entrance that
takes in whoever walks into it, and now and then a plane overhead) and world/street_hits.json
(the effects a machine shows when it hits someone). Run it after changing a layout below, then
scripts/format-content. Each street keeps clear of its level's route: the layouts give the road's
centre line well outside everything the level places."""
import json
import pathlib
import sys
from collections import OrderedDict as O

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_street_models import CLOTHES, PAINTED  # noqa: E402

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "prefabs" / "world"

# level: road centre x, first and last z of the road, pavement side (+1 east of the road, -1 west)
LAYOUTS = {
    3: dict(x=26.0, z0=-40.0, z1=80.0, side=1, cars=3, plane=True),
    4: dict(x=-24.0, z0=-10.0, z1=100.0, side=-1, cars=2, plane=False),
    6: dict(x=22.0, z0=-30.0, z1=60.0, side=1, cars=2, plane=True),
    12: dict(x=-26.0, z0=-10.0, z1=125.0, side=-1, cars=3, plane=False),
    13: dict(x=-34.0, z0=-50.0, z1=70.0, side=-1, cars=2, plane=True),
    16: dict(x=28.0, z0=-55.0, z1=60.0, side=1, cars=3, plane=True),
}

CAR_COLOURS = [[0.85, 0.15, 0.12, 1], [0.15, 0.35, 0.8, 1], [0.95, 0.85, 0.2, 1], [0.2, 0.6, 0.3, 1]]
SHIRTS = [[0.2, 0.5, 0.85, 1], [0.85, 0.4, 0.2, 1], [0.5, 0.25, 0.6, 1], [0.25, 0.6, 0.45, 1]]


def r(v):
    return [round(c, 2) for c in v]


def mesh(name, pos, size, color, kind="box", rot=None):
    o = O(name=name, position=r(pos))
    if rot:
        o["rotation"] = rot
    o["components"] = [O(type="MeshRenderer", mesh=kind, color=color, size=size)]
    return o


def car(name, colour, start, route, first):
    """A car on the loop `route` (paths of waypoints), heading for waypoint `first`."""
    # The drawn car comes from the model library (tools/make_street_models.py), in its own paint.
    kind = "van" if name.endswith("2") else "car"
    model = O(name="Model", prefab="models/" + kind, override=O(
        (part, O(components=[O(type="MeshRenderer", color=colour)])) for part in PAINTED))
    # A machine's own colliders are solid, so a car carries a trigger a little larger than its
    # body: touching it is how a machine learns it hit the car.
    hit = O(name="Hit_Volume", tag="Traffic", components=[
        O(type="BoxCollider", isTrigger=True, center=[0, 0.65, 0], size=[2.1, 1.4, 4.4])])
    return O(name=name, tag="Traffic", position=r(start), components=[
        O(type="RigidBody", mass=1200, freezeRotation=True),
        O(type="BoxCollider", center=[0, 0.6, 0], size=[1.8, 1.2, 4.0]),
        O(type="AudioSource", clip="horn", enabled=False),
        O(type="WayPoint", Waypooints=route, Speed=7, curwayPoint=first),
    ], children=[model, hit])


def pedestrian(name, shirt, start, target, speed):
    """A pedestrian that walks to `target` (a path) and leaves there."""
    walk = O(parameter="Walk", poses=[
        O(path="Leg_L", rotation=[-22, 0, 0]), O(path="Leg_R", rotation=[22, 0, 0]),
        O(path="Arm_L", rotation=[18, 0, 0]), O(path="Arm_R", rotation=[-18, 0, 0])])
    idle = O(parameter="Idle", poses=[O(path="Arm_L", rotation=[0, 0, -6]), O(path="Arm_R", rotation=[0, 0, 6])])
    # The walker's body comes from the model library; legs swing from the hips, arms from the shoulders.
    model = O(name="Model", prefab="models/pedestrian",
              components=[O(type="Animator", states=[walk, idle], turnSpeed=120)],
              override=O((part, O(components=[O(type="MeshRenderer", color=shirt)])) for part in CLOTHES))
    return O(name=name, tag="Public", position=r(start), components=[
        O(type="RigidBody", isKinematic=True),
        O(type="CapsuleCollider", isTrigger=True, center=[0, 0.9, 0], radius=0.35, height=1.8),
        O(type="Passenger", Passenger_obj="./Model"),
        O(type="MovePassenger", target=target, moveSpeed=speed),
    ], children=[model])


def street(level, x, z0, z1, side, cars, plane):
    pave = x + side * 5.5
    children = [
        mesh("Road", [x, 0.01, (z0 + z1) / 2], [7, 0.02, z1 - z0], [0.25, 0.25, 0.27, 1]),
        mesh("Pavement", [pave, 0.08, (z0 + z1) / 2], [3.5, 0.16, z1 - z0], [0.7, 0.68, 0.64, 1]),
        O(name="Centre_Line", children=[
            mesh("Dash_%d" % i, [x, 0.03, z], [0.15, 0.02, 2.5], [0.95, 0.95, 0.9, 1])
            for i, z in enumerate(range(int(z0) + 4, int(z1) - 2, 8))]),
    ]
    # The loop: up the near lane, round the far end, down the far lane, round the near end.
    lane = 1.75
    ends = [(x - lane * side, z0 + 6), (x - lane * side, z1 - 6), (x, z1 - 2), (x + lane * side, z1 - 6),
            (x + lane * side, z0 + 6), (x, z0 + 2)]
    children.append(O(name="Route", children=[O(name="WP_%d" % i, position=r([px, 0, pz])) for i, (px, pz) in
                                              enumerate(ends)]))
    route = ["^/Street/Route/WP_%d" % i for i in range(len(ends))]
    traffic = O(name="Traffic", children=[])
    length = z1 - z0 - 12
    for n in range(cars):
        if n % 2 == 0:  # up the near lane, spread along it
            start, first = [x - lane * side, 0, z0 + 6 + length * (n / max(1, cars))], 1
        else:           # down the far lane
            start, first = [x + lane * side, 0, z1 - 6 - length * (n / max(1, cars))], 4
        traffic["children"].append(car("Car_%d" % (n + 1), CAR_COLOURS[n % len(CAR_COLOURS)], start, route, first))
    children.append(traffic)
    # Pedestrians: two walk the pavement to its far end and leave there; one heads for the site
    # entrance, whose keep-out volume takes in whoever walks into it.
    entrance_z = (z0 + z1) / 2
    entrance_x = pave + side * 3.0
    children.append(O(name="Walk_Targets", children=[
        O(name="Far_End", position=r([pave - 0.6, 0, z1 - 1])),
        O(name="Near_End", position=r([pave + 0.6, 0, z0 + 1])),
        O(name="Site_Door", position=r([entrance_x + side * 3, 0, entrance_z]))]))
    people = O(name="Pedestrians", children=[
        pedestrian("Walker_1", SHIRTS[0], [pave - 0.6, 0.16, z0 + 3], "^/Street/Walk_Targets/Far_End", 0.025),
        pedestrian("Walker_2", SHIRTS[1], [pave + 0.6, 0.16, z1 - 3], "^/Street/Walk_Targets/Near_End", 0.022),
        pedestrian("Visitor", SHIRTS[2], [pave, 0.16, entrance_z - 14], "^/Street/Walk_Targets/Site_Door", 0.02),
    ])
    children.append(people)
    children.append(O(name="Site_Entrance", position=r([entrance_x, 0, entrance_z]), children=[
        # The gatehouse, its door towards the pavement.
        O(name="Hut", prefab="props/gate_hut", position=[side * 3.2, 0, 0], rotation=[0, -90 * side, 0]),
        O(name="Keep_Out", position=[0, 1, 0], components=[
            O(type="BoxCollider", isTrigger=True, size=[2.0, 2.0, 20.0]),  # the whole site frontage
            O(type="EngineerDestory")])]))
    if plane:
        children.append(O(name="Plane", position=r([x - 160 * side, 70, (z0 + z1) / 2 + 40]),
                          rotation=[0, 90 if side > 0 else -90, 0], components=[
            O(type="Level2_Player", movingSpeed=30)], children=[O(name="Model", children=[
                mesh("Fuselage", [0, 0, 0], [1.6, 1.6, 12], [0.92, 0.92, 0.95, 1], kind="capsule", rot=[90, 0, 0]),
                mesh("Wings", [0, 0, 0.5], [14, 0.2, 2.2], [0.85, 0.85, 0.9, 1]),
                mesh("Tail", [0, 1.2, -5.2], [0.2, 2.2, 1.6], [0.8, 0.15, 0.15, 1])])]))
    return O(name="Street", children=children)


def hits():
    return O(name="Street_Hits", position=[0, 1.2, 2.2], children=[
        O(name="Blood", active=False, components=[
            O(type="ParticleEffect", duration=1.2, color=[0.6, 0.02, 0.02, 1], size=0.5, spread=1.5, count=14)]),
        O(name="Glass", active=False, components=[
            O(type="ParticleEffect", duration=1.0, color=[0.8, 0.92, 1.0, 0.9], size=0.3, spread=2.0, count=18)])])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for level, layout in LAYOUTS.items():
        (OUT / ("street_level_%d.json" % level)).write_text(json.dumps(street(level, **layout), indent=1) + "\n")
    (OUT / "street_hits.json").write_text(json.dumps(hits(), indent=1) + "\n")


if __name__ == "__main__":
    main()
