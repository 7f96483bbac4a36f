#!/usr/bin/env python3
"""window_crane.py — level 14 won in a real window under Xvfb with the keyboard alone, two crane
joints held at once: real X input (xdotool) goes through the menu to level 14, holds Up to drive the
grab crane through the gate and the light stop into the crane zone, clicks CRANE, and then works the
grab with the joint keys shown on its buttons — slew and arm held together on each swing (Q/E slew,
Z/C arm) — from pile 1 into the dumper and from pile 2 into the dumper, until the win panel's Next
comes up. F12 screenshots before and while two joints are held must differ; the win must unlock
level 15.

Usage: window_crane.py TRACKWORKS_BINARY CONTENT_DIR [SHOT_DIR]"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_input import Game, fail  # noqa: E402
from window_png import read_png  # noqa: E402


class Keys:
    def __init__(self, g):
        self.g = g
        self.down = set()

    def press(self, *keys):
        self.g.xdotool("windowfocus", "--sync", self.g.window)
        for k in keys:
            self.g.xdotool("keydown", k)
            self.down.add(k)

    def release(self, *keys):
        for k in keys:
            if k in self.down:
                self.g.xdotool("keyup", k)
                self.down.discard(k)

    def release_all(self):
        self.release(*list(self.down))


def value(g, slider):
    v = g.slider_value(slider)
    if v is None:
        fail(f"no slider {slider} on screen")
    return v


def swing(g, keys, goals, timeout=30):
    """Holds each key of `goals` ({key: (slider, test)}) at once; lets each go when its slider passes."""
    keys.press(*goals)
    deadline = time.time() + timeout
    while goals:
        if time.time() > deadline:
            keys.release_all()
            fail(f"the joints did not get there: {goals}")
        for key, (slider, reached) in list(goals.items()):
            if reached(value(g, slider)):
                keys.release(key)
                del goals[key]
        time.sleep(0.05)


def main():
    binary, content = sys.argv[1], sys.argv[2]
    shots_out = sys.argv[3] if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory() as work:
        g = Game(binary, content, work, unlocked=14)
        keys = Keys(g)
        try:
            g.open_level(14)
            g.wait_for("Accelerate", "GamePlay", timeout=30)
            keys.press("Up")
            g.wait_for("Crane_Control_Btn", timeout=60)
            keys.release("Up")
            g.click("Crane_Control_Btn")
            g.wait_for("Slew_Left", timeout=10)
            started = time.time()

            g.key("F12")
            at_most = lambda limit: lambda v: v <= limit  # noqa: E731
            at_least = lambda limit: lambda v: v >= limit  # noqa: E731
            # Pile 1 on the left: slew left while the arm comes down.
            keys.press("q", "c")
            time.sleep(0.8)
            g.key("F12")  # both joints on the move
            keys.release("q", "c")
            swing(g, keys, {"q": ("MainSlider", at_most(-55)), "c": ("WholeArm", at_least(0))})
            time.sleep(3.0)  # the grab loads (2.2 s)
            # Up and round to the dumper ahead, then down into its bed.
            swing(g, keys, {"z": ("WholeArm", at_most(-25)), "e": ("MainSlider", at_least(0))})
            swing(g, keys, {"c": ("WholeArm", at_least(-10))})
            time.sleep(3.5)  # unloading (3 s) opens pile 2
            # Pile 2 on the right.
            swing(g, keys, {"z": ("WholeArm", at_most(-25)), "e": ("MainSlider", at_least(55))})
            swing(g, keys, {"c": ("WholeArm", at_least(0))})
            time.sleep(3.0)
            swing(g, keys, {"z": ("WholeArm", at_most(-25)), "q": ("MainSlider", at_most(0))})
            swing(g, keys, {"c": ("WholeArm", at_least(-10))})
            g.wait_for("Next", timeout=30)
            took = time.time() - started

            shots = [os.path.join(g.data, f"screenshot-{n}.png") for n in (1, 2)]
            if not all(os.path.exists(s) for s in shots):
                fail("F12 wrote no screenshots")
            a, b = read_png(shots[0]), read_png(shots[1])
            changed = sum(1 for y in range(0, a[1], 3) for x in range(0, a[0], 3)
                          if sum(abs(p - q) for p, q in zip(a[2][y][x], b[2][y][x])) > 30)
            if changed < 200:
                fail(f"the crane did not move while two joint keys were held ({changed} pixels changed)")
            if shots_out:
                os.makedirs(shots_out, exist_ok=True)
                for s in shots:
                    shutil.copy(s, shots_out)
            saved = g.stop_and_read_progress()
            if saved.get("LevelUnlocked15") != 1:
                fail(f"level 15 was not unlocked by the win: {saved}")
        finally:
            g.close()
    print(f"level 14 won in the window with the joint keys, two at a time ({took:.1f} s of real time)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
