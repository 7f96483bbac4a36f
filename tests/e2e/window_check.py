#!/usr/bin/env python3
"""window_check.py — checks the screenshots of window_flow.txt: their size, the colours of known
widgets at their rects scaled from the 1920x1080 canvas, and that level 11's trains move."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_png import read_png  # noqa: E402

CANVAS_W, CANVAS_H = 1920.0, 1080.0
TOLERANCE = 24  # per channel, 0..255: lighting-free UI colours come out almost exact


def find_widget(scene_file, name, kind):
    """The first object called `name` in the scene file, and its component of type `kind`."""
    with open(scene_file) as f:
        doc = json.load(f)

    def walk(objects):
        for o in objects:
            if o.get("name") == name:
                for c in o.get("components", []):
                    if c.get("type") == kind:
                        return c
            found = walk(o.get("children", []))
            if found:
                return found
        return None

    found = walk(doc["objects"])
    if not found:
        raise SystemExit(f"{scene_file}: no {kind} named {name}")
    return found


class Shot:
    def __init__(self, path, width, height):
        self.path = path
        w, h, self.rows = read_png(path)
        if (w, h) != (width, height):
            raise SystemExit(f"{path}: {w}x{h}, expected {width}x{height}")
        self.w, self.h = w, h
        self.scale = min(w / CANVAS_W, h / CANVAS_H)
        self.off = ((w - CANVAS_W * self.scale) / 2, (h - CANVAS_H * self.scale) / 2)

    def at_canvas(self, x, y):
        return self.rows[int(self.off[1] + y * self.scale)][int(self.off[0] + x * self.scale)]


failures = []


def expect_colour(shot, what, canvas_xy, rgba):
    got = shot.at_canvas(*canvas_xy)
    want = tuple(round(c * 255) for c in rgba[:3])
    if any(abs(g - w) > TOLERANCE for g, w in zip(got, want)):
        failures.append(f"{os.path.basename(shot.path)}: {what} at canvas {canvas_xy} is {got}, expected {want}")


def expect_button(shot, scene_file, name, rect_key="rect"):
    b = find_widget(scene_file, name, "Button")
    x, y, w, h = b[rect_key]
    # The lower half of a button's face is its colour exactly (the upper half carries the gloss),
    # away from the label.
    expect_colour(shot, f"button {name}", (x + 0.2 * w, y + 0.8 * h), b.get("color", [0.96, 0.62, 0.11, 1]))


def main():
    shots_dir, content, size = sys.argv[1], sys.argv[2], sys.argv[3]
    width, height = (int(v) for v in size.split("x"))
    scenes = os.path.join(content, "scenes")
    shot = lambda name: Shot(os.path.join(shots_dir, name + ".png"), width, height)  # noqa: E731

    splash = shot("splash")
    bg = find_widget(os.path.join(scenes, "Splash.json"), "Background", "Image")
    expect_colour(splash, "splash background", (40, 1040), bg["color"])

    menu = shot("menu")
    expect_button(menu, os.path.join(scenes, "MainMenu.json"), "Play")
    expect_button(menu, os.path.join(scenes, "MainMenu.json"), "Exit")  # shows below the banner strip
    expect_colour(menu, "top-left house banner", (5, 60), (0.10, 0.36, 0.78))

    modes = shot("modes")
    expect_button(modes, os.path.join(scenes, "MainMenu.json"), "One")

    message = shot("message")
    expect_button(message, os.path.join(scenes, "GamePlay.json"), "Got_It")

    a, b = shot("trains_a"), shot("trains_b")
    sky = a.rows[int(a.h * 0.15)][int(a.w * 0.05)]
    if not (sky[2] > sky[0] and sky[2] > 150):
        failures.append(f"trains_a: the sky at the top left is {sky}, not blue")
    # Below the countdown, the picture changes as the trains run along their tracks.
    changed = sum(
        1
        for y in range(int(a.h * 0.2), a.h, 2)
        for x in range(0, a.w, 2)
        if sum(abs(p - q) for p, q in zip(a.rows[y][x], b.rows[y][x])) > 30
    )
    sampled = (a.h - int(a.h * 0.2)) // 2 * (a.w // 2)
    if changed < sampled * 0.002:
        failures.append(f"trains: only {changed} of {sampled} sampled pixels changed in 1.5 s; the trains did not move")

    for f in failures:
        print("FAIL", f)
    if not failures:
        print("window screenshots look right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
