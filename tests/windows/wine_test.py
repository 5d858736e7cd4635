#!/usr/bin/python3
"""The Windows build under Wine, held against the native build.

- zwerk-replay.exe plays the README's key scripts as the native zwerk-replay
  does: the same exit status, trace, frames, screen text and saved files;
- the game from the unpacked release zip opens its window on a virtual X
  server, shows the headless host's first frame, ends with status 0 at a close
  request and keeps its saves in the Wine user's %APPDATA%\\zwerk-day;
- a save killed in the middle leaves the old file or the new one whole.

Run by CTest in the Windows build, with ZWERK_WINDOWS_BUILD, ZWERK_NATIVE_BUILD
and ZWERK_SOURCE_DIR naming the folders.
"""
import filecmp
import glob
import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree

WINDOWS = os.environ["ZWERK_WINDOWS_BUILD"]
NATIVE = os.environ["ZWERK_NATIVE_BUILD"]
SOURCE = os.environ["ZWERK_SOURCE_DIR"]
WINE = os.path.join(SOURCE, "scripts", "wine-run.sh")
PREFIX = os.environ.get("WINEPREFIX", os.path.join(WINDOWS, "wine"))
STOPPED = 3  # zwerk-replay's status when --until stops the game


def wine_env(**extra):
    env = dict(os.environ, WINEPREFIX=PREFIX, **extra)
    env.pop("ZWERK_DATA_DIR", None)
    return env


def script_length(lines):
    return sum(float(line.split()[0]) for line in lines
               if line.strip() and not line.lstrip().startswith("#"))


def docs_scenarios():
    """The README's pictures: each docs/scripts script to its picture's moment."""
    scenarios = []
    for keys in sorted(glob.glob(os.path.join(SOURCE, "docs", "scripts", "*.keys"))):
        with open(keys) as f:
            lines = f.read().splitlines()
        after = 500
        for line in lines:
            if line.startswith("# shot after "):
                after = int(line.split()[3])
        scenarios.append((os.path.basename(keys)[:-5], lines, int(script_length(lines)) + after))
    return scenarios


def long_scenario():
    """The unlock key, a ride with tricks and bails, the exit: both saved files
    written, several hundred frames."""
    keys = ["500 Enter"] * 4 + ["500 Y", "500 Enter", "500 Enter", "300 Right", "300 Right",
                                "500 Enter", "500 Left", "500 Enter"]
    for i in range(40):
        keys.append("350 Up")
        keys.append("120 " + ["Down", "Up", "Left", "Right"][i % 4])
        if i % 5 == 4:
            keys.append("600 Space")
    keys += ["2000 Space", "2000 Space", "2000 Enter", "1500 Esc", "1000 Esc"]
    keys += ["300 Down"] * 3 + ["300 Enter", "1500 Enter"]
    return ("ride", keys, int(script_length(keys)) + 5000)


# The scripts that ride, whose traces hold run frames.
RIDES = {"kickflip", "bail", "readme-bug", "ride"}

# The README's own bug report: play level 1 and bail at the trash can.
README_BUG = ("readme-bug", ["# Play level 1 and bail at the trash can"] + ["500 Enter"] * 7, 12000)


class ReplayUnderWine(unittest.TestCase):
    def test_the_art_generator_writes_the_same_files(self):
        native, windows = os.path.join(NATIVE, "data"), os.path.join(WINDOWS, "data")
        names = sorted(n for n in os.listdir(native) if not n.startswith("."))
        self.assertEqual(names, sorted(n for n in os.listdir(windows) if not n.startswith(".")))
        match, mismatch, errors = filecmp.cmpfiles(native, windows, names, shallow=False)
        self.assertEqual((mismatch, errors), ([], []))

    def test_scripts_play_alike(self):
        for name, keys, until in docs_scenarios() + [README_BUG, long_scenario()]:
            with self.subTest(script=name), tempfile.TemporaryDirectory() as work:
                native = self.play(work, "native", keys, until)
                windows = self.play(work, "windows", keys, until)
                self.assertEqual(native["status"], windows["status"], windows["err"])
                self.assertIn(native["status"], (0, STOPPED), native["err"])
                # Windows writes its console lines with CR LF; the files are the same bytes.
                self.assertEqual(native["out"], windows["out"].replace(b"\r\n", b"\n"))
                if name in RIDES:
                    self.assertGreater(native["trace"].count(b"\n"), 20, "a ride's frames")
                self.assertEqual(native["trace"], windows["trace"], "trace records")
                self.assertEqual(native["shots"].keys(), windows["shots"].keys())
                for shot, png in native["shots"].items():
                    self.assertEqual(png, windows["shots"][shot], f"frame {shot}")
                self.assertEqual(native["saves"], windows["saves"], "saved files")
                if name == "ride":
                    self.assertNotEqual(native["saves"]["state._dt"],
                                        read(os.path.join(NATIVE, "data", "state._dt")),
                                        "the unlock was saved")

    def play(self, work, side, keys, until):
        # Names beyond ASCII, which Windows takes only as UTF-8 is asked of it.
        folder = os.path.join(work, side + "-ünï—")
        build = NATIVE if side == "native" else WINDOWS
        shutil.copytree(os.path.join(build, "data"), os.path.join(folder, "data"))
        script = os.path.join(folder, "run.keys")
        with open(script, "w") as f:
            f.write("\n".join(keys) + "\n")
        shots = {at: os.path.join(folder, f"shot-{at}.png") for at in range(0, until, 1500)}
        args = ["--data", os.path.join(folder, "data"), "--save-dir", os.path.join(folder, "saves"),
                "--keys", script, "--until", str(until), "--trace", os.path.join(folder, "trace"),
                "--final-shot", os.path.join(folder, "final.png"), "--final-text"]
        for at, file in shots.items():
            args += ["--shot", f"{at}:{file}"]
        if side == "native":
            command, env = [os.path.join(NATIVE, "zwerk-replay")], dict(os.environ)
        else:
            command, env = [WINE, os.path.join(WINDOWS, "zwerk-replay.exe")], wine_env()
        env.pop("ZWERK_DATA_DIR", None)
        run = subprocess.run(command + args, capture_output=True, env=env, timeout=300)
        shots["end"] = os.path.join(folder, "final.png")
        saves = os.path.join(folder, "saves")
        return {
            "status": run.returncode, "out": run.stdout, "err": run.stderr.decode(errors="replace"),
            "trace": read(os.path.join(folder, "trace")),
            # A game that ended before a shot's moment leaves no picture for it.
            "shots": {at: read(file) for at, file in shots.items() if os.path.exists(file)},
            "saves": {n: read(os.path.join(saves, n)) for n in sorted(os.listdir(saves))},
        }


def read(path):
    with open(path, "rb") as f:
        return f.read()


class ReleaseUnpacked(unittest.TestCase):
    """The release zip unpacked as a player does, and a virtual X server."""

    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        zips = glob.glob(os.path.join(WINDOWS, "zwerk-day-*-windows-x86_64.zip"))
        self.assertEqual(len(zips), 1, "the release zip (scripts/build-windows.sh packs it)")
        with zipfile.ZipFile(zips[0]) as z:
            z.extractall(self.work.name)
        (top,) = os.listdir(self.work.name)
        self.release = os.path.join(self.work.name, top)
        self.display = self.start_display()

    def start_display(self):
        read_end, write_end = os.pipe()
        # Without -noreset the server starts afresh whenever its last client
        # leaves, and refuses whoever connects meanwhile.
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                   "1600x1200x24", "-nolisten", "tcp", "-noreset"],
                                  pass_fds=[write_end],
                                  stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        self.addCleanup(lambda: (server.terminate(), server.wait()))
        self.assertTrue(number, "Xvfb gave no display")
        return ":" + number

    def appdata(self):
        users = os.path.join(PREFIX, "drive_c", "users")
        (user,) = [u for u in os.listdir(users) if u != "Public"]
        return os.path.join(users, user, "AppData", "Roaming", "zwerk-day")

    def find_window(self, game):
        deadline = time.monotonic() + 60  # a busy machine, and Wine's first start
        while time.monotonic() < deadline and game.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", "^Zwerk Day( - .*)?$"],
                                   capture_output=True, text=True, env=self.x_env())
            if found.stdout.split():
                return found.stdout.split()[0]
            time.sleep(0.2)
        self.fail("no game window")

    def x_env(self):
        return wine_env(DISPLAY=self.display)

    def close(self, window):
        """As the close button does: WM_DELETE_WINDOW, not a kill."""
        from Xlib import X, display, protocol
        d = display.Display(self.display)
        w = d.create_resource_object("window", int(window))
        event = protocol.event.ClientMessage(
            window=w, client_type=d.intern_atom("WM_PROTOCOLS"),
            data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        w.send_event(event, event_mask=X.NoEventMask)
        d.flush()
        d.close()

    def close_until_ended(self, game, window):
        # Asked again should Wine let the first request go unanswered (it can,
        # on a busy machine, while the window is still settling in).
        for _ in range(12):
            self.close(window)
            try:
                return game.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        return game.wait(timeout=5)


class WindowUnderWine(ReleaseUnpacked):
    def test_the_released_game_shows_the_first_frame_closes_and_saves_in_appdata(self):
        saves = self.appdata()
        shutil.rmtree(saves, ignore_errors=True)
        log = open(os.path.join(self.work.name, "game.log"), "wb")
        self.addCleanup(log.close)
        # Square pixels three times over: every frame pixel a whole 3x3 square.
        game = subprocess.Popen([WINE, os.path.join(self.release, "zwerk-day.exe"), "--aspect",
                                 "square", "--scale", "3"], cwd=self.work.name, env=self.x_env(),
                                stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(lambda: game.poll() is None and (game.kill(), game.wait()))
        window = self.find_window(game)

        headless = os.path.join(self.work.name, "headless.png")
        data = os.path.join(self.work.name, "headless-data")
        shutil.copytree(os.path.join(self.release, "data"), data)
        run = subprocess.run([os.path.join(NATIVE, "zwerk-replay"), "--data", data, "--until", "0",
                              "--final-shot", headless], capture_output=True)
        self.assertEqual(run.returncode, STOPPED, run.stderr)
        expected = self.rgb(headless, [])
        seen = b""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and seen != expected:
            time.sleep(0.5)
            shot = os.path.join(self.work.name, "window.png")
            subprocess.run(["import", "-window", window, shot], env=self.x_env(), check=True)
            size = subprocess.run(["identify", "-format", "%wx%h", shot], capture_output=True,
                                  text=True).stdout
            self.assertEqual(size, "960x600", "the window's picture")
            seen = self.rgb(shot, ["-sample", "320x200!"])
        self.assertEqual(len(seen), 320 * 200 * 3)
        self.assertEqual(sum(seen[i:i + 3] != expected[i:i + 3] for i in range(0, len(seen), 3)),
                         0, "pixels that differ from the headless frame")

        self.assertEqual(self.close_until_ended(game, window), 0,
                         read(log.name).decode(errors="replace"))
        for name in ("state._dt", "hs._dt"):
            self.assertEqual(read(os.path.join(saves, name)),
                             read(os.path.join(self.release, "data", name)), name)

    def test_a_portable_release_keeps_saves_and_settings_beside_the_program(self):
        appdata = self.appdata()
        shutil.rmtree(appdata, ignore_errors=True)
        open(os.path.join(self.release, "portable.txt"), "w").close()
        game = subprocess.Popen([WINE, os.path.join(self.release, "zwerk-day.exe")],
                                cwd=self.work.name, env=self.x_env(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: game.poll() is None and (game.kill(), game.wait()))
        window = self.find_window(game)
        self.assertEqual(self.close_until_ended(game, window), 0)
        for name in ("state._dt", "hs._dt"):
            self.assertEqual(read(os.path.join(self.release, "saves", name)),
                             read(os.path.join(self.release, "data", name)), name)
        self.assertIn(b"[window]", read(os.path.join(self.release, "settings.ini")))
        self.assertFalse(os.path.exists(appdata), "nothing in %APPDATA%")

    def test_a_played_script_gives_the_replays_trace(self):
        """On the real clock under Wine, the game's own clock: the same records."""
        script = os.path.join(SOURCE, "docs", "scripts", "kickflip.keys")
        with open(script) as f:
            until = int(script_length(f.read().splitlines())) + 500
        data = os.path.join(self.work.name, "replay-data")
        shutil.copytree(os.path.join(self.release, "data"), data)
        replay_trace = os.path.join(self.work.name, "replay.jsonl")
        run = subprocess.run([os.path.join(NATIVE, "zwerk-replay"), "--data", data, "--keys", script,
                              "--until", str(until), "--trace", replay_trace], capture_output=True)
        self.assertEqual(run.returncode, STOPPED, run.stderr)
        expected = read(replay_trace).splitlines()
        self.assertGreater(len(expected), 20)

        trace = os.path.join(self.work.name, "window.jsonl")
        game = subprocess.Popen([WINE, os.path.join(self.release, "zwerk-day.exe"), "--save-dir",
                                 os.path.join(self.work.name, "saves"), "--play", script,
                                 "--trace", trace], cwd=self.work.name, env=self.x_env(),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: game.poll() is None and (game.kill(), game.wait()))
        window = self.find_window(game)
        deadline = time.monotonic() + until / 1000 + 60
        while time.monotonic() < deadline and (not os.path.exists(trace) or
                                               read(trace).count(b"\n") < len(expected)):
            time.sleep(0.5)
        self.close_until_ended(game, window)
        seen = read(trace).splitlines()
        self.assertGreaterEqual(len(seen), len(expected))
        # Only the window writes its wall clock and the frames it showed.
        strip = re.compile(rb',"wallUs":[0-9]+,"shown":[0-9]+')
        for i, record in enumerate(expected):
            self.assertEqual(strip.sub(b"", seen[i]), record, f"record {i}")

    def rgb(self, png, resize):
        out = subprocess.run(["convert", png] + resize + ["-depth", "8", "rgb:-"],
                             capture_output=True, check=True)
        return out.stdout



class ReleaseZip(unittest.TestCase):
    """What a player unpacks: the programs, SDL2.dll, the art, README, licences."""

    SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "ole32.dll", "shell32.dll", "user32.dll",
                   "gdi32.dll", "advapi32.dll", "imm32.dll", "oleaut32.dll", "setupapi.dll",
                   "version.dll", "winmm.dll", "shlwapi.dll", "cfgmgr32.dll"}

    def setUp(self):
        (self.zip,) = glob.glob(os.path.join(WINDOWS, "zwerk-day-*-windows-x86_64.zip"))
        with zipfile.ZipFile(self.zip) as z:
            self.names = z.namelist()
            self.top = self.names[0].split("/")[0]
            self.files = {n[len(self.top) + 1:]: z.read(n) for n in self.names if not n.endswith("/")}

    def test_it_holds_the_programs_the_dll_the_art_readme_and_licences(self):
        self.assertTrue(all(n.startswith(self.top + "/") for n in self.names), "one folder")
        art = sorted(n for n in os.listdir(os.path.join(WINDOWS, "data")) if not n.startswith("."))
        expected = {"zwerk-day.exe", "zwerk-day.com", "tools/zwerk-replay.exe", "SDL2.dll",
                    "README.txt", "CHANGELOG.txt"}
        expected |= {"data/" + n for n in art}
        self.assertEqual({n for n in self.files if not n.startswith("licences/")}, expected)
        for name in art:
            self.assertEqual(self.files["data/" + name], read(os.path.join(NATIVE, "data", name)),
                             name)
        self.assertGreaterEqual(len([n for n in self.files if n.startswith("licences/")]), 4)
        self.assertIn(b"\r\n", self.files["README.txt"], "Windows line ends")

    def test_the_programs_need_no_dll_but_sdl2_and_the_systems(self):
        for name in ("zwerk-day.exe", "zwerk-day.com", "tools/zwerk-replay.exe", "SDL2.dll"):
            with self.subTest(program=name), tempfile.NamedTemporaryFile() as f:
                f.write(self.files[name])
                f.flush()
                dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", f.name],
                                      capture_output=True, text=True, check=True).stdout
                dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                        if "DLL Name:" in line}
                self.assertTrue(dlls, "an import table")
                allowed = self.SYSTEM_DLLS | ({"sdl2.dll"} if name == "zwerk-day.exe" else set())
                self.assertLessEqual(dlls, allowed)

    def test_the_game_has_no_console_the_replay_driver_has_one(self):
        for name, subsystem in (("zwerk-day.exe", 2), ("zwerk-day.com", 3),  # GUI, console
                                ("tools/zwerk-replay.exe", 3)):
            with self.subTest(program=name):
                exe = self.files[name]
                pe = int.from_bytes(exe[0x3C:0x40], "little")
                self.assertEqual(exe[pe:pe + 4], b"PE\0\0")
                optional = pe + 24
                self.assertEqual(int.from_bytes(exe[optional:optional + 2], "little"), 0x20B,
                                 "64-bit")
                self.assertEqual(int.from_bytes(exe[optional + 68:optional + 70], "little"),
                                 subsystem)

    def test_each_program_carries_its_icon_its_version_and_manifest(self):
        # Every size an icon file can name: up to 256.
        sizes = [int(os.path.basename(p).split("x")[0])
                 for p in glob.glob(os.path.join(WINDOWS, "icons", "*x*.png"))]
        game_icons = [read(os.path.join(WINDOWS, "icons", f"{n}x{n}.png"))
                      for n in sizes if n <= 256]
        self.assertGreaterEqual(len(game_icons), 6)
        replay_icons = icon_images(read(os.path.join(WINDOWS, "icons", "zwerk-replay.ico")))
        self.assertEqual(len(replay_icons), len(game_icons))
        self.assertFalse(set(replay_icons) & set(game_icons), "the replay's icon is its own")
        version = re.search(rb"project\(ZwerkDay VERSION ([0-9.]+)",
                            read(os.path.join(SOURCE, "CMakeLists.txt"))).group(1)
        for name, icons, other in (("zwerk-day.exe", game_icons, replay_icons),
                                   ("zwerk-day.com", game_icons, replay_icons),
                                   ("tools/zwerk-replay.exe", replay_icons, game_icons)):
            with self.subTest(program=name):
                exe = self.files[name]
                # (assertTrue: a failure should not print the whole program)
                for png in icons:
                    self.assertTrue(png in exe, f"the icon's {len(png)}-byte image")
                self.assertFalse(any(png in exe for png in other), "the other program's icon")
                for text in (b"FileVersion", b"ProductName", b"Zwerk Day", version,
                             os.path.basename(name).encode()):
                    self.assertTrue(text.decode().encode("utf-16-le") in exe, text)

    def test_each_programs_manifest_asks_for_sharp_pixels_long_paths_utf8_and_todays_boxes(self):
        ns = {"asm": "urn:schemas-microsoft-com:asm.v1",
              "v3": "urn:schemas-microsoft-com:asm.v3",
              "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
              "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
              "ws2019": "http://schemas.microsoft.com/SMI/2019/WindowsSettings"}
        for name in ("zwerk-day.exe", "zwerk-day.com", "tools/zwerk-replay.exe"):
            with self.subTest(program=name):
                manifests = pe_resources(self.files[name], RT_MANIFEST)
                self.assertEqual(len(manifests), 1, "one manifest, the process's own (id 1)")
                root = ElementTree.fromstring(manifests[0])
                settings = root.find("v3:application/v3:windowsSettings", ns)
                self.assertIsNotNone(settings)
                for path, value in (("ws2016:dpiAwareness", "PerMonitorV2"),
                                    ("ws2005:dpiAware", "true/pm"),
                                    ("ws2016:longPathAware", "true"),
                                    ("ws2019:activeCodePage", "UTF-8")):
                    entry = settings.find(path, ns)
                    self.assertIsNotNone(entry, path)
                    self.assertEqual(entry.text.strip(), value, path)
                # The system's message boxes of today, not SDL's own stand-in.
                needs = [a.get("name") for a in root.findall(
                    "asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", ns)]
                self.assertEqual(needs, ["Microsoft.Windows.Common-Controls"])

    def test_it_carries_the_games_licence_and_changelog(self):
        for shipped, source in (("licences/zwerk-day.txt", "LICENSE"),
                                ("CHANGELOG.txt", os.path.join("dist", "changelog"))):
            with self.subTest(file=shipped):
                text = self.files[shipped]
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), "Windows line ends")
                self.assertEqual(text.replace(b"\r\n", b"\n"), read(os.path.join(SOURCE, source)))
        holder = re.search(rb"\nCopyright \(c\) ([^\n]+)\n", read(os.path.join(SOURCE, "LICENSE")))
        self.assertIsNotNone(holder)
        for name in ("zwerk-day.exe", "zwerk-day.com", "tools/zwerk-replay.exe"):
            with self.subTest(program=name):
                exe = self.files[name]
                # The version information's strings: the key, then its value.
                for text in ("LegalCopyright", f"Copyright (c) {holder[1].decode()}, MIT License"):
                    self.assertTrue(text.encode("utf-16-le") in exe, text)

    def test_nothing_names_the_folders_it_was_built_in(self):
        # The sources of SDL2 and libpng lie in the Windows build's folder.
        folders = {os.path.realpath(f) for f in (SOURCE, WINDOWS, NATIVE)} | {SOURCE, WINDOWS}
        found = [(name, folder) for name, data in self.files.items() for folder in folders
                 for form in (folder.encode(), folder.encode("utf-16-le")) if form in data]
        self.assertEqual(found, [])


RT_MANIFEST = 24


def pe_resources(exe, kind):
    """The data of every resource of type `kind` (its names and languages) in a
    64-bit PE file, read through its resource directory."""
    pe = int.from_bytes(exe[0x3C:0x40], "little")
    sections = int.from_bytes(exe[pe + 6:pe + 8], "little")
    optional_size = int.from_bytes(exe[pe + 20:pe + 22], "little")
    optional = pe + 24
    directory = optional + 112 + 2 * 8  # the resource table's entry
    rsrc_rva = int.from_bytes(exe[directory:directory + 4], "little")
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            h = table + 40 * i
            size, start = (int.from_bytes(exe[h + 8 + 4 * k:h + 12 + 4 * k], "little")
                           for k in range(2))
            raw = int.from_bytes(exe[h + 20:h + 24], "little")
            if start <= rva < start + max(size, 1):
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} in no section")

    base = offset(rsrc_rva)

    def entries(at):
        count = sum(int.from_bytes(exe[base + at + k:base + at + k + 2], "little")
                    for k in (12, 14))
        for i in range(count):
            e = base + at + 16 + 8 * i
            yield (int.from_bytes(exe[e:e + 4], "little"),
                   int.from_bytes(exe[e + 4:e + 8], "little"))

    def leaves(at):
        for _, target in entries(at):
            if target & 0x80000000:
                yield from leaves(target & 0x7FFFFFFF)
            else:
                leaf = base + target
                rva, size = (int.from_bytes(exe[leaf + k:leaf + k + 4], "little") for k in (0, 4))
                yield exe[offset(rva):offset(rva) + size]

    found = []
    for ident, target in entries(0):
        if ident == kind and target & 0x80000000:
            found += list(leaves(target & 0x7FFFFFFF))
    return found


def icon_images(ico):
    """The PNG images of a Windows icon file."""
    count = int.from_bytes(ico[4:6], "little")
    images = []
    for i in range(count):
        e = 6 + 16 * i
        size, at = (int.from_bytes(ico[e + 8 + k:e + 12 + k], "little") for k in (0, 4))
        images.append(ico[at:at + size])
    return images


class CommandLineUnderWine(unittest.TestCase):
    """The game's own messages and exit statuses, as the native game gives them."""

    def run_both(self, args):
        native = subprocess.run([os.path.join(NATIVE, "zwerk-day")] + args, capture_output=True,
                                timeout=120)
        windows = subprocess.run([WINE, os.path.join(WINDOWS, "zwerk-day.exe")] + args,
                                 capture_output=True, env=wine_env(), timeout=120)
        return native, windows

    def test_messages_and_statuses_match_the_native_game(self):
        for args in (["--version"], ["--bogus"], ["--scale", "99"], ["--aspect", "5:4"],
                     ["--data", "/no/such/folder"], ["--data", "/no/such/földer—"], ["--play"]):
            with self.subTest(args=args):
                native, windows = self.run_both(args)
                self.assertEqual(windows.returncode, native.returncode)
                self.assertEqual(windows.stdout.replace(b"\r\n", b"\n"), native.stdout)
                self.assertEqual(windows.stderr.replace(b"\r\n", b"\n"), native.stderr)
                self.assertTrue(native.stdout or native.stderr, "a message to compare")

    def test_the_help_names_the_windows_folders(self):
        native, windows = self.run_both(["--help"])
        self.assertEqual((native.returncode, windows.returncode), (0, 0))
        self.assertIn(b"%APPDATA%\\zwerk-day", windows.stdout)
        self.assertIn(b"Pictures\\zwerk-day", windows.stdout)
        self.assertNotIn(b"XDG", windows.stdout)
        # The options as the native help gives them.
        options = native.stdout.split(b"Where the game looks")[0]
        self.assertGreater(len(options), 500)
        self.assertTrue(windows.stdout.replace(b"\r\n", b"\n").startswith(options))


# Wine does not always end a program whose message box was closed from
# outside (seen in about one full run in three): asked for, not by default.
@unittest.skipUnless(os.environ.get("ZWERK_WINE_MESSAGE_BOXES") == "1",
                     "set ZWERK_WINE_MESSAGE_BOXES=1 to close message boxes under Wine")
class MessagesWithoutAConsole(ReleaseUnpacked):
    """Started as a shortcut or a double-click starts it (wine start: no
    console attached), the game says what stops it in a message box and ends
    only once the player has closed it."""

    def top_windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                               capture_output=True, text=True, env=self.x_env())
        return found.stdout.split()

    def window_name(self, window):
        return subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                              text=True, env=self.x_env()).stdout.strip()

    def start(self, args, **env):
        # Wine's trace of the windows made names each one's text: the box's
        # words as the player reads them. Into a file, as it runs long.
        self.wine_log = os.path.join(self.work.name, "wine.log")
        with open(self.wine_log, "wb") as log:
            game = subprocess.Popen([WINE, "start", "/wait", "zwerk-day.exe"] + args,
                                    cwd=self.release, env=dict(self.x_env(), WINEDEBUG="trace+win",
                                                               **env),
                                    stdout=subprocess.DEVNULL, stderr=log)
        self.addCleanup(lambda: game.poll() is None and (game.kill(), game.wait()))
        return game

    def box_texts(self):
        """The texts of the boxes shown so far, in their order."""
        made = re.compile(rb'WIN_CreateWindowEx L"((?:[^"\\]|\\.)*)" L"Static"')
        texts = [m.group(1).decode("unicode_escape") for m in made.finditer(read(self.wine_log))]
        return [t for t in texts if t.startswith("zwerk-day")]

    def close_box(self, game, box):
        """Closes the box; returns the game's next window, if one comes."""
        for _ in range(12):  # asked again should Wine let a request go unanswered
            self.close(box)
            try:
                return self.wait_for_window(game, besides=[box], seconds=5)
            except AssertionError:
                if game.poll() is not None:
                    return None
        self.fail("the box stays")

    def wait_for_window(self, game, besides=(), seconds=60):
        """The first new top-level window but those in `besides`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            windows = [w for w in self.top_windows() if w not in besides]
            if windows:
                return windows[0]
            if game.poll() is not None:
                self.fail(f"ended with status {game.returncode} and no window")
            time.sleep(0.2)
        self.fail("no window")

    def test_a_bad_start_shows_a_box_and_ends_in_failure_once_it_is_closed(self):
        for args, env, status, text in (
                (["--bogus"], {}, 2, "zwerk-day: unknown option --bogus (see zwerk-day --help)"),
                (["--scale", "99"], {}, 2, "zwerk-day: --scale wants"),
                (["--data", "C:\\no\\such\\folder"], {}, 2,
                 "zwerk-day: --data C:\\no\\such\\folder: no such folder"),
                (["--play", "C:\\no-such.keys"], {}, 2, "zwerk-day: --play: "),
                # No video driver to be had: the window cannot open.
                (["--scale", "1"], {"SDL_VIDEODRIVER": "nosuch"}, 1,
                 "zwerk-day: cannot start SDL video")):
            with self.subTest(args=args, env=env):
                game = self.start(args, **env)
                box = self.wait_for_window(game)
                self.assertEqual(self.window_name(box), "Zwerk Day")
                time.sleep(1)
                self.assertIsNone(game.poll(), "the game waits for the box")
                self.assertEqual(self.close_until_ended(game, box), status)
                self.assertEqual(self.top_windows(), [], "the box has gone")
                (shown,) = self.box_texts()
                self.assertTrue(shown.startswith(text), shown)

    def test_a_fatal_error_at_the_start_is_on_the_games_screen_then_in_a_box(self):
        data = os.path.join(self.work.name, "damaged")
        shutil.copytree(os.path.join(self.release, "data"), data)
        with open(os.path.join(data, "JSTAND.BSV"), "r+b") as f:
            f.truncate(7)
        game = self.start(["--scale", "1", "--data", data])
        window = self.wait_for_window(game)
        self.assertTrue(self.window_name(window).startswith("Zwerk Day"))
        self.assertEqual(self.box_texts(), [], "the game's own screen first")
        box = self.close_box(game, window)
        self.assertIsNotNone(box, "a box once the window has gone")
        (shown,) = self.box_texts()
        self.assertIn("JSTAND.BSV", shown)
        self.assertEqual(self.close_until_ended(game, box), 255)

    def test_the_settings_warnings_come_in_one_box_before_the_window(self):
        saves = self.appdata()
        shutil.rmtree(saves, ignore_errors=True)
        os.makedirs(saves)
        self.addCleanup(shutil.rmtree, saves, True)  # the next game's settings are its own
        with open(os.path.join(saves, "settings.ini"), "w") as f:
            f.write("[window]\npause_when_away = maybe\n[keys]\nUp = Wx\n")
        game = self.start(["--scale", "1"])
        box = self.wait_for_window(game)
        time.sleep(1)
        self.assertEqual(self.top_windows(), [box], "no game window until the box is closed")
        (shown,) = self.box_texts()
        self.assertIn("pause_when_away wants yes or no", shown)
        self.assertIn('SDL knows no key "Wx"', shown)
        window = self.close_box(game, box)
        self.assertIsNotNone(window, "the game's window after the box")
        self.assertEqual(self.window_name(window), "Zwerk Day")
        self.assertEqual(self.close_until_ended(game, window), 0)
        self.assertEqual(len(self.box_texts()), 1, "no box at a good end")
        with open(os.path.join(saves, "settings.ini")) as f:
            self.assertIn("pause_when_away = maybe", f.read(), "the player's line as written")

    def test_settings_that_cannot_be_written_are_told_once_the_window_closes(self):
        saves = self.appdata()
        shutil.rmtree(saves, ignore_errors=True)
        os.makedirs(os.path.join(saves, "settings.ini"))  # a folder where the file would go
        self.addCleanup(shutil.rmtree, saves, True)
        game = self.start(["--scale", "1"])
        window = self.wait_for_window(game)
        if self.box_texts():  # what it said of the file at the start
            window = self.close_box(game, window)
        told = len(self.box_texts())
        box = self.close_box(game, window)
        self.assertIsNotNone(box, "a box once the window has gone")
        self.assertEqual(len(self.box_texts()), told + 1)
        self.assertIn("settings.ini", self.box_texts()[-1])
        self.assertEqual(self.close_until_ended(game, box), 0)

    def test_the_replay_driver_leaves_the_releases_files_as_shipped(self):
        shipped = {n: read(os.path.join(self.release, "data", n))
                   for n in os.listdir(os.path.join(self.release, "data"))}
        name, keys, until = long_scenario()
        script = os.path.join(self.release, "ride.keys")
        with open(script, "w") as f:
            f.write("\n".join(keys) + "\n")
        # As README.txt says to, from the release's folder, and from tools\\.
        for cwd, args in ((self.release, ["--data", "data", "--keys", "ride.keys"]),
                          (os.path.join(self.release, "tools"),
                           ["--data", "..\\data", "--keys", "..\\ride.keys"])):
            with self.subTest(args=args):
                run = subprocess.run([WINE, os.path.join(self.release, "tools", "zwerk-replay.exe")]
                                     + args + ["--until", str(until)], cwd=cwd,
                                     capture_output=True, env=wine_env(), timeout=300)
                self.assertIn(run.returncode, (0, STOPPED), run.stderr)
                self.assertEqual({n: read(os.path.join(self.release, "data", n))
                                  for n in os.listdir(os.path.join(self.release, "data"))},
                                 shipped)
        # The same ride with a save folder saves the unlock there.
        saves = os.path.join(self.work.name, "ride-saves")
        run = subprocess.run([WINE, os.path.join(self.release, "tools", "zwerk-replay.exe"),
                              "--data", "data", "--keys", "ride.keys", "--until", str(until),
                              "--save-dir", saves], cwd=self.release, capture_output=True,
                             env=wine_env(), timeout=300)
        self.assertIn(run.returncode, (0, STOPPED), run.stderr)
        self.assertNotEqual(read(os.path.join(saves, "state._dt")), shipped["state._dt"])


class ConsoleTwinUnderWine(ReleaseUnpacked):
    """zwerk-day in a command prompt runs zwerk-day.com, which waits for the
    game: its messages, then its status in %errorlevel%."""

    def prompt(self, line, folder=None):
        return subprocess.run([WINE, "cmd", "/c", line + " & echo status %errorlevel%"],
                              cwd=folder or self.release, capture_output=True, env=self.x_env(),
                              timeout=120)

    def test_the_prompt_has_the_games_messages_and_status(self):
        for args in (["--version"], ["--bogus"], ["--aspect", "5:4"], ["--help"]):
            with self.subTest(args=args):
                native = subprocess.run([os.path.join(NATIVE, "zwerk-day")] + args,
                                        capture_output=True, timeout=120)
                run = self.prompt(" ".join(["zwerk-day"] + args))
                out = run.stdout.replace(b"\r\n", b"\n")
                self.assertTrue(out.endswith(f"status {native.returncode}\n".encode()), out[-200:])
                self.assertEqual(run.stderr.replace(b"\r\n", b"\n"), native.stderr)
                if args != ["--help"]:  # each system its own help
                    self.assertEqual(out[:-len(f"status {native.returncode}\n")], native.stdout)

    def test_without_the_game_beside_it_the_twin_says_so(self):
        os.remove(os.path.join(self.release, "zwerk-day.exe"))
        run = self.prompt("zwerk-day --version")
        self.assertIn(b"status 1", run.stdout)
        self.assertIn(b"zwerk-day.exe is not beside zwerk-day.com", run.stderr)

    def test_the_windows_help_fits_79_columns_and_names_windows_places(self):
        run = self.prompt("zwerk-day --help")
        help = run.stdout.decode().replace("\r\n", "\n")
        self.assertIn("status 0", help)
        for line in help.splitlines():
            self.assertLessEqual(len(line), 79, line)
        for own in ("%APPDATA%\\zwerk-day", "%ZWERK_DATA_DIR%", "data\\ beside this program",
                    "%errorlevel%"):
            self.assertIn(own, help)
        for other in ("PREFIX", "signal", "$ZWERK", "stderr", "XDG"):
            self.assertNotIn(other, help)


class FoldersUnderWine(unittest.TestCase):
    """One table of art folders that cannot serve, said alike by both builds to
    the same player (not root, whom no permission stops)."""

    PLAYER = 65534  # nobody
    # (what, options, variables, words said): {work} is the cases' folder.
    CASES = [
        ("a plain file", ["--data", "{work}/plain"], {}, b"not a folder"),
        ("a missing folder", ["--data", "{work}/missing"], {}, b"no such folder"),
        ("below a plain file", ["--data", "{work}/plain/x"], {}, b"no such folder"),
        ("a folder the player may not enter", ["--data", "{work}/locked/x"], {},
         b"Permission denied"),
        ("escape bytes in a missing name", ["--data", "{work}/bad\x1b[2J\x1b]0;x\x07\nname"], {},
         b"no such folder"),
        ("the variable below a folder the player may not enter", [],
         {"ZWERK_DATA_DIR": "{work}/locked/x"}, b"Permission denied"),
    ]

    def as_player(self, command, env):
        # From a folder of the player's own: Wine complains of a working folder it cannot open.
        return subprocess.run(["setpriv", f"--reuid={self.PLAYER}", f"--regid={self.PLAYER}",
                               "--clear-groups"] + command, capture_output=True, env=env,
                              cwd=env["HOME"], timeout=120)

    def test_each_case_is_said_as_the_native_game_says_it(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to run both builds as another player")
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work, True)
        os.chmod(work, 0o755)
        with open(os.path.join(work, "plain"), "w") as f:
            f.write("a file")
        os.makedirs(os.path.join(work, "locked", "x"))
        os.chmod(os.path.join(work, "locked"), 0)
        self.addCleanup(os.chmod, os.path.join(work, "locked"), 0o755)
        # The programs copied where the player can reach them: the source and
        # build folders may sit below a home the player may not enter.
        programs = os.path.join(work, "programs")
        os.makedirs(os.path.join(programs, "scripts"))
        wine = shutil.copy(WINE, os.path.join(programs, "scripts"))
        native_game = shutil.copy(os.path.join(NATIVE, "zwerk-day"), programs)
        for name in os.listdir(WINDOWS):
            if name.lower().endswith((".exe", ".dll")):
                shutil.copy(os.path.join(WINDOWS, name), programs)
        windows_game = os.path.join(programs, "zwerk-day.exe")
        # The player's own home and Wine prefix: Wine runs only in a prefix of its user.
        home = os.path.join(work, "home")
        os.makedirs(home)
        os.chown(home, self.PLAYER, self.PLAYER)
        base = dict(os.environ, HOME=home, WINEPREFIX=os.path.join(home, "wine"), WINEDEBUG="-all")
        base.pop("ZWERK_DATA_DIR", None)
        # The prefix made first, so that no case's output has Wine's words about it.
        boot = self.as_player([wine, "wineboot", "--init"], base)
        self.assertEqual(boot.returncode, 0, boot.stderr)
        for what, options, variables, words in self.CASES:
            with self.subTest(case=what):
                args = [a.format(work=work) for a in options]
                env = dict(base)
                env.update({k: v.format(work=work) for k, v in variables.items()})
                native = self.as_player([native_game] + args, env)
                windows = self.as_player([wine, windows_game] + args, env)
                self.assertEqual(native.returncode, 2, native.stderr)
                self.assertIn(words, native.stderr)
                self.assertEqual(native.stderr.count(b"\n"), 1, "one line, no escape byte")
                self.assertNotIn(b"\x1b", native.stderr)
                self.assertEqual(windows.returncode, native.returncode)
                self.assertEqual(windows.stderr.replace(b"\r\n", b"\n"), native.stderr)


class SaveKilledUnderWine(unittest.TestCase):
    SIZES = {b"A": 3_000_000, b"B": 2_000_000}

    def test_the_old_file_or_the_new_one_is_left_whole(self):
        rng = random.Random(24)
        with tempfile.TemporaryDirectory() as work:
            target = os.path.join(work, "hs._dt")
            for round_ in range(8):
                with self.subTest(round=round_):
                    self.kill_a_save(target, rng, 0.3)
                    content = read(target)
                    self.assertIn(content[:1], self.SIZES)
                    self.assertEqual(content, content[:1] * self.SIZES[content[:1]])


    def kill_a_save(self, target, rng, most=0.2):
        """Saves `target` over and over and kills the writer in one of its
        saves, up to `most` seconds after its first."""
        writer = os.path.join(WINDOWS, "tests", "save_writer.exe")
        run = subprocess.Popen([WINE, writer, target] + [str(n) for n in self.SIZES.values()],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=wine_env())
        self.assertEqual(run.stdout.readline().rstrip(), b"saved", "the first save")
        time.sleep(rng.uniform(0.0, most))
        os.kill(run.pid, signal.SIGKILL)
        run.communicate()

    def test_a_later_save_removes_what_killed_ones_left(self):
        """A killed save leaves its temporary file; the next save of that file
        removes it once its writer is gone (Wine may give the very next writer
        the same process id, which then keeps it one round longer)."""
        rng = random.Random(29)
        with tempfile.TemporaryDirectory() as work:
            target = os.path.join(work, "hs._dt")
            rounds = []  # the temporary files there after each kill
            for round_ in range(12):
                self.kill_a_save(target, rng)
                rounds.append({n for n in os.listdir(work) if n.endswith(".new")})
                if len(rounds) >= 3:
                    self.assertEqual(rounds[-1] & rounds[-3], set(),
                                     f"round {round_}: left from two rounds before")
            self.assertGreater(len(set().union(*rounds)), 2, "kills that left a file to remove")

    def test_a_start_removes_what_killed_saves_left(self):
        """Saves killed mid-write leave their temporary files; the game's next
        start removes them, before any save of its own."""
        rng = random.Random(31)
        with tempfile.TemporaryDirectory() as work:
            saves = os.path.join(work, "saves")
            os.makedirs(saves)
            for name in ("state._dt", "hs._dt"):
                shutil.copy(os.path.join(WINDOWS, "data", name), saves)
            # Each save removes what the one killed before it left: killed
            # until the last kill leaves one.
            left = []
            for _ in range(20):
                self.kill_a_save(os.path.join(saves, "state._dt"), rng)
                left = [n for n in os.listdir(saves) if n.endswith(".new")]
                if left:
                    break
            self.assertTrue(left, "a kill that left a file to remove")
            keys = os.path.join(work, "none.keys")
            open(keys, "w").close()
            start = subprocess.run([WINE, os.path.join(WINDOWS, "zwerk-replay.exe"), "--data",
                                    os.path.join(WINDOWS, "data"), "--save-dir", saves, "--keys",
                                    keys, "--until", "0"], capture_output=True, env=wine_env(),
                                   timeout=120)
            self.assertEqual(start.returncode, STOPPED, start.stderr)
            self.assertEqual([n for n in os.listdir(saves) if n.endswith(".new")], [],
                             f"left by the kills: {sorted(left)}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
