#!/usr/bin/env python3
"""Whole-process figures of the built game: peak memory (window through a level, headless), start-up to the
first presented frame under Xvfb, content size on disk and with brotli, and draw calls a frame in every scene.

    bench/process_figures.py [--build DIR] [--level-seconds S] [--scene-seconds S] [--startup-runs N]

Prints one row per figure: `figure | value | goal`. The window runs use a private Xvfb (1920x1080) and SDL's
dummy audio driver; the app reports its first presented frame and its draw calls through the environment
variables THWACKERY_EXIT_AFTER_FIRST_FRAME and THWACKERY_DRAW_STATS.
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MB = 1000 * 1000

# Scenes and the parameters that open them as the game would.
SCENES = [
    ("Start", []),
    ("Intro", []),
    ("LevelSelectionScene", []),
    ("Main_screen", ["--param", "level=12"]),
    ("LevelEndsScene", ["--param", "currentLevel=12", "--param", "levelScore=5400", "--param", "punchesLeft=7",
                        "--param", "currentCountdown=9"]),
    ("EndOfLastLevelScene", []),
]
DRAW_LINE = re.compile(r"draw calls scene (\S+): frames (\d+), most (\d+), mean ([0-9.]+)")
FIRST_FRAME = re.compile(r"first frame presented at (\d+) ns")


class Xvfb:
    """A private X server for the window runs."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten",
                                      "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            self.display = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def anon_bytes(pid):
    """The process's private anonymous resident memory now (RssAnon), or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("RssAnon:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return None


def run(binary, args, env=None, seconds=None, game=True, memory=None):
    """Runs the game; with `seconds`, ends it with SIGTERM (a clean quit) after that long.
    Returns (stderr text, peak resident bytes, start time in ns). With a `memory` dict, also samples the
    anonymous resident memory every 10 ms and leaves its peak there as memory["anon_peak"]."""
    data = tempfile.mkdtemp(prefix="thw-bench-")
    full_env = dict(os.environ, SDL_AUDIODRIVER="dummy", **(env or {}))
    try:
        err = tempfile.TemporaryFile()
        started = time.time_ns()
        command = [binary, "--data-dir", data, "--seed", "3"] + args if game else [binary] + args
        proc = subprocess.Popen(command, env=full_env,
                                stdout=subprocess.DEVNULL, stderr=err)
        # Reaped with wait4 (never poll) so the child's own resource usage comes back.
        usage = None
        deadline = time.monotonic() + (seconds if seconds is not None else 1e9)
        while usage is None:
            if memory is not None:
                anon = anon_bytes(proc.pid)
                if anon is not None:
                    memory["anon_peak"] = max(memory.get("anon_peak", 0), anon)
            pid, _, ru = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                usage = ru
            elif time.monotonic() >= deadline:
                proc.send_signal(signal.SIGTERM)
                _, _, usage = os.wait4(proc.pid, 0)
            else:
                time.sleep(0.01)
        proc.returncode = 0
        err.seek(0)
        return err.read().decode(errors="replace"), usage.ru_maxrss * 1024, started
    finally:
        shutil.rmtree(data, ignore_errors=True)


def draw_calls(stderr):
    return {m.group(1): (int(m.group(3)), float(m.group(4))) for m in DRAW_LINE.finditer(stderr)}


def frames_drawn(stderr):
    return sum(int(m.group(2)) for m in DRAW_LINE.finditer(stderr))


def window_allocations(binary, preload, display, short, long):
    """Allocation calls a frame in the window through level 12 with the bot: two runs of different length,
    each counted by the preloaded counter, so that start-up and shutdown cancel out."""
    counts = []
    for seconds in (short, long):
        with tempfile.NamedTemporaryFile(prefix="thw-allocs-") as f:
            env = dict(display, THWACKERY_DRAW_STATS="1", LD_PRELOAD=preload, THWACKERY_ALLOC_COUNT_FILE=f.name)
            err, _, _ = run(binary, ["--scene", "Main_screen", "--param", "level=12", "--bot", "1"], env,
                            seconds=seconds)
            text = open(f.name).read().strip()
            if not text:
                return None
            counts.append((int(text), frames_drawn(err)))
    (a1, f1), (a2, f2) = counts
    return (a2 - a1) / (f2 - f1) if f2 > f1 else None


def content_sizes(content):
    raw = packed = 0
    for root, _, files in os.walk(content):
        for name in files:
            path = os.path.join(root, name)
            raw += os.path.getsize(path)
            packed += len(subprocess.run(["brotli", "-c", "-q", "11", path], check=True,
                                         stdout=subprocess.PIPE).stdout)
    return raw, packed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--level-seconds", type=float, default=40.0, help="window run through level 12")
    parser.add_argument("--scene-seconds", type=float, default=3.0, help="window run of each other scene")
    parser.add_argument("--startup-runs", type=int, default=7)
    parser.add_argument("--tsv", action="store_true", help="rows as figure<TAB>value<TAB>goal, for bench/table.sh")
    o = parser.parse_args()
    binary = os.path.join(o.build, "thwackery")
    empty = os.path.join(o.build, "thwackery_empty_window")
    for needed in (binary, empty):
        if not os.access(needed, os.X_OK):
            sys.exit(f"process_figures: no {needed} (build first)")
    rows = []

    _, headless_peak, _ = run(binary, ["--headless", "--scene", "Main_screen", "--param", "level=12", "--bot", "1",
                                       "--frames", "4000"])

    calls = {}
    with Xvfb() as x:
        display = {"DISPLAY": x.display}
        def startup(program, game):
            times = []
            for _ in range(o.startup_runs):
                err, _, started = run(program, [], dict(display, THWACKERY_EXIT_AFTER_FIRST_FRAME="1"), seconds=30,
                                      game=game)
                m = FIRST_FRAME.search(err)
                if not m:
                    sys.exit(f"process_figures: {program} reported no first frame:\n" + err)
                times.append((int(m.group(1)) - started) / 1e6)
            return statistics.median(times)
        startup_ms = startup(binary, True)
        floor_startup_ms = startup(empty, False)
        floor_memory, window_memory = {}, {}
        _, floor_peak, _ = run(empty, ["120"], display, seconds=30, game=False, memory=floor_memory)
        stats = dict(display, THWACKERY_DRAW_STATS="1")
        err, window_peak, _ = run(binary, ["--scene", "Main_screen", "--param", "level=12", "--bot", "1"], stats,
                                  seconds=o.level_seconds, memory=window_memory)
        for scene, value in draw_calls(err).items():
            calls[scene] = value
        for scene, params in SCENES:
            if scene == "Main_screen":
                continue
            err, _, _ = run(binary, ["--scene", scene] + params, stats, seconds=o.scene_seconds)
            for name, value in draw_calls(err).items():
                if name not in calls or value[0] > calls[name][0]:
                    calls[name] = value

        preload = os.path.join(o.build, "libthwackery_alloc_count.so")
        allocs = window_allocations(binary, preload, display, 8, 20) if os.path.exists(preload) else None

    raw, packed = content_sizes(os.path.join(o.build, "content"))
    rows.append(("Peak resident memory, window, through level 12", f"{window_peak / MB:.1f} MB", "<= 40 MB"))
    rows.append(("  floor: an empty SDL + GL ES window on this machine's GL", f"{floor_peak / MB:.1f} MB", "-"))
    rows.append(("  the game's own share: peak above the floor", f"{(window_peak - floor_peak) / MB:.1f} MB", "-"))
    anon, floor_anon = window_memory.get("anon_peak"), floor_memory.get("anon_peak")
    rows.append(("  peak anonymous (private) memory, sampled every 10 ms; the floor's",
                 f"{anon / MB:.1f} MB; {floor_anon / MB:.1f} MB" if anon and floor_anon else "not measured", "-"))
    rows.append(("Peak resident memory, headless, level 12", f"{headless_peak / MB:.1f} MB", "<= 20 MB"))
    rows.append((f"Process start to first presented frame (Xvfb, median of {o.startup_runs})", f"{startup_ms:.0f} ms",
                 "<= 150 ms"))
    rows.append(("  floor: an empty SDL + GL ES window's first frame", f"{floor_startup_ms:.0f} ms", "-"))
    rows.append(("Content on disk", f"{raw / MB:.2f} MB", "<= 4 MB"))
    rows.append(("Content with brotli (each file, -q 11)", f"{packed / MB:.2f} MB", "<= 1.5 MB"))
    rows.append(("Heap allocations a frame, window, level 12 with the bot",
                 f"{allocs:.1f}" if allocs is not None else "not measured (no alloc_count library)", "0"))
    for scene in sorted(calls):
        most, mean = calls[scene]
        rows.append((f"Draw calls a frame, {scene} (most; mean {mean:.1f})", str(most), "<= 8"))

    if o.tsv:
        for figure, value, goal in rows:
            print(f"{figure}\t{value}\t{goal}")
        return
    width = max(len(r[0]) for r in rows)
    print(f"{'figure':<{width}} | value | goal")
    for figure, value, goal in rows:
        print(f"{figure:<{width}} | {value} | {goal}")


if __name__ == "__main__":
    main()
