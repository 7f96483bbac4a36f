#!/usr/bin/env python3
"""window_wide.py — a phone-shaped 2400×1080 window with a notch and rounded corners kept clear
(--safe-area): real X input (xdotool) goes from the consent dialog through the menu and its
settings (left-handed, large controls) into level 3 (mode One) and drives it, pauses, goes back
to the menu and into level 13 (mode Two). At every
screen it checks, from the game's own list of drawn controls, that no two interactable controls
overlap, none is under an ad banner, and each lies inside the safe area.

Usage: window_wide.py TRACKWORKS_BINARY CONTENT_DIR"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_input import Game, fail  # noqa: E402

SIZE = (2400, 1080)
SAFE = (80, 0, 80, 30)  # left, top, right, bottom window points


def overlap(a, b):
    return min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]) > 1 and min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]) > 1


def check(g, where):
    time.sleep(0.5)  # the dump is written every few frames
    controls, safe, banners = g.layout()
    live = [(path, (x, y, w, h)) for kind, path, x, y, w, h, on in controls if on]
    if not live:
        fail(f"{where}: no interactable controls listed")
    problems = []
    for i, (pa, ra) in enumerate(live):
        for pb, rb in live[i + 1:]:
            if overlap(ra, rb):
                problems.append(f"{pa} overlaps {pb}")
        for name, *rect in banners:
            if overlap(ra, rect):
                problems.append(f"{pa} is under the {name} banner")
        if safe:
            sx, sy, sw, sh = safe
            x, y, w, h = ra
            if x < sx - 1 or y < sy - 1 or x + w > sx + sw + 1 or y + h > sy + sh + 1:
                problems.append(f"{pa} {ra} is outside the safe area {safe}")
    if problems:
        fail(f"{where}: " + "; ".join(problems))
    print(f"{where}: {len(live)} controls, none overlapping, under a banner or outside the safe area")


def main():
    binary, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        g = Game(binary, content, work, unlocked=3, size=SIZE, extra=["--safe-area", ",".join(map(str, SAFE))])
        try:
            g.wait_for("Allow")
            check(g, "consent")
            g.click("Allow")
            g.wait_for("Play", "MainMenu")
            check(g, "menu")
            g.click("Settings_Btn", "MainMenu")
            g.wait_for("Left_Handed")
            check(g, "settings")
            g.click("Left_Handed")
            g.click("Control_Size")  # NORMAL -> LARGE
            g.click("Back")
            g.click("Play", "MainMenu")
            g.wait_for("One")
            check(g, "modes")
            g.click("One")
            g.wait_for("3")
            check(g, "mode One levels")
            g.click("3")
            g.wait_for("Got_It", "GamePlay")
            check(g, "level 3 message")
            g.click("Got_It", "GamePlay")
            _, x, y, _, _, _ = g.wait_for("Accelerate", timeout=30)
            if x > SIZE[0] / 2:
                fail(f"left-handed: GO is at x {x}, not on the left half")
            g.xdotool("mousemove", "--window", g.window, str(x), str(y), "mousedown", "1")
            time.sleep(1.5)
            check(g, "level 3 driving")
            g.xdotool("mouseup", "1")
            g.click("Pause_btn")
            g.wait_for("Resume")
            check(g, "level 3 paused")
            g.click("Menu")
            g.click("Play", "MainMenu")
            g.click("Two")
            g.wait_for("13")
            check(g, "mode Two levels")
            g.click("13")
            g.wait_for("Pause_btn", "GamePlay", timeout=60)
            time.sleep(1.0)
            check(g, "level 13")
        finally:
            g.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
