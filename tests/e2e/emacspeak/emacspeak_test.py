"""Emacspeak 53 speaking through talvern-emacspeak and the emulator: typed
letters, a line read whole, a key that stops long speech, a rate change and
the punctuation modes, each as a person would use them in emacs -nw."""

import os
import re
import shutil
import tempfile
import time
import unittest

from emacspeak_session import EmacspeakSession, Emulator, wait_for

CONTROL_E = "\x05"
RETURN = "\r"


def device_text(received):
    """What the device was sent without its commands: the words it says."""
    return re.sub(r"@[A-Z][^\s@\x00-\x1f]*|[\x00-\x1f]", " ", received)


class EmacspeakOnTheEmulator(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="emacspeak-e2e-")
        self.emulator = Emulator(self.folder, 1)
        self.emacs = EmacspeakSession(self.folder, self.emulator.port)
        self.addCleanup(self.tear_down)
        self.assertTrue(wait_for(lambda: "speaking on" in self.emacs.log(), 30), self.emacs.log())
        # A buffer of our own: a read-only one answers letters with "undefined".
        self.emacs.press("\x18b")
        self.assertTrue(self.emacs.wait_for_commands("Switch to buffer"))
        self.emacs.type("talvern-test" + RETURN)
        self.assertTrue(self.emacs.wait_for_commands("q {talvern-test"))

    def tear_down(self):
        self.emacs.close()
        # Emacs gone, its input ends: the server closes the device and ends.
        ended = wait_for(lambda: "end of input" in self.emacs.log(), 10)
        self.emulator.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        self.assertTrue(ended, self.emacs.log())

    def received_after(self, mark):
        received = self.emulator.received()
        return received[mark:]

    def test_typed_letters_reach_the_device_one_by_one(self):
        start = len(self.emulator.received())
        self.emacs.type("talk", settle=0.3)
        self.assertTrue(wait_for(lambda: re.search("t.*a.*l.*k", device_text(self.received_after(start)), re.S), 10),
                        repr(self.received_after(start)))
        self.assertIn("l {k}", self.emacs.commands())

    def test_a_line_is_read_whole(self):
        self.emacs.type("the quick brown fox jumps")
        start = len(self.emulator.received())
        self.emacs.press(CONTROL_E + "l")
        self.assertTrue(wait_for(lambda: "the quick brown fox jumps" in " ".join(
            device_text(self.received_after(start)).split()), 10), repr(self.received_after(start)))

    def test_a_key_stops_long_speech(self):
        text = " ".join(f"word{n}" for n in range(400))
        path = os.path.join(self.folder, "long.txt")
        with open(path, "w") as out:
            out.write(text + "\n")
        self.emacs.press("\x18\x06")  # C-x C-f
        self.assertTrue(self.emacs.wait_for_commands("Find file"))
        self.emacs.type(path + RETURN)
        self.assertTrue(self.emacs.wait_for_commands("long.txt"))
        self.emacs.press(CONTROL_E + "l")  # read the long line
        self.assertTrue(self.emacs.wait_for_commands("long line?"))
        self.emacs.type("y")
        self.assertTrue(wait_for(lambda: "word3 " in self.emulator.spoken(), 20), self.emulator.spoken()[-200:])
        self.emacs.press("\x07")  # C-g: a key, which stops speech
        self.assertTrue(wait_for(self.emulator.idle, 5))
        spoken = self.emulator.spoken()
        self.assertNotIn("word399", spoken)
        time.sleep(1)
        self.assertEqual(self.emulator.spoken(), spoken)

    def test_a_rate_change_reaches_the_device(self):
        start = len(self.emulator.received())
        self.emacs.press(CONTROL_E + "d9")  # the fastest predefined rate
        self.assertTrue(self.emacs.wait_for_commands("tts_set_speech_rate 122"))
        self.assertTrue(wait_for(lambda: "@W9" in self.received_after(start), 10), repr(self.received_after(start)))
        self.listen("level 9")
        self.emacs.press(CONTROL_E + "d0")  # the slowest
        self.assertTrue(self.emacs.wait_for_commands("tts_set_speech_rate 50"))
        self.assertTrue(wait_for(lambda: "@W1" in self.received_after(start), 10), repr(self.received_after(start)))

    def listen(self, words, since=0):
        """Waits, as a person would, until the device has said `words` (after
        the first `since` characters it spoke) and is silent."""
        self.assertTrue(wait_for(lambda: words in self.emulator.spoken()[since:] and self.emulator.idle(), 20),
                        self.emulator.spoken()[-200:])

    def test_punctuation_modes_name_marks_as_emacspeak_means_them(self):
        self.emacs.type("pay $5 now.")
        said = {}
        for mode in ("none", "some", "all"):
            self.emacs.press(CONTROL_E + "dp")
            self.assertTrue(self.emacs.wait_for_commands("Enter punctuation mode"))
            self.emacs.type(mode + RETURN)
            self.assertTrue(self.emacs.wait_for_commands(f"set punctuation mode to {mode}"))
            self.listen(f"mode to {mode}")
            start = len(self.emulator.received())
            spoken = len(self.emulator.spoken())
            self.emacs.press(CONTROL_E + "l")
            self.listen("now", spoken)
            said[mode] = " ".join(device_text(self.received_after(start)).split())
        self.assertNotIn("dollar", said["none"])
        self.assertIn("dollar", said["some"])
        self.assertNotIn("dot", said["some"])
        self.assertIn("dollar", said["all"])
        self.assertIn("dot", said["all"])


if __name__ == "__main__":
    unittest.main()
