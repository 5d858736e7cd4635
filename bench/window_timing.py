#!/usr/bin/env python3
"""Measures the game in a real window under Xvfb: frame periods and frames
shown (from the window's own --trace), CPU of all the game's threads while
riding and while a menu waits, and whether the window played a key script
exactly as zwerk-replay does (same trace records, same saved files).

  bench/window_timing.py [BUILD_DIR]     (default: build)

Needs Xvfb. Prints a table for the README.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REFRESH_MS = 1000 / 70.086
WINDOW_ONLY = {"wallUs", "shown"}
SPEEDS = {1: 4, 2: 3, 3: 1}  # refreshes per frame


def start_xvfb(work):
    for n in range(120, 200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        log = open(os.path.join(work, "xvfb.log"), "w")
        xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                                stdout=log, stderr=log)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return xvfb, f":{n}"
            time.sleep(0.05)
        xvfb.kill()
    sys.exit("no X server could be started")


def cpu_seconds(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total / os.sysconf("SC_CLK_TCK")


def read_trace(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def run_window(build, data, keys, trace, display, measure_from, measure_for):
    # The window keeps its settings: the measurement's own, never the player's.
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(data, "config"))
    game = subprocess.Popen([os.path.join(build, "zwerk-day"), "--data", data, "--save-dir", data,
                             "--play", keys, "--trace", trace],
                            cwd=data, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(measure_from)
    c0, w0 = cpu_seconds(game.pid), time.monotonic()
    time.sleep(measure_for)
    c1, w1 = cpu_seconds(game.pid), time.monotonic()
    return game, 100 * (c1 - c0) / (w1 - w0)


def stop(game):
    game.send_signal(signal.SIGTERM)
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()


def periods(trace, speed):
    """Refreshes per frame and their spread in ms, for frames that follow a
    plain frame (no bail, pause or screen start between)."""
    counts, errors, unshown, frames = [], [], 0, 0
    for before, after in zip(trace, trace[1:]):
        if after["at"] not in ("frame", "screenEnd") or before["at"] != "frame":
            continue
        if after["bail"] or before["bail"] or after["key"] == [32]:
            continue
        frames += 1
        ms = (after["wallUs"] - before["wallUs"]) / 1000
        counts.append(round(ms / REFRESH_MS))
        errors.append(abs(ms - SPEEDS[speed] * REFRESH_MS))
        if after["shown"] == before["shown"]:
            unshown += 1
    errors.sort()
    p99 = errors[int(len(errors) * 0.99)] if errors else 0
    return frames, counts, max(errors, default=0), p99, unshown


def same_play(window, replay):
    strip = lambda recs: [{k: v for k, v in r.items() if k not in WINDOW_ONLY} for r in recs]
    w, r = strip(window), strip(replay)
    n = min(len(w), len(r))
    return n, w[:n] == r[:n]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build"))
    data = os.path.join(build, "data")
    rows = []
    with tempfile.TemporaryDirectory() as work:
        xvfb, display = start_xvfb(work)
        try:
            for speed in SPEEDS:
                keys = os.path.join(work, f"ride{speed}.keys")
                subprocess.run([sys.executable, os.path.join(HERE, "make_ride_script.py"),
                                os.path.join(build, "zwerk-replay"), data, str(speed), "500", keys],
                               check=True)
                total_ms = sum(int(l.split()[0]) for l in open(keys) if l.strip())
                wdata, rdata = os.path.join(work, f"w{speed}"), os.path.join(work, f"r{speed}")
                shutil.copytree(data, wdata)
                shutil.copytree(data, rdata)
                wtrace, rtrace = os.path.join(work, f"w{speed}.jsonl"), os.path.join(work, f"r{speed}.jsonl")
                game, cpu = run_window(build, wdata, keys, wtrace, display, 5.0, 5.0)
                time.sleep(max(0, total_ms / 1000 + 1.5 - 10))
                stop(game)
                subprocess.run([os.path.join(build, "zwerk-replay"), "--data", rdata, "--keys", keys,
                                "--until", str(total_ms + 1000), "--trace", rtrace], check=False,
                               stdout=subprocess.DEVNULL)
                wt, rt = read_trace(wtrace), read_trace(rtrace)
                frames, counts, worst, p99, unshown = periods(wt, speed)
                compared, same = same_play(wt, rt)
                saves = all(open(os.path.join(wdata, f), "rb").read() == open(os.path.join(rdata, f), "rb").read()
                            for f in ("state._dt", "hs._dt"))
                rows.append((speed, frames, sorted(set(counts)), worst, p99, unshown, cpu, compared, same, saves,
                             wt[-1]["score"] if wt else None))
            # A menu waiting for a key: the main menu after the intro.
            menu_keys = os.path.join(work, "menu.keys")
            with open(menu_keys, "w") as f:
                f.write("500 Enter\n" * 4)  # the intro, to the main menu
            mdata = os.path.join(work, "menu")
            shutil.copytree(data, mdata)
            game, menu_cpu = run_window(build, mdata, menu_keys, os.path.join(work, "m.jsonl"), display, 4.0, 10.0)
            stop(game)
        finally:
            xvfb.terminate()
    print("| speed | frames measured | refreshes per frame seen | worst / p99 off the exact period | "
          "frames never shown | CPU riding (all threads) | same play as zwerk-replay |")
    print("|---|---|---|---|---|---|---|")
    for speed, frames, counts, worst, p99, unshown, cpu, compared, same, saves, score in rows:
        print(f"| {speed} | {frames} | {counts} (want {SPEEDS[speed]}) | {worst:.2f} / {p99:.2f} ms | {unshown} | "
              f"{cpu:.1f} % | {'yes' if same and saves else 'NO'}: {compared} records, score {score}, "
              f"saved files {'equal' if saves else 'differ'} |")
    print(f"\nCPU while the main menu waits: {menu_cpu:.2f} % of one core (10 s)")


if __name__ == "__main__":
    main()
