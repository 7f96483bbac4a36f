#!/usr/bin/env python3
"""make_works_models.py — writes the drawn models of the works the last levels build around, and of
the grab crane's clamshell, into content/prefabs/models/: level 17's wall formwork and footing form,
level 18's skip stand and the bridge frame the rods hang from, and the grab on level 14's crane.
Each level keeps its objects, colliders and the names its components look up; only "Model"
children come from these files. Run it, then scripts/format-content."""
import json, math, os, sys
sys.path.insert(0, os.path.dirname(__file__))
from model_parts import *

PLYWOOD = [0.8, 0.55, 0.28, 1]
TIMBER = [0.62, 0.45, 0.28, 1]
FRAME_RED = [0.72, 0.16, 0.1, 1]
PROP_YELLOW = [0.95, 0.72, 0.12, 1]
CONCRETE = [0.62, 0.62, 0.6, 1]
REBAR = [0.42, 0.24, 0.14, 1]
STAND = [0.3, 0.36, 0.44, 1]
SKIP_GREEN = [0.25, 0.55, 0.32, 1]
HAZARD = [0.95, 0.75, 0.1, 1]
COLUMN = [0.36, 0.42, 0.5, 1]
GRAB_YELLOW = [0.95, 0.7, 0.1, 1]
BLACK_BAND = [0.08, 0.08, 0.09, 1]
SLEEPER = [0.4, 0.28, 0.18, 1]
WATER_BLUE = [0.15, 0.4, 0.8, 1]
RED_WHEEL = [0.8, 0.12, 0.08, 1]


def save_prop(name, obj):
    with open(os.path.join(os.path.dirname(__file__), "..", "content", "prefabs", "props", name + ".json"), "w") as f:
        json.dump(obj, f, indent=1)


def box(name, pos, size, colour, surface="paint", rot=None):
    return part(name, pos, mr("box", size, colour, surface), rot=rot)


def strut(name, a, b, thick, colour, surface="metal", mesh="box"):
    """A bar from a to b, both in the (y, z) plane of x = a[0]: turned about x only."""
    dy, dz = b[1] - a[1], b[2] - a[2]
    length = math.hypot(dy, dz)
    tilt = -math.degrees(math.atan2(dy, dz))
    mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2]
    size = [thick, thick, length] if mesh == "box" else [thick, length, thick]
    rot = [round(tilt, 2), 0, 0] if mesh == "box" else [round(tilt + 90, 2), 0, 0]
    return part(name, mid, mr(mesh, size, colour, surface), rot=rot)


def strut_xy(name, a, b, thick, colour, surface="metal"):
    """A bar from a to b in the (x, y) plane of z = a[2]: turned about z only."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    turn = math.degrees(math.atan2(dy, dx))
    mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2]
    return part(name, mid, mr("box", [length, thick, thick], colour, surface), rot=[0, 0, round(turn, 2)])


def wall_formwork():
    """Level 17's wall, drawn about its foot at the middle of its front face (the face the mixer
    sprays, towards +x): two faces of framed plywood panels with the wall's concrete between
    them, steel walers and tie ends, push-pull props to the ground behind, and a guard rail
    along the top. 6 m long, 3 m high; the sprayed coat covers the front face."""
    parts = [box("Core", [-0.2, 1.45, 0], [0.3, 2.9, 5.9], CONCRETE, "concrete"),
             box("Face", [-0.025, 1.5, 0], [0.05, 3.0, 6.0], PLYWOOD),
             box("Back_Face", [-0.375, 1.5, 0], [0.05, 3.0, 6.0], PLYWOOD),
             box("Stop_End_N", [-0.2, 1.5, 3.02], [0.45, 3.0, 0.05], TIMBER, "wood"),
             box("Stop_End_S", [-0.2, 1.5, -3.02], [0.45, 3.0, 0.05], TIMBER, "wood")]
    # Panel frames on the front face: a rail at the top and the foot, a stile at every joint.
    for i, y in enumerate((0.05, 2.95)):
        parts.append(box("Frame_Rail_%d" % (i + 1), [0.02, y, 0], [0.05, 0.1, 6.0], FRAME_RED))
    for i, z in enumerate((-2.95, -1.0, 1.0, 2.95)):
        parts.append(box("Frame_Stile_%d" % (i + 1), [0.02, 1.5, z], [0.05, 3.0, 0.1], FRAME_RED))
    # Tie ends: two rows, two a panel.
    n = 0
    for y in (0.8, 2.2):
        for z in (-2.4, -1.6, -0.4, 0.4, 1.6, 2.4):
            n += 1
            parts.append(box("Tie_%d" % n, [0.03, y, z], [0.06, 0.12, 0.12], DARK, "metal"))
    # Behind: walers across the back face, and props to the ground with their feet.
    for i, y in enumerate((0.7, 2.3)):
        parts.append(box("Waler_%d" % (i + 1), [-0.46, y, 0], [0.12, 0.14, 5.8], DARK, "metal"))
    for i, z in enumerate((-2.0, 0.0, 2.0)):
        foot = [-2.3, 0.05, z]
        head = [-0.52, 2.2, z]
        parts.append(part("Prop_%d" % (i + 1), [0, 0, 0], children=[
            part("Tube", [(foot[0] + head[0]) / 2, (foot[1] + head[1]) / 2, z],
                 mr("cylinder", [0.08, math.hypot(head[0] - foot[0], head[1] - foot[1]), 0.08], PROP_YELLOW, "paint"),
                 rot=[0, 0, round(math.degrees(math.atan2(head[0] - foot[0], head[1] - foot[1])) * -1, 2)]),
            box("Foot", [foot[0], 0.03, z], [0.3, 0.06, 0.3], DARK, "metal"),
            box("Head", [head[0] + 0.03, head[1], z], [0.08, 0.2, 0.2], DARK, "metal")]))
        parts.append(box("Rail_Post_%d" % (i + 1), [-0.2, 3.45, z], [0.05, 0.9, 0.05], PROP_YELLOW))
    parts.append(box("Guard_Rail", [-0.2, 3.85, 0], [0.05, 0.05, 5.9], PROP_YELLOW))
    parts.append(box("Knee_Rail", [-0.2, 3.45, 0], [0.04, 0.04, 5.9], PROP_YELLOW))
    return {"name": "Model", "children": parts}


def footing_form():
    """Level 17's footing before and after its pour, drawn about the pour's foot: boards held by
    stakes round a 2 × 3 m pit, a rebar mat inside and starter bars standing out of it (the
    poured concrete fills the boards to 0.3 m and the starters stay above it)."""
    w, d, h = 2.0, 3.0, 0.4
    parts = [box("Board_E", [w / 2 + 0.02, h / 2, 0], [0.04, h, d + 0.08], TIMBER, "wood"),
             box("Board_W", [-w / 2 - 0.02, h / 2, 0], [0.04, h, d + 0.08], TIMBER, "wood"),
             box("Board_N", [0, h / 2, d / 2 + 0.02], [w, h, 0.04], TIMBER, "wood"),
             box("Board_S", [0, h / 2, -d / 2 - 0.02], [w, h, 0.04], TIMBER, "wood")]
    n = 0
    for x in (-w / 2 - 0.08, w / 2 + 0.08):
        for z in (-1.2, 0.0, 1.2):
            n += 1
            parts.append(box("Stake_%d" % n, [x, 0.27, z], [0.06, 0.54, 0.06], TIMBER, "wood"))
    for z in (-d / 2 - 0.08, d / 2 + 0.08):
        for x in (-0.5, 0.5):
            n += 1
            parts.append(box("Stake_%d" % n, [x, 0.27, z], [0.06, 0.54, 0.06], TIMBER, "wood"))
    for i, x in enumerate((-0.7, -0.25, 0.25, 0.7)):
        parts.append(box("Bar_Long_%d" % (i + 1), [x, 0.08, 0], [0.025, 0.025, d - 0.15], REBAR, "metal"))
    for i, z in enumerate((-1.3, -0.75, -0.25, 0.25, 0.75, 1.3)):
        parts.append(box("Bar_Cross_%d" % (i + 1), [0, 0.11, z], [w - 0.15, 0.025, 0.025], REBAR, "metal"))
    n = 0
    for x in (-0.25, 0.25):
        for z in (-0.5, 0.0, 0.5):
            n += 1
            parts.append(box("Starter_%d" % n, [x, 0.55, z], [0.03, 1.0, 0.03], REBAR, "metal"))
    return {"name": "Model", "children": parts}


def skip_stand():
    """Level 18's skip stand, in the stand's own frame (it fills x ±1.5, y 0..2.2, z 0..2.4, the
    loader coming from -z): a braced steel table with a deck, a bumper rail and a ladder, and
    on it an open skip with sloped ends, ribs and lifting lugs (its front edge at 3 m)."""
    parts = []
    for i, (x, z) in enumerate(((-1.4, 0.1), (1.4, 0.1), (-1.4, 2.3), (1.4, 2.3))):
        parts.append(box("Leg_%d" % (i + 1), [x, 1.05, z], [0.2, 2.1, 0.2], STAND))
        parts.append(box("Foot_%d" % (i + 1), [x, 0.02, z], [0.36, 0.04, 0.36], DARK, "metal"))
    parts += [box("Beam_Front", [0, 2.1, 0.08], [3.0, 0.2, 0.16], STAND),
              box("Beam_Back", [0, 2.1, 2.32], [3.0, 0.2, 0.16], STAND),
              box("Beam_L", [-1.42, 2.1, 1.2], [0.16, 0.2, 2.4], STAND),
              box("Beam_R", [1.42, 2.1, 1.2], [0.16, 0.2, 2.4], STAND),
              box("Deck", [0, 2.17, 1.2], [2.9, 0.06, 2.3], STEEL, "metal"),
              box("Bumper", [0, 0.55, 0.02], [3.0, 0.3, 0.12], HAZARD),
              box("Bumper_Band", [0, 0.55, -0.045], [2.4, 0.1, 0.02], BLACK_BAND, "rubber")]
    for side, x in (("L", -1.45), ("R", 1.45)):
        parts.append(strut("Brace_%s_1" % side, [x, 0.25, 0.2], [x, 1.95, 2.2], 0.07, STAND, "paint"))
        parts.append(strut("Brace_%s_2" % side, [x, 1.95, 0.2], [x, 0.25, 2.2], 0.07, STAND, "paint"))
    parts.append(strut_xy("Brace_Back_1", [-1.3, 0.25, 2.38], [1.3, 1.95, 2.38], 0.07, STAND, "paint"))
    parts.append(strut_xy("Brace_Back_2", [-1.3, 1.95, 2.38], [1.3, 0.25, 2.38], 0.07, STAND, "paint"))
    # The ladder up the left side.
    parts += [box("Ladder_Stile_1", [-1.62, 1.1, 0.9], [0.05, 2.2, 0.05], STEEL, "metal"),
              box("Ladder_Stile_2", [-1.62, 1.1, 1.4], [0.05, 2.2, 0.05], STEEL, "metal")]
    for i in range(6):
        parts.append(box("Ladder_Rung_%d" % (i + 1), [-1.62, 0.3 + i * 0.34, 1.15], [0.04, 0.04, 0.5], STEEL, "metal"))
    # The skip: floor, sloped ends, stepped sides under a rim, ribs and lugs.
    skip = [box("Skip_Floor", [0, 2.3, 1.2], [2.6, 0.12, 1.8], SKIP_GREEN),
            box("Skip_Front", [0, 2.7, 0.17], [2.78, 0.7, 0.08], SKIP_GREEN, rot=[-20, 0, 0]),
            box("Skip_Back", [0, 2.7, 2.23], [2.78, 0.7, 0.08], SKIP_GREEN, rot=[20, 0, 0])]
    for side, x in (("L", -1.35), ("R", 1.35)):
        s = -1 if x < 0 else 1
        skip += [box("Skip_Side_%s_Low" % side, [x, 2.53, 1.2], [0.08, 0.34, 1.95], SKIP_GREEN),
                 box("Skip_Side_%s_High" % side, [x, 2.84, 1.2], [0.08, 0.3, 2.2], SKIP_GREEN),
                 box("Skip_Rim_%s" % side, [x + s * 0.03, 3.02, 1.2], [0.14, 0.08, 2.36], SKIP_GREEN)]
        for i, z in enumerate((0.6, 1.2, 1.8)):
            skip.append(box("Skip_Rib_%s_%d" % (side, i + 1), [x + s * 0.06, 2.68, z], [0.05, 0.6, 0.08], SKIP_GREEN))
        for i, z in enumerate((0.3, 2.1)):
            skip.append(part("Skip_Lug_%s_%d" % (side, i + 1), [x + s * 0.1, 2.8, z],
                             mr("bevel", [0.12, 0.16, 0.16], DARK, "metal")))
    skip += [box("Skip_Rim_Front", [0, 3.02, 0.05], [2.86, 0.08, 0.12], SKIP_GREEN),
             box("Skip_Rim_Back", [0, 3.02, 2.35], [2.86, 0.08, 0.12], SKIP_GREEN)]
    return {"name": "Model", "children": parts + skip}


# Level 18's bridge frame: where the two columns stand and where each rod hangs (its top when
# hung), in the level's frame.
FRAME_POSTS = [(14.373, 23.922), (17.989, 21.389)]
FRAME_RODS = [(14.373, 22.322), (17.989, 19.789)]
POST_HEIGHT = 4.358


def bridge_frame():
    """Two steel columns on plinths joined by a top and a bottom beam; from each column an arm
    with a knee brace reaches out to a collar that the hung rod passes through, and under every
    collar a socket in a concrete pad takes the rod's foot. Drawn in the level's own frame."""
    parts = []
    h = POST_HEIGHT
    for i, ((px, pz), (rx, rz)) in enumerate(zip(FRAME_POSTS, FRAME_RODS)):
        n = i + 1
        parts += [box("Plinth_%d" % n, [px, 0.15, pz], [1.0, 0.3, 1.0], CONCRETE, "concrete"),
                  box("Base_Plate_%d" % n, [px, 0.32, pz], [0.7, 0.04, 0.7], DARK, "metal"),
                  box("Web_%d" % n, [px, h / 2, pz], [0.06, h, 0.4], COLUMN),
                  box("Flange_Front_%d" % n, [px, h / 2, pz - 0.2], [0.42, h, 0.05], COLUMN),
                  box("Flange_Back_%d" % n, [px, h / 2, pz + 0.2], [0.42, h, 0.05], COLUMN),
                  box("Cap_%d" % n, [px, h + 0.03, pz], [0.5, 0.06, 0.5], DARK, "metal")]
        # The arm runs along -z from the column's front flange to the rod's collar.
        arm_y = 2.55
        start, end = pz - 0.22, rz + 0.22
        parts += [box("Arm_%d" % n, [px, arm_y, (start + end) / 2], [0.16, 0.22, start - end], COLUMN),
                  strut("Knee_%d" % n, [px, 1.75, start], [px, arm_y - 0.1, (start + rz) / 2 + 0.1], 0.09, COLUMN, "paint"),
                  part("Collar_%d" % n, [rx, arm_y, rz], mr("cylinder", [0.42, 0.26, 0.42], DARK, "metal")),
                  box("Pad_%d" % n, [rx, 0.05, rz], [0.9, 0.1, 0.9], CONCRETE, "concrete"),
                  part("Socket_%d" % n, [rx, 0.16, rz], mr("cylinder", [0.42, 0.22, 0.42], DARK, "metal"))]
    # Beams between the columns, turned to the line that joins them.
    (ax, az), (bx, bz) = FRAME_POSTS
    length = math.hypot(bx - ax, bz - az) - 0.42
    yaw = round(math.degrees(math.atan2(bx - ax, bz - az)), 2)
    mid = [(ax + bx) / 2, 0, (az + bz) / 2]
    diagonal = math.hypot(length, 2.6)
    parts.append(part("Beams", mid, rot=[0, yaw, 0], children=[
        box("Top_Beam", [0, h - 0.2, 0], [0.3, 0.4, length], COLUMN),
        box("Low_Beam", [0, 1.2, 0], [0.2, 0.25, length], COLUMN),
        part("Brace", [0, 2.65, 0], mr("box", [0.08, 0.1, diagonal], COLUMN, "paint"),
             rot=[round(-math.degrees(math.atan2(2.6, length)), 2), 0, 0])]))
    return {"name": "Model", "children": parts}


def grab():
    """The grab crane's clamshell, drawn about the grab's pivot in the grab's frame (z up, the
    jaws side by side along x, hinged along y): a head with a rotator and the rope's socket,
    two curved shells with side plates and teeth meeting under it, and the links from each
    shell's outer edge up to the head."""
    hinge_y, r, depth = -0.3, 0.58, 0.9
    up = []  # authored with y up, z along the hinge; turned into the grab's frame below
    up += [part("Head", [0, 0.05, 0], mr("bevel", [0.62, 0.26, 0.7], GRAB_YELLOW)),
           part("Rotator", [0, 0.27, 0], mr("cylinder", [0.34, 0.2, 0.34], DARK, "metal")),
           part("Hinge", [0, hinge_y, 0], mr("cylinder", [0.14, depth + 0.1, 0.14], DARK, "metal"), rot=[90, 0, 0]),
           box("Hinge_Block", [0, (hinge_y + 0.05) / 2, 0], [0.2, abs(hinge_y - 0.05), 0.5], DARK, "metal")]
    for side, s in (("L", -1), ("R", 1)):
        shell = []
        for i, a in enumerate((-12, -40, -68)):
            ang = math.radians(a)
            ca, sa = math.cos(ang), math.sin(ang)
            chord = 2 * r * math.sin(math.radians(14))
            rm = r * math.cos(math.radians(14))
            shell.append(box("Shell_%d" % (i + 1), [s * ca * rm, hinge_y + sa * rm, 0], [0.05, chord + 0.02, depth],
                             GRAB_YELLOW, rot=[0, 0, round(s * a, 2)]))
            for k, z in enumerate((-depth / 2, depth / 2)):
                shell.append(box("Side_%d_%d" % (i + 1, k + 1), [s * ca * rm / 2, hinge_y + sa * rm / 2, z],
                                 [rm, chord, 0.04], GRAB_YELLOW, rot=[0, 0, round(s * a, 2)]))
        lip = hinge_y - r * math.sin(math.radians(82))
        for k, z in enumerate((-0.3, -0.1, 0.1, 0.3)):
            shell.append(box("Tooth_%d" % (k + 1), [s * 0.05, lip + 0.02, z], [0.1, 0.12, 0.07], DARK, "metal"))
        top = [s * r * math.cos(math.radians(4)), hinge_y + 0.02]
        for k, z in enumerate((-depth / 2 - 0.04, depth / 2 + 0.04)):
            shell.append(strut_xy("Link_%d" % (k + 1), [top[0], top[1], z], [s * 0.26, 0.1, z], 0.07, DARK, "metal"))
        up.append(part("Shell_" + side, [0, 0, 0], children=shell))
    return {"name": "Model", "children": [
        part("Cable", [0, 0, 0.55], mr("box", [0.08, 0.08, 0.9], DARK, "metal")),
        part("Clamshell", [0, 0, -0.15], rot=[90, 0, 0], children=up)]}


def sleeper_stack():
    """A stack of timber sleepers by the line (level 6), drawn about the stack's middle (1.2 ×
    0.6 × 2.6 m): three layers of four sleepers on spacer battens."""
    parts = []
    y = -0.3
    for layer in range(3):
        if layer:
            for k, z in enumerate((-0.9, 0.0, 0.9)):
                parts.append(box("Batten_%d_%d" % (layer, k + 1), [0, y + 0.02, z], [1.2, 0.04, 0.1], TIMBER, "wood"))
            y += 0.04
        for k in range(4):
            x = -0.45 + k * 0.3 + (0.02 if layer % 2 else -0.02)
            parts.append(box("Sleeper_%d_%d" % (layer + 1, k + 1), [x, y + 0.08, 0], [0.26, 0.16, 2.6], SLEEPER, "wood"))
        y += 0.16
    return {"name": "Model", "children": parts}


def standpipe():
    """The water point the water truck fills at (level 13), drawn about the old pipe's middle
    (1.5 m up): a concrete base, the riser with its valve and wheel, and an arm that reaches out
    over the road, above the tank's top, with a short hose hanging from its end."""
    arm_y, reach = 2.4, 2.8
    return {"name": "Model", "children": [
        box("Base", [0, -1.4, 0], [0.9, 0.2, 0.9], CONCRETE, "concrete"),
        part("Riser", [0, (arm_y - 1.3) / 2, 0], mr("cylinder", [0.3, arm_y + 1.3, 0.3], WATER_BLUE, "paint")),
        part("Valve", [0, -0.6, 0], mr("bevel", [0.42, 0.36, 0.42], DARK, "metal")),
        part("Wheel", [-0.26, -0.6, 0], mr("cylinder", [0.36, 0.04, 0.36], RED_WHEEL, "paint"), rot=[0, 0, 90]),
        part("Elbow", [0, arm_y, 0], mr("bevel", [0.36, 0.3, 0.36], WATER_BLUE)),
        part("Arm", [-reach / 2, arm_y, 0], mr("cylinder", [0.2, reach, 0.2], WATER_BLUE, "paint"), rot=[0, 0, 90]),
        part("Brace", [-0.55, arm_y - 0.45, 0], mr("box", [1.2, 0.05, 0.05], DARK, "metal"), rot=[0, 0, 37]),
        part("Hose", [-reach + 0.1, arm_y - 0.3, 0], mr("cylinder", [0.14, 0.5, 0.14], DARK, "rubber")),
        part("Nozzle", [-reach + 0.1, arm_y - 0.58, 0], mr("cylinder", [0.18, 0.08, 0.18], STEEL, "metal"))]}


if __name__ == "__main__":
    save("wall_formwork", wall_formwork())
    save("footing_form", footing_form())
    save("skip_stand", skip_stand())
    save("bridge_frame", bridge_frame())
    save("grab_clamshell", grab())
    save_prop("sleeper_stack", sleeper_stack())
    save_prop("standpipe", standpipe())
