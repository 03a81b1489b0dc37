"""The NVDA add-on's driver under CPython, with stand-ins for NVDA's modules,
loaded as NVDA loads a synthesizer and driven as its speech manager drives
one, over the Linux build of the host core, with the emulator as the device.

The build tells where things are through the environment: TALVERN_EMULATOR,
TALVERN_LIBRARY (the driver library) and TALVERN_HOST_CORE (the core's C
interface)."""

import os
import random
import re
import shutil
import sys
import tempfile
import time
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(HERE, "nvda_modules"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))

import config  # noqa: E402
import queueHandler  # noqa: E402
import synthDriverHandler  # noqa: E402
import ui  # noqa: E402
from emulator import Emulator, wait_for  # noqa: E402
from logHandler import log  # noqa: E402
from speech.commands import (CharacterModeCommand, IndexCommand, LangChangeCommand, PitchCommand,  # noqa: E402
                             RateCommand)
from speech_manager import SpeechManager  # noqa: E402

ADDON_FOLDER = None
LONG_TEXT = " ".join(f"word{number}" for number in range(1, 200))
# The device's pitch command: " @F" and one digit of 0 to H.
PITCH_COMMAND = re.compile(r" @F([0-9A-H]) ")


def setUpModule():
    """The driver's package as the add-on holds it, with the Linux builds of
    the core and of the driver library (and its settings file) in place of
    the 64-bit DLLs."""
    global ADDON_FOLDER
    ADDON_FOLDER = tempfile.mkdtemp(prefix="nvda-addon-")
    package = os.path.join(ADDON_FOLDER, "synthDrivers", "talvern")
    shutil.copytree(os.path.join(SOURCE, "tools", "nvda", "synthDrivers", "talvern"), package,
                    ignore=shutil.ignore_patterns("__pycache__"))
    os.symlink(os.environ["TALVERN_HOST_CORE"], os.path.join(package, "libtalvern_host.so"))
    os.symlink(os.environ["TALVERN_LIBRARY"], os.path.join(package, "libtalvern.so"))
    shutil.copy(os.path.join(SOURCE, "config", "talvern.TVS"), os.path.join(package, "libtalvern.TVS"))
    sys.path.insert(0, ADDON_FOLDER)


def tearDownModule():
    shutil.rmtree(ADDON_FOLDER, ignore_errors=True)


def events_until_done(events):
    return any(kind == "done" for kind, _, _ in events)


class DriverFixture(unittest.TestCase):
    RATE = 0.5  # twice the device's speed, within the fastest a host believes (40 characters a second)

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="nvda-driver-test-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.emulator = Emulator(self.folder, self.RATE)
        self.addCleanup(self.emulator.close)
        queueHandler.pump()  # what an earlier test's driver left for the main thread
        config.reset()
        log.clear()
        ui.messages.clear()
        self.assertTrue(synthDriverHandler.setSynth("quiet"))
        self.addCleanup(synthDriverHandler.setSynth, None)
        self.manager = SpeechManager(self.emulator.spoken)
        self.addCleanup(self.manager.close)

    def load(self, port=None):
        config.conf["speech"]["talvern"] = {"port": port or self.emulator.port}
        return synthDriverHandler.setSynth("talvern")

    @property
    def synth(self):
        return synthDriverHandler.getSynth()

    def speak_to_the_end(self, sequence):
        before = self.manager.count()
        self.synth.speak(sequence)
        self.assertTrue(self.manager.wait_for(lambda events: events_until_done(events[before:])), log.messages())


class DriverTest(DriverFixture):
    def test_check_finds_the_core_and_the_driver_library(self):
        from synthDrivers.talvern import SynthDriver
        self.assertTrue(SynthDriver.check())

    def test_say_all_reports_each_index_in_order_once_spoken_and_done_after_the_last(self):
        self.assertTrue(self.load(), log.messages())
        sentences = [f"Sentence number {number} ends here." for number in range(1, 7)]
        self.synth.speak([""])  # nothing to say: nothing is sent, and speech goes on
        # As say-all does: one sequence per line, each with its index after it.
        for number, sentence in enumerate(sentences, 1):
            self.synth.speak([sentence, IndexCommand(number)])
        self.assertTrue(self.manager.wait_for(events_until_done), log.messages())
        kinds = [(kind, value) for kind, value, _ in self.manager.events]
        self.assertEqual(kinds, [("index", number) for number in range(1, 7)] + [("done", None)])
        for (_, number, spoken), sentence in zip(self.manager.events, sentences):
            self.assertIn(sentence, spoken, f"index {number} came before its sentence was spoken")
            if number < len(sentences):
                self.assertNotIn(sentences[number], spoken, f"index {number} came late")
        self.assertIn(sentences[-1], self.manager.events[-1][2])

    def test_language_character_mode_and_capital_pitch_reach_the_device(self):
        self.assertTrue(self.load(), log.messages())
        self.speak_to_the_end([
            LangChangeCommand("de"), "Guten Tag", LangChangeCommand(None),
            CharacterModeCommand(True), "xyz", CharacterModeCommand(False),
            # NVDA's capital pitch: up before the capital, back after it.
            PitchCommand(offset=30), "Q", PitchCommand(), " done", IndexCommand(1)])
        received = self.emulator.received()
        # German is third in the emulator's list.
        self.assertIn("\r@=3\r", received[:received.index("Guten Tag")])
        self.assertIn("x y z", self.emulator.spoken(), "character mode spoke the letters as a word")
        capital = received.index("Q", received.index("x y z"))
        before = PITCH_COMMAND.findall(received[:capital])[-1]
        after = PITCH_COMMAND.findall(received[capital:received.index(" done")])[-1]
        digits = "0123456789ABCDEFGH"
        self.assertGreater(digits.index(before), digits.index(after), received)
        # A language the device lacks: spoken in the one in force.
        self.speak_to_the_end([LangChangeCommand("fr_FR"), "Bonjour", LangChangeCommand(None), IndexCommand(2)])
        self.assertIn("Bonjour", self.emulator.spoken())
        self.assertEqual(self.manager.indexes(), [1, 2])

    def test_rate_and_voice_settings_reach_the_device(self):
        self.assertTrue(self.load(), log.messages())
        self.assertIn("Susan", self.synth.availableVoices)
        # The rate chosen stays when a voice, which brings its own, is chosen after it.
        self.synth.rate = 100
        self.synth.voice = "Susan"
        self.speak_to_the_end(["Quickly now.", IndexCommand(1)])
        received = self.emulator.received()
        self.assertEqual(self.synth.voice, "Susan")
        self.assertIn(" @W9 ", received[:received.index("Quickly now.")])
        # A rate command in the sequence is relative to the rate chosen: the
        # device still holds 9, so nothing is sent for it.
        self.synth.rate = 0
        self.speak_to_the_end([RateCommand(offset=100), "Fast again.", IndexCommand(2)])
        received = self.emulator.received()
        self.assertNotRegex(received[received.index("Quickly now."):received.index("Fast again.")], r"@W\d")
        # The rate chosen comes back with the next text that is to be spoken at it.
        self.speak_to_the_end(["Slow again.", IndexCommand(3)])
        received = self.emulator.received()
        self.assertIn(" @W1 ", received[received.index("Fast again."):received.index("Slow again.")])

    def test_cancel_silences_at_once_and_nothing_of_that_speech_is_reported_afterwards(self):
        self.assertTrue(self.load(), log.messages())
        words = LONG_TEXT.split()
        sequence = []
        for number, word in enumerate(words, 1):
            sequence += [word + " ", IndexCommand(number)]
        self.synth.speak(sequence)
        self.assertTrue(self.manager.wait_for(lambda events: len(events) >= 2), log.messages())
        self.synth.cancel()
        seen = self.manager.count()
        self.assertTrue(wait_for(lambda: self.emulator.received().endswith("\x18"), 5))
        self.assertTrue(wait_for(self.emulator.idle, 5))
        time.sleep(0.5)  # long enough for several words at this speed
        self.manager.wait_for(lambda events: False, timeout=0.1)
        self.assertEqual(self.manager.count(), seen, "marks were reported after the cancel")
        self.assertNotIn("done", [kind for kind, _, _ in self.manager.events])
        # The next speech is spoken and reported as before.
        self.speak_to_the_end(["After the stop.", IndexCommand(1000)])
        self.assertEqual(self.manager.indexes()[-1], 1000)

    def test_pause_holds_speech_and_resume_finishes_it(self):
        self.assertTrue(self.load(), log.messages())
        self.synth.speak([LONG_TEXT, IndexCommand(1)])
        self.assertTrue(wait_for(lambda: "word2 " in self.emulator.spoken(), 10))
        self.synth.pause(True)
        time.sleep(0.3)
        held = self.emulator.spoken()
        time.sleep(0.5)
        self.assertEqual(self.emulator.spoken(), held, "speech went on while paused")
        self.assertEqual(self.manager.count(), 0)
        self.synth.pause(False)
        self.assertTrue(self.manager.wait_for(events_until_done, timeout=60), log.messages())
        self.assertEqual(self.manager.indexes(), [1])

    def test_a_device_that_goes_away_is_told_and_speech_comes_back_with_it(self):
        self.assertTrue(self.load(), log.messages())
        self.synth.speak([LONG_TEXT, IndexCommand(1)])
        self.assertTrue(wait_for(lambda: "word2 " in self.emulator.spoken(), 10))
        self.emulator.command("hangup")
        self.assertTrue(self.manager.wait_for(lambda events: any("went away" in text for text in ui.messages)),
                        log.messages())
        self.synth.speak(["Nobody hears this.", IndexCommand(2)])  # returns at once, spoken nowhere
        self.synth.cancel()
        self.emulator.command("revive")

        last_try = [0.0]

        def spoken_again(events):
            # As NVDA's speech keeps coming: a line every half second.
            if time.monotonic() - last_try[0] >= 0.5:
                last_try[0] = time.monotonic()
                self.synth.speak(["Back again.", IndexCommand(3)])
            return 3 in [value for kind, value, _ in events if kind == "index"]
        self.assertTrue(self.manager.wait_for(spoken_again, timeout=30), log.messages())
        self.assertNotIn(1, self.manager.indexes())
        self.assertNotIn(2, self.manager.indexes())
        self.assertTrue(any("is back" in text for text in ui.messages), ui.messages)

    def test_switching_to_another_synthesizer_closes_the_port(self):
        self.assertTrue(self.load(), log.messages())
        self.assertTrue(synthDriverHandler.setSynth("quiet"))

        def port_state():
            with open(self.emulator.transcript) as transcript:
                states = [line.split()[1] for line in transcript if line.split()[1:2] in (["open"], ["close"])]
            return states[-1] if states else None
        self.assertTrue(wait_for(lambda: port_state() == "close", 5), port_state())

    def test_first_use_finds_the_synthesizer_in_the_background_among_the_listed_ports(self):
        from synthDrivers.talvern import host_core
        missing = os.path.join(self.folder, "no-such-tty")
        # The ports the system lists: one that is not there, then the emulator's.
        with mock.patch.object(host_core.Core, "serial_ports", return_value=[missing, self.emulator.link]):
            self.assertTrue(synthDriverHandler.setSynth("talvern"), log.messages())
            self.synth.speak(["Spoken nowhere while it looks.", IndexCommand(1)])  # returns at once
            found = f"answers on {self.emulator.link}:"
            self.assertTrue(self.manager.wait_for(lambda events: any(found in text for text in ui.messages)),
                            log.messages())
            self.assertTrue(self.synth.port.startswith(self.emulator.link + ":"))
            self.assertIn(self.synth.port, self.synth.availablePorts)
        self.assertEqual(config.conf["speech"]["talvern"]["port"], self.synth.port)
        self.speak_to_the_end(["Found it.", IndexCommand(2)])
        self.assertEqual(self.manager.indexes(), [2])

    def test_a_missing_device_fails_the_loading_with_a_clear_message_and_the_previous_synthesizer_stays(self):
        missing = os.path.join(self.folder, "no-such-tty") + ":9600,n,8,1"
        self.assertFalse(self.load(missing))
        self.assertEqual(self.synth.name, "quiet")
        self.assertTrue(any("did not answer on " + missing in message for message in log.messages("error")),
                        log.messages())


class NoisyLineTest(DriverFixture):
    """Noise from the device, read by the core as position answers (most of
    them "nothing pending"), with the device at its real speed: done comes
    only once the device has said the text."""
    RATE = 1.0

    def test_noise_during_speech_never_makes_done_come_early(self):
        self.assertTrue(self.load(), log.messages())
        text = "Noise on the line must never end this text before the device has said every one of its words."
        self.synth.speak([text, IndexCommand(1)])
        self.assertTrue(wait_for(lambda: "Noise" in self.emulator.spoken(), 5))
        noise = random.Random(26)
        self.emulator.command("inject " + bytes(noise.randrange(256) for _ in range(2048)).hex())
        self.assertTrue(self.manager.wait_for(events_until_done, timeout=30), log.messages())
        self.assertIn(text, self.manager.events[-1][2], "done came before the text was spoken")


if __name__ == "__main__":
    unittest.main()
