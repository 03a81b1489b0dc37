"""sd_talvern on its own, with the emulator as the device, given messages far
larger than any screen reader sends: each is taken in time linear in its
size, a STOP right after it is answered at once, and the module goes on."""

import shutil
import tempfile
import time
import unittest

from harness import Emulator, Module

MB = 1 << 20

# Far above the times a linear reading takes (under 0.5 s on a test
# machine), far below the quadratic ones (16 MB in lines took 251 s).
ACCEPT_LIMIT = 30
STOP_LIMIT = 5


def speak_then_stop(module, data):
    """SPEAK `data` with a STOP right behind it; the seconds from the data's
    start to 200 OK SPEAKING, and from the STOP to its 703."""
    after = module.line_count()
    assert module.exchange("SPEAK") == ["202 OK RECEIVING MESSAGE"]
    started = time.monotonic()
    module.send(data, ".", "STOP")
    stop_sent = time.monotonic()
    assert module.wait_reply(ACCEPT_LIMIT) == ["200 OK SPEAKING"], module.log()
    _, accepted = module.wait_event("200 OK SPEAKING", after)
    _, stopped = module.wait_event("703 STOP", after, timeout=STOP_LIMIT + ACCEPT_LIMIT)
    return accepted - started, stopped - stop_sent


class LargeInputTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix="talvern-large-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.emulator = Emulator(folder, 1.0)
        self.addCleanup(self.emulator.close)
        self.module = Module(folder, self.emulator.port)
        self.addCleanup(self.module.close)
        self.assertEqual(self.module.exchange("INIT")[-1], "299 OK LOADED SUCCESSFULLY", self.module.log())

    def check(self, data):
        accepted, stopped = speak_then_stop(self.module, data)
        self.assertLess(accepted, ACCEPT_LIMIT)
        self.assertLess(stopped, STOP_LIMIT)
        self.assertEqual(self.module.exchange("LIST VOICES")[-1], "200 OK VOICE LIST SENT")

    def test_16_mb_in_lines_of_100_bytes(self):
        self.check("\n".join(["word " * 19 + "word"] * (16 * MB // 100)))

    def test_16_mb_as_one_line(self):
        self.check("word " * (16 * MB // 5))

    def test_4_million_ampersands(self):
        # Ten times what the benchmark times: a decoding that searches to
        # the end for each '&' would take minutes (800,000 took 6.1 s).
        self.check("&" * 4_000_000)


if __name__ == "__main__":
    unittest.main()
