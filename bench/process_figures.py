#!/usr/bin/env python3
"""Whole-process figures of the built game: peak memory (window through a level, headless), start-up to the
first presented frame under Xvfb, content size on disk and with brotli, and draw calls a frame in every scene.

    bench/process_figures.py [--build DIR (build-bench)] [--level-seconds S] [--scene-seconds S] [--startup-runs N]

Prints one row per figure: `figure | value | goal`. The window runs use a private Xvfb (1920x1080) and SDL's
dummy audio driver; the app reports its first presented frame and its draw calls through the environment
variables THWACKERY_EXIT_AFTER_FIRST_FRAME and THWACKERY_DRAW_STATS, and times, captures and marks its steady
frames for the allocation counter through THWACKERY_MEASURE_FRAMES and THWACKERY_CAPTURE_FILE (bench/README.md
says how the allocations are told apart and how the frame time is made fair). The capture is built in only
with -DTHWACKERY_BENCH_HOOKS=ON: make bench-build's build-bench, not make build's build.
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


# Steady play in the window: level 12 with the bot, WARM_UP frames let the pages load and the level start, then
# MEASURED frames are counted or timed (THWACKERY_MEASURE_FRAMES; the game ends itself after them).
WARM_UP, MEASURED = 120, 600
LEVEL_12 = ["--scene", "Main_screen", "--param", "level=12", "--bot", "1"]
FRAME_TIMES = re.compile(r"frame times: frames (\d+), mean ([0-9.]+) us, median ([0-9.]+) us, cpu ([0-9.]+) us"
                         r"(?:, scenes (\S+) to (\S+))?")


def counted_allocations(program, args, preload, display, game=True):
    """Allocation calls a frame through the MEASURED frames `program` marks (the game, or the bare loop), counted
    by the preloaded counter and split by origin from each call's stack (bench/alloc_count/alloc_count.c).
    Returns (per-frame figures by origin, the program's stderr), or (None, stderr)."""
    with tempfile.NamedTemporaryFile(prefix="thw-allocs-") as counts, \
            tempfile.NamedTemporaryFile(prefix="thw-alloc-stacks-") as stacks:
        env = dict(display, LD_PRELOAD=preload, THWACKERY_ALLOC_COUNT_FILE=counts.name,
                   THWACKERY_ALLOC_COUNT_STACKS=stacks.name, THWACKERY_MEASURE_FRAMES=f"{WARM_UP}:{MEASURED}")
        err, _, _ = run(program, args, env, seconds=300, game=game)
        lines = open(counts.name).read().split("\n")
    window = [line.split() for line in lines if line.startswith("window ")]
    if not window:
        return None, err
    total, game_, sdl, driver, other = (int(v) / MEASURED for v in window[0][1:6])
    return {"total": total, "game": game_, "sdl": sdl, "driver": driver, "other": other}, err


def window_allocations(binary, bare, capture, preload, display):
    """The game's allocation calls a frame through MEASURED frames of level 12 with the bot, and the bare loop's
    replaying a capture of such frames (the driver's floor). Returns (the game's figures by origin, the scenes
    its frames began and ended in, the bare loop's figures), or None."""
    per, err = counted_allocations(binary, LEVEL_12, preload, display)
    times = FRAME_TIMES.search(err)
    if per is None or not times:
        return None
    floor, bare_err = counted_allocations(bare, [capture, str(WARM_UP), str(MEASURED)], preload, display, game=False)
    if floor is None:
        print("process_figures: the bare loop's allocations were not counted:\n" + bare_err, file=sys.stderr)
    return per, times.group(5, 6), floor


def frame_time_ratio(binary, bare, display, pairs, keep):
    """The game's frame time against the bare loop's on the very same frames, by turns, `pairs` times: the game
    plays level 12 with the bot, times MEASURED frames after WARM_UP and captures those frames as its renderer
    gave them to GL (the copy, a few kB a frame, counts in the game's time); the bare loop then replays that
    capture with the same warm-up and the same number of timed frames, in the same Xvfb and window size.
    Returns the median over the runs of each run's median frame, game and bare loop, in ms, the median of the
    pairs' ratios (a pair runs back to back, so the machine's load drifts less within it than across the
    pairs), and the medians of each side's process CPU time a frame (all threads), in ms; the last capture
    stays in the file `keep`."""
    measure = f"{WARM_UP}:{MEASURED}"
    game, floor, game_cpu, floor_cpu = [], [], [], []
    for _ in range(pairs):
        with tempfile.NamedTemporaryFile(prefix="thw-capture-") as capture:
            err, _, _ = run(binary, LEVEL_12, dict(display, THWACKERY_MEASURE_FRAMES=measure,
                                                    THWACKERY_CAPTURE_FILE=capture.name), seconds=300)
            m = FRAME_TIMES.search(err)
            if not m or "captured" not in err:
                sys.exit("process_figures: the game reported no frame times or captured no frames (the capture is built in "
                         "only with -DTHWACKERY_BENCH_HOOKS=ON, as make bench-build does):\n" + err)
            game.append(float(m.group(3)) / 1e3)
            game_cpu.append(float(m.group(4)) / 1e3)
            err, _, _ = run(bare, [capture.name, str(WARM_UP), str(MEASURED)], display, seconds=300, game=False)
            m = FRAME_TIMES.search(err)
            if not m:
                sys.exit("process_figures: the bare loop reported no frame times:\n" + err)
            floor.append(float(m.group(3)) / 1e3)
            floor_cpu.append(float(m.group(4)) / 1e3)
            shutil.copyfile(capture.name, keep)
    ratios = [g / f for g, f in zip(game, floor)]
    cpu = statistics.median(game_cpu), statistics.median(floor_cpu)
    return statistics.median(game), statistics.median(floor), statistics.median(ratios), cpu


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
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--level-seconds", type=float, default=40.0, help="window run through level 12")
    parser.add_argument("--scene-seconds", type=float, default=3.0, help="window run of each other scene")
    parser.add_argument("--startup-runs", type=int, default=7)
    parser.add_argument("--frame-time-pairs", type=int, default=5, help="runs each of the game and the bare loop")
    parser.add_argument("--tsv", action="store_true", help="rows as figure<TAB>value<TAB>goal, for bench/table.sh")
    o = parser.parse_args()
    binary = os.path.join(o.build, "thwackery")
    empty = os.path.join(o.build, "thwackery_empty_window")
    bare = os.path.join(o.build, "thwackery_bare_loop")
    for needed in (binary, empty, bare):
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
        with tempfile.TemporaryDirectory(prefix="thw-capture-") as kept:
            capture = os.path.join(kept, "frames.thwcap")
            game_frame_ms, bare_frame_ms, frame_ratio, (game_cpu_ms, bare_cpu_ms) = frame_time_ratio(
                binary, bare, display, o.frame_time_pairs, capture)
            allocs = window_allocations(binary, bare, capture, preload, display) if os.path.exists(preload) else None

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
    rows.append(("  start-up against the floor's", f"{startup_ms / floor_startup_ms:.2f}x", "<= 1.15x"))
    rows.append(("Content on disk", f"{raw / MB:.2f} MB", "<= 4 MB"))
    rows.append(("Content with brotli (each file, -q 11)", f"{packed / MB:.2f} MB", "<= 1.5 MB"))
    if allocs is None:
        rows.append(("Heap allocations a steady frame, window", "not measured (no alloc_count library)", "0"))
    else:
        per, (first, last), floor = allocs
        steady = "" if first == last else f"; the level ended: {first} to {last}"
        rows.append((f"Heap allocations a steady frame, window, level 12 with the bot ({MEASURED} frames{steady}): "
                     "the game's own (its code, libstdc++ for it, SDL)",
                     f"{per['game'] + per['sdl']:.2f} (SDL {per['sdl']:.2f})", "0"))
        rows.append(("  the GL driver's (Mesa llvmpipe in GL calls and swaps, its threads)",
                     f"{per['driver']:.2f}", "-"))
        if per["other"] > 0:
            rows.append(("  no deciding frame in the stack (alloc_count.c)", f"{per['other']:.2f}", "-"))
        if floor is not None:
            rows.append(("  floor: the bare loop replaying those frames, the driver's / its own",
                         f"{floor['driver']:.2f} / {floor['game'] + floor['sdl']:.2f}", "-"))
    rows.append((f"Frame time against a bare SDL + GL loop drawing the same quads from the same pages "
                 f"(game / bare: median frame of {MEASURED}, median of {o.frame_time_pairs} pairs of runs)",
                 f"{frame_ratio:.2f} ({game_frame_ms:.2f} / {bare_frame_ms:.2f} ms)", "<= 1.0"))
    rows.append(("  the process's CPU time a frame, every thread (game / bare, median of the runs)",
                 f"{game_cpu_ms:.2f} / {bare_cpu_ms:.2f} ms", "-"))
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
