"""The NVDA add-on's driver under CPython, with stand-ins for NVDA's modules,
loaded from the built add-on as NVDA loads a synthesizer and driven as its
speech manager drives one, over the Linux build of the host core, with the
emulator as the device.

The build tells where things are through the environment: TALVERN_NVDA_ADDON
(the add-on, built without its DLLs), TALVERN_EMULATOR, TALVERN_LIBRARY (the
driver library), TALVERN_HOST_CORE (the core's C interface) and
TALVERN_HOST_HEADER (its header)."""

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
import driverHandler  # noqa: E402
import globalVars  # noqa: E402
import languageHandler  # noqa: E402
import queueHandler  # noqa: E402
import synthDriverHandler  # noqa: E402
import ui  # noqa: E402
from addon_folder import unpacked_addon  # noqa: E402
from emulator import Emulator, wait_for  # noqa: E402
from logHandler import log  # noqa: E402
from speech.commands import (CharacterModeCommand, IndexCommand, LangChangeCommand, PitchCommand,  # noqa: E402
                             RateCommand)
from speech_manager import SpeechManager  # noqa: E402

ADDON_FOLDER = None
LONG_TEXT = " ".join(f"word{number}" for number in range(1, 200))
# The device's pitch command: " @F" and one digit of 0 to H.
PITCH_COMMAND = re.compile(r" @F([0-9A-H]) ")
# The device's language command and the emulator's languages, in its order.
LANGUAGE_COMMAND = re.compile(r"\r@=(\d)\r")
ENGLISH, GERMAN = "1", "3"


def setUpModule():
    global ADDON_FOLDER
    ADDON_FOLDER = unpacked_addon(os.environ["TALVERN_NVDA_ADDON"], os.environ["TALVERN_HOST_CORE"],
                                  os.environ["TALVERN_LIBRARY"])
    sys.path.insert(0, ADDON_FOLDER)


def tearDownModule():
    shutil.rmtree(ADDON_FOLDER, ignore_errors=True)


def events_until_done(events):
    return any(kind == "done" for kind, _, _ in events)


def languages_sent(text):
    """The device's languages in the order the language commands put them."""
    return LANGUAGE_COMMAND.findall(text)


def language_of(received, text):
    """The device's language in force where `text` (its last time) was
    received: the device starts in its first."""
    return (languages_sent(received[:received.rindex(text)]) or [ENGLISH])[-1]


class DriverFixture(unittest.TestCase):
    RATE = 0.5  # twice the device's speed, within the fastest a host believes (40 characters a second)
    EMULATOR_OPTIONS = ()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="nvda-driver-test-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.emulator = Emulator(self.folder, self.RATE, self.EMULATOR_OPTIONS)
        self.addCleanup(self.emulator.close)
        queueHandler.pump()  # what an earlier test's driver left for the main thread
        config.reset()
        log.clear()
        ui.messages.clear()
        globalVars.settingsRing = None  # as NVDA starts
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

    def until_spoken(self, timeout=30):
        """Until NVDA's speech manager has had every utterance's last index."""
        self.assertTrue(self.manager.wait_for(lambda events: self.manager.idle(), timeout), log.messages())

    def told(self, words):
        return [text for text in ui.messages if words in text]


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
        # Indexes come as the device reaches them, not all at the end: the
        # first while the device still had four sentences to say (how soon is
        # a figure of bench/, not of a test on a loaded machine).
        self.assertNotIn(sentences[-1], self.manager.events[0][2], "the indexes came only at the end")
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

    def test_speech_queued_while_the_device_is_lost_is_spoken_in_order_once_it_is_back(self):
        self.assertTrue(self.load(), log.messages())
        sentences = [f"Sentence number {number} ends here." for number in range(1, 7)]
        reached = self.manager.say_all(sentences)
        self.assertTrue(wait_for(lambda: "Sentence number 1" in self.emulator.spoken(), 10))
        self.emulator.command("hangup")
        self.assertTrue(self.manager.wait_for(lambda events: self.told("went away")), log.messages())
        self.manager.speak(["A message while it is away."])  # queued behind say-all
        self.emulator.command("revive")
        # No key press: the core finds the device again on its own.
        self.until_spoken(timeout=60)
        self.assertEqual(reached, sentences)
        # Everything after the first sentence, in the order NVDA gave it.
        spoken = self.emulator.spoken()
        texts = [text for utterance in self.manager.given for text in utterance][1:]
        self.assertIn("A message while it is away.", texts)
        positions = [spoken.rfind(text) for text in texts]
        self.assertNotIn(-1, positions, spoken)
        self.assertEqual(positions, sorted(positions), spoken)
        self.assertEqual(len(self.told("went away")), 1, ui.messages)
        self.assertEqual(len(self.told("is back")), 1, ui.messages)

    def test_cancel_drops_speech_held_for_a_lost_device(self):
        self.assertTrue(self.load(), log.messages())
        self.emulator.command("hangup")
        self.synth.speak(["Nobody hears this.", IndexCommand(1)])
        self.assertTrue(self.manager.wait_for(lambda events: self.told("went away")), log.messages())
        self.synth.cancel()
        self.emulator.command("revive")
        self.assertTrue(self.manager.wait_for(lambda events: self.told("is back"), timeout=30), log.messages())
        self.speak_to_the_end(["Back again.", IndexCommand(2)])
        self.assertEqual(self.manager.indexes(), [2])
        self.assertNotIn("Nobody", self.emulator.received())

    def test_switching_to_another_synthesizer_closes_the_port(self):
        self.assertTrue(self.load(), log.messages())
        self.assertTrue(synthDriverHandler.setSynth("quiet"))

        def port_state():
            with open(self.emulator.transcript) as transcript:
                states = [line.split()[1] for line in transcript if line.split()[1:2] in (["open"], ["close"])]
            return states[-1] if states else None
        self.assertTrue(wait_for(lambda: port_state() == "close", 5), port_state())

    def test_first_use_holds_speech_while_it_looks_among_the_listed_ports_and_tells_where_it_answers(self):
        from synthDrivers.talvern import host_core
        missing = os.path.join(self.folder, "no-such-tty")
        # The ports the system lists: one that is not there, then the emulator's.
        with mock.patch.object(host_core.Core, "serial_ports", return_value=[missing, self.emulator.link]):
            self.assertTrue(synthDriverHandler.setSynth("talvern"), log.messages())
            self.manager.speak(["Spoken once it is found."])
            self.manager.speak(["And this after it."])
            found = f"answers on {self.emulator.link}:"
            self.assertTrue(self.manager.wait_for(lambda events: self.told(found)), log.messages())
            self.assertTrue(self.synth.port.startswith(self.emulator.link + ":"))
            self.assertIn(self.synth.port, self.synth.availablePorts)
        self.until_spoken()
        spoken = self.emulator.spoken()
        positions = [spoken.find(text) for text in ("Spoken once", "And this after", "answers on")]
        self.assertNotIn(-1, positions, spoken)
        self.assertEqual(positions, sorted(positions), spoken)
        self.assertEqual(config.conf["speech"]["talvern"]["port"], self.synth.port)

    def test_speech_is_reported_at_once_when_no_synthesizer_answers(self):
        from synthDrivers.talvern import host_core
        with mock.patch.object(host_core.Core, "serial_ports", return_value=[os.path.join(self.folder, "none")]):
            self.assertTrue(synthDriverHandler.setSynth("talvern"), log.messages())
            self.manager.speak(["Held while it looks."])
            self.assertTrue(self.manager.wait_for(lambda events: self.told("No TALVERN synthesizer answered")))
        self.until_spoken()
        # With nothing to speak to, speak() itself reports the sequence.
        before = self.manager.count()
        self.synth.speak(["Nowhere.", IndexCommand(7), "Nor this.", IndexCommand(8)])
        self.assertEqual([(kind, value) for kind, value, _ in self.manager.events[before:]],
                         [("index", 7), ("index", 8), ("done", None)])

    def test_a_missing_device_fails_the_loading_with_a_clear_message_and_the_previous_synthesizer_stays(self):
        missing = os.path.join(self.folder, "no-such-tty") + ":9600,n,8,1"
        self.assertFalse(self.load(missing))
        self.assertEqual(self.synth.name, "quiet")
        self.assertTrue(any("did not answer on " + missing in message for message in log.messages("error")),
                        log.messages())


class LanguageTest(DriverFixture):
    """The device's languages as NVDA's speech uses them: NVDA puts the
    synthesizer's language (else its own interface language) before text,
    and its 2026.1 language filter asks languageIsSupported of every
    change."""

    def setUp(self):
        super().setUp()
        # An interface language that the device has but does not speak now.
        patcher = mock.patch.object(languageHandler, "interfaceLanguage", "de")
        patcher.start()
        self.addCleanup(patcher.stop)
        self.assertTrue(self.load(), log.messages())


    def test_voices_carry_the_language_the_device_speaks_among_the_three_it_has(self):
        self.assertEqual(self.synth.availableLanguages, {"en_US", "en_GB", "de"})
        self.assertEqual(self.synth.language, "en_US")
        self.assertEqual({voice.language for voice in self.synth.availableVoices.values()}, {"en_US"})

    def test_a_language_change_anywhere_in_an_utterance_is_spoken_in_that_language(self):
        cases = [
            # The sequence, and the language each of its texts is spoken in.
            (["Hello there."], [ENGLISH]),
            ([LangChangeCommand("de"), "Guten Tag.", LangChangeCommand(None), "Good day."], [GERMAN, ENGLISH]),
            (["Good evening, ", LangChangeCommand("de_DE"), "guten Abend."], [ENGLISH, GERMAN]),
            (["Good night, ", LangChangeCommand("de"), "gute Nacht,", LangChangeCommand(None), " once more."],
             [ENGLISH, GERMAN, ENGLISH]),
            ([LangChangeCommand("de"), "Danke."], [GERMAN]),
            # The next begins in the voice's language again; a dialect of it
            # and a language the device lacks are spoken in it.
            (["Thank you."], [ENGLISH]),
            ([LangChangeCommand("en_GB"), "Colour."], [ENGLISH]),
            ([LangChangeCommand("fr_FR"), "Bonjour."], [ENGLISH]),
        ]
        for sequence, languages in cases:
            with self.subTest(sequence=sequence):
                self.manager.speak(sequence)
                self.until_spoken()
                received = self.emulator.received()
                texts = [item.strip() for item in sequence if isinstance(item, str)]
                self.assertEqual([language_of(received, text) for text in texts], languages, repr(received))
        self.assertEqual(log.messages("error"), [])

    def test_spelling_under_the_language_filter_logs_no_error_and_spells_each_character(self):
        before = len(self.emulator.received())
        for character in "Tag":
            self.manager.spell(character)
        self.until_spoken()
        self.assertEqual(log.messages("error"), [])
        received = self.emulator.received()[before:]
        self.assertEqual(re.sub(r"[^A-Za-z]", "", self.emulator.spoken())[-3:], "Tag")
        self.assertEqual(language_of(received, "g"), ENGLISH, repr(received))


class SettingsTest(DriverFixture):
    def test_the_settings_ring_starts_on_rate_and_changes_it(self):
        self.assertTrue(self.load(), log.messages())
        ring = globalVars.settingsRing
        self.assertEqual(ring.currentSettingName, "rate")
        rate = self.synth.rate
        ring.increase()
        self.assertGreater(self.synth.rate, rate)
        self.assertEqual(config.conf["speech"]["talvern"]["rate"], self.synth.rate)
        self.assertEqual([setting.id for setting in self.synth.supportedSettings][0], "port")

    def test_settings_survive_a_restart_whether_or_not_terminate_saves_them(self):
        for saves in (True, False):
            with self.subTest(saves_on_terminate=saves), \
                    mock.patch.object(driverHandler, "savesOnTerminate", saves):
                config.reset()
                globalVars.settingsRing = None
                self.assertTrue(self.load(), log.messages())
                globalVars.settingsRing.increase()
                globalVars.settingsRing.next()
                globalVars.settingsRing.next()
                globalVars.settingsRing.increase()  # the volume
                chosen = (self.synth.port, self.synth.rate, self.synth.volume)
                self.assertTrue(synthDriverHandler.setSynth("quiet"))
                self.assertTrue(synthDriverHandler.setSynth("talvern"), log.messages())
                self.assertEqual((self.synth.port, self.synth.rate, self.synth.volume), chosen)


class AudibleDeviceTest(DriverFixture):
    """The emulator speaking aloud (into no file), whose marks come with its
    audio: every utterance ends as on the silent one."""
    RATE = 1.0
    EMULATOR_OPTIONS = ("--audio", "wav:" + os.devnull)

    def test_every_utterance_ends_with_its_indexes_and_done(self):
        self.assertTrue(self.load(), log.messages())
        sentences = ["One two three.", "Four five.", "Six."]
        reached = self.manager.say_all(sentences)
        self.manager.speak([LangChangeCommand("de"), "Guten Tag."])
        self.until_spoken()
        self.assertEqual(reached, sentences)
        self.assertTrue(events_until_done(self.manager.events))
        self.assertEqual(self.told("went away"), [])


class HostCoreInterfaceTest(unittest.TestCase):
    """The driver's copy of the C interface's numbers, read against the
    header they come from."""

    def test_the_constants_and_the_longest_break_are_the_headers(self):
        from synthDrivers.talvern import host_core, speech_items
        with open(os.environ["TALVERN_HOST_HEADER"]) as header:
            text = header.read()
        defined = {name: int(value) for name, value in re.findall(r"TALVERN_HOST_(\w+) = (\d+)", text)}
        defined["INTERFACE_VERSION"] = int(re.search(r"#define TALVERN_HOST_INTERFACE_VERSION (\d+)", text).group(1))
        ours = {name: value for name, value in vars(host_core).items()
                if re.fullmatch(r"(OK|ERROR_\w+|EVENT_\w+|ITEM_\w+|INTERFACE_VERSION)", name)}
        self.assertIn("ITEM_TEXT", ours)
        for name, value in ours.items():
            self.assertEqual(defined.get(name), value, name)
        self.assertIn(f"{speech_items.LONGEST_BREAK} at most", text)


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
