#!/usr/bin/env python3
"""Counts how often the game in a real window wakes up, and what it costs:
voluntary context switches and CPU time (schedstat) of all its threads over 10 s, while the
main menu waits and while riding at speeds 1, 2 and 3, each build in turn in
one X server (Xvfb, 1600x1200), so that builds are compared side by side;
and beside them the floor, zwerk-bare-window (bench/bare/bare_window.cpp): a
bare SDL2 program doing only the same sleeps, polls and changed-rectangle
presents, or the same wait on the display.

  bench/window_wakeups.py [--rounds N] BUILD_DIR [BUILD_DIR ...]

The first build's zwerk-replay writes the ride scripts; the bare program is
the first build's zwerk-bare-window that there is. With several rounds each figure is
the median of its rounds, and each build's CPU is also given as a ratio to
the bare program's of the same round (the median of those ratios), so a
machine whose load drifts is compared in step. Prints a table.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from window_timing import HERE, start_xvfb, stop

RIDE_SECONDS = 24
MEASURE_FROM, MEASURE_FOR = 7.0, 10.0
FRAME_MS = {1: 4000 / 70.086, 2: 3000 / 70.086, 3: 1000 / 70.086}
REFRESHES = {1: 4, 2: 3, 3: 1}
# The game's window on this screen (no window manager), and the rectangle a
# ride changes in a typical frame: the skater, 33 by 46 frame pixels at 5 by
# 6 screen pixels each.
WINDOW = "1600x1200"
RIDE_RECT = ("165", "276")
BARE = "bare SDL program"


def tasks(pid):
    return [os.path.join(f"/proc/{pid}/task", t) for t in os.listdir(f"/proc/{pid}/task")]


def sample(pid):
    """CPU seconds and voluntary context switches of every thread."""
    cpu, switches = 0.0, 0
    for task in tasks(pid):
        try:
            with open(os.path.join(task, "schedstat")) as f:
                cpu += int(f.read().split()[0]) / 1e9  # nanoseconds on a CPU
            with open(os.path.join(task, "status")) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches"):
                        switches += int(line.split()[1])
        except OSError:
            pass
    return cpu, switches


def measure(build, data, keys, display, work, name):
    game_dir = os.path.join(work, name)
    shutil.rmtree(game_dir, ignore_errors=True)
    shutil.copytree(data, game_dir)
    # The window keeps its settings: the measurement's own, never the player's.
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(game_dir, "config"))
    game = subprocess.Popen([os.path.join(build, "zwerk-day"), "--data", game_dir, "--save-dir", game_dir,
                             "--play", keys], cwd=game_dir, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return watch(game, MEASURE_FROM)


def measure_bare(program, how, display):
    game = subprocess.Popen([program, WINDOW, *how], env=dict(os.environ, DISPLAY=display),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return watch(game, 2.0)


def watch(game, measure_from):
    """Wake-ups a second, CPU in % of a core and threads of `game` over
    MEASURE_FOR, from `measure_from` seconds after its start; then ends it."""
    time.sleep(measure_from)
    (c0, s0), w0 = sample(game.pid), time.monotonic()
    time.sleep(MEASURE_FOR)
    (c1, s1), w1 = sample(game.pid), time.monotonic()
    threads = len(tasks(game.pid))
    stop(game)
    wall = w1 - w0
    return (s1 - s0) / wall, 100 * (c1 - c0) / wall, threads


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("builds", nargs="*")
    args = parser.parse_args()
    builds = [os.path.abspath(b) for b in args.builds] or [os.path.join(HERE, "..", "build")]
    data = os.path.join(builds[0], "data")
    bares = [os.path.join(b, "zwerk-bare-window") for b in builds]
    bare = next((b for b in bares if os.path.exists(b)), None)
    if not bare:
        sys.exit("none of the builds has zwerk-bare-window")
    with tempfile.TemporaryDirectory() as work:
        scripts, floors = {}, {}
        menu = os.path.join(work, "menu.keys")
        with open(menu, "w") as f:
            f.write("500 Enter\n" * 4)  # the intro, to the main menu
        scripts["main menu waiting"] = menu
        floors["main menu waiting"] = ["wait"]
        for speed, frame_ms in FRAME_MS.items():
            keys = os.path.join(work, f"ride{speed}.keys")
            frames = int(RIDE_SECONDS * 1000 / frame_ms)
            subprocess.run([sys.executable, os.path.join(HERE, "make_ride_script.py"),
                            os.path.join(builds[0], "zwerk-replay"), data, str(speed), str(frames), keys],
                           check=True)
            scripts[f"riding at speed {speed}"] = keys
            floors[f"riding at speed {speed}"] = ["ride", str(REFRESHES[speed]), *RIDE_RECT]
        xvfb, display = start_xvfb(work)
        runs = {}  # (what, build) -> one (wake-ups, CPU, threads) a round
        try:
            for _ in range(args.rounds):
                for what, keys in scripts.items():
                    runs.setdefault((what, BARE), []).append(measure_bare(bare, floors[what], display))
                    for build in builds:
                        runs.setdefault((what, build), []).append(
                            measure(build, data, keys, display, work, "game"))
        finally:
            xvfb.terminate()
    print("| what | build | wake-ups a second | CPU, all threads | CPU against the bare program | threads |")
    print("|---|---|---|---|---|---|")
    for (what, build), rounds in runs.items():
        floor = runs[(what, BARE)]
        wakes = statistics.median(r[0] for r in rounds)
        cpu = statistics.median(r[1] for r in rounds)
        ratio = statistics.median(r[1] / f[1] for r, f in zip(rounds, floor) if f[1] > 0)
        cpus = f" ({min(r[1] for r in rounds):.3f}–{max(r[1] for r in rounds):.3f})" if len(rounds) > 1 else ""
        print(f"| {what} | {build} | {wakes:.1f} | {cpu:.3f} %{cpus} | {ratio:.2f}× | {rounds[-1][2]} |")


if __name__ == "__main__":
    main()
