#!/usr/bin/env python3
"""window_input.py — a new player with real X input (xdotool) under Xvfb: answers the consent
dialog, goes from the splash through the menu to level 11 (closing the house-ad cards on the way),
confirms its message with Enter, drives the trains with a mouse drag on the speed slider, takes F12
screenshots that show them moving, pauses with Escape, and stops the game with SIGTERM, which saves
the progress.

Finds widgets through TRACKWORKS_UI_DUMP, the front end's list of active controls.
Usage: window_input.py TRACKWORKS_BINARY CONTENT_DIR"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_png import read_png  # noqa: E402

SIZE = (1280, 720)


def fail(why):
    print("FAIL", why)
    sys.exit(1)


class Game:
    def __init__(self, binary, content, work, unlocked=11, size=SIZE, extra=()):
        self.dump = os.path.join(work, "ui.txt")
        self.data = os.path.join(work, "data")
        os.makedirs(self.data)
        # One level open, as if the earlier levels were played; everything else is a first start.
        with open(os.path.join(self.data, "progress.json"), "w") as f:
            json.dump({f"LevelUnlocked{unlocked}": 1}, f)
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", f"{size[0]}x{size[1]}x24", "-nolisten", "tcp"],
            stdout=subprocess.PIPE)
        display = self.xvfb.stdout.readline().decode().strip()
        if not display:
            fail("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + display, TRACKWORKS_UI_DUMP=self.dump,
                        TRACKWORKS_URL_OPENER="record", SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
        self.game = subprocess.Popen(
            [binary, "--data-dir", self.data, "--content", content, "--size", f"{size[0]}x{size[1]}", *extra],
            env=self.env)
        self.window = self.xdotool("search", "--sync", "--name", "^Trackworks$").split()[0]

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True, timeout=30).stdout

    def controls(self):
        """{name: (kind, x, y, w, h, interactable)} of the active controls, and the scene name."""
        try:
            with open(self.dump) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return "", {}
        if not lines:
            return "", {}
        scene = lines[0].split()[1]
        out = {}
        for line in lines[1:]:
            fields = line.split("\t")
            if fields[0] in ("safe", "banner"):
                continue  # the screen's keep-clear areas, read by layout()
            kind, path, x, y, w, h, on = fields[:7]
            out.setdefault(path.rsplit("/", 1)[-1], (kind, int(x), int(y), int(w), int(h), on == "1"))
        return scene, out

    def layout(self):
        """Every drawn control as (kind, path, left, top, w, h, interactable), the safe rect and
        the banner rects, in window points, from the game's own list of what it drew."""
        try:
            with open(self.dump) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return [], None, []
        controls, safe, banners = [], None, []
        for line in lines[1:]:
            fields = line.split("\t")
            if fields[0] == "safe":
                safe = tuple(float(v) for v in fields[1:5])
            elif fields[0] == "banner":
                banners.append((fields[1],) + tuple(float(v) for v in fields[2:6]))
            else:
                kind, path, x, y, w, h, on = fields[:7]
                x, y, w, h = int(x), int(y), int(w), int(h)
                controls.append((kind, path, x - w / 2, y - h / 2, w, h, on == "1"))
        return controls, safe, banners

    def slider_value(self, name):
        """The value of the active slider of that name (the last column of its line), or None."""
        try:
            with open(self.dump) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return None
        for line in lines[1:]:
            fields = line.split("\t")
            if fields[0] == "slider" and len(fields) > 7 and fields[1].rsplit("/", 1)[-1] == name:
                return float(fields[7])
        return None

    def wait_for(self, name, scene=None, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.game.poll() is not None:
                fail(f"the game exited ({self.game.returncode}) while waiting for {name}")
            now, found = self.controls()
            card = found.get("Close")  # a house-ad interstitial covers the screen: close it first
            if card and name != "Close":
                if card[5]:
                    self.xdotool("mousemove", "--window", self.window, str(card[1]), str(card[2]), "click", "1")
                time.sleep(0.2)
                continue
            if name in found and found[name][5] and (scene is None or now == scene):
                return found[name]
            time.sleep(0.2)
        fail(f"no interactable {name} within {timeout} s (scene {self.controls()[0]})")

    def click(self, name, scene=None):
        _, x, y, _, _, _ = self.wait_for(name, scene)
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")
        time.sleep(0.3)

    def key(self, key):
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", key)
        time.sleep(0.3)

    def open_level(self, level):
        """A first start: consent, Play, the level's mode and button, then (mode One) Got_It."""
        self.click("Allow")
        self.click("Play", "MainMenu")
        self.click("One" if level <= 12 else "Two")
        self.click(str(level))
        if level <= 12:
            self.click("Got_It", "GamePlay")

    def stop_and_read_progress(self):
        """Stops the game with SIGTERM (which saves) and returns the saved progress."""
        self.game.send_signal(signal.SIGTERM)
        if self.game.wait(timeout=20) != 0:
            fail("the game did not stop cleanly")
        with open(os.path.join(self.data, "progress.json")) as f:
            return json.load(f)

    def close(self):
        for p in (self.game, self.xvfb):
            if p.poll() is None:
                p.kill()
                p.wait()


def main():
    binary, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        g = Game(binary, content, work)
        try:
            g.click("Allow")                # the consent dialog on first start
            g.click("Play", "MainMenu")
            g.click("One")
            g.click("11")
            g.wait_for("Got_It", "GamePlay")
            g.key("Return")                 # Enter confirms the instruction message
            _, x, y, w, _, _ = g.wait_for("TrainSpeed", timeout=30)
            left = x - w // 2 + 4
            g.xdotool("mousemove", "--window", g.window, str(left), str(y), "mousedown", "1")
            for step in range(1, 9):
                g.xdotool("mousemove", "--window", g.window, str(left + (w - 8) * step // 10), str(y))
                time.sleep(0.05)
            g.xdotool("mouseup", "1")
            time.sleep(0.5)
            g.key("F12")
            time.sleep(1.5)
            g.key("F12")
            shots = [os.path.join(g.data, f"screenshot-{n}.png") for n in (1, 2)]
            for _ in range(50):
                if all(os.path.exists(s) for s in shots):
                    break
                time.sleep(0.1)
            a, b = (read_png(s) for s in shots)
            if a[:2] != SIZE:
                fail(f"screenshot is {a[0]}x{a[1]}")
            changed = sum(1 for y in range(SIZE[1] // 5, SIZE[1], 3) for xx in range(0, SIZE[0], 3)
                          if sum(abs(p - q) for p, q in zip(a[2][y][xx], b[2][y][xx])) > 30)
            if changed < 200:
                fail(f"the trains did not move between the screenshots ({changed} pixels changed)")

            g.key("Escape")                 # pauses the level
            g.wait_for("Resume", timeout=10)
            g.game.send_signal(signal.SIGTERM)
            code = g.game.wait(timeout=20)
            if code != 0:
                fail(f"the game exited with {code} on SIGTERM")
            with open(os.path.join(g.data, "progress.json")) as f:
                saved = json.load(f)
            if saved.get("Level_No") != 11:
                fail(f"progress not saved on SIGTERM: {saved}")
            if not os.path.exists(os.path.join(g.data, "consent.txt")):
                fail("the consent answer was not remembered")
        finally:
            g.close()
    print("real input took a new player to level 11 and back out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
