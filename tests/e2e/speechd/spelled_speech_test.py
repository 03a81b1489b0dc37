"""sd_talvern's spelling and capital letters, spoken to in the module
protocol with the emulator as the device: what the device is sent for each
setting and text, and the state it is left in."""

import json
import shutil
import tempfile
import unittest

from harness import Emulator, Module, wait_for, without_index_traffic

# The settings in force unless a case says otherwise.
DEFAULTS = {"spelling_mode": "off", "cap_let_recogn": "none", "punctuation_mode": "none",
            "language": "en", "pitch": "0"}

# (settings, command, text, what the device is sent for it without the
# index marks): the device says "\r" as a clause's end and takes " @F<x> " as
# its pitch. German text reaches it in its code page 437 (ß is 0xE1). The
# pitch in force goes back in front of the next text that needs it, not
# after a capital that ends the message.
CASES = [
    ({}, "SPEAK", "<speak>cat</speak>", "cat\r"),
    ({"spelling_mode": "on"}, "SPEAK", "<speak>cat</speak>", "c\ra\rt\r"),
    ({"spelling_mode": "on"}, "SPEAK", "<speak>A1, b?</speak>", "A\rone\rcomma\rspace\rb\rquestion mark\r"),
    ({"spelling_mode": "on", "language": "de"}, "SPEAK", "<speak>Ja!</speak>", "J\ra\rAusrufezeichen\r"),
    ({"spelling_mode": "on", "cap_let_recogn": "spell"}, "SPEAK", "<speak>Ab</speak>", "capital A\rb\r"),
    ({"spelling_mode": "on", "cap_let_recogn": "spell", "language": "de"}, "SPEAK", "<speak>Ab</speak>",
     "gro\xe1 A\rb\r"),
    ({"spelling_mode": "on", "cap_let_recogn": "icon"}, "SPEAK", "<speak>Ab</speak>", " @FF A\r @F8 b\r"),
    ({"spelling_mode": "on", "cap_let_recogn": "icon", "pitch": "-100"}, "SPEAK", "<speak>aB</speak>",
     "a\r @FF B\r"),
    ({"cap_let_recogn": "none"}, "CHAR", "A", "A\r"),
    ({"cap_let_recogn": "spell"}, "CHAR", "A", "capital A\r"),
    ({"cap_let_recogn": "icon"}, "CHAR", "A", " @FF A\r"),
    ({"cap_let_recogn": "icon"}, "CHAR", "a", "a\r"),
    # A character the server has not named (it names none without a
    # language), and one it has.
    ({}, "CHAR", ",", "comma\r"),
    ({}, "CHAR", "comma", "comma\r"),
    # Outside spelling, capitals in text and punctuation are the server's:
    # whatever the mode, the module adds nothing.
    ({"cap_let_recogn": "icon"}, "SPEAK", "<speak>Hi Bo</speak>", "Hi Bo\r"),
    ({"punctuation_mode": "all"}, "SPEAK", "<speak>Yes, no; maybe.</speak>", "Yes, no; maybe.\r"),
    ({"punctuation_mode": "all"}, "SPEAK", "<speak>Yes comma, no semi; maybe dot.</speak>",
     "Yes comma, no semi; maybe dot.\r"),
]


class ModuleFixture(unittest.TestCase):
    EMULATOR_RATE = 1.0
    EMULATOR_OPTIONS = ()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="sd-talvern-spelling-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.emulator = Emulator(self.folder, self.EMULATOR_RATE, self.EMULATOR_OPTIONS)
        self.addCleanup(self.emulator.close)
        self.module = Module(self.folder, self.emulator.port)
        self.addCleanup(self.module.close)
        self.assertEqual(self.module.exchange("INIT")[-1], "299 OK LOADED SUCCESSFULLY", self.module.log())

    def set(self, settings):
        lines = [f"{name}={value}" for name, value in settings.items()]
        self.assertEqual(self.module.exchange("SET", *lines), ["203 OK SETTINGS RECEIVED"], self.module.log())

    def say(self, command, text, until="702 END"):
        """Sends a message and waits for its `until` event; what the device
        received for it."""
        before = len(self.emulator.received())
        after = self.module.line_count()
        self.assertEqual(self.module.exchange(command, text), ["200 OK SPEAKING"])
        self.module.wait_event(until, after)
        return self.emulator.received()[before:]

    def events_after(self, after):
        with self.module.changed:
            return [line for _, line in self.module.lines[after:]]


class SpelledTextTest(ModuleFixture):
    EMULATOR_RATE = 0

    def test_each_setting_and_text_reaches_the_device_as_the_table_says(self):
        for settings, command, text, expected in CASES:
            with self.subTest(settings=settings, command=command, text=text):
                self.set(dict(DEFAULTS, **settings))
                # The device takes on the settings with a message of its own,
                # so that the case's bytes are the text's alone.
                self.say("SPEAK", "<speak>x</speak>")
                self.assertEqual(without_index_traffic(self.say(command, text)), expected)

    def test_marks_inside_spelled_text_are_reported_in_order(self):
        self.set({"spelling_mode": "on"})
        after = self.module.line_count()
        self.say("SPEAK", '<speak>ab<mark name="one"/>c<mark name="two"/>d</speak>')
        self.assertEqual([line for line in self.events_after(after) if line.startswith("70")],
                         ["701 BEGIN", "700-one", "700 INDEX MARK", "700-two", "700 INDEX MARK", "702 END"])


class SpelledSpeechTest(ModuleFixture):
    """At the device's own speed, where a stop or a pause lands inside
    spelled text."""

    def spell_until_begun(self, text):
        self.set({"spelling_mode": "on", "cap_let_recogn": "icon"})
        self.say("SPEAK", text, until="701 BEGIN")
        self.assertTrue(wait_for(self.emulator.spoken, 5), "the device does not speak")

    def test_stop_silences_spelled_text_and_the_next_message_has_the_pitch_in_force(self):
        self.spell_until_begun("<speak>" + "QX" * 20 + "</speak>")
        # Past the first marks, which the device then holds the settings after.
        self.assertTrue(wait_for(lambda: self.emulator.spoken().count("Q") >= 3, 5), self.emulator.spoken())
        after = self.module.line_count()
        self.module.send("STOP")
        self.module.wait_event("703 STOP", after)
        self.assertTrue(wait_for(self.emulator.idle, 2), "the device goes on spelling")
        self.assertLess(self.emulator.spoken().count("Q"), 20)
        # The stop may have dropped the command that takes a capital's pitch
        # back: the next message sets it again before its text.
        self.set({"spelling_mode": "off"})
        self.say("SPEAK", "<speak>next</speak>")
        received = self.emulator.received()
        self.assertIn(" @F8 ", received[received.rindex("\x18"):received.index("next")])

    def test_pause_ends_spelled_text_at_the_servers_mark_and_the_rest_is_left(self):
        self.spell_until_begun('<speak>?,<mark name="__spd_1"/>' + "?," * 8 + "</speak>")
        after = self.module.line_count()
        self.module.send("PAUSE")
        self.module.wait_event("704 PAUSE", after)
        self.assertEqual([line for line in self.events_after(after) if line.startswith("70")],
                         ["700-__spd_1", "700 INDEX MARK", "704 PAUSE"])
        self.assertTrue(wait_for(self.emulator.idle, 2), "the device goes on after the pause")
        spoken = self.emulator.spoken()
        self.assertTrue(spoken.startswith("question mark comma"), spoken)
        self.assertLess(spoken.count("question mark"), 9, spoken)


class DeviceStateTest(ModuleFixture):
    """The voice, speed, pitch, volume and language the device speaks in,
    read from the emulator's transcript."""

    EMULATOR_RATE = 0
    EMULATOR_OPTIONS = ("--json",)

    def state_at(self, text):
        """The settings the device held when it said `text` (the last time)."""
        state, found = {}, None
        with open(self.emulator.transcript) as transcript:
            for event in map(json.loads, transcript):
                if event["event"] in ("voice", "speed", "pitch", "volume", "language"):
                    state[event["event"]] = event["value"]
                if event["event"] == "text" and event["text"].strip() == text:
                    found = dict(state)
        self.assertIsNotNone(found, f"the device never said {text!r}")
        return found

    def test_after_a_spelled_message_and_a_capital_the_settings_in_force_hold(self):
        self.set({"language": "de", "voice": "female1", "rate": "30", "pitch": "50", "volume": "-20"})
        self.say("SPEAK", "<speak>vorher</speak>")
        in_force = self.state_at("vorher")
        self.set({"spelling_mode": "on", "cap_let_recogn": "icon"})
        self.say("SPEAK", "<speak>AbC</speak>")
        self.assertEqual(self.state_at("A"), dict(in_force, pitch="F"))
        self.assertEqual(self.state_at("b"), in_force)
        self.say("CHAR", "Q")
        self.set({"spelling_mode": "off"})
        self.say("SPEAK", "<speak>nachher</speak>")
        self.assertEqual(self.state_at("nachher"), in_force)


if __name__ == "__main__":
    unittest.main()
