#!/usr/bin/env python3
"""window_loader.py — level 7 won by hand in a real window under Xvfb, with two controls held at
once: real X input (xdotool) goes through the menu to level 7, holds the backhoe's DIPPER OUT
with the mouse until the rock behind the loader is knocked away, then drives with the Up key
held while the mouse holds the loader's ARM UP, so the raised bucket meets the gantry marker
and the loader runs on into the finish; checks that the win unlocked level 8.

Usage: window_loader.py TRACKWORKS_BINARY CONTENT_DIR"""
import json
import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_input import Game, fail  # noqa: E402


def hold(g, name, seconds):
    _, x, y, _, _, _ = g.wait_for(name, timeout=30)
    g.xdotool("mousemove", "--window", g.window, str(x), str(y), "mousedown", "1")
    time.sleep(seconds)
    g.xdotool("mouseup", "1")


def main():
    binary, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        g = Game(binary, content, work, unlocked=7)
        try:
            g.click("Allow")
            g.click("Play", "MainMenu")
            g.click("One")
            g.click("7")
            g.click("Got_It", "GamePlay")
            hold(g, "Dipper_Out", 3.0)
            g.xdotool("windowfocus", "--sync", g.window)
            g.xdotool("keydown", "Up")
            started = time.time()
            hold(g, "Arm_Up", 2.5)  # while the Up key still drives
            g.wait_for("Next", timeout=90)
            g.xdotool("keyup", "Up")
            took = time.time() - started
            g.game.send_signal(signal.SIGTERM)
            if g.game.wait(timeout=20) != 0:
                fail("the game did not stop cleanly")
            with open(os.path.join(g.data, "progress.json")) as f:
                saved = json.load(f)
            if saved.get("LevelUnlocked8") != 1:
                fail(f"level 8 was not unlocked by the win: {saved}")
        finally:
            g.close()
    print(f"level 7 won in the window with a key and the arm held at once ({took:.1f} s of real time)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
