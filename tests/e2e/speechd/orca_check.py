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

import re
import shutil
import textwrap
import unittest

from harness import wait_for, without_index_traffic
from orca_session import NEEDED, OrcaSession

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
        self.session = OrcaSession({"capitalizationStyle": capitalization_style})
        self.addCleanup(self.session.close)
        self.emulator = self.session.emulator
        self.session.start_application(ENTRY_APP, "Ab selected")

    def keys(self, *names, expect):
        """Presses keys and waits until the device has been sent what ends
        with `expect` (a pattern); gives that."""
        before = len(self.emulator.received())
        self.session.press(*names)
        def sent():
            return without_index_traffic(self.emulator.received()[before:])
        self.assertTrue(wait_for(lambda: re.search(expect + "$", sent()), 10), repr(sent()) + self.session.report())
        return sent()

    def test_icon_style_says_a_capital_higher_and_goes_back_to_orcas_pitch(self):
        self.start("icon")
        # Orca sets its own pitch for capitals; the module raises it and
        # gives the device that pitch again in front of the next text.
        before = re.findall(r" @F(.)", without_index_traffic(self.emulator.received()))[-1]
        self.keys("Home", expect=r" @FF A\r")
        after = re.search(r" @F(.) +b\r$", self.keys("Right", expect=r" @F. +b\r")).group(1)
        self.assertEqual(before, after)

    def test_spell_style_says_capital_and_orcas_spell_command_uses_it(self):
        self.start("spell")
        self.keys("Home", expect=r" capital A\r")
        self.keys("KP_Begin", "KP_Begin", expect=r" capital A\r @F. b\r")


if __name__ == "__main__":
    unittest.main()
