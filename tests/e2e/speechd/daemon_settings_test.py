"""The screen reader's settings through a private speech-dispatcher started
from the system's speechd.conf, as a user has it: punctuation named once (by
the server), spelling and capital letters (by the module)."""

import unittest

import speechd

from harness import DaemonFixture, wait_for, without_index_traffic


class DaemonSettingsTest(unittest.TestCase):
    # The server's own locale names no symbols; clients set a language, as
    # a user's do.
    ENVIRONMENT = {"LANG": "C", "LC_ALL": "C"}

    def setUp(self):
        self.fixture = DaemonFixture(rate=0, environment=self.ENVIRONMENT)
        self.addCleanup(self.fixture.close)
        self.emulator = self.fixture.emulator
        self.daemon = self.fixture.daemon

    def spd_say(self, *arguments):
        """What the device was sent for one spd-say."""
        before = len(self.emulator.received())
        result = self.daemon.spd_say("-w", "-o", "talvern", *arguments)
        self.assertEqual(result.returncode, 0, result.stdout)
        return without_index_traffic(self.emulator.received()[before:])

    def assert_punctuation_named(self, sent, text, times):
        self.assertIn(text, sent)
        for name in ("comma", "semi", "dot"):
            self.assertEqual(sent.count(name), times, repr(sent))

    def test_the_server_names_each_punctuation_mark_once(self):
        sent = self.spd_say("-l", "en", "-m", "all", "Yes, no; maybe.")
        self.assert_punctuation_named(sent, "Yes comma, no semi; maybe dot.\r", 1)

    def test_without_a_language_punctuation_stays_unnamed(self):
        sent = self.spd_say("-m", "all", "Yes, no; maybe.")
        self.assert_punctuation_named(sent, "Yes, no; maybe.\r", 0)

    def test_spelling_says_each_character(self):
        sent = self.spd_say("-l", "en", "-s", "cat 1")
        self.assertTrue(sent.endswith("c\ra\rt\rspace\rone\r"), repr(sent) + self.daemon.log())

    def test_a_clients_capital_letter_setting_changes_how_char_says_a_capital(self):
        client = speechd.SSIPClient("talvern-test", address=self.daemon.address, autospawn=False)
        self.addCleanup(client.close)
        client.set_output_module("talvern")
        client.set_language("en")
        cases = [("none", "A", "A\r"), ("spell", "A", "capital A\r"), ("icon", "A", " @FF A\r"),
                 ("icon", "a", "a\r")]
        for mode, character, expected in cases:
            with self.subTest(mode=mode, character=character):
                client.set_cap_let_recogn(mode)
                before = len(self.emulator.received())
                client.char(character)
                def sent():
                    return without_index_traffic(self.emulator.received()[before:])
                self.assertTrue(wait_for(lambda: sent().endswith(expected), 5), repr(sent()) + self.daemon.log())


if __name__ == "__main__":
    unittest.main()
