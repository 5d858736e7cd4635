#!/usr/bin/env python3
"""Writes a key script that rides a level at a given speed for a while: Enter
through the intro, select and speed panel, an Up every quarter second, and a
Space after every bail, found by replaying the script as it grows.

  make_ride_script.py REPLAY DATA_DIR SPEED FRAMES OUT.keys
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def replay(program, data, events, until, workdir):
    game = os.path.join(workdir, "game")
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(data, game)
    keys = os.path.join(workdir, "ride.keys")
    write_script(events, keys)
    trace = os.path.join(workdir, "ride.jsonl")
    done = subprocess.run([program, "--data", game, "--keys", keys, "--until", str(until),
                           "--trace", trace, "--final-text"], capture_output=True, text=True)
    with open(trace) as f:
        records = [json.loads(line) for line in f]
    return records, "BAILED!" in done.stdout


def write_script(events, path):
    with open(path, "w") as f:
        last = 0
        for at, key in events:
            f.write(f"{at - last} {key}\n")
            last = at


def main():
    program, data, speed, frames, out = sys.argv[1:6]
    speed, frames = int(speed), int(frames)
    events = [(500 * (i + 1), "Enter") for i in range(6)]
    t = events[-1][0]
    for _ in range(speed - 1):
        t += 500
        events.append((t, "Left"))  # Left raises the speed
    t += 500
    events.append((t, "Enter"))
    ride_start = t
    period_ms = {1: 57, 2: 43, 3: 15}[speed]
    ride_ms = frames * period_ms * 2
    ups = [(ride_start + 250 * (i + 1), "Up") for i in range(ride_ms // 250)]
    spaces = []
    with tempfile.TemporaryDirectory() as work:
        for _ in range(100):
            merged = sorted(events + ups + spaces)
            last_key = merged[-1][0]
            records, bailed = replay(program, data, merged, last_key + 1000, work)
            ridden = sum(1 for r in records if r["at"] == "frame")
            if ridden >= frames:
                break
            # Get up a moment after a bail; at the level end, ride the level again.
            getting_up = records[-1]["t"] + (200 if bailed else 3000)
            spaces.append((getting_up, "Space" if bailed else "Enter"))
            ups = [(at, key) for at, key in ups if at > getting_up + 100 or at < records[-1]["t"]]
        end = next((r["t"] for r in records if r["at"] == "frame" and
                    sum(1 for q in records if q["at"] == "frame" and q["t"] <= r["t"]) >= frames),
                   records[-1]["t"])
        merged = [e for e in sorted(events + ups + spaces) if e[0] <= end]
        write_script(merged, out)


if __name__ == "__main__":
    main()
