#!/usr/bin/env python3
"""window_drive.py — level 3 won by hand in a real window under Xvfb: real X input (xdotool)
answers the consent dialog, goes through the menu to level 3, confirms its message, holds the
on-screen GO button down the bulldozer route (through the markers, the barriers and the
pre-finish marker into the finish gate) until the win panel's Next button comes up, and checks
that the next level was unlocked.

Usage: window_drive.py TRACKWORKS_BINARY CONTENT_DIR"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_input import Game, fail  # noqa: E402


def main():
    binary, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        g = Game(binary, content, work, unlocked=3)
        try:
            g.open_level(3)
            _, x, y, _, _, _ = g.wait_for("Accelerate", timeout=30)
            g.xdotool("mousemove", "--window", g.window, str(x), str(y), "mousedown", "1")
            started = time.time()
            g.wait_for("Next", timeout=120)
            g.xdotool("mouseup", "1")
            took = time.time() - started
            saved = g.stop_and_read_progress()
            if saved.get("LevelUnlocked4") != 1:
                fail(f"level 4 was not unlocked by the win: {saved}")
        finally:
            g.close()
    print(f"level 3 won by holding GO in the window ({took:.1f} s of real time)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
