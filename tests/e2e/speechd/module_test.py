"""sd_talvern spoken to directly in the module protocol, with the emulator as
the device: what reaches the device for a given exchange."""

import json
import os
import re
import shutil
import tempfile
import unittest

from harness import Emulator, Module, wait_for

LONG_TEXT = " ".join(["This sentence goes on for quite a while before it ends"] * 4)

# The device's setting commands: language, voice, speed, pitch, volume.
SETTING_COMMAND = re.compile(r"@=\d|@V\d|@W\d|@F[0-9A-H]|@A[0-9A-H]")


class ModuleTest(unittest.TestCase):
    EMULATOR_OPTIONS = ()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="sd-talvern-test-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.emulator = Emulator(self.folder, 1.0, self.EMULATOR_OPTIONS)
        self.addCleanup(self.emulator.close)
        self.module = Module(self.folder, self.emulator.port)
        self.addCleanup(self.module.close)
        self.assertEqual(self.module.exchange("INIT")[-1], "299 OK LOADED SUCCESSFULLY", self.module.log())

    def speak(self, text):
        self.assertEqual(self.module.exchange("SPEAK", text), ["200 OK SPEAKING"])

    def speak_to_the_end(self, text):
        after = self.module.line_count()
        self.speak(text)
        self.module.wait_event("702 END", after)

    def speak_and_stop_before_the_first_mark(self):
        after = self.module.line_count()
        self.speak(LONG_TEXT)
        self.module.wait_event("701 BEGIN", after)
        self.assertTrue(wait_for(lambda: "This" in self.emulator.received(), 5))
        self.module.send("STOP")
        self.module.wait_event("703 STOP", after)

    def sent_after_the_stop(self, text):
        """What the device received between the last stop and `text`."""
        self.assertTrue(wait_for(lambda: text in self.emulator.received(), 5), self.module.log())
        received = self.emulator.received()
        return received[received.rindex("\x18"):received.index(text)]

    def test_a_stop_leaves_the_settings_the_device_already_holds(self):
        self.speak_to_the_end("one")
        self.speak_and_stop_before_the_first_mark()
        self.speak("three")
        self.assertEqual(SETTING_COMMAND.findall(self.sent_after_the_stop("three")), [])

    def test_a_setting_of_the_stopped_message_is_sent_again_alone(self):
        self.speak_to_the_end("one")
        self.assertEqual(self.module.exchange("SET", "rate=100")[-1], "203 OK SETTINGS RECEIVED")
        self.speak_and_stop_before_the_first_mark()
        self.speak("three")
        self.assertEqual(SETTING_COMMAND.findall(self.sent_after_the_stop("three")), ["@W9"])


    def test_a_text_never_sends_the_device_a_command_of_its_own(self):
        # The settings go out with the first message; after it, nothing in
        # these messages may set, stop or mark anything.
        self.speak_to_the_end("one")
        hostile = [
            ("mail bob@W9 or @V4 here", "mail bob W9 or V4 here"),
            ("three @A0 four @=2 five", "three A0 four =2 five"),
            ("esc\x1b12\x1bcan\x18bell\x07del\x7fend", "esc 12 can bell del end"),
        ]
        for text, heard in hostile:
            with self.subTest(text=text):
                before = len(self.emulator.received())
                self.speak_to_the_end(text)
                received = self.emulator.received()[before:]
                self.assertIn(heard, received)
                self.assertEqual(SETTING_COMMAND.findall(received), [])
                self.assertFalse(set(received) & {"\x1b", "\x18", "\x07", "\x7f"}, repr(received))


class PacedLineTest(ModuleTest):
    """The same on a line paced at 9600 baud, as a real one, where a purge
    drops what the device has not taken yet."""

    EMULATOR_OPTIONS = ("--json", "--line-baud", "9600")

    def test_position_queries_take_a_small_share_of_the_line(self):
        for _ in range(2):
            self.speak_to_the_end("This sentence is spoken from its start to its end.")
        with open(self.emulator.transcript) as transcript:
            events = [json.loads(line) for line in transcript]
        start = next(event["t"] for event in events if event["event"] == "heard")
        end = [event["t"] for event in events if event["event"] == "index-reached"][-1]
        queries = sum(1 for event in events if event["event"] == "index-query")
        # At most one for each 100 ms of speech: 5 % of the line.
        self.assertLessEqual(queries * 0.1, end - start, f"{queries} queries in {end - start:.2f} s")


class AudibleModuleTest(ModuleTest):
    """The same with the emulator speaking aloud (into no file), whose marks
    come with its audio: every message ends with END, as on the silent one."""

    EMULATOR_OPTIONS = ("--audio", "wav:" + os.devnull)


class InitFailureTest(unittest.TestCase):
    """A port that cannot be opened is named in INIT's reply and the log as
    the command-line host names it."""

    def test_the_cause_is_named(self):
        folder = tempfile.mkdtemp(prefix="sd-talvern-test-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        # A short path: the driver takes at most 39 characters of a name.
        plain_file = tempfile.NamedTemporaryFile(prefix="talvern-", dir="/tmp")
        self.addCleanup(plain_file.close)
        cases = [
            ("/dev/ttyNOPE", "no such device /dev/ttyNOPE; "),
            ("/dev/null", "not a serial device: /dev/null is a character device that is no terminal"),
            (plain_file.name, f"not a serial device: {plain_file.name} is a plain file"),
        ]
        for device, cause in cases:
            with self.subTest(device=device):
                port = device + ":9600,n,8,1"
                module = Module(folder, port)
                self.addCleanup(module.close)
                reply = module.exchange("INIT")
                expected = f'399-cannot open the synthesizer\'s port "{port}": {cause}'
                self.assertEqual(len(reply), 2, reply)
                self.assertTrue(reply[0].startswith(expected), reply)
                self.assertEqual(reply[1], "399 ERR CANT INIT MODULE")
                module.close()
                self.assertIn(expected[4:], module.log())


if __name__ == "__main__":
    unittest.main()
