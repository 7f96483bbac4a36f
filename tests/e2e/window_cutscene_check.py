#!/usr/bin/env python3
"""window_cutscene_check.py — checks the screenshots of opening_cutscene.txt: all five were
taken, and each differs from the one before (the cameras really took turns, then the message).
Usage: window_cutscene_check.py SHOTS_DIR CONTENT_DIR SIZE"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_png import read_png  # noqa: E402

SHOTS = ["cut-station", "cut-ride", "cut-bridge", "cut-stones", "cut-message"]


def share_changed(a, b):
    """The share of sampled pixels that differ clearly between two screenshots."""
    w, h, pa = a
    pb = b[2]
    samples = changed = 0
    for y in range(0, h, 4):
        for x in range(0, w, 4):
            samples += 1
            if sum(abs(p - q) for p, q in zip(pa[y][x][:3], pb[y][x][:3])) > 40:
                changed += 1
    return changed / samples


def main():
    shots = sys.argv[1]
    images = [read_png(os.path.join(shots, name + ".png")) for name in SHOTS]
    for (name_a, a), (name_b, b) in zip(zip(SHOTS, images), zip(SHOTS[1:], images[1:])):
        if share_changed(a, b) < 0.1:
            sys.exit(f"FAIL: {name_a} and {name_b} look the same")
    print("opening cutscene: five different shots")


if __name__ == "__main__":
    main()
