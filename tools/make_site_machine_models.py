#!/usr/bin/env python3
"""make_site_machine_models.py — writes the drawn models of the machines that levels 16–18 lay out
in their own files (the mixer truck, the big crane, the tower crane) into content/prefabs/models/.
Each level keeps its machine's objects and joints; only the "Model" children of the machine and of
its joints come from these files (a "Model" under a joint is drawn with that joint, so it turns
and lifts with it). Run it, then scripts/format-content."""
import math, os, sys
sys.path.insert(0, os.path.dirname(__file__))
from model_parts import *

YELLOW = [0.96, 0.72, 0.1, 1]
WHITE = [0.93, 0.93, 0.9, 1]
ORANGE = [0.95, 0.45, 0.1, 1]
RED = [0.8, 0.15, 0.1, 1]
BLACK = [0.08, 0.08, 0.09, 1]
LAMP = [1.0, 0.95, 0.8, 1]
TAIL = [0.8, 0.05, 0.05, 1]


def cab(prefix, pos, size, colour, facing=1):
    """A driver's cab: a painted box with a windscreen, side windows, a roof and lamps."""
    x, y, z = pos
    w, h, d = size
    f = facing * d / 2
    return [part(prefix + "Cab", pos, mr("bevel", size, colour)),
            part(prefix + "Windscreen", [x, y + h * 0.18, z + f + facing * 0.01], mr("box", [w * 0.86, h * 0.42, 0.04], GLASS, "glass")),
            part(prefix + "Window_L", [x - w / 2 - 0.01, y + h * 0.18, z + facing * d * 0.1], mr("box", [0.04, h * 0.4, d * 0.55], GLASS, "glass")),
            part(prefix + "Window_R", [x + w / 2 + 0.01, y + h * 0.18, z + facing * d * 0.1], mr("box", [0.04, h * 0.4, d * 0.55], GLASS, "glass")),
            part(prefix + "Roof", [x, y + h / 2 + 0.03, z], mr("box", [w * 1.02, 0.06, d * 1.02], DARK, "metal")),
            part(prefix + "Lamp_L", [x - w * 0.36, y - h * 0.33, z + f + facing * 0.01], mr("box", [0.3, 0.16, 0.04], LAMP, "lamp")),
            part(prefix + "Lamp_R", [x + w * 0.36, y - h * 0.33, z + f + facing * 0.01], mr("box", [0.3, 0.16, 0.04], LAMP, "lamp")),
            part(prefix + "Grille", [x, y - h * 0.33, z + f + facing * 0.01], mr("box", [w * 0.4, 0.3, 0.04], BLACK, "metal"))]


def axle_pair(prefix, z, track, dia, width, steers=False, wheelbase=4.0):
    return [wheel(prefix + "_L", [-track, dia / 2, z], dia, width, steers=steers, wheelbase=wheelbase),
            wheel(prefix + "_R", [track, dia / 2, z], dia, width, steers=steers, wheelbase=wheelbase)]


def lattice(prefix, start, axis, length, width, height, colour, bays):
    """A lattice section along `axis` ("x", "y" or "z") from `start`: four chords with zig-zag lacing
    on every face, as a crane's mast or jib is built."""
    parts = []
    ax = "xyz".index(axis)
    across = [i for i in range(3) if i != ax]
    half = [0, 0, 0]
    half[across[0]] = width / 2
    half[across[1]] = height / 2
    centre = list(start)
    centre[ax] += length / 2
    chord = [0.12, 0.12, 0.12]
    chord[ax] = length
    for sa in (-1, 1):
        for sb in (-1, 1):
            p = list(centre)
            p[across[0]] += sa * half[across[0]]
            p[across[1]] += sb * half[across[1]]
            parts.append(part("%s_Chord_%s%s" % (prefix, "LR"[sa > 0], "BT"[sb > 0]), p, mr("box", chord, colour, "metal")))
    bay = length / bays
    for i in range(bays):
        mid = list(start)
        mid[ax] += bay * (i + 0.5)
        sign = 1 if i % 2 else -1
        # One brace on each face, zig-zagging from bay to bay: it lies along the section turned
        # about the face's normal until it spans the bay from one chord to the other.
        for face, (k, normal) in enumerate(((across[0], across[1]), (across[1], across[0]))):
            span = 2 * half[k]
            angle = math.degrees(math.atan2(span, bay))
            for side in (-1, 1):
                p = list(mid)
                p[normal] += side * half[normal]
                size = [0.07, 0.07, 0.07]
                size[ax] = (span ** 2 + bay ** 2) ** 0.5
                rot = [0, 0, 0]
                rot[normal] = sign * angle
                parts.append(part("%s_Lace_%d_%d_%d" % (prefix, i, face, side > 0), p, mr("box", size, colour, "metal"), rot=rot))
    return parts


def mixer_truck():
    """The concrete mixer: a three-axle truck; its drum is drawn by mixer_drum (it turns with its
    own object)."""
    return {"name": "Model", "children": [
        part("Chassis", [0, 0.85, -0.4], mr("bevel", [1.3, 0.35, 6.6], DARK, "metal")),
        part("Bumper", [0, 0.65, 3.4], mr("bevel", [2.5, 0.3, 0.2], BLACK, "rubber")),
        part("Step_L", [-1.25, 0.75, 2.5], mr("box", [0.2, 0.1, 0.6], STEEL, "metal")),
        part("Step_R", [1.25, 0.75, 2.5], mr("box", [0.2, 0.1, 0.6], STEEL, "metal")),
        part("Fender_F_L", [-1.15, 1.25, 2.2], mr("bevel", [0.3, 0.12, 1.2], DARK, "metal")),
        part("Fender_F_R", [1.15, 1.25, 2.2], mr("bevel", [0.3, 0.12, 1.2], DARK, "metal")),
        part("Fender_B_L", [-1.15, 1.25, -1.6], mr("bevel", [0.3, 0.12, 2.6], DARK, "metal")),
        part("Fender_B_R", [1.15, 1.25, -1.6], mr("bevel", [0.3, 0.12, 2.6], DARK, "metal")),
        part("Water_Tank", [0, 2.55, 1.3], mr("cylinder", [0.7, 1.2, 0.7], WHITE, "metal"), rot=[0, 0, 90]),
        part("Drum_Frame_F", [0, 1.7, 0.9], mr("box", [1.8, 1.5, 0.18], DARK, "metal")),
        part("Drum_Frame_R", [0, 1.6, -3.0], mr("box", [1.6, 1.3, 0.18], DARK, "metal")),
        part("Hopper", [0, 3.05, -3.25], mr("cone", [1.0, 0.7, 1.0], STEEL, "metal"), rot=[180, 0, 0]),
        part("Chute", [0, 1.75, -3.65], mr("box", [0.5, 0.12, 1.3], STEEL, "metal"), rot=[28, 0, 0]),
        part("Chute_Lip_L", [-0.25, 1.85, -3.65], mr("box", [0.04, 0.2, 1.3], STEEL, "metal"), rot=[28, 0, 0]),
        part("Chute_Lip_R", [0.25, 1.85, -3.65], mr("box", [0.04, 0.2, 1.3], STEEL, "metal"), rot=[28, 0, 0]),
        part("Ladder_L", [-0.55, 2.0, -3.3], mr("box", [0.05, 1.8, 0.05], STEEL, "metal"), rot=[-15, 0, 0]),
        part("Ladder_R", [-0.15, 2.0, -3.3], mr("box", [0.05, 1.8, 0.05], STEEL, "metal"), rot=[-15, 0, 0]),
        part("Tail_L", [-1.0, 0.9, -3.7], mr("box", [0.25, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [1.0, 0.9, -3.7], mr("box", [0.25, 0.14, 0.04], TAIL, "lamp")),
        {"name": "Dust", "position": [0, 0.1, -3.2], "components": [{"type": "DustTrail", "size": 1.0}]},
    ] + cab("", [0, 1.85, 2.75], [2.4, 1.7, 1.5], WHITE)
      + axle_pair("Wheel_Front", 2.55, 1.05, 1.05, 0.4, steers=True, wheelbase=4.3)
      + axle_pair("Wheel_Mid", -1.2, 1.05, 1.05, 0.4) + axle_pair("Wheel_Rear", -2.45, 1.05, 1.05, 0.4)}


def mixer_drum():
    """The mixer's drum, drawn about its own object (which turns): a barrel narrowing to its
    mouth at the back, with the painted spiral bands that show it turning."""
    bands = [part("Band_%d" % i, [0, 0, -1.6 + i * 0.8], mr("cylinder", [2.06, 0.16, 2.06], ORANGE), rot=[78 if i % 2 else 102, 0, 0])
             for i in range(5)]
    stripes = [part("Stripe_%d" % i, [x, y, 0], mr("box", [0.18, 0.18, 3.6], ORANGE))
               for i, (x, y) in enumerate([(1.0, 0), (-1.0, 0), (0, 1.0), (0, -1.0)])]
    return {"name": "Model", "children": [
        part("Barrel", [0, 0, 0], mr("cylinder", [2.0, 3.8, 2.0], WHITE), rot=[90, 0, 0]),
        part("Front_Cap", [0, 0, 2.15], mr("cone", [2.0, 0.6, 2.0], WHITE), rot=[90, 0, 0]),
        part("Back_Cone", [0, 0, -2.35], mr("cone", [2.0, 1.0, 2.0], WHITE), rot=[-90, 0, 0]),
        part("Mouth", [0, 0, -2.95], mr("cylinder", [0.8, 0.3, 0.8], DARK, "metal"), rot=[90, 0, 0]),
    ] + bands + stripes}


def big_crane_carrier():
    """The mobile crane's carrier: a long eight-wheeled truck frame with outriggers and a cab."""
    outriggers = []
    for name, z in (("Outrigger_F", 2.4), ("Outrigger_R", -2.4)):
        outriggers += [part(name, [0, 0.55, z], mr("box", [4.6, 0.22, 0.35], DARK, "metal")),
                       part(name + "_Leg_L", [-2.3, 0.3, z], mr("cylinder", [0.18, 0.6, 0.18], STEEL, "metal")),
                       part(name + "_Leg_R", [2.3, 0.3, z], mr("cylinder", [0.18, 0.6, 0.18], STEEL, "metal")),
                       part(name + "_Pad_L", [-2.3, 0.03, z], mr("cylinder", [0.6, 0.06, 0.6], DARK, "metal")),
                       part(name + "_Pad_R", [2.3, 0.03, z], mr("cylinder", [0.6, 0.06, 0.6], DARK, "metal"))]
    return {"name": "Model", "children": [
        part("Carrier", [0, 1.05, -0.3], mr("bevel", [2.6, 0.55, 6.0], YELLOW)),
        part("Deck_Stripe", [0, 1.34, -0.3], mr("box", [2.62, 0.06, 6.0], DARK, "metal")),
        part("Fender_L", [-1.3, 1.2, 0], mr("bevel", [0.25, 0.15, 5.4], YELLOW)),
        part("Fender_R", [1.3, 1.2, 0], mr("bevel", [0.25, 0.15, 5.4], YELLOW)),
        part("Bumper", [0, 0.75, 3.05], mr("bevel", [2.7, 0.3, 0.2], BLACK, "rubber")),
        part("Stripe_Warning", [0, 0.75, 3.16], mr("box", [2.2, 0.12, 0.02], RED)),
        {"name": "Dust", "position": [0, 0.1, -3.0], "components": [{"type": "DustTrail", "size": 1.1}]},
    ] + cab("Driver_", [-0.75, 1.85, 2.35], [1.0, 1.2, 1.1], YELLOW) + outriggers
      + axle_pair("Wheel_1", 1.9, 1.25, 1.0, 0.45, steers=True, wheelbase=3.8)
      + axle_pair("Wheel_2", 0.7, 1.25, 1.0, 0.45, steers=True, wheelbase=2.6)
      + axle_pair("Wheel_3", -1.3, 1.25, 1.0, 0.45) + axle_pair("Wheel_4", -2.5, 1.25, 1.0, 0.45)}


def big_crane_turret():
    """The superstructure that slews: house, operator's cab, counterweight, boom foot."""
    return {"name": "Model", "children": [
        part("Slew_Ring", [0, -0.3, 0], mr("cylinder", [2.2, 0.25, 2.2], DARK, "metal")),
        part("Turret", [0.2, 0.4, -0.4], mr("bevel", [2.2, 1.0, 3.0], YELLOW)),
        part("Counterweight", [0, 0.45, -2.3], mr("bevel", [2.6, 1.1, 0.9], DARK, "metal")),
        part("Counter_Stripe", [0, 0.45, -2.76], mr("box", [2.3, 0.2, 0.02], YELLOW)),
        part("Boom_Foot_L", [-0.45, 1.0, 0.3], mr("box", [0.2, 0.8, 0.8], DARK, "metal")),
        part("Boom_Foot_R", [0.45, 1.0, 0.3], mr("box", [0.2, 0.8, 0.8], DARK, "metal")),
        part("Exhaust", [0.9, 1.2, -1.4], mr("cylinder", [0.12, 0.6, 0.12], DARK, "metal")),
    ] + cab("Operator_", [-1.05, 0.85, 0.9], [0.9, 1.3, 1.3], YELLOW)}


def big_crane_boom():
    """The telescopic boom, three sections narrowing to the head sheaves at the tip (z = 12), and
    its lifting ram."""
    return {"name": "Model", "children": [
        part("Boom_Base", [0, 0, 2.4], mr("bevel", [0.8, 0.9, 4.8], YELLOW)),
        part("Boom_Mid", [0, 0.02, 6.6], mr("bevel", [0.66, 0.74, 4.0], YELLOW)),
        part("Boom_Top", [0, 0.03, 10.1], mr("bevel", [0.54, 0.6, 3.4], YELLOW)),
        part("Band_1", [0, 0, 4.8], mr("box", [0.84, 0.94, 0.12], DARK, "metal")),
        part("Band_2", [0, 0.02, 8.6], mr("box", [0.7, 0.78, 0.12], DARK, "metal")),
        part("Head", [0, -0.1, 11.9], mr("bevel", [0.6, 0.7, 0.5], DARK, "metal")),
        part("Sheave", [0, -0.35, 12.1], mr("cylinder", [0.55, 0.2, 0.55], STEEL, "metal"), rot=[0, 0, 90]),
        part("Ram", [0, -0.75, 1.6], mr("cylinder", [0.22, 2.2, 0.22], STEEL, "metal"), rot=[70, 0, 0]),
        part("Ram_Barrel", [0, -0.95, 0.9], mr("cylinder", [0.32, 1.1, 0.32], DARK, "metal"), rot=[70, 0, 0]),
        {"name": "Rope", "position": [0, -0.62, 12.0], "components": [{"type": "Cable", "to": "Hook", "thickness": 0.05}]},
    ]}


def hook_block(colour=RED):
    """A hook block: sheave case, the hook itself, a safety-yellow band."""
    return [part("Block", [0, 0.25, 0], mr("bevel", [0.55, 0.6, 0.35], colour)),
            part("Block_Band", [0, 0.25, 0], mr("box", [0.57, 0.12, 0.37], YELLOW)),
            part("Shank", [0, -0.15, 0], mr("cylinder", [0.12, 0.25, 0.12], STEEL, "metal")),
            part("Hook_Tip", [0, -0.38, 0.05], mr("cylinder", [0.32, 0.1, 0.32], STEEL, "metal"), rot=[0, 0, 90]),
            part("Hook_Point", [0, -0.3, 0.2], mr("cone", [0.1, 0.18, 0.1], STEEL, "metal"))]


def tower_crane():
    """The tower crane's fixed part: base, lattice mast (12 m), slewing top, cab, counter-jib with
    its weights, and the tower head."""
    return {"name": "Model", "children": [
        part("Base", [0, 0.4, 0], mr("box", [3.0, 0.8, 3.0], [0.6, 0.6, 0.58, 1], "concrete")),
        part("Base_Ballast_1", [-0.8, 1.05, 0], mr("box", [1.2, 0.5, 2.6], [0.55, 0.55, 0.52, 1], "concrete")),
        part("Base_Ballast_2", [0.8, 1.05, 0], mr("box", [1.2, 0.5, 2.6], [0.55, 0.55, 0.52, 1], "concrete")),
    ] + lattice("Mast", [0, 1.3, 0], "y", 10.4, 1.2, 1.2, YELLOW, 8) + [
        part("Slewing_Unit", [0, 11.85, 0], mr("cylinder", [1.7, 0.3, 1.7], DARK, "metal")),
        part("Cab", [0.95, 11.7, 0.9], mr("bevel", [1.1, 1.3, 1.2], YELLOW)),
        part("Cab_Glass", [0.95, 11.8, 1.51], mr("box", [0.95, 0.8, 0.04], GLASS, "glass")),
        part("Cab_Glass_Side", [1.51, 11.8, 0.9], mr("box", [0.04, 0.8, 0.95], GLASS, "glass")),
        part("Counter_Jib", [-3.2, 12.2, 0], mr("box", [6.0, 0.35, 1.0], YELLOW, "metal")),
        part("Counter_Rail_F", [-3.2, 12.55, 0.45], mr("box", [6.0, 0.06, 0.06], YELLOW, "metal")),
        part("Counter_Rail_B", [-3.2, 12.55, -0.45], mr("box", [6.0, 0.06, 0.06], YELLOW, "metal")),
        part("Counterweight_1", [-5.2, 11.5, 0], mr("box", [0.6, 1.4, 1.1], [0.62, 0.62, 0.6, 1], "concrete")),
        part("Counterweight_2", [-5.85, 11.5, 0], mr("box", [0.6, 1.4, 1.1], [0.62, 0.62, 0.6, 1], "concrete")),
        part("Winch", [-3.8, 12.65, 0], mr("cylinder", [0.6, 0.9, 0.6], DARK, "metal"), rot=[90, 0, 0]),
        part("Tower_Head", [0, 13.8, 0], mr("cone", [1.0, 3.2, 1.0], YELLOW, "metal")),
        part("Pendant_Jib", [4.5, 13.1, 0], mr("box", [9.2, 0.05, 0.05], STEEL, "metal"), rot=[0, 0, -17]),
        part("Pendant_Counter", [-2.8, 13.3, 0], mr("box", [5.8, 0.05, 0.05], STEEL, "metal"), rot=[0, 0, 21]),
        part("Light", [0, 15.45, 0], mr("sphere", [0.2, 0.2, 0.2], RED, "lamp"))]}


def tower_jib():
    """The jib, 18 m of triangular-looking lattice along +x from the tower top."""
    return {"name": "Model", "children": lattice("Jib", [0.5, 0.4, 0], "x", 17.5, 0.8, 0.7, YELLOW, 12) + [
        part("Jib_Tip", [18.1, 0.4, 0], mr("box", [0.3, 0.75, 0.85], YELLOW, "metal"))]}


def trolley():
    return {"name": "Model", "children": [
        part("Carriage", [0, 0.0, 0], mr("bevel", [0.9, 0.35, 1.0], DARK, "metal")),
        part("Wheel_F", [0.3, 0.2, 0], mr("cylinder", [0.22, 1.05, 0.22], STEEL, "metal"), rot=[90, 0, 0]),
        part("Wheel_B", [-0.3, 0.2, 0], mr("cylinder", [0.22, 1.05, 0.22], STEEL, "metal"), rot=[90, 0, 0]),
        part("Rope_Sheave", [0, -0.25, 0], mr("cylinder", [0.3, 0.15, 0.3], STEEL, "metal"), rot=[90, 0, 0]),
        {"name": "Rope", "position": [0, -0.3, 0], "components": [{"type": "Cable", "to": "Hook", "thickness": 0.05}]}]}


def save_hook(name, colour):
    save(name, {"name": "Model", "children": hook_block(colour)})


if __name__ == "__main__":
    save("mixer_truck", mixer_truck())
    save("mixer_drum", mixer_drum())
    save("big_crane", big_crane_carrier())
    save("big_crane_turret", big_crane_turret())
    save("big_crane_boom", big_crane_boom())
    save("tower_crane", tower_crane())
    save("tower_crane_jib", tower_jib())
    save("tower_crane_trolley", trolley())
    save_hook("hook_block", RED)
