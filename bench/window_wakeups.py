#!/usr/bin/env python3
"""Counts how often the game in a real window wakes up, and what it costs:
voluntary context switches and CPU time (schedstat) of all its threads, and
the X server's CPU time over the same span, while the
main menu waits and while riding at speeds 1, 2 and 3, each build in turn in
one X server (Xvfb, 1600x1200), so that builds are compared side by side;
and beside them the floor, zwerk-bare-window (bench/bare/bare_window.cpp): a
bare SDL2 program doing only the same sleeps, polls and changed-rectangle
presents, or the same wait on the display.

  bench/window_wakeups.py [--rounds N] [--seconds S] [--cpus LIST] BUILD_DIR [BUILD_DIR ...]

The first build's zwerk-replay writes the ride scripts; the bare program is
the first build's zwerk-bare-window that there is. With several rounds each figure is
the median of its rounds, and each build's CPU is also given as a ratio to
the bare program's of the same round (the median of those ratios), so a
machine whose load drifts is compared in step; the order of the programs
turns each round, so none always runs first. Each CPU figure is the median
with the lowest and highest round beside it. --cpus pins the X server and
every measured program to those CPUs (as taskset -c does), which keeps them
off the cores a loaded machine moves them between. Prints a table.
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
MEASURE_FROM = 7.0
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


def pinned(cpus):
    return (lambda: os.sched_setaffinity(0, cpus)) if cpus else None


def measure(build, data, keys, display, work, name, how):
    game_dir = os.path.join(work, name)
    shutil.rmtree(game_dir, ignore_errors=True)
    shutil.copytree(data, game_dir)
    # The window keeps its settings: the measurement's own, never the player's.
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(game_dir, "config"))
    game = subprocess.Popen([os.path.join(build, "zwerk-day"), "--data", game_dir, "--save-dir", game_dir,
                             "--play", keys], cwd=game_dir, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=pinned(how.cpus))
    return watch(game, MEASURE_FROM, how)


def measure_bare(program, floor, display, how):
    game = subprocess.Popen([program, WINDOW, *floor], env=dict(os.environ, DISPLAY=display),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=pinned(how.cpus))
    return watch(game, 2.0, how)


def watch(game, measure_from, how):
    """Wake-ups a second, CPU in % of a core, the X server's CPU in % of a
    core and threads of `game` over how.seconds, from `measure_from` seconds
    after its start; then ends it."""
    time.sleep(measure_from)
    (c0, s0), (x0, _), w0 = sample(game.pid), sample(how.xvfb.pid), time.monotonic()
    time.sleep(how.seconds)
    (c1, s1), (x1, _), w1 = sample(game.pid), sample(how.xvfb.pid), time.monotonic()
    threads = len(tasks(game.pid))
    stop(game)
    wall = w1 - w0
    return (s1 - s0) / wall, 100 * (c1 - c0) / wall, 100 * (x1 - x0) / wall, threads


def spread(values):
    """The median, and the lowest and highest beside it when there are several."""
    values = list(values)
    text = f"{statistics.median(values):.3f}"
    return text + (f" ({min(values):.3f}–{max(values):.3f})" if len(values) > 1 else "")


def ratios(rounds, floor, of):
    """Each round's figure against the bare program's of the same round."""
    return [of(r) / of(f) for r, f in zip(rounds, floor) if of(f) > 0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=10.0, help="how long each run is measured")
    parser.add_argument("--cpus", help="pin the X server and the programs to these CPUs, as 0-3 or 2,5")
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
        how = argparse.Namespace(xvfb=xvfb, seconds=args.seconds, cpus=None)
        if args.cpus:
            how.cpus = cpu_list(args.cpus)
            os.sched_setaffinity(xvfb.pid, how.cpus)
        runs = {}  # (what, program) -> one (wake-ups, CPU, X server's CPU, threads) a round
        programs = [BARE, *builds]
        try:
            for n in range(args.rounds):
                turned = programs[n % len(programs):] + programs[:n % len(programs)]
                for what, keys in scripts.items():
                    for program in turned:
                        runs.setdefault((what, program), []).append(
                            measure_bare(bare, floors[what], display, how) if program == BARE else
                            measure(program, data, keys, display, work, "game", how))
        finally:
            xvfb.terminate()
    print(f"{args.rounds} rounds of {args.seconds:g} s" + (f", pinned to CPUs {args.cpus}" if args.cpus else ""))
    print("| what | program | wake-ups a second | CPU, all threads, % of a core | X server's CPU | "
          "CPU against the bare program | with the X server's | threads |")
    print("|---|---|---|---|---|---|---|---|")
    for what in scripts:
        floor = runs[(what, BARE)]
        for program in programs:
            rounds = runs[(what, program)]
            wakes = statistics.median(r[0] for r in rounds)
            own = spread(ratios(rounds, floor, lambda r: r[1]))
            both = spread(ratios(rounds, floor, lambda r: r[1] + r[2]))
            print(f"| {what} | {program} | {wakes:.1f} | {spread(r[1] for r in rounds)} | "
                  f"{spread(r[2] for r in rounds)} | {own}× | {both}× | {rounds[-1][3]} |")


def cpu_list(text):
    """CPUs written as taskset -c takes them: 3, 0-3, 2,5,7-9."""
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


if __name__ == "__main__":
    main()
