#!/usr/bin/env python3
"""Counts how often the game in a real window wakes up, and what it costs:
voluntary context switches and CPU time (schedstat) of all its threads over 10 s, while the
main menu waits and while riding at speeds 1, 2 and 3, each build in turn in
one X server (Xvfb, 1600x1200), so that builds are compared side by side.

  bench/window_wakeups.py BUILD_DIR [BUILD_DIR ...]

The first build's zwerk-replay writes the ride scripts. Prints a table.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from window_timing import HERE, start_xvfb, stop

RIDE_SECONDS = 24
MEASURE_FROM, MEASURE_FOR = 7.0, 10.0
FRAME_MS = {1: 4000 / 70.086, 2: 3000 / 70.086, 3: 1000 / 70.086}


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
    env = dict(os.environ, DISPLAY=display)
    game = subprocess.Popen([os.path.join(build, "zwerk-day"), "--data", game_dir, "--save-dir", game_dir,
                             "--play", keys], cwd=game_dir, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(MEASURE_FROM)
    (c0, s0), w0 = sample(game.pid), time.monotonic()
    time.sleep(MEASURE_FOR)
    (c1, s1), w1 = sample(game.pid), time.monotonic()
    threads = len(tasks(game.pid))
    stop(game)
    wall = w1 - w0
    return (s1 - s0) / wall, 100 * (c1 - c0) / wall, threads


def main():
    builds = [os.path.abspath(b) for b in sys.argv[1:]] or [os.path.join(HERE, "..", "build")]
    data = os.path.join(builds[0], "data")
    with tempfile.TemporaryDirectory() as work:
        scripts = {}
        menu = os.path.join(work, "menu.keys")
        with open(menu, "w") as f:
            f.write("500 Enter\n" * 4)  # the intro, to the main menu
        scripts["main menu waiting"] = menu
        for speed, frame_ms in FRAME_MS.items():
            keys = os.path.join(work, f"ride{speed}.keys")
            frames = int(RIDE_SECONDS * 1000 / frame_ms)
            subprocess.run([sys.executable, os.path.join(HERE, "make_ride_script.py"),
                            os.path.join(builds[0], "zwerk-replay"), data, str(speed), str(frames), keys],
                           check=True)
            scripts[f"riding at speed {speed}"] = keys
        xvfb, display = start_xvfb(work)
        rows = []
        try:
            for what, keys in scripts.items():
                for build in builds:
                    rows.append((what, build, *measure(build, data, keys, display, work, "game")))
        finally:
            xvfb.terminate()
    print("| what | build | wake-ups a second | CPU, all threads | threads |")
    print("|---|---|---|---|---|")
    for what, build, wakes, cpu, threads in rows:
        print(f"| {what} | {build} | {wakes:.1f} | {cpu:.3f} % | {threads} |")


if __name__ == "__main__":
    main()
