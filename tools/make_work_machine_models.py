#!/usr/bin/env python3
"""make_work_machine_models.py — writes the drawn models of the pipe truck and its bed, level 16's
pipe crane, level 18's wheel loader and the excavator into content/prefabs/models/. Each level
keeps its machine's objects, colliders and joints; only the "Model" children of the machine and
of its joints come from these files (a "Model" under a joint is drawn with that joint, so it turns
and lifts with it). The excavator is scenery: its Upper, Boom, Arm and Bucket are nested pivots,
so a level that ever drives one can pose them by their joints. Run it, then scripts/format-content."""
import json, math, os, sys
sys.path.insert(0, os.path.dirname(__file__))
from model_parts import *
from make_site_machine_models import cab, axle_pair, lattice, tower_crane, tower_jib, trolley, YELLOW, BLACK, LAMP, TAIL, RED, WHITE

BLUE = [0.2, 0.45, 0.75, 1]
ORANGE = [0.95, 0.55, 0.1, 1]
BED_ORANGE = [0.85, 0.55, 0.12, 1]
BED_FLOOR = [0.55, 0.55, 0.58, 1]
CRANE_YELLOW = [0.95, 0.72, 0.1, 1]
LIGHT_YELLOW = [0.98, 0.8, 0.2, 1]


def dust(z, size=1.0):
    return {"name": "Dust", "position": [0, 0.1, z], "components": [{"type": "DustTrail", "size": size}]}


def mirror(name, x, y, z):
    side = 1 if x > 0 else -1
    return [part(name + "_Arm", [x - side * 0.08, y + 0.25, z], mr("box", [0.18, 0.04, 0.04], DARK, "metal")),
            part(name, [x, y, z], mr("bevel", [0.06, 0.45, 0.22], DARK, "metal"))]


def pipe_truck():
    """The pipe truck's cab and chassis: a blue cab over the steering axle, a rear tandem, fuel
    tank, exhaust stack, mirrors and lamps. The bed is drawn by pipe_truck_bed on its pivot."""
    return {"name": "Model", "children": [
        part("Rail_L", [-0.45, 0.8, -0.2], mr("box", [0.22, 0.3, 6.3], DARK, "metal")),
        part("Rail_R", [0.45, 0.8, -0.2], mr("box", [0.22, 0.3, 6.3], DARK, "metal")),
        part("Subframe", [0, 0.96, -0.9], mr("box", [1.8, 0.08, 4.2], DARK, "metal")),
        part("Bumper", [0, 0.72, 3.0], mr("bevel", [2.45, 0.32, 0.22], BLACK, "rubber")),
        part("Fender_L", [-1.02, 1.06, 2.2], mr("bevel", [0.42, 0.1, 1.15], BLUE)),
        part("Fender_R", [1.02, 1.06, 2.2], mr("bevel", [0.42, 0.1, 1.15], BLUE)),
        part("Mudguard_L", [-1.02, 0.97, -1.85], mr("box", [0.44, 0.04, 2.3], BLACK, "rubber")),
        part("Mudguard_R", [1.02, 0.97, -1.85], mr("box", [0.44, 0.04, 2.3], BLACK, "rubber")),
        part("Fuel_Tank", [-0.9, 0.62, 0.55], mr("cylinder", [0.5, 1.0, 0.5], STEEL, "metal"), rot=[90, 0, 0]),
        part("Air_Tank", [0.9, 0.62, 0.55], mr("cylinder", [0.34, 1.0, 0.34], DARK, "metal"), rot=[90, 0, 0]),
        part("Side_Guard_L", [-1.1, 0.62, -0.4], mr("box", [0.04, 0.14, 1.1], STEEL, "metal")),
        part("Side_Guard_R", [1.1, 0.62, -0.4], mr("box", [0.04, 0.14, 1.1], STEEL, "metal")),
        part("Exhaust", [1.0, 2.05, 1.36], mr("cylinder", [0.14, 1.3, 0.14], STEEL, "metal")),
        part("Visor", [0, 2.58, 2.95], mr("box", [2.2, 0.06, 0.25], DARK, "metal"), rot=[-10, 0, 0]),
        part("Tail_L", [-0.95, 0.78, -3.32], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.95, 0.78, -3.32], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        part("Rear_Bar", [0, 0.6, -3.3], mr("box", [2.0, 0.12, 0.08], STEEL, "metal")),
        dust(-3.2),
    ] + cab("", [0, 1.78, 2.2], [2.36, 1.5, 1.45], BLUE)
      + mirror("Mirror_L", -1.32, 1.95, 2.75) + mirror("Mirror_R", 1.32, 1.95, 2.75)
      + axle_pair("Wheel_Front", 2.2, 1.02, 0.96, 0.38, steers=True, wheelbase=4.0)
      + axle_pair("Wheel_Mid", -1.3, 1.02, 0.96, 0.38) + axle_pair("Wheel_Rear", -2.4, 1.02, 0.96, 0.38)}


def pipe_truck_bed():
    """The tipping bed, drawn about its hinge at the back (the bed runs forward 4.2 m): floor,
    drop sides with a steel top rail and stakes, headboard. The back stays open: what the bed
    carries slides out there when it tips."""
    stakes = []
    for side in (-1, 1):
        for i, z in enumerate((0.4, 1.45, 2.5, 3.55)):
            stakes.append(part("Stake_%s_%d" % ("LR"[side > 0], i), [side * 1.21, 0.55, z], mr("box", [0.05, 0.5, 0.1], DARK, "metal")))
    return {"name": "Model", "children": [
        part("Floor", [0, 0.15, 2.1], mr("box", [2.4, 0.3, 4.2], BED_FLOOR, "metal")),
        part("Side_L", [-1.15, 0.55, 2.1], mr("box", [0.1, 0.5, 4.2], BED_ORANGE)),
        part("Side_R", [1.15, 0.55, 2.1], mr("box", [0.1, 0.5, 4.2], BED_ORANGE)),
        part("Rail_L", [-1.15, 0.82, 2.1], mr("box", [0.14, 0.05, 4.2], STEEL, "metal")),
        part("Rail_R", [1.15, 0.82, 2.1], mr("box", [0.14, 0.05, 4.2], STEEL, "metal")),
        part("Front", [0, 0.75, 4.15], mr("box", [2.4, 0.9, 0.1], BED_ORANGE)),
        part("Front_Rail", [0, 1.22, 4.15], mr("box", [2.44, 0.05, 0.14], STEEL, "metal")),
        part("Hinge", [0, 0.02, 0.05], mr("cylinder", [0.14, 2.0, 0.14], DARK, "metal"), rot=[0, 0, 90]),
    ] + stakes}


def pipe_crane_carrier():
    """Level 16's pipe crane: a two-axle carrier with a low deck, outriggers, and the driver's
    cab at the front right, clear of the boom."""
    outriggers = []
    for name, z in (("Outrigger_F", 1.95), ("Outrigger_R", -2.15)):
        outriggers += [part(name, [0, 1.1, z], mr("box", [2.9, 0.22, 0.3], DARK, "metal")),
                       part(name + "_Leg_L", [-1.38, 0.78, z], mr("cylinder", [0.16, 0.5, 0.16], STEEL, "metal")),
                       part(name + "_Leg_R", [1.38, 0.78, z], mr("cylinder", [0.16, 0.5, 0.16], STEEL, "metal")),
                       part(name + "_Pad_L", [-1.38, 0.5, z], mr("cylinder", [0.42, 0.06, 0.42], DARK, "metal")),
                       part(name + "_Pad_R", [1.38, 0.5, z], mr("cylinder", [0.42, 0.06, 0.42], DARK, "metal"))]
    return {"name": "Model", "children": [
        part("Chassis", [0, 0.8, 0], mr("bevel", [1.5, 0.45, 4.9], DARK, "metal")),
        part("Deck", [0, 1.42, -0.1], mr("bevel", [2.7, 0.28, 4.7], CRANE_YELLOW)),
        part("Deck_Stripe", [0, 1.42, 2.26], mr("box", [2.5, 0.12, 0.02], BLACK)),
        part("Pedestal", [0, 1.7, -0.5], mr("cylinder", [1.3, 0.3, 1.3], DARK, "metal")),
        part("Bumper", [0, 0.8, 2.5], mr("bevel", [2.7, 0.3, 0.2], BLACK, "rubber")),
        part("Warning_Stripe", [0, 0.8, 2.61], mr("box", [2.2, 0.1, 0.02], RED)),
        part("Toolbox", [-0.85, 1.78, 1.9], mr("bevel", [0.9, 0.45, 0.9], DARK, "metal")),
        part("Beacon", [0.45, 2.74, 1.5], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
        part("Tail_L", [-1.1, 1.3, -2.46], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [1.1, 1.3, -2.46], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        dust(-2.6),
    ] + cab("", [0.72, 2.12, 1.85], [1.05, 1.1, 1.2], CRANE_YELLOW) + outriggers
      + axle_pair("Wheel_Front", 1.55, 1.12, 1.0, 0.42, steers=True, wheelbase=3.1)
      + axle_pair("Wheel_Rear", -1.55, 1.12, 1.0, 0.42)}


def pipe_crane_turret():
    """What slews on the turntable: slew ring, turret with the boom's foot brackets and a small
    counterweight. The turntable object is turned on its side, so the parts stand in a frame
    turned back upright (the boom's own frame is the same)."""
    return {"name": "Model", "children": [part("Upright", [0, 0, 0], rot=[90, 0, 0], children=[
        part("Ring", [0, 0.0, 0], mr("cylinder", [1.8, 0.3, 1.8], DARK, "metal")),
        part("Turret", [0, 0.35, -0.15], mr("bevel", [1.3, 0.5, 1.5], CRANE_YELLOW)),
        part("Foot_L", [-0.36, 0.45, 0], mr("box", [0.12, 0.6, 0.6], DARK, "metal")),
        part("Foot_R", [0.36, 0.45, 0], mr("box", [0.12, 0.6, 0.6], DARK, "metal")),
        part("Pin", [0, 0.4, 0], mr("cylinder", [0.18, 0.86, 0.18], STEEL, "metal"), rot=[0, 0, 90]),
        part("Counterweight", [0, 0.35, -1.05], mr("bevel", [1.5, 0.6, 0.5], DARK, "metal")),
        part("Counter_Stripe", [0, 0.35, -1.31], mr("box", [1.2, 0.14, 0.02], CRANE_YELLOW))])]}


def pipe_crane_jib():
    """The boom along its own +z to the sheave at 6 m: a base and an extending section, the
    lifting ram under it, the pin at its foot."""
    return {"name": "Model", "children": [
        part("Boom", [0, 0, 1.75], mr("bevel", [0.5, 0.55, 3.7], CRANE_YELLOW)),
        part("Boom_Extension", [0, 0.02, 4.5], mr("bevel", [0.38, 0.42, 2.9], LIGHT_YELLOW)),
        part("Band", [0, 0, 3.55], mr("box", [0.54, 0.59, 0.1], DARK, "metal")),
        part("Head", [0, -0.05, 5.85], mr("bevel", [0.42, 0.6, 0.45], DARK, "metal")),
        part("Sheave", [0, -0.05, 6.0], mr("cylinder", [0.6, 0.3, 0.6], [0.25, 0.25, 0.27, 1], "metal"), rot=[0, 0, 90]),
        part("Foot_Pin", [0, 0, 0], mr("cylinder", [0.3, 0.6, 0.3], DARK, "metal"), rot=[0, 0, 90]),
        part("Ram", [0, -0.42, 1.2], mr("cylinder", [0.16, 1.6, 0.16], STEEL, "metal"), rot=[84, 0, 0]),
        part("Ram_Barrel", [0, -0.5, 0.55], mr("cylinder", [0.24, 0.9, 0.24], DARK, "metal"), rot=[84, 0, 0]),
        part("Rope", [0, 0.3, 3.0], mr("box", [0.04, 0.04, 5.8], [0.15, 0.15, 0.15, 1], "metal"))]}


def wheel_loader():
    """Level 18's wheel loader: front frame and rear engine body on an articulation, a cab with
    glass all round, four big tyres, counterweight, lamps. Its lift arms and bucket are drawn
    by wheel_loader_arm on the arm."""
    return {"name": "Model", "children": [
        part("Front_Frame", [0, 1.0, 1.0], mr("bevel", [1.4, 0.7, 1.7], ORANGE)),
        part("Hinge", [0, 1.0, 0.05], mr("cylinder", [0.5, 0.9, 0.5], DARK, "metal")),
        part("Rear_Body", [0, 1.3, -1.05], mr("bevel", [1.9, 1.0, 1.9], ORANGE)),
        part("Engine_Hood", [0, 1.9, -1.35], mr("bevel", [1.6, 0.3, 1.3], ORANGE)),
        part("Grille", [0, 1.45, -2.02], mr("box", [1.3, 0.55, 0.04], DARK, "metal")),
        part("Counterweight", [0, 0.95, -2.05], mr("bevel", [2.1, 0.55, 0.3], DARK, "metal")),
        part("Exhaust", [0.55, 2.3, -1.6], mr("cylinder", [0.12, 0.6, 0.12], DARK, "metal")),
        part("Fender_F_L", [-1.05, 1.5, 1.1], mr("bevel", [0.55, 0.1, 1.1], ORANGE)),
        part("Fender_F_R", [1.05, 1.5, 1.1], mr("bevel", [0.55, 0.1, 1.1], ORANGE)),
        part("Fender_R_L", [-1.05, 1.5, -1.2], mr("bevel", [0.55, 0.1, 1.1], ORANGE)),
        part("Fender_R_R", [1.05, 1.5, -1.2], mr("bevel", [0.55, 0.1, 1.1], ORANGE)),
        part("Cab", [0, 2.4, -0.35], mr("bevel", [1.4, 1.4, 1.3], ORANGE)),
        part("Cab_Front", [0, 2.5, 0.31], mr("box", [1.2, 0.95, 0.04], GLASS, "glass")),
        part("Cab_Back", [0, 2.55, -1.01], mr("box", [1.1, 0.7, 0.04], GLASS, "glass")),
        part("Cab_Side_L", [-0.71, 2.5, -0.35], mr("box", [0.04, 0.95, 1.05], GLASS, "glass")),
        part("Cab_Side_R", [0.71, 2.5, -0.35], mr("box", [0.04, 0.95, 1.05], GLASS, "glass")),
        part("Cab_Roof", [0, 3.13, -0.35], mr("box", [1.5, 0.08, 1.4], DARK, "metal")),
        part("Beacon", [0.5, 3.24, -0.8], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
        part("Lamp_L", [-0.55, 3.05, 0.32], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.55, 3.05, 0.32], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Tail_L", [-0.8, 1.6, -2.02], mr("box", [0.2, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.8, 1.6, -2.02], mr("box", [0.2, 0.14, 0.04], TAIL, "lamp")),
        part("Step", [-0.8, 0.65, -0.1], mr("box", [0.3, 0.06, 0.4], STEEL, "metal")),
        dust(-2.1),
    ] + axle_pair("Wheel_Front", 1.1, 1.05, 1.3, 0.5, steers=True, wheelbase=2.3)
      + axle_pair("Wheel_Rear", -1.2, 1.05, 1.3, 0.5)}


def wheel_loader_arm():
    """The lift arms from the arm's pivot forward 2.4 m, the cross tube, the tilt ram and the
    bucket: floor, back, sides and teeth, open forward and up, with room for the crate it
    carries (which rests on the bucket's floor)."""
    teeth = [part("Tooth_%d" % i, [-0.95 + i * 0.38, -0.19, 3.12], mr("box", [0.12, 0.06, 0.18], STEEL, "metal"))
             for i in range(6)]
    return {"name": "Model", "children": [
        part("Boom_L", [-0.8, 0, 1.2], mr("bevel", [0.2, 0.32, 2.5], ORANGE)),
        part("Boom_R", [0.8, 0, 1.2], mr("bevel", [0.2, 0.32, 2.5], ORANGE)),
        part("Cross_Tube", [0, 0.05, 1.1], mr("cylinder", [0.26, 1.5, 0.26], ORANGE), rot=[0, 0, 90]),
        part("Tilt_Ram", [0, 0.35, 1.3], mr("cylinder", [0.16, 1.7, 0.16], STEEL, "metal"), rot=[84, 0, 0]),
        part("Pivot_Pin", [0, 0, 0], mr("cylinder", [0.24, 1.9, 0.24], DARK, "metal"), rot=[0, 0, 90]),
        part("Bucket_Floor", [0, -0.2, 2.6], mr("box", [2.3, 0.08, 1.0], DARK, "metal")),
        part("Bucket_Back", [0, 0.12, 2.12], mr("box", [2.3, 0.68, 0.08], DARK, "metal"), rot=[-8, 0, 0]),
        part("Bucket_Side_L", [-1.13, 0.05, 2.6], mr("box", [0.06, 0.5, 1.0], DARK, "metal")),
        part("Bucket_Side_R", [1.13, 0.05, 2.6], mr("box", [0.06, 0.5, 1.0], DARK, "metal")),
        part("Bucket_Lip", [0, -0.19, 3.08], mr("box", [2.3, 0.1, 0.08], STEEL, "metal")),
    ] + teeth}


def glass_box(prefix, pos, size, front=True, back=True, sides=True, inset=0.12, colour=GLASS):
    """Windows on the faces of a cab whose box is `size` at `pos`: front (+z), back, both sides."""
    x, y, z = pos
    w, h, d = size
    gh = h * 0.5
    gy = y + h * 0.12
    out = []
    if front:
        out.append(part(prefix + "Front", [x, gy, z + d / 2 + 0.01], mr("box", [w - 2 * inset, gh, 0.04], colour, "glass")))
    if back:
        out.append(part(prefix + "Back", [x, gy, z - d / 2 - 0.01], mr("box", [w - 2 * inset, gh, 0.04], colour, "glass")))
    if sides:
        for side in (-1, 1):
            out.append(part(prefix + "Side_" + "LR"[side > 0], [x + side * (w / 2 + 0.01), gy, z], mr("box", [0.04, gh, d - 2 * inset], colour, "glass")))
    return out


def bulldozer():
    """The bulldozer: running tracks on their frames, engine hood with grille and exhaust, the cab
    with glass all round under its guard roof, the blade on its push arms and lift rams, the
    ripper at the back."""
    Y = YELLOW
    return {"name": "Model", "children": [
        track("Track_L", [-1.2, 0.4, 0], 3.6, 0.8, 0.6), track("Track_R", [1.2, 0.4, 0], 3.6, 0.8, 0.6),
        part("Track_Guard_L", [-1.2, 0.86, 0], mr("box", [0.68, 0.06, 3.9], DARK, "metal")),
        part("Track_Guard_R", [1.2, 0.86, 0], mr("box", [0.68, 0.06, 3.9], DARK, "metal")),
        part("Body", [0, 1.15, -0.6], mr("bevel", [1.9, 0.75, 2.6], Y)),
        part("Engine_Hood", [0, 1.45, 1.05], mr("bevel", [1.5, 0.85, 1.6], Y)),
        part("Grille", [0, 1.4, 1.86], mr("box", [1.2, 0.6, 0.04], DARK, "metal")),
        part("Exhaust", [0.45, 2.15, 1.3], mr("cylinder", [0.14, 0.7, 0.14], DARK, "metal")),
        part("Cab", [0, 2.2, -0.75], mr("bevel", [1.55, 1.3, 1.55], Y)),
        part("Roof", [0, 2.9, -0.75], mr("bevel", [1.75, 0.12, 1.75], DARK, "metal")),
        part("Lamp_L", [-0.55, 2.8, 0.06], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.55, 2.8, 0.06], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Beacon", [0.5, 3.03, -1.2], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
        part("Blade", [0, 0.78, 2.55], mr("bevel", [3.4, 1.2, 0.24], Y), rot=[-8, 0, 0]),
        part("Blade_Edge", [0, 0.16, 2.65], mr("box", [3.4, 0.12, 0.3], STEEL, "metal")),
        part("Blade_End_L", [-1.68, 0.75, 2.4], mr("box", [0.06, 1.1, 0.45], Y)),
        part("Blade_End_R", [1.68, 0.75, 2.4], mr("box", [0.06, 1.1, 0.45], Y)),
        part("Push_Arm_L", [-1.2, 0.55, 2.05], mr("box", [0.22, 0.28, 1.0], DARK, "metal")),
        part("Push_Arm_R", [1.2, 0.55, 2.05], mr("box", [0.22, 0.28, 1.0], DARK, "metal")),
        part("Lift_Ram_L", [-0.6, 1.45, 2.1], mr("cylinder", [0.14, 0.9, 0.14], STEEL, "metal"), rot=[55, 0, 0]),
        part("Lift_Ram_R", [0.6, 1.45, 2.1], mr("cylinder", [0.14, 0.9, 0.14], STEEL, "metal"), rot=[55, 0, 0]),
        part("Ripper", [0, 0.95, -2.15], mr("box", [1.4, 0.25, 0.3], DARK, "metal")),
        part("Ripper_Shank", [0, 0.5, -2.35], mr("box", [0.18, 0.9, 0.25], DARK, "metal"), rot=[-15, 0, 0]),
        part("Ripper_Tooth", [0, 0.08, -2.25], mr("box", [0.14, 0.12, 0.3], STEEL, "metal")),
        part("Tail_L", [-0.75, 1.2, -1.92], mr("box", [0.2, 0.12, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.75, 1.2, -1.92], mr("box", [0.2, 0.12, 0.04], TAIL, "lamp")),
        dust(-2.3),
    ] + glass_box("Cab_Glass_", [0, 2.2, -0.75], [1.55, 1.3, 1.55])}


def roller(old):
    """The roller: the existing drum ("BBC", whose turn level 5's rear wheel copies) and rear
    wheels stay exactly as they were; around them the yoke that carries the drum, the cab
    with glass all round under its guard roof, steps, lamps, exhaust and beacon."""
    keep = {c["name"]: c for c in old["children"]}
    Y = YELLOW
    return {"name": "Model", "children": [
        part("Frame", [0, 1.1, -0.6], mr("bevel", [2.2, 0.9, 3.2], Y)),
        part("Hinge", [0, 1.0, 1.05], mr("cylinder", [0.5, 0.7, 0.5], DARK, "metal")),
        part("Drum_Frame", [0, 1.6, 1.9], mr("bevel", [2.5, 0.25, 0.9], Y)),
        part("Yoke_L", [-1.2, 1.1, 1.9], mr("box", [0.1, 0.9, 0.7], Y)),
        part("Yoke_R", [1.2, 1.1, 1.9], mr("box", [0.1, 0.9, 0.7], Y)),
        part("Scraper", [0, 0.55, 2.7], mr("box", [2.2, 0.08, 0.08], DARK, "metal")),
        part("Cab", [0, 2.3, -1.0], mr("bevel", [1.7, 1.4, 1.5], Y)),
        part("Roof", [0, 3.06, -1.0], mr("bevel", [1.95, 0.12, 1.8], DARK, "metal")),
        part("Engine_Grille", [0, 1.25, -2.21], mr("box", [1.5, 0.5, 0.04], DARK, "metal")),
        part("Exhaust", [0.7, 2.0, -1.9], mr("cylinder", [0.12, 0.9, 0.12], DARK, "metal")),
        part("Step_L", [-1.0, 0.55, -0.2], mr("box", [0.3, 0.06, 0.4], STEEL, "metal")),
        part("Lamp_L", [-0.6, 2.95, -0.23], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.6, 2.95, -0.23], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Tail_L", [-0.85, 1.2, -2.21], mr("box", [0.2, 0.12, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.85, 1.2, -2.21], mr("box", [0.2, 0.12, 0.04], TAIL, "lamp")),
        part("Beacon", [0.55, 3.19, -1.4], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
        keep["BBC"], keep["Rear_Wheel_L"], keep["Rear_Wheel_R"], keep["Dust"],
    ] + glass_box("Cab_Glass_", [0, 2.3, -1.0], [1.7, 1.4, 1.5])}


def track_machine(old):
    """The track machine on its two rail bogies: the existing frame, engine and working tool
    (its animator poses "Tool_Arm") stay; the cab gets its glass, the bogies their rail wheels,
    and the frame buffers, handrails, a ladder, lamps and a beacon."""
    keep = {c["name"]: c for c in old["children"]}
    wheels = []
    for bogie, z in (("F", 2.0), ("R", -2.0)):
        for side in (-1, 1):
            for k, dz in enumerate((-0.4, 0.4)):
                wheels.append(part("Wheel_%s_%s%d" % (bogie, "LR"[side > 0], k), [side * 0.72, 0.36, z + dz],
                                   {"type": "Wheel", "radius": 0.33},
                                   children=[part("Rim", [0, 0, 0], mr("cylinder", [0.66, 0.12, 0.66], STEEL, "metal"), rot=[0, 0, 90]),
                                             part("Flange", [-side * 0.07, 0, 0], mr("cylinder", [0.76, 0.03, 0.76], DARK, "metal"), rot=[0, 0, 90])]))
    buffers = [part("Buffer_%s%s" % (end, "LR"[side > 0]), [side * 0.75, 1.05, zc], mr("cylinder", [0.3, 0.3, 0.3], DARK, "metal"), rot=[90, 0, 0])
               for end, zc in (("F", 2.9), ("R", -2.9)) for side in (-1, 1)]
    return {"name": "Model", "components": old.get("components", []), "children": [
        keep["Frame"], keep["Cab"], keep["Engine"],
        part("Cab_Roof", [0, 3.0, -1.6], mr("bevel", [2.15, 0.12, 1.95], DARK, "metal")),
        part("Bogie_F", [0, 0.55, 2.0], mr("box", [1.7, 0.3, 1.3], DARK, "metal")),
        part("Bogie_R", [0, 0.55, -2.0], mr("box", [1.7, 0.3, 1.3], DARK, "metal")),
        part("Handrail_L", [-1.05, 2.0, 0.9], mr("box", [0.04, 0.04, 2.4], STEEL, "metal")),
        part("Handrail_R", [1.05, 2.0, 0.9], mr("box", [0.04, 0.04, 2.4], STEEL, "metal")),
        part("Ladder", [-1.12, 1.0, -0.5], mr("box", [0.04, 0.9, 0.4], STEEL, "metal")),
        part("Engine_Grille_L", [-0.91, 2.1, 1.0], mr("box", [0.04, 0.5, 1.4], DARK, "metal")),
        part("Engine_Grille_R", [0.91, 2.1, 1.0], mr("box", [0.04, 0.5, 1.4], DARK, "metal")),
        part("Lamp_F_L", [-0.7, 1.3, 2.81], mr("box", [0.22, 0.14, 0.04], LAMP, "lamp")),
        part("Lamp_F_R", [0.7, 1.3, 2.81], mr("box", [0.22, 0.14, 0.04], LAMP, "lamp")),
        part("Tail_L", [-0.7, 1.3, -2.81], mr("box", [0.22, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.7, 1.3, -2.81], mr("box", [0.22, 0.14, 0.04], TAIL, "lamp")),
        part("Beacon", [0.6, 3.13, -1.9], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
        keep["Tool_Arm"], keep["Dust"],
    ] + buffers + wheels + glass_box("Cab_Glass_", [0, 2.3, -1.6], [2.0, 1.3, 1.8])}


def sprayer():
    """The concrete sprayer: a two-axle carrier with the cab at the front right, the concrete
    tank on its cradle behind it, the spraying boom with its ram, hose and nozzle ahead."""
    O = [0.9, 0.45, 0.12, 1]
    return {"name": "Model", "children": [
        part("Chassis", [0, 0.7, -0.2], mr("bevel", [1.4, 0.4, 4.8], DARK, "metal")),
        part("Body", [0, 1.3, -0.4], mr("bevel", [2.4, 0.6, 4.2], O)),
        part("Cab", [0.5, 2.05, 1.2], mr("bevel", [1.2, 1.1, 1.3], O)),
        part("Cab_Roof", [0.5, 2.64, 1.2], mr("box", [1.26, 0.06, 1.36], DARK, "metal")),
        part("Tank_Cradle", [0, 1.75, -1.3], mr("box", [1.8, 0.5, 2.2], DARK, "metal")),
        part("Mixer_Drum", [0, 2.3, -1.3], mr("cylinder", [1.6, 2.2, 1.6], [0.6, 0.6, 0.62, 1], "metal"), rot=[90, 0, 0]),
        part("Tank_Band_F", [0, 2.3, -0.6], mr("cylinder", [1.66, 0.1, 1.66], O), rot=[90, 0, 0]),
        part("Tank_Band_R", [0, 2.3, -2.0], mr("cylinder", [1.66, 0.1, 1.66], O), rot=[90, 0, 0]),
        part("Boom_Post", [-0.4, 2.0, 1.3], mr("cylinder", [0.45, 1.0, 0.45], DARK, "metal")),
        part("Boom", [-0.4, 3.0, 1.8], mr("bevel", [0.3, 0.3, 2.6], O), rot=[-25, 0, 0]),
        part("Boom_Ram", [-0.4, 2.7, 1.6], mr("cylinder", [0.12, 1.2, 0.12], STEEL, "metal"), rot=[50, 0, 0]),
        part("Hose", [-0.2, 3.1, 1.9], mr("cylinder", [0.08, 2.6, 0.08], BLACK, "rubber"), rot=[65, 0, 0]),
        part("Nozzle", [-0.4, 3.7, 3.1], mr("cylinder", [0.35, 0.5, 0.35], DARK, "metal"), rot=[90, 0, 0]),
        part("Bumper", [0, 0.75, 1.95], mr("bevel", [2.4, 0.25, 0.18], BLACK, "rubber")),
        part("Lamp_L", [-0.9, 1.2, 1.72], mr("box", [0.24, 0.14, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.9, 1.2, 1.72], mr("box", [0.24, 0.14, 0.04], LAMP, "lamp")),
        part("Tail_L", [-0.9, 1.2, -2.52], mr("box", [0.24, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.9, 1.2, -2.52], mr("box", [0.24, 0.14, 0.04], TAIL, "lamp")),
        part("Beacon", [0.75, 2.75, 0.9], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
        dust(-2.7),
    ] + glass_box("Cab_Glass_", [0.5, 2.05, 1.2], [1.2, 1.1, 1.3])
      + axle_pair("Wheel_Front", 1.1, 1.1, 1.0, 0.4, steers=True, wheelbase=2.6)
      + axle_pair("Wheel_Rear", -1.5, 1.1, 1.0, 0.4)}


def grab_crane():
    """Level 14's grab crane, the fixed part: running tracks with their guards and the carbody
    the slew ring sits on."""
    return {"name": "Model", "children": [
        track("Track_L", [-1.2, 0.4, 0], 4.2, 0.8, 0.6), track("Track_R", [1.2, 0.4, 0], 4.2, 0.8, 0.6),
        part("Track_Guard_L", [-1.2, 0.86, 0], mr("box", [0.68, 0.06, 4.5], DARK, "metal")),
        part("Track_Guard_R", [1.2, 0.86, 0], mr("box", [0.68, 0.06, 4.5], DARK, "metal")),
        part("Carbody", [0, 0.85, 0], mr("bevel", [1.8, 0.6, 3.4], DARK, "metal")),
        part("Carbody_Top", [0, 1.22, 0], mr("bevel", [2.2, 0.2, 2.4], YELLOW)),
        dust(-2.5)]}


def grab_crane_turret():
    """What slews on the grab crane: the slew ring, the house, the counterweight and the cab
    with its glass at the front right, beside the boom's foot. The turning object lies on its
    side, so the parts stand in a frame turned back upright (+z forward, along the boom)."""
    Y = [0.95, 0.75, 0.1, 1]
    cab_at, cab_size = [0.85, 0.6, 0.9], [0.95, 1.3, 1.3]
    return {"name": "Model", "children": [part("Upright", [0, 0, 0], rot=[90, 0, 0], children=[
        part("Slew_Ring", [0, -0.58, 0], mr("cylinder", [2.2, 0.25, 2.2], DARK, "metal")),
        part("House", [0, 0.0, -0.55], mr("bevel", [2.4, 0.9, 2.6], Y)),
        part("Counterweight", [0, 0.05, -2.05], mr("bevel", [2.5, 1.0, 0.55], DARK, "metal")),
        part("Counter_Stripe", [0, 0.05, -2.33], mr("box", [2.0, 0.16, 0.02], Y)),
        part("Engine_Grille", [-0.6, 0.46, -1.2], mr("box", [0.9, 0.04, 1.0], DARK, "metal")),
        part("Exhaust", [-0.95, 0.75, -1.4], mr("cylinder", [0.12, 0.6, 0.12], DARK, "metal")),
        part("Boom_Foot_L", [-0.35, 0.45, 0.2], mr("box", [0.12, 0.5, 0.7], DARK, "metal")),
        part("Boom_Foot_R", [0.35, 0.45, 0.2], mr("box", [0.12, 0.5, 0.7], DARK, "metal")),
        part("Cab", cab_at, mr("bevel", cab_size, Y)),
        part("Cab_Roof", [cab_at[0], cab_at[1] + 0.68, cab_at[2]], mr("box", [1.0, 0.06, 1.35], DARK, "metal")),
        part("Beacon", [cab_at[0], cab_at[1] + 0.78, cab_at[2] - 0.3], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
    ] + glass_box("Cab_Glass_", cab_at, cab_size))]}


def grab_crane_boom():
    """The boom, drawn in its joint's frame (it runs along -y there, 7 m to the elbow): the beam
    with a band and a steel top plate, and its lifting ram underneath."""
    Y = [0.95, 0.72, 0.1, 1]
    return {"name": "Model", "children": [
        part("Boom", [0, -3.5, 0], mr("bevel", [0.45, 7.0, 0.5], Y)),
        part("Boom_Plate", [0, -3.5, 0.26], mr("box", [0.3, 6.6, 0.03], DARK, "metal")),
        part("Band", [0, -4.6, 0], mr("box", [0.49, 0.12, 0.54], DARK, "metal")),
        part("Ram", [0, -1.5, -0.45], mr("cylinder", [0.16, 2.2, 0.16], STEEL, "metal"), rot=[-8, 0, 0]),
        part("Ram_Barrel", [0, -0.6, -0.55], mr("cylinder", [0.24, 1.0, 0.24], DARK, "metal"), rot=[-8, 0, 0]),
        part("Foot_Pin", [0, 0, 0], mr("cylinder", [0.28, 0.8, 0.28], DARK, "metal"), rot=[0, 0, 90])]}


def water_truck():
    """The water truck: cab with glass over the steering axle, the tank on its saddles with end
    caps, bands, a manhole and a ladder, the spray bar and its nozzles at the back, and a rear
    tandem. The tank is its own object ("Tank"), so a level can tip it (level 13's parked one)."""
    B = [0.15, 0.4, 0.8, 1]
    tank = part("Tank", [0, 2.0, -0.8], mr("cylinder", [2.2, 4.0, 2.0], [0.6, 0.6, 0.62, 1], "metal"), rot=[90, 0, 0], children=[
        part("Cap_Front", [0, 2.02, 0], mr("cylinder", [2.1, 0.06, 1.9], DARK, "metal")),
        part("Cap_Back", [0, -2.02, 0], mr("cylinder", [2.1, 0.06, 1.9], DARK, "metal")),
        part("Band_1", [0, 1.0, 0], mr("cylinder", [2.26, 0.12, 2.06], B)),
        part("Band_2", [0, -1.0, 0], mr("cylinder", [2.26, 0.12, 2.06], B)),
        part("Manhole", [0, 0.4, -1.02], mr("cylinder", [0.6, 0.12, 0.6], DARK, "metal"), rot=[90, 0, 0]),
        part("Walkway", [0, -0.6, -1.05], mr("box", [0.5, 1.6, 0.04], STEEL, "metal"))])
    return {"name": "Model", "children": [
        part("Rail_L", [-0.45, 0.8, -0.1], mr("box", [0.22, 0.3, 6.2], DARK, "metal")),
        part("Rail_R", [0.45, 0.8, -0.1], mr("box", [0.22, 0.3, 6.2], DARK, "metal")),
        part("Saddle_F", [0, 1.02, 0.6], mr("box", [1.9, 0.14, 0.3], DARK, "metal")),
        part("Saddle_R", [0, 1.02, -2.2], mr("box", [1.9, 0.14, 0.3], DARK, "metal")),
        part("Bumper", [0, 0.72, 3.12], mr("bevel", [2.45, 0.32, 0.22], BLACK, "rubber")),
        part("Fender_L", [-1.1, 1.06, 2.2], mr("bevel", [0.42, 0.1, 1.15], B)),
        part("Fender_R", [1.1, 1.06, 2.2], mr("bevel", [0.42, 0.1, 1.15], B)),
        part("Mudguard_L", [-1.1, 1.0, -2.1], mr("box", [0.44, 0.04, 2.2], BLACK, "rubber")),
        part("Mudguard_R", [1.1, 1.0, -2.1], mr("box", [0.44, 0.04, 2.2], BLACK, "rubber")),
        part("Pump", [0.8, 0.7, 0.9], mr("bevel", [0.5, 0.45, 0.6], DARK, "metal")),
        part("Exhaust", [-1.0, 2.15, 1.42], mr("cylinder", [0.14, 1.3, 0.14], STEEL, "metal")),
        part("Ladder_L", [-0.35, 1.9, -2.92], mr("box", [0.05, 1.9, 0.05], STEEL, "metal")),
        part("Ladder_R", [0.05, 1.9, -2.92], mr("box", [0.05, 1.9, 0.05], STEEL, "metal")),
        part("Spray_Bar", [0, 0.7, -3.2], mr("box", [2.6, 0.15, 0.15], [0.6, 0.6, 0.62, 1], "metal")),
        part("Tail_L", [-1.0, 0.95, -3.12], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [1.0, 0.95, -3.12], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        tank, dust(-3.2),
    ] + [part("Nozzle_%d" % i, [-1.1 + i * 0.55, 0.6, -3.28], mr("cylinder", [0.1, 0.14, 0.1], DARK, "metal"), rot=[90, 0, 0]) for i in range(5)]
      + cab("", [0, 1.9, 2.3], [2.3, 1.6, 1.6], B)
      + mirror("Mirror_L", -1.26, 2.05, 2.9) + mirror("Mirror_R", 1.26, 2.05, 2.9)
      + axle_pair("Wheel_Front", 2.2, 1.1, 1.0, 0.4, steers=True, wheelbase=3.7)
      + axle_pair("Wheel_Mid", -1.5, 1.1, 1.0, 0.4) + axle_pair("Wheel_Rear", -2.65, 1.1, 1.0, 0.4)}


def rewheel(old, steering_z=None, wheelbase=3.0):
    """The parts of an older model with each wheel (a rotated cylinder with a hub) rebuilt as a
    turning wheel of the same name, place and size; everything else as it was. Wheels already
    rebuilt are kept, so running this again changes nothing."""
    out = []
    for c in old["children"]:
        comps = c.get("components", [])
        is_old_wheel = c.get("rotation") == [0, 0, 90] and any(
            x["type"] == "MeshRenderer" and x.get("mesh") == "cylinder" and x.get("surface") == "rubber" for x in comps)
        if is_old_wheel:
            r = next(x for x in comps if x["type"] == "MeshRenderer")
            dia, width = (c["scale"][0], c["scale"][1]) if "scale" in c else (r["size"][0], r["size"][1])
            steers = steering_z is not None and abs(c["position"][2] - steering_z) < 0.01
            out.append(wheel(c["name"], c["position"], dia, width, steers=steers, wheelbase=wheelbase))
        else:
            out.append(c)
    return out


def with_parts(old_children, extra):
    """`old_children` with `extra` added; a part of the same name as one in `extra` is replaced."""
    names = {p["name"] for p in extra}
    return [c for c in old_children if c["name"] not in names] + extra


def dumper_truck(old):
    """The dumper truck (levels 4, 12, 15): its six wheels turn now, and the cab gets side and
    back glass, mirrors, a visor, lamps, an exhaust stack, fenders and a fuel tank."""
    Y = [0.95, 0.72, 0.1, 1]
    extra = [
        part("Bumper", [0, 0.72, 3.15], mr("bevel", [2.45, 0.3, 0.2], BLACK, "rubber")),
        part("Grille", [0, 1.45, 3.11], mr("box", [1.2, 0.4, 0.04], BLACK, "metal")),
        part("Lamp_L", [-0.88, 1.4, 3.12], mr("box", [0.3, 0.16, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.88, 1.4, 3.12], mr("box", [0.3, 0.16, 0.04], LAMP, "lamp")),
        part("Visor", [0, 2.95, 3.15], mr("box", [2.2, 0.06, 0.25], DARK, "metal"), rot=[-10, 0, 0]),
        part("Fender_L", [-1.25, 1.18, 2.2], mr("bevel", [0.56, 0.1, 1.25], Y)),
        part("Fender_R", [1.25, 1.18, 2.2], mr("bevel", [0.56, 0.1, 1.25], Y)),
        part("Fuel_Tank", [-0.95, 0.7, 0.6], mr("cylinder", [0.5, 0.9, 0.5], STEEL, "metal"), rot=[90, 0, 0]),
        part("Exhaust", [1.05, 2.3, 1.42], mr("cylinder", [0.14, 1.4, 0.14], STEEL, "metal")),
        part("Tail_L", [-1.0, 0.95, -3.12], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [1.0, 0.95, -3.12], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
    ] + glass_box("Cab_Glass_", [0, 2.0, 2.3], [2.4, 1.8, 1.6], front=False) \
      + mirror("Mirror_L", -1.36, 2.2, 2.95) + mirror("Mirror_R", 1.36, 2.2, 2.95)
    return {"name": "Model", "children": with_parts(rewheel(old, steering_z=2.2, wheelbase=4.0), extra)}


def front_loader(old):
    """The backhoe loader (level 7): its four wheels turn, and the cab gets glass on every side,
    a roof, lamps, an exhaust, mudguards and a grille."""
    Y = [0.95, 0.72, 0.1, 1]
    extra = [
        part("Cab_Roof", [0, 2.64, -0.6], mr("bevel", [1.75, 0.1, 1.75], DARK, "metal")),
        part("Exhaust", [0.6, 2.4, -1.9], mr("cylinder", [0.12, 0.8, 0.12], DARK, "metal")),
        part("Grille", [0, 1.7, -2.61], mr("box", [1.2, 0.4, 0.04], DARK, "metal")),
        part("Fender_F_L", [-1.25, 1.48, 1.0], mr("bevel", [0.62, 0.1, 1.3], Y)),
        part("Fender_F_R", [1.25, 1.48, 1.0], mr("bevel", [0.62, 0.1, 1.3], Y)),
        part("Lamp_L", [-0.6, 2.55, 0.21], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.6, 2.55, 0.21], mr("box", [0.2, 0.12, 0.04], LAMP, "lamp")),
        part("Tail_L", [-0.8, 1.2, -2.51], mr("box", [0.2, 0.12, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.8, 1.2, -2.51], mr("box", [0.2, 0.12, 0.04], TAIL, "lamp")),
    ] + glass_box("Cab_Glass_", [0, 2.0, -0.6], [1.6, 1.2, 1.6], front=False)
    return {"name": "Model", "children": with_parts(rewheel(old, steering_z=1.0, wheelbase=2.8), extra)}


def surfacer(old):
    """The surfacing machine (level 6): its wheels turn, and the cab gets its glass and roof,
    the hopper its sloped sides, the screed its end plates."""
    G = [0.2, 0.55, 0.3, 1]
    extra = [
        part("Cab_Roof", [0, 3.15, 1.2], mr("bevel", [2.0, 0.1, 1.6], DARK, "metal")),
        part("Hopper_Wing_L", [-1.15, 2.95, -1.0], mr("box", [0.08, 0.5, 1.6], [0.6, 0.6, 0.62, 1], "metal"), rot=[0, 0, -20]),
        part("Hopper_Wing_R", [1.15, 2.95, -1.0], mr("box", [0.08, 0.5, 1.6], [0.6, 0.6, 0.62, 1], "metal"), rot=[0, 0, 20]),
        part("Screed_End_L", [-1.62, 0.45, -2.7], mr("box", [0.06, 0.5, 0.6], G)),
        part("Screed_End_R", [1.62, 0.45, -2.7], mr("box", [0.06, 0.5, 0.6], G)),
        part("Exhaust", [0.8, 2.5, 0.0], mr("cylinder", [0.12, 0.8, 0.12], DARK, "metal")),
        part("Beacon", [-0.6, 3.28, 1.2], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
    ] + glass_box("Cab_Glass_", [0, 2.5, 1.2], [1.8, 1.2, 1.4])
    return {"name": "Model", "children": with_parts(rewheel(old, steering_z=1.6, wheelbase=3.2), extra)}


# The site tower crane that level 13 animates: its top slews on a pivot 13 m up.
SITE_CRANE_PIVOT = 13.0


def site_crane_mast():
    """The fixed part of level 13's tower crane: the ballasted base and the lattice mast up to the
    slewing pivot (the same base and mast as the tower crane, one bay taller)."""
    fixed = [p for p in tower_crane()["children"] if p["name"].startswith("Base")]
    top = SITE_CRANE_PIVOT - 0.3
    return {"name": "Model", "children": fixed + lattice("Mast", [0, 1.3, 0], "y", top - 1.3, 1.2, 1.2, YELLOW, 9)}


def site_crane_top():
    """What slews on level 13's tower crane, drawn about the pivot with its jib along +z: the
    tower crane's slewing unit, cab, counter-jib, head and pendants, and its lattice jib, turned
    from the x the tower crane's parts are written along."""
    # The tower crane's slewing unit sits at 11.85 on its 11.7 m mast; here it sits on this
    # mast's top, 0.3 under the pivot.
    drop = (SITE_CRANE_PIVOT - 0.15 - 11.85) - SITE_CRANE_PIVOT
    upper = [p for p in tower_crane()["children"] if not p["name"].startswith(("Base", "Mast"))]
    jib = part("Jib", [0, 12.0, 0], children=tower_jib()["children"])
    return {"name": "Model", "children": [
        part("Along_Z", [0, drop, 0], rot=[0, -90, 0], children=upper + [jib])]}


def site_crane_trolley():
    """The trolley under level 13's jib (running along z), with its cable to the "Hook"."""
    return {"name": "Model", "children": [part("Along_Z", [0, 0, 0], rot=[0, -90, 0], children=trolley()["children"])]}


# The excavator's rest pose: slew, boom, arm and bucket angles (degrees about each pivot's x).
EXCAVATOR_POSE = {"boom": -40.0, "arm": 118.0, "bucket": 18.0}


def excavator(pose=EXCAVATOR_POSE, colour=YELLOW):
    """A 20-tonne tracked excavator, parked: the undercarriage with two running tracks, and the
    upper (house, cab with glass, counterweight) that turns about y; on it the boom, arm and
    bucket, each a pivot nested in the one before, posed by `pose`."""
    bucket = part("Bucket", [0, 0, 2.9], rot=[pose["bucket"], 0, 0], children=[
        part("Bucket_Back", [0, -0.1, 0.55], mr("bevel", [1.1, 0.2, 1.1], DARK, "metal"), rot=[-20, 0, 0]),
        part("Bucket_Side_L", [-0.52, -0.4, 0.5], mr("box", [0.06, 0.75, 1.0], DARK, "metal")),
        part("Bucket_Side_R", [0.52, -0.4, 0.5], mr("box", [0.06, 0.75, 1.0], DARK, "metal")),
        part("Bucket_Floor", [0, -0.72, 0.75], mr("box", [1.1, 0.08, 0.6], DARK, "metal"), rot=[35, 0, 0]),
        part("Bucket_Teeth", [0, -0.88, 1.0], mr("box", [1.0, 0.06, 0.16], STEEL, "metal"), rot=[35, 0, 0]),
        part("Link", [0, 0.1, 0.0], mr("cylinder", [0.2, 1.0, 0.2], STEEL, "metal"), rot=[0, 0, 90])])
    arm = part("Arm", [0, -1.25, 5.0], rot=[pose["arm"], 0, 0], children=[
        part("Arm_Beam", [0, 0, 1.35], mr("bevel", [0.42, 0.55, 3.2], colour)),
        part("Arm_Ram", [0, 0.45, 0.9], mr("cylinder", [0.16, 1.6, 0.16], STEEL, "metal"), rot=[90, 0, 0]),
        part("Arm_Ram_Barrel", [0, 0.45, 0.0], mr("cylinder", [0.24, 1.0, 0.24], DARK, "metal"), rot=[90, 0, 0]),
        part("Hose", [0.24, 0.1, 1.3], mr("cylinder", [0.06, 2.8, 0.06], BLACK, "rubber"), rot=[90, 0, 0]),
        bucket])
    boom = part("Boom", [0.3, 0.55, 1.2], rot=[pose["boom"], 0, 0], children=[
        part("Boom_Root", [0, 0, 1.5], mr("bevel", [0.5, 0.62, 3.2], colour)),
        part("Boom_Tip", [0, -0.6, 3.95], mr("bevel", [0.46, 0.56, 2.6], colour), rot=[28, 0, 0]),
        part("Boom_Ram_L", [-0.32, -0.55, 0.9], mr("cylinder", [0.18, 2.0, 0.18], STEEL, "metal"), rot=[72, 0, 0]),
        part("Boom_Ram_R", [0.32, -0.55, 0.9], mr("cylinder", [0.18, 2.0, 0.18], STEEL, "metal"), rot=[72, 0, 0]),
        part("Boom_Pin", [0, 0, 0], mr("cylinder", [0.3, 0.7, 0.3], DARK, "metal"), rot=[0, 0, 90]),
        arm])
    upper = part("Upper", [0, 1.1, 0], children=[
        part("Slew_Ring", [0, 0, 0], mr("cylinder", [2.0, 0.25, 2.0], DARK, "metal")),
        part("House", [0.15, 0.55, -0.45], mr("bevel", [2.5, 0.9, 2.9], colour)),
        part("Counterweight", [0.15, 0.55, -2.05], mr("bevel", [2.5, 0.95, 0.6], DARK, "metal")),
        part("Engine_Cover", [0.55, 1.05, -1.1], mr("bevel", [1.6, 0.2, 1.4], colour)),
        part("Exhaust", [0.9, 1.4, -0.8], mr("cylinder", [0.12, 0.6, 0.12], DARK, "metal")),
        part("Handrail", [1.35, 1.3, -0.6], mr("box", [0.04, 0.04, 1.8], STEEL, "metal")),
        part("Cab", [-0.6, 1.7, 0.35], mr("bevel", [1.0, 1.5, 1.3], colour)),
        part("Cab_Front", [-0.6, 1.85, 1.01], mr("box", [0.85, 1.0, 0.04], GLASS, "glass")),
        part("Cab_Side_L", [-1.11, 1.85, 0.35], mr("box", [0.04, 1.0, 1.05], GLASS, "glass")),
        part("Cab_Side_R", [-0.09, 1.9, 0.55], mr("box", [0.04, 0.8, 0.7], GLASS, "glass")),
        part("Cab_Roof", [-0.6, 2.47, 0.35], mr("box", [1.05, 0.06, 1.35], DARK, "metal")),
        part("Beacon", [-0.3, 2.56, 0.0], mr("cylinder", [0.16, 0.14, 0.16], [1, 0.55, 0.1, 1], "lamp")),
        part("Lamp", [-0.6, 0.95, 1.06], mr("box", [0.3, 0.14, 0.04], LAMP, "lamp")),
        boom])
    return {"name": "Model", "children": [
        track("Track_L", [-1.0, 0.4, 0], 3.6, 0.8, 0.6), track("Track_R", [1.0, 0.4, 0], 3.6, 0.8, 0.6),
        part("Carbody", [0, 0.72, 0], mr("bevel", [1.4, 0.45, 2.4], DARK, "metal")),
        part("Dozer_Blade", [0, 0.45, 2.45], mr("bevel", [2.5, 0.6, 0.16], colour)),
        part("Blade_Arms", [0, 0.55, 2.1], mr("box", [1.2, 0.12, 0.7], DARK, "metal")),
        dust(-2.3),
        upper]}


def excavator_reach(pose=EXCAVATOR_POSE):
    """Where the bucket's teeth come to in the machine's frame with the given pose (a check
    that the parked bucket rests on the ground, not in it or above it)."""
    def rx(p, deg):
        a = math.radians(deg)
        return [p[0], p[1] * math.cos(a) - p[2] * math.sin(a), p[1] * math.sin(a) + p[2] * math.cos(a)]
    def add(a, b):
        return [a[i] + b[i] for i in range(3)]
    teeth = rx([0, -0.88, 1.0], pose["bucket"])
    at_arm = add([0, 0, 2.9], teeth)
    at_boom = add([0, -1.25, 5.0], rx(at_arm, pose["arm"]))
    at_upper = add([0.3, 0.55, 1.2], rx(at_boom, pose["boom"]))
    return add([0, 1.1, 0], at_upper)


if __name__ == "__main__":
    save("pipe_truck", pipe_truck())
    save("pipe_truck_bed", pipe_truck_bed())
    save("pipe_crane", pipe_crane_carrier())
    save("pipe_crane_turret", pipe_crane_turret())
    save("pipe_crane_jib", pipe_crane_jib())
    save("wheel_loader", wheel_loader())
    save("wheel_loader_arm", wheel_loader_arm())
    save("excavator", excavator())
    save("bulldozer", bulldozer())
    save("water_truck", water_truck())
    save("grab_crane", grab_crane())
    save("grab_crane_turret", grab_crane_turret())
    save("grab_crane_boom", grab_crane_boom())
    save("site_crane_mast", site_crane_mast())
    save("site_crane_top", site_crane_top())
    save("site_crane_trolley", site_crane_trolley())
    save("sprayer", sprayer())
    models = os.path.join(os.path.dirname(__file__), "..", "content", "prefabs", "models")
    # The roller and the track machine keep parts that play reads or poses (taken from their
    # files as they stand, so running this again gives the same files): rebuilt around them.
    save("roller", roller(json.load(open(os.path.join(models, "roller.json")))))
    save("track_machine", track_machine(json.load(open(os.path.join(models, "track_machine.json")))))
    for name, dress in (("dumper_truck", dumper_truck), ("front_loader", front_loader), ("surfacer", surfacer)):
        save(name, dress(json.load(open(os.path.join(models, name + ".json")))))
    print("excavator bucket teeth at", [round(v, 2) for v in excavator_reach()])
