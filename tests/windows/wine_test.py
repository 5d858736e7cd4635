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


class WindowUnderWine(unittest.TestCase):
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

    def rgb(self, png, resize):
        out = subprocess.run(["convert", png] + resize + ["-depth", "8", "rgb:-"],
                             capture_output=True, check=True)
        return out.stdout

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
        expected = {"zwerk-day.exe", "zwerk-replay.exe", "SDL2.dll", "README.txt", "CHANGELOG.txt"}
        expected |= {"data/" + n for n in art}
        self.assertEqual({n for n in self.files if not n.startswith("licences/")}, expected)
        for name in art:
            self.assertEqual(self.files["data/" + name], read(os.path.join(NATIVE, "data", name)),
                             name)
        self.assertGreaterEqual(len([n for n in self.files if n.startswith("licences/")]), 4)
        self.assertIn(b"\r\n", self.files["README.txt"], "Windows line ends")

    def test_the_programs_need_no_dll_but_sdl2_and_the_systems(self):
        for name in ("zwerk-day.exe", "zwerk-replay.exe", "SDL2.dll"):
            with self.subTest(program=name), tempfile.NamedTemporaryFile() as f:
                f.write(self.files[name])
                f.flush()
                dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", f.name],
                                      capture_output=True, text=True, check=True).stdout
                dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
                        if "DLL Name:" in line}
                self.assertTrue(dlls, "an import table")
                allowed = self.SYSTEM_DLLS | ({"sdl2.dll"} if name != "SDL2.dll" else set())
                self.assertLessEqual(dlls, allowed)

    def test_the_game_has_no_console_the_replay_driver_has_one(self):
        for name, subsystem in (("zwerk-day.exe", 2), ("zwerk-replay.exe", 3)):  # GUI, console
            with self.subTest(program=name):
                exe = self.files[name]
                pe = int.from_bytes(exe[0x3C:0x40], "little")
                self.assertEqual(exe[pe:pe + 4], b"PE\0\0")
                optional = pe + 24
                self.assertEqual(int.from_bytes(exe[optional:optional + 2], "little"), 0x20B,
                                 "64-bit")
                self.assertEqual(int.from_bytes(exe[optional + 68:optional + 70], "little"),
                                 subsystem)

    def test_each_program_carries_the_icon_its_version_and_manifest(self):
        # Every size an icon file can name: up to 256.
        sizes = [int(os.path.basename(p).split("x")[0])
                 for p in glob.glob(os.path.join(WINDOWS, "icons", "*x*.png"))]
        icons = [read(os.path.join(WINDOWS, "icons", f"{n}x{n}.png")) for n in sizes if n <= 256]
        self.assertGreaterEqual(len(icons), 6)
        version = re.search(rb"project\(ZwerkDay VERSION ([0-9.]+)",
                            read(os.path.join(SOURCE, "CMakeLists.txt"))).group(1)
        for name in ("zwerk-day.exe", "zwerk-replay.exe"):
            with self.subTest(program=name):
                exe = self.files[name]
                # (assertTrue: a failure should not print the whole program)
                for png in icons:
                    self.assertTrue(png in exe, f"the icon's {len(png)}-byte image")
                for text in (b"FileVersion", b"ProductName", b"Zwerk Day", version):
                    self.assertTrue(text.decode().encode("utf-16-le") in exe, text)
                self.assertTrue(b"<activeCodePage" in exe, "the manifest")


    def test_it_carries_the_games_licence_and_changelog(self):
        for shipped, source in (("licences/zwerk-day.txt", "LICENSE"),
                                ("CHANGELOG.txt", os.path.join("dist", "changelog"))):
            with self.subTest(file=shipped):
                text = self.files[shipped]
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), "Windows line ends")
                self.assertEqual(text.replace(b"\r\n", b"\n"), read(os.path.join(SOURCE, source)))
        holder = re.search(rb"\nCopyright \(c\) ([^\n]+)\n", read(os.path.join(SOURCE, "LICENSE")))
        self.assertIsNotNone(holder)
        for name in ("zwerk-day.exe", "zwerk-replay.exe"):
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
        return subprocess.run(["setpriv", f"--reuid={self.PLAYER}", f"--regid={self.PLAYER}",
                               "--clear-groups"] + command, capture_output=True, env=env,
                              timeout=120)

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
        # The player's own home and Wine prefix: Wine runs only in a prefix of its user.
        home = os.path.join(work, "home")
        os.makedirs(home)
        os.chown(home, self.PLAYER, self.PLAYER)
        base = dict(os.environ, HOME=home, WINEPREFIX=os.path.join(home, "wine"), WINEDEBUG="-all")
        base.pop("ZWERK_DATA_DIR", None)
        # The prefix made first, so that no case's output has Wine's words about it.
        self.assertEqual(self.as_player([WINE, "wineboot", "--init"], base).returncode, 0)
        for what, options, variables, words in self.CASES:
            with self.subTest(case=what):
                args = [a.format(work=work) for a in options]
                env = dict(base)
                env.update({k: v.format(work=work) for k, v in variables.items()})
                native = self.as_player([os.path.join(NATIVE, "zwerk-day")] + args, env)
                windows = self.as_player([WINE, os.path.join(WINDOWS, "zwerk-day.exe")] + args, env)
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
