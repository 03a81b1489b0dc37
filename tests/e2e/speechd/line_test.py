"""Both hosts, `talvern say` and sd_talvern, on a line that misbehaves, with
the emulator as the device: noise from the device during speech and between
messages, slow lines, and speech left behind by a host that was killed.

The device speaks in real time (16 characters a second), so that a host
that believed the noise would end a message well before its text is spoken.
"""

import os
import random
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import Emulator, Module, wait_for

# About 100 characters: 6 s at the device's speed, so an end reported from
# noise comes seconds early.
TEXT = "Noise on the line must never end this message before the device has said every one of its words."
SHORT = "Short one."
NOISE = random.Random(26)


def random_bytes(size):
    return bytes(NOISE.randrange(256) for _ in range(size))


# Sizes, with and without the "I" that starts an answer, and answers that
# claim nothing is pending.
NOISE_CASES = [
    ("2 KB of random bytes", random_bytes(2048)),
    ("2 KB without I", random_bytes(2048).replace(b"I", b"J")),
    ("answers of nothing pending", b"I00\r" * 256),
]


def port(emulator, baud):
    return f"{emulator.link}:{baud},n,8,1"


class LineTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="talvern-line-test-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def start_emulator(self, options=()):
        emulator = Emulator(self.folder, 1.0, options)
        self.addCleanup(emulator.close)
        return emulator

    def inject(self, emulator, noise):
        emulator.command("inject " + noise.hex())

    def assert_all_spoken(self, emulator, text, what):
        """The device has said the whole text and nothing is left."""
        self.assertTrue(emulator.spoken().endswith(text), f"{what}: the host ended before the device: "
                                                          f"{emulator.spoken()!r}")
        # A word or so may still be sounding when the last mark is reached.
        self.assertTrue(wait_for(emulator.idle, 1), what)


class SayOnALine(LineTest):
    def say(self, emulator, text, baud=9600):
        return subprocess.Popen([os.environ["TALVERN_CLI"], "--port", port(emulator, baud), "say", text],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def finish(self, process, timeout=60):
        out, err = process.communicate(timeout=timeout)
        return process.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    def test_noise_never_ends_speech_before_the_device_has_said_it(self):
        for name, noise in NOISE_CASES:
            for moment in ("during speech", "before the text"):
                with self.subTest(noise=name, moment=moment):
                    emulator = self.start_emulator()
                    if moment == "before the text":
                        self.inject(emulator, noise)
                    process = self.say(emulator, TEXT)
                    if moment == "during speech":
                        self.assertTrue(wait_for(lambda: emulator.spoken(), 5))
                        self.inject(emulator, noise)
                    code, out, err = self.finish(process)
                    self.assertEqual(code, 0, err)
                    self.assertTrue(out.rstrip().endswith("19/19 words"), out)
                    self.assert_all_spoken(emulator, TEXT, f"{name}, {moment}")

    def test_a_slow_line_speaks_and_ends_as_a_fast_one(self):
        for baud in (300, 2400):
            with self.subTest(baud=baud):
                emulator = self.start_emulator(["--line-baud", str(baud)])
                code, out, err = self.finish(self.say(emulator, SHORT, baud))
                self.assertEqual(code, 0, err)
                self.assertTrue(out.rstrip().endswith("2/2 words"), out)
                self.assert_all_spoken(emulator, SHORT, f"{baud} baud")

    def test_a_new_say_silences_what_a_killed_one_left(self):
        emulator = self.start_emulator()
        killed = self.say(emulator, TEXT)
        self.assertTrue(wait_for(lambda: "Noise" in emulator.spoken(), 5))
        killed.send_signal(signal.SIGKILL)
        killed.wait()
        started = time.monotonic()
        code, out, err = self.finish(self.say(emulator, SHORT))
        self.assertEqual(code, 0, err)
        # Said at once, not after the rest of the earlier text.
        self.assertLess(time.monotonic() - started, 4)
        spoken = emulator.spoken()
        self.assertTrue(spoken.endswith(SHORT), spoken)
        self.assertNotIn("words.", spoken)


class ModuleOnALine(LineTest):
    def start(self, options=(), baud=9600):
        emulator = self.start_emulator(options)
        module = Module(self.folder, port(emulator, baud))
        self.addCleanup(module.close)
        self.assertEqual(module.exchange("INIT", timeout=30)[-1], "299 OK LOADED SUCCESSFULLY", module.log())
        return emulator, module

    def speak(self, module, text):
        after = module.line_count()
        self.assertEqual(module.exchange("SPEAK", f"<speak>{text}</speak>"), ["200 OK SPEAKING"])
        return after

    def final_event(self, module, after, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with module.changed:
                final = next((line for _, line in module.lines[after:] if line[:3] in ("702", "703")), None)
            if final:
                return final
            time.sleep(0.01)
        self.fail("no final event:\n" + module.log())

    def test_noise_never_ends_a_message_before_the_device_has_said_it(self):
        for name, noise in NOISE_CASES:
            for moment in ("during speech", "between messages"):
                with self.subTest(noise=name, moment=moment):
                    emulator, module = self.start()
                    if moment == "between messages":
                        self.assertEqual(self.final_event(module, self.speak(module, "One.")), "702 END")
                        self.inject(emulator, noise)
                        time.sleep(0.2)
                    after = self.speak(module, TEXT)
                    if moment == "during speech":
                        self.assertTrue(wait_for(lambda: "Noise" in emulator.spoken(), 5))
                        self.inject(emulator, noise)
                    self.assertEqual(self.final_event(module, after), "702 END")
                    self.assert_all_spoken(emulator, TEXT, f"{name}, {moment}")
                    # Right again by the next message, and a stop is a stop.
                    after = self.speak(module, TEXT)
                    self.assertTrue(wait_for(lambda: emulator.spoken().endswith("Noise"), 5))
                    module.send("STOP")
                    self.assertEqual(self.final_event(module, after), "703 STOP")

    def test_a_slow_line_speaks_and_ends_as_a_fast_one(self):
        for baud in (300, 2400):
            with self.subTest(baud=baud):
                emulator, module = self.start(["--line-baud", str(baud)], baud)
                self.assertEqual(self.final_event(module, self.speak(module, SHORT)), "702 END", module.log())
                self.assert_all_spoken(emulator, SHORT, f"{baud} baud")


if __name__ == "__main__":
    unittest.main()
