"""Orca with sd_talvern, headless, run by hand (not part of the test suite):
Orca 43 under Xvfb with a private D-Bus session and accessibility bus,
speaking through a private speech-dispatcher started from the system's
speechd.conf, to the emulator. A small GTK entry holds "Ab"; moving over it
by character and Orca's spell command (KP_Begin twice) send its letters as
characters, which Orca's "Capital letters" style changes.

Needs Debian's orca, xvfb and xdotool; run it from this folder with the
build's TALVERN_EMULATOR, SD_TALVERN and TALVERN_LIBRARY set, with the
system's python3:  /usr/bin/python3 -m unittest -v orca_check
"""

import json
import os
import re
import shutil
import subprocess
import textwrap
import unittest

from harness import DaemonFixture, read_line, stop_process, wait_for, without_index_traffic

NEEDED = ("orca", "Xvfb", "xdotool", "dbus-daemon")

ENTRY_APP = textwrap.dedent("""
    import gi
    gi.require_version("Gtk", "3.0")
    from gi.repository import Gtk
    window = Gtk.Window(title="talvern check")
    entry = Gtk.Entry()
    entry.set_text("Ab")
    window.add(entry)
    window.show_all()
    window.present()
    Gtk.main()
""")


@unittest.skipUnless(all(shutil.which(tool) for tool in NEEDED), "needs " + ", ".join(NEEDED))
class OrcaCheck(unittest.TestCase):
    def start(self, capitalization_style):
        self.fixture = DaemonFixture(rate=0, environment={"LANG": "C"})
        self.addCleanup(self.fixture.close)
        self.emulator = self.fixture.emulator
        folder = self.fixture.folder
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        prefs = os.path.join(folder, "orca")
        for path in (home, prefs):
            os.makedirs(path)
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as out:
            json.dump({"general": {"capitalizationStyle": capitalization_style,
                                   "activeProfile": ["Default", "default"],
                                   "startingProfile": ["Default", "default"]},
                       "keybindings": {}, "pronunciations": {},
                       "profiles": {"default": {"profile": ["Default", "default"],
                                                "capitalizationStyle": capitalization_style}}}, out)
        # GTK_A11Y: GTK's applications announce themselves on the
        # accessibility bus.
        self.environment = dict(self.fixture.daemon.environment, HOME=home, XDG_RUNTIME_DIR=runtime,
                                XDG_CONFIG_HOME=os.path.join(home, ".config"), GTK_A11Y="atspi")
        self.environment["DISPLAY"] = ":" + self.spawn_reading(
            lambda fd: ["Xvfb", "-displayfd", str(fd), "-nolisten", "tcp", "-screen", "0", "800x600x24"])
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = self.spawn_reading(
            lambda fd: ["dbus-daemon", "--session", "--nofork", f"--print-address={fd}"])
        self.log = open(os.path.join(folder, "orca.out"), "w")
        self.addCleanup(self.log.close)
        self.spawn(["/usr/bin/python3", "/usr/bin/orca", "-u", prefs])
        self.assertTrue(wait_for(lambda: "Screen reader on" in self.emulator.spoken(), 30), self.report())
        self.spawn(["/usr/bin/python3", "-c", ENTRY_APP])
        self.assertTrue(wait_for(lambda: "Ab selected" in self.emulator.spoken(), 30), self.report())

    def spawn(self, command):
        process = subprocess.Popen(command, env=self.environment, stdin=subprocess.DEVNULL, stdout=self.log,
                                   stderr=self.log)
        # Orca may take its time over SIGTERM; that is not what is checked.
        self.addCleanup(stop_process, process, command[-1], must_heed_sigterm=False)
        return process

    def spawn_reading(self, command_for_fd):
        """Starts a program that writes one line to the descriptor it is
        given, and gives that line."""
        reader, writer = os.pipe()
        process = subprocess.Popen(command_for_fd(writer), env=self.environment, pass_fds=(writer,),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        self.addCleanup(stop_process, process, "the program writing to its descriptor")
        with os.fdopen(reader, "rb", buffering=0) as stream:
            line = read_line(stream, 15)
        self.assertTrue(line, f"{command_for_fd(writer)[0]} did not start")
        return line

    def keys(self, *names, expect):
        """Presses keys and waits until the device has been sent what ends
        with `expect` (a pattern); gives that."""
        before = len(self.emulator.received())
        subprocess.run(["xdotool", "key", "--delay", "150", *names], env=self.environment, check=True)
        def sent():
            return without_index_traffic(self.emulator.received()[before:])
        self.assertTrue(wait_for(lambda: re.search(expect + "$", sent()), 10), repr(sent()) + self.report())
        return sent()

    def report(self):
        return "\n" + self.fixture.daemon.log()

    def test_icon_style_says_a_capital_higher_and_goes_back_to_orcas_pitch(self):
        self.start("icon")
        # Orca sets its own pitch for capitals; the module raises it and
        # then gives the device that pitch again.
        before, after = re.search(r" @F(.) +@FF A\r @F(.) $", self.keys("Home", expect=r"A\r @F. ")).groups()
        self.assertEqual(before, after)
        self.keys("Right", expect=r"(?<! @FF) b\r")

    def test_spell_style_says_capital_and_orcas_spell_command_uses_it(self):
        self.start("spell")
        self.keys("Home", expect=r" capital A\r")
        self.keys("KP_Begin", "KP_Begin", expect=r" capital A\r @F. b\r")


if __name__ == "__main__":
    unittest.main()
