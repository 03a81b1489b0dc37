"""sd_talvern under a real speech-dispatcher, with the emulator as the
device: what spd-say and a python3-speechd client get, and what reaches the
device."""

import threading
import time
import unittest

import speechd

from harness import DaemonFixture, Emulator, wait_for

# A protocol deadline: a cancelled message's stop event reaches the client
# this soon.
STOP_DEADLINE = 0.2
# A pause with no sentence end left to pause at is answered this soon.
PAUSE_DEADLINE = 0.5

LONG_TEXT = " ".join(["This sentence goes on for quite a while before it ends"] * 6)


class EventLog:
    """The events of a client's messages, each with what the device had
    spoken when it came. Registered on the connection itself: the client's
    own per-message callbacks miss an event that comes before speak()
    returns, as a begin can."""

    def __init__(self, emulator):
        self.emulator = emulator
        self.events = []
        self.changed = threading.Condition()

    def __call__(self, msg_id, client_id, type, index_mark=None, **_):
        if index_mark is not None and index_mark.startswith("__spd_"):
            return
        now = time.monotonic()
        spoken = self.emulator.spoken()
        with self.changed:
            self.events.append((type, index_mark, spoken, now))
            self.changed.notify_all()

    def kinds(self):
        with self.changed:
            return [mark or type for type, mark, _, _ in self.events]

    def wait(self, *types, timeout):
        """The first event of one of these types, waiting for it if need be."""
        def first():
            return next((event for event in self.events if event[0] in types), None)
        with self.changed:
            self.changed.wait_for(first, timeout)
            return first()


class DaemonTest(unittest.TestCase):
    def setUp(self):
        self.fixture = DaemonFixture(rate=1.0)
        self.addCleanup(self.fixture.close)
        self.emulator = self.fixture.emulator
        self.daemon = self.fixture.daemon

    def client(self):
        client = speechd.SSIPClient("talvern-test", address=self.daemon.address, autospawn=False)
        self.addCleanup(client.close)
        client.set_output_module("talvern")
        events = EventLog(self.emulator)
        client._conn.set_callback(events)
        return client, events

    def logs(self):
        return "\n" + self.daemon.log()

    def speak_until_begun(self, client, events, text=LONG_TEXT):
        client.speak(text)
        self.assertIsNotNone(events.wait(speechd.CallbackType.BEGIN, timeout=5), self.logs())
        self.assertTrue(wait_for(lambda: self.emulator.spoken(), 5), "the device does not speak")

    def assert_stopped_at_once(self, client, events):
        asked = time.monotonic()
        client.cancel()
        cancel = events.wait(speechd.CallbackType.CANCEL, timeout=10)
        self.assertIsNotNone(cancel, self.logs())
        self.assertLess(cancel[3] - asked, STOP_DEADLINE)

    def test_spd_say_speaks_and_waits_for_the_end(self):
        result = self.daemon.spd_say("-w", "-o", "talvern", "hello world")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("hello world", self.emulator.spoken())
        self.assertTrue(self.emulator.idle())

    def test_spd_say_options_reach_the_device_as_its_commands(self):
        cases = [
            (["-r", "100"], " @W9 "),
            (["-r", "-100"], " @W1 "),
            (["-p", "100"], " @FF "),
            (["-p", "-100"], " @F0 "),
            (["-i", "-100"], " @A0 "),
            (["-t", "female2"], " @V5 @D0 @Q0 "),
            (["-t", "male3"], " @V3 @D0 @Q0 "),
            (["-l", "de"], "\r@=3\r"),
            (["-l", "en-GB"], "\r@=2\r"),
        ]
        for options, command in cases:
            with self.subTest(options=options):
                before = len(self.emulator.received())
                result = self.daemon.spd_say("-w", "-o", "talvern", *options, "testing")
                self.assertEqual(result.returncode, 0, result.stdout)
                sent = self.emulator.received()[before:]
                self.assertIn(command, sent)
                self.assertLess(sent.index(command), sent.index("testing"))

    def test_client_hears_begin_marks_and_end_as_the_device_speaks_them(self):
        client, events = self.client()
        client.set_data_mode(speechd.DataMode.SSML)
        client.speak('<speak>alpha bravo charlie<mark name="one"/> delta echo foxtrot<mark name="two"/>'
                     ' golf hotel india</speak>')
        self.assertIsNotNone(events.wait(speechd.CallbackType.END, timeout=15), self.logs())
        self.assertEqual(events.kinds(), ["begin", "one", "two", "end"])
        # Each when the device has got there, and before it is far past.
        begin, one, two, end = [event[2] for event in events.events]
        self.assertNotIn("charlie", begin)
        self.assertIn("charlie", one)
        self.assertNotIn("foxtrot", one)
        self.assertIn("foxtrot", two)
        self.assertNotIn("india", two)
        self.assertTrue(end.endswith("golf hotel india"), end)

    def test_cancel_stops_the_device_at_once(self):
        client, events = self.client()
        self.speak_until_begun(client, events)
        self.assert_stopped_at_once(client, events)
        self.assertTrue(wait_for(lambda: "\x18" in self.emulator.received(), 2), "no CAN reached the device")
        self.assertTrue(wait_for(self.emulator.idle, 2), "the device goes on speaking")
        self.assertNotIn(LONG_TEXT, self.emulator.spoken())

    def test_pause_stops_at_the_next_sentence_and_resume_goes_on(self):
        client, events = self.client()
        client.set_pause_context(0)
        client.speak("The first sentence is here. The second one follows now. The third is the last.")
        self.assertTrue(wait_for(lambda: "first" in self.emulator.spoken(), 5), self.logs())
        client.pause()
        self.assertIsNotNone(events.wait(speechd.CallbackType.PAUSE, timeout=5), self.logs())
        self.assertTrue(wait_for(self.emulator.idle, 2), "the device goes on after the pause")
        spoken = self.emulator.spoken()
        self.assertIn("is here.", spoken)
        self.assertNotIn("follows", spoken)

        client.resume()
        self.assertIsNotNone(events.wait(speechd.CallbackType.END, timeout=15), self.logs())
        self.assertIn("The second one follows now. The third is the last.", self.emulator.spoken())
        self.assertEqual(events.kinds(), ["begin", "pause", "resume", "end"])

    def test_pause_without_a_sentence_end_pauses_at_once_and_resume_says_it_again(self):
        client, events = self.client()
        text = "a short sentence without an end"
        client.speak(text)
        self.assertIsNotNone(events.wait(speechd.CallbackType.BEGIN, timeout=5), self.logs())
        self.assertTrue(wait_for(lambda: "short" in self.emulator.spoken(), 5), "the device does not speak")
        asked = time.monotonic()
        client.pause()
        paused = events.wait(speechd.CallbackType.CANCEL, speechd.CallbackType.PAUSE, timeout=10)
        self.assertIsNotNone(paused, self.logs())
        self.assertEqual(paused[0], speechd.CallbackType.PAUSE)
        self.assertLess(paused[3] - asked, PAUSE_DEADLINE)
        self.assertTrue(wait_for(self.emulator.idle, 2), "the device goes on speaking")
        self.assertNotIn(text, self.emulator.spoken())
        self.assert_server_usable()
        # The server sends the message again from its start (its own SSML
        # wrapping, escaped once more, comes with it as text).
        before = len(self.emulator.spoken())
        client.resume()
        self.assertIsNotNone(events.wait(speechd.CallbackType.END, timeout=15), self.logs())
        self.assertIn(text, self.emulator.spoken()[before:])
        self.assertEqual(events.kinds(), ["begin", "pause", "resume", "end"])

    def assert_server_usable(self):
        other, events = self.client()
        self.assertIn("talvern", other.list_output_modules())
        other.speak("still there")
        final = events.wait(speechd.CallbackType.END, speechd.CallbackType.CANCEL, timeout=10)
        self.assertIsNotNone(final, self.logs())

    def test_stop_is_answered_when_the_device_hangs_up(self):
        client, events = self.client()
        self.speak_until_begun(client, events)
        self.emulator.command("hangup")
        self.assert_stopped_at_once(client, events)
        self.assert_server_usable()
        self.assertTrue(self.daemon.running())

    def test_stop_is_answered_when_the_device_withholds_its_replies(self):
        client, events = self.client()
        self.emulator.command("index-reply none")
        self.speak_until_begun(client, events)
        self.assert_stopped_at_once(client, events)
        self.assertTrue(wait_for(lambda: "\x18" in self.emulator.received(), 2), "no CAN reached the device")
        self.emulator.command("index-reply auto")
        self.assert_server_usable()
        self.assertIn("still there", self.emulator.spoken())


class DeviceNameTest(unittest.TestCase):
    def test_a_long_link_with_colons_leads_to_the_device(self):
        # As Linux names a USB adapter in /dev/serial/by-path.
        fixture = DaemonFixture(port_link="serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0")
        self.addCleanup(fixture.close)
        self.assertGreater(len(fixture.port), 60)
        result = fixture.daemon.spd_say("-w", "-o", "talvern", "found by its link")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("found by its link", fixture.emulator.spoken(), "\n" + fixture.daemon.log())


class UnpluggingTest(unittest.TestCase):
    def test_speech_comes_back_with_the_device(self):
        fixture = DaemonFixture(port_link="serial/by-id/usb-TEST-port0")
        self.addCleanup(fixture.close)
        daemon = fixture.daemon
        self.assertEqual(daemon.spd_say("-w", "-o", "talvern", "before").returncode, 0)
        self.assertIn("before", fixture.emulator.spoken())

        # Pulled out: the link dangles. Each message ends at once.
        fixture.emulator.close()
        fixture.emulator = None
        for _ in range(3):
            asked = time.monotonic()
            result = daemon.spd_say("-w", "-o", "talvern", "while away")
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertLess(time.monotonic() - asked, 0.5, daemon.log())
        self.assertTrue(daemon.running())

        # Plugged in again behind the same link: spoken without a restart,
        # once the module has tried the port again (every 2 s at most).
        fixture.emulator = Emulator(fixture.folder, 1.0)
        def spoken_again():
            daemon.spd_say("-w", "-o", "talvern", "back again")
            return "back again" in fixture.emulator.spoken()
        self.assertTrue(wait_for(spoken_again, 10), daemon.log())
        log = daemon.log()
        self.assertEqual(log.count("has gone away"), 1, log)


if __name__ == "__main__":
    unittest.main()
