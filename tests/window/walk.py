#!/usr/bin/env python3
"""walk.py: a player's path through the real window, under a private Xvfb with the machine's GL: the intro
skipped, the title (its back key, and "No" to the question whether to quit), the level grid, level 1 (its tutorial
balloon closed, then the window resized to 4:3), the pause menu, and out of the level to the grid again. Every step is a mouse click or key that
xdotool sends through the X server to the window, so it goes the whole way a player's click goes (SDL, the
window's map into its drawable, the UI's raycast).

Before each click the walk waits until the window shows the button: it signals the game (SIGUSR1 with
THWACKERY_DUMP_ON_SIGNAL=1), which prints its scene dump on stderr after its next frame, and asks again until
the scene and the button are there; a click the game did not take (the button still shown 5 s later) is sent
again. A slow machine makes the walk slower, not wrong. It fails when the game
exits or crashes on the way, a step is not reached in time, the debug log lacks a line of the path, a scene of
the path was never drawn, or the renderer or the window complains.

Usage: walk.py THWACKERY_BINARY [--shots DIR]   (--shots: a screenshot of the screen after every step)
"""
import argparse
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

DUMP_PREFIX = "thwackery: scene dump: "
READY_LINE = "thwackery: SIGUSR1 prints the scene dump"
STEP_SECONDS = 120  # the longest wait for one step; frames under a software GL on a busy machine are slow
RECLICK_SECONDS = 5  # how long a clicked button may stay shown before it is clicked again
GRID_BLOCK = "Canvas/LevelsPanel/LevelsContainer/LevelBlock"  # level 1 on the grid

# The debug log lines the path writes, in this order (among others).
PATH_LOG = ["LevelSelect: Ok", "LevelStart: Ok", "OnGamePause: Ok", "LevelQuit: Ok"]
# Scenes the window must have drawn on the way.
PATH_SCENES = ["Intro", "Start", "LevelSelectionScene", "Main_screen"]
# What the renderer or the window says when something is wrong (as tests/window/first_frame.sh).
COMPLAINT = re.compile(r"GlRenderer|GL error|desktop window|shader|cannot|failed", re.IGNORECASE)


class WalkFailed(Exception):
    pass


def start_xvfb():
    """A private X server on a display number it picks itself; returns (process, DISPLAY)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                server.kill()
                raise WalkFailed("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


class Game:
    """The game in its window, with its stderr read line by line: log lines kept, dumps handed over."""

    def __init__(self, binary, display, data_dir):
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", THWACKERY_DUMP_ON_SIGNAL="1",
                   THWACKERY_DRAW_STATS="1")
        env.pop("WAYLAND_DISPLAY", None)
        self.display = display
        self.proc = subprocess.Popen([binary, "--data-dir", data_dir, "--seed", "3"], env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True, errors="replace")
        self.lines = []  # stderr without the dumps
        self.dumps = queue.Queue()
        self.ready = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.window = None

    def _read(self):
        for line in self.proc.stderr:
            line = line.rstrip("\n")
            if line.startswith(DUMP_PREFIX):
                try:
                    self.dumps.put(json.loads(line[len(DUMP_PREFIX):]))
                except ValueError as error:
                    self.dumps.put(WalkFailed(f"the game printed a scene dump that is no JSON: {error}"))
                continue
            self.lines.append(line)
            if line == READY_LINE:
                self.ready.set()
        self.dumps.put(None)  # the end of stderr: the game has exited

    def check_running(self, doing):
        if self.proc.poll() is not None:
            self.exited(doing)

    def exited(self, doing):
        """Fails with how the game ended; called once its stderr or the process has ended."""
        try:
            code = self.proc.wait(30)
        except subprocess.TimeoutExpired:
            raise WalkFailed(f"the game closed its stderr but went on running while {doing}")
        self.reader.join(5)
        raise WalkFailed(f"the game exited ({describe_exit(code)}) while {doing}")

    def wait_ready(self):
        end = time.monotonic() + STEP_SECONDS
        while not self.ready.wait(0.1):
            self.check_running("opening its window")
            if time.monotonic() > end:
                raise WalkFailed(f"the window was not ready within {STEP_SECONDS} s")
        self.window = self.xdotool("search", "--name", "^Thwackery$").split()[0]

    def dump(self):
        """The scene at the end of the frame that the signal sent here arrives in (input sent before may land
        in a later frame: callers ask again until they see what they wait for)."""
        while not self.dumps.empty():  # a dump of an earlier signal, not read
            if self.dumps.get() is None:
                self.exited("asked for its scene")
        self.proc.send_signal(signal.SIGUSR1)
        end = time.monotonic() + STEP_SECONDS
        while True:
            try:
                dump = self.dumps.get(timeout=0.5)
            except queue.Empty:
                self.check_running("asked for its scene")
                if time.monotonic() > end:
                    raise WalkFailed(f"no frame ran within {STEP_SECONDS} s")
                continue
            if dump is None:
                self.exited("asked for its scene")
            if isinstance(dump, WalkFailed):
                raise dump
            return dump

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise WalkFailed(f"xdotool {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def to_window(self, gx, gy):
        """A screen point (pixels, origin bottom-left) in window coordinates: the screen is the window's whole
        drawable (platform/gl/WindowMap.cpp), the same size as the window here."""
        geometry = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", self.window).split())
        dh = max(int(geometry["HEIGHT"]), 1)
        return round(gx), round(dh - gy)

    def press(self, key):
        """A key pressed and released in the window (Escape is the system back key)."""
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", "--window", self.window, key)

    def click(self, rect):
        x, y, w, h = rect
        wx, wy = self.to_window(x + w / 2, y + h / 2)
        self.xdotool("mousemove", "--window", self.window, str(wx), str(wy), "click", "1")


def describe_exit(code):
    if code < 0:
        return f"killed by {signal.Signals(-code).name}"
    return f"exit code {code}"


def shown(dump, path):
    """The object at path when it is shown, else None."""
    for o in dump["objects"]:
        if o["path"] == path:
            return o if o["activeInHierarchy"] else None
    return None


def wait_for(game, what, scene, button, hidden=None, again=None):
    """Asks for the scene until it is `scene` with `button` shown (and `hidden` not); returns the button.
    `again` is the button the step before clicked: while it is still shown, it is clicked again every
    RECLICK_SECONDS, as a player taps again when a tap lands while a panel is still coming in."""
    end = time.monotonic() + STEP_SECONDS
    reclick = time.monotonic() + RECLICK_SECONDS
    dump = None
    while time.monotonic() < end:
        dump = game.dump()
        o = shown(dump, button)
        if dump["scene"] == scene and o and not (hidden and shown(dump, hidden)):
            return o
        if again and time.monotonic() > reclick:
            before = shown(dump, again)
            if before:
                print(f"clicking {again} again", flush=True)
                game.click(before["rect"])
            reclick = time.monotonic() + RECLICK_SECONDS
        time.sleep(0.02)  # between two asks; each waits for a frame of its own
    where = f"scene {dump['scene']}, frame {dump['frame']}" if dump else "no scene"
    raise WalkFailed(f"{what}: {button} in {scene} not shown within {STEP_SECONDS} s ({where})")


def resize_in_play(game):
    """Turns the window 4:3 in the middle of level 1: the lawn fills it, and the pause button stays in the top
    right corner of the 16:9 band in its middle (the rest of the walk clicks in the resized window)."""
    width, height = 1440, 1080
    game.xdotool("windowsize", game.window, str(width), str(height))
    band_y, band_h = (height - width * 9 / 16) / 2, width * 9 / 16
    scale = width / 1920
    # Authored 90 units below the top and 92 in from the right of a 1920 x 1080 area, 140 units wide.
    top, right = band_y + band_h - (90 - 70) * scale, width - (92 - 70) * scale
    end = time.monotonic() + STEP_SECONDS
    seen = None
    while time.monotonic() < end:
        o = shown(game.dump(), "Canvas/PauseButton")
        if o:
            seen = o["rect"]
            x, y, w, h = seen
            if abs(y + h - top) < 2 and abs(x + w - right) < 2:
                return
        time.sleep(0.05)
    raise WalkFailed(f"the pause button, last at {seen}, never reached the top right of the 4:3 window's 16:9 band "
                     f"(top {top:.1f}, right {right:.1f}) within {STEP_SECONDS} s")


def walk(game, shots):
    # (what the step reaches, its scene, the button shown there, an object that must be gone first, the key
    # pressed instead of clicking the button, or None)
    steps = [
        ("the intro", "Intro", "Canvas/SafeArea/SkipButton", None, None),
        ("the title, its back key", "Start", "Canvas/SafeArea/PlayButton", None, "Escape"),
        ("the question whether to quit", "Start", "Canvas/QuitDialog/Panel/NoButton", None, None),
        ("the title again", "Start", "Canvas/SafeArea/PlayButton", "Canvas/QuitDialog/Panel", None),
        ("the level grid", "LevelSelectionScene", GRID_BLOCK, None, None),
        ("level 1's tutorial balloon", "Main_screen", "Canvas/TutorialPanel/PlayButton", None, None),
        ("level 1 in play", "Main_screen", "Canvas/PauseButton", "Canvas/TutorialPanel", None),
        ("the pause menu", "Main_screen", "Canvas/PauseMenu/Panel/ExitButton", None, None),
        ("the question whether to leave", "Main_screen", "Canvas/AreYouSure/Panel/YesButton", None, None),
    ]
    clicked = None  # the button the step before clicked, if it clicked one
    for number, (what, scene, button, hidden, key) in enumerate(steps, 1):
        if button == "Canvas/PauseButton":
            resize_in_play(game)
        o = wait_for(game, what, scene, button, hidden, again=clicked)
        print(f"step {number}: {what} ({scene}), {'pressing ' + key if key else 'clicking ' + button}", flush=True)
        if shots:
            subprocess.run(["import", "-window", "root", os.path.join(shots, f"step{number}.png")],
                           env=dict(os.environ, DISPLAY=game.display), check=False)
        if key:
            game.press(key)
            clicked = None
        else:
            game.click(o["rect"])
            clicked = button
    wait_for(game, "back on the grid", "LevelSelectionScene", GRID_BLOCK, again=clicked)
    print("back on the level grid", flush=True)
    if shots:
        subprocess.run(["import", "-window", "root", os.path.join(shots, "grid-again.png")],
                       env=dict(os.environ, DISPLAY=game.display), check=False)


def finish(game):
    """Ends the game as the system does (SIGTERM), then checks its exit and everything it printed."""
    game.check_running("walking the path")
    game.proc.send_signal(signal.SIGTERM)
    try:
        code = game.proc.wait(60)
    except subprocess.TimeoutExpired:
        raise WalkFailed("the game did not end within 60 s of SIGTERM")
    game.reader.join(10)
    problems = []
    if code != 0:
        problems.append(f"the game ended with {describe_exit(code)}")
    problems += [f"complaint: {line}" for line in game.lines if COMPLAINT.search(line)]
    at = 0
    for line in game.lines:
        if at < len(PATH_LOG) and line == PATH_LOG[at]:
            at += 1
    if at < len(PATH_LOG):
        problems.append(f"the debug log lacks \"{PATH_LOG[at]}\" (after the lines before it on the path)")
    drawn = {}
    for line in game.lines:
        m = re.fullmatch(r"thwackery: draw calls scene (\S+): frames (\d+), most (\d+), mean \S+", line)
        if m:
            drawn[m.group(1)] = (int(m.group(2)), int(m.group(3)))
    for scene in PATH_SCENES:
        frames, most = drawn.get(scene, (0, 0))
        if frames == 0 or most == 0:
            problems.append(f"the window drew no frame of {scene}")
    if problems:
        raise WalkFailed("; ".join(problems))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--shots", help="a folder for a screenshot after every step")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"walk.py: {tool} is missing (packages xvfb and xdotool)")
            return 1
    server, display = start_xvfb()
    game = None
    try:
        with tempfile.TemporaryDirectory(prefix="thwackery-walk-") as data_dir:
            game = Game(args.binary, display, data_dir)
            try:
                game.wait_ready()
                walk(game, args.shots)
                finish(game)
            finally:
                if game.proc.poll() is None:
                    game.proc.kill()
                    game.proc.wait()
    except WalkFailed as failure:
        print(f"walk failed: {failure}")
        if game:
            game.reader.join(5)
            print("the game's stderr:")
            for line in game.lines:
                print("  " + line)
        return 1
    finally:
        server.terminate()
        server.wait()
    print("walk passed: the intro, the title and its quit question, the grid, level 1 (turned 4:3), its pause menu and back to the grid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
