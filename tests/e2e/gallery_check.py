#!/usr/bin/env python3
"""gallery_check.py — checks the gallery's pictures at one window size: the menu and each
level asked for (all that have an autopilot plan, or a list) at its start and at its work,
each of the window's size and none a blank or washed-out frame.

  gallery_check.py SHOTS_DIR CONTENT_DIR WIDTHxHEIGHT [all|N,N,...]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_png import read_png  # noqa: E402


def spread(rows):
    """The standard deviation of brightness over a coarse grid of the picture."""
    values = [sum(rows[y][x]) / 3.0 for y in range(0, len(rows), 12) for x in range(0, len(rows[0]), 12)]
    mean = sum(values) / len(values)
    return (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5, mean


def main():
    shots, content, size = sys.argv[1], sys.argv[2], sys.argv[3]
    asked = sys.argv[4] if len(sys.argv) > 4 else "all"
    width, height = (int(v) for v in size.split("x"))
    plans = sorted(int(f[len("level_"):-len(".json")]) for f in os.listdir(os.path.join(content, "autopilot"))
                   if f.startswith("level_") and f.endswith(".json"))
    levels = plans if asked == "all" else [int(n) for n in asked.split(",")]
    wanted = ["menu"] + [f"level_{n}_{when}" for n in levels for when in ("start", "work_1")]
    failures = []
    for name in wanted:
        path = os.path.join(shots, name + ".png")
        if not os.path.exists(path):
            failures.append(f"{name}.png: not taken")
            continue
        w, h, rows = read_png(path)
        if (w, h) != (width, height):
            failures.append(f"{name}.png: {w}x{h}, expected {size}")
            continue
        sd, mean = spread(rows)
        # A site, a machine and the panels give a picture plenty of contrast; a frame that is
        # one colour (a black screen, a white-out) does not.
        if sd < 12 or mean < 25 or mean > 235:
            failures.append(f"{name}.png: looks blank (brightness {mean:.0f} ± {sd:.0f})")
    for f in failures:
        print(f)
    print(f"gallery {size}: {len(wanted) - len(failures)} of {len(wanted)} pictures fine")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
