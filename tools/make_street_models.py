#!/usr/bin/env python3
"""make_street_models.py — writes the drawn models of the street life: content/prefabs/models/car.json,
van.json and pedestrian.json. The street prefabs (tools/make_streets.py) place them under each
car's and walker's "Model" child and give each its own paint or clothes through overrides of the
parts named in PAINTED / CLOTHES below. Run it, then tools/make_streets.py, then scripts/format-content."""
import sys, os
sys.path.insert(0, os.path.dirname(__file__))
from model_parts import *

LAMP = [1.0, 0.95, 0.8, 1]
TAIL = [0.8, 0.05, 0.05, 1]
CHROME = [0.75, 0.75, 0.78, 1]
PLATE = [0.95, 0.95, 0.9, 1]
BLACK = [0.08, 0.08, 0.09, 1]
PAINT = [0.85, 0.15, 0.12, 1]

# Parts that carry a car's paint (the street sets their colour per car).
PAINTED = ["Body", "Cabin", "Bonnet", "Boot"]


def car_wheels(track, front, rear, dia, width):
    return [wheel("Wheel_%d" % i, [x, dia / 2, z], dia, width, hub=(0.72, 0.72, 0.74, 1), steers=z > 0,
                  wheelbase=front - rear) for i, (x, z) in
            enumerate([(-track, front), (track, front), (-track, rear), (track, rear)])]


def sedan():
    return {"name": "Model", "children": [
        part("Body", [0, 0.62, 0], mr("bevel", [1.8, 0.55, 4.3], PAINT)),
        part("Bonnet", [0, 0.92, 1.45], mr("bevel", [1.7, 0.12, 1.3], PAINT), rot=[4, 0, 0]),
        part("Boot", [0, 0.92, -1.7], mr("bevel", [1.7, 0.12, 0.85], PAINT)),
        part("Cabin", [0, 1.18, -0.25], mr("bevel", [1.62, 0.55, 2.0], PAINT)),
        part("Windscreen", [0, 1.2, 0.78], mr("box", [1.45, 0.5, 0.04], GLASS, "glass"), rot=[-32, 0, 0]),
        part("Rear_Window", [0, 1.2, -1.27], mr("box", [1.45, 0.45, 0.04], GLASS, "glass"), rot=[30, 0, 0]),
        part("Window_L", [-0.82, 1.2, -0.25], mr("box", [0.03, 0.38, 1.75], GLASS, "glass")),
        part("Window_R", [0.82, 1.2, -0.25], mr("box", [0.03, 0.38, 1.75], GLASS, "glass")),
        part("Pillar_L", [-0.82, 1.2, -0.25], mr("box", [0.035, 0.4, 0.08], BLACK, "metal")),
        part("Pillar_R", [0.82, 1.2, -0.25], mr("box", [0.035, 0.4, 0.08], BLACK, "metal")),
        part("Bumper_Front", [0, 0.45, 2.16], mr("bevel", [1.84, 0.22, 0.16], BLACK, "rubber")),
        part("Bumper_Rear", [0, 0.45, -2.16], mr("bevel", [1.84, 0.22, 0.16], BLACK, "rubber")),
        part("Grille", [0, 0.68, 2.16], mr("box", [0.8, 0.16, 0.04], BLACK, "metal")),
        part("Lamp_L", [-0.65, 0.72, 2.15], mr("box", [0.36, 0.14, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.65, 0.72, 2.15], mr("box", [0.36, 0.14, 0.04], LAMP, "lamp")),
        part("Tail_L", [-0.7, 0.75, -2.15], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.7, 0.75, -2.15], mr("box", [0.3, 0.14, 0.04], TAIL, "lamp")),
        part("Plate_Front", [0, 0.45, 2.25], mr("box", [0.5, 0.12, 0.02], PLATE)),
        part("Plate_Rear", [0, 0.62, -2.16], mr("box", [0.5, 0.12, 0.02], PLATE)),
        part("Mirror_L", [-0.98, 1.0, 0.6], mr("box", [0.16, 0.12, 0.08], BLACK)),
        part("Mirror_R", [0.98, 1.0, 0.6], mr("box", [0.16, 0.12, 0.08], BLACK)),
        part("Handle_L", [-0.91, 0.85, -0.1], mr("box", [0.02, 0.04, 0.18], CHROME, "metal")),
        part("Handle_R", [0.91, 0.85, -0.1], mr("box", [0.02, 0.04, 0.18], CHROME, "metal")),
    ] + car_wheels(0.8, 1.35, -1.35, 0.66, 0.24)}


def van():
    return {"name": "Model", "children": [
        part("Body", [0, 0.72, -0.2], mr("bevel", [1.9, 0.6, 4.6], PAINT)),
        part("Cabin", [0, 1.55, -0.55], mr("bevel", [1.88, 1.2, 3.8], PAINT)),
        part("Bonnet", [0, 1.08, 1.75], mr("bevel", [1.8, 0.2, 0.7], PAINT), rot=[10, 0, 0]),
        part("Boot", [0, 1.0, -2.5], mr("bevel", [1.9, 0.1, 0.05], PAINT)),
        part("Windscreen", [0, 1.62, 1.38], mr("box", [1.7, 0.75, 0.04], GLASS, "glass"), rot=[-22, 0, 0]),
        part("Window_L", [-0.95, 1.65, 0.8], mr("box", [0.03, 0.5, 0.8], GLASS, "glass")),
        part("Window_R", [0.95, 1.65, 0.8], mr("box", [0.03, 0.5, 0.8], GLASS, "glass")),
        part("Stripe_L", [-0.95, 1.3, -1.2], mr("box", [0.02, 0.2, 2.4], [0.95, 0.95, 0.92, 1])),
        part("Stripe_R", [0.95, 1.3, -1.2], mr("box", [0.02, 0.2, 2.4], [0.95, 0.95, 0.92, 1])),
        part("Rear_Doors", [0, 1.45, -2.46], mr("box", [1.7, 1.5, 0.03], [0.2, 0.2, 0.22, 1], "metal")),
        part("Bumper_Front", [0, 0.5, 2.12], mr("bevel", [1.94, 0.24, 0.18], BLACK, "rubber")),
        part("Bumper_Rear", [0, 0.5, -2.52], mr("bevel", [1.94, 0.24, 0.18], BLACK, "rubber")),
        part("Grille", [0, 0.82, 2.1], mr("box", [1.0, 0.22, 0.04], BLACK, "metal")),
        part("Lamp_L", [-0.72, 0.86, 2.08], mr("box", [0.32, 0.16, 0.04], LAMP, "lamp")),
        part("Lamp_R", [0.72, 0.86, 2.08], mr("box", [0.32, 0.16, 0.04], LAMP, "lamp")),
        part("Tail_L", [-0.85, 1.0, -2.47], mr("box", [0.14, 0.4, 0.04], TAIL, "lamp")),
        part("Tail_R", [0.85, 1.0, -2.47], mr("box", [0.14, 0.4, 0.04], TAIL, "lamp")),
        part("Plate_Front", [0, 0.5, 2.22], mr("box", [0.5, 0.12, 0.02], PLATE)),
        part("Mirror_L", [-1.06, 1.45, 1.2], mr("box", [0.16, 0.2, 0.08], BLACK)),
        part("Mirror_R", [1.06, 1.45, 1.2], mr("box", [0.16, 0.2, 0.08], BLACK)),
    ] + car_wheels(0.82, 1.45, -1.6, 0.7, 0.26)}


SKIN = [0.88, 0.7, 0.56, 1]
HAIR = [0.22, 0.15, 0.1, 1]
TROUSERS = [0.18, 0.22, 0.34, 1]
SHOES = [0.12, 0.1, 0.09, 1]
SHIRT = [0.2, 0.5, 0.85, 1]

# Parts that show a walker's clothes (the street sets the shirt per walker).
CLOTHES = ["Body/Torso", "Arm_L/Sleeve", "Arm_R/Sleeve"]


def leg(name, x):
    # The pivot is the hip: the walk swings the whole leg from there.
    return part(name, [x, 0.92, 0], children=[
        part("Thigh", [0, -0.22, 0], mr("cylinder", [0.17, 0.48, 0.17], TROUSERS, "plain")),
        part("Shin", [0, -0.62, 0], mr("cylinder", [0.14, 0.44, 0.14], TROUSERS, "plain")),
        part("Shoe", [0, -0.88, 0.05], mr("bevel", [0.14, 0.09, 0.28], SHOES, "rubber"))])


def arm(name, x):
    # The pivot is the shoulder.
    return part(name, [x, 1.43, 0], children=[
        part("Sleeve", [0, -0.16, 0], mr("cylinder", [0.12, 0.32, 0.12], SHIRT, "plain")),
        part("Forearm", [0, -0.44, 0], mr("cylinder", [0.1, 0.3, 0.1], SKIN, "plain")),
        part("Hand", [0, -0.62, 0.01], mr("bevel", [0.08, 0.12, 0.06], SKIN, "plain"))])


def pedestrian():
    return {"name": "Model", "children": [
        part("Body", [0, 0, 0], children=[
            part("Torso", [0, 1.2, 0], mr("bevel", [0.42, 0.54, 0.25], SHIRT, "plain")),
            part("Hips", [0, 0.93, 0], mr("bevel", [0.36, 0.18, 0.22], TROUSERS, "plain")),
            part("Belt", [0, 1.0, 0], mr("box", [0.37, 0.04, 0.23], [0.15, 0.1, 0.07, 1], "plain")),
            part("Neck", [0, 1.5, 0], mr("cylinder", [0.1, 0.1, 0.1], SKIN, "plain")),
            part("Shoulders", [0, 1.43, 0], mr("cylinder", [0.14, 0.5, 0.24], SHIRT, "plain"), rot=[0, 0, 90])]),
        part("Head", [0, 1.64, 0], children=[
            part("Face", [0, 0, 0], mr("sphere", [0.21, 0.25, 0.22], SKIN, "plain")),
            part("Hair", [0, 0.06, -0.02], mr("sphere", [0.225, 0.17, 0.23], HAIR, "plain")),
            part("Nose", [0, -0.01, 0.11], mr("box", [0.035, 0.05, 0.04], SKIN, "plain")),
            part("Eye_L", [-0.05, 0.02, 0.1], mr("box", [0.03, 0.02, 0.01], BLACK, "plain")),
            part("Eye_R", [0.05, 0.02, 0.1], mr("box", [0.03, 0.02, 0.01], BLACK, "plain"))]),
        leg("Leg_L", -0.1), leg("Leg_R", 0.1),
        arm("Arm_L", -0.26), arm("Arm_R", 0.26)]}


if __name__ == "__main__":
    save("car", sedan())
    save("van", van())
    save("pedestrian", pedestrian())
