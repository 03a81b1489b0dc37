#!/usr/bin/env python3
"""The host core's C interface on a 9600-baud line: a session of
libtalvern_host.so, the emulator pacing the line as a real one and speaking
at real speed, used as a screen reader uses it.

    bench/host_api_line.py [BUILD_DIR]     (default build/linux)

Plays rounds of a key echo that the next focus sequence (a mark, a word)
stops at once, then a say-all of sentences, each with a mark before it and
given when the one before is done. Prints, from the emulator's JSON
transcript: speak to the first byte of its text at the device after a stop;
stop to the stop byte at the device; each mark reached at the device to its
event at the host; the last mark to done; the silence between sentences; and
the share of the line that position queries took while the device spoke.
"""

import ctypes
import os
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "speechd"))
sys.path.insert(0, os.path.join(ROOT, "bench"))

from harness import Emulator  # noqa: E402
from speechd_line import BAUD, BYTE_SECONDS, QUERY_BYTES, first_after, milliseconds, transcript_events  # noqa: E402

ROUNDS = 10
SAY_ALL = [f"This is sentence number {n} of the text, read aloud from start to end." for n in range(1, 11)]
TEXT, MARK = 1, 2
EVENT_MARK, EVENT_DONE = 1, 2


class Item(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int32), ("value", ctypes.c_uint32), ("text", ctypes.c_char_p)]


Callback = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_int32, ctypes.c_uint32, ctypes.c_char_p)


class Host:
    """One session; remembers when each event came."""

    def __init__(self, core, driver, port):
        self.core = core
        self.events = []
        self.changed = threading.Condition()
        self.callback = Callback(self._event)
        self.session = ctypes.c_void_p()
        if core.talvern_host_open(driver.encode(), port.encode(), self.callback, None, ctypes.byref(self.session)):
            raise SystemExit(f"cannot open {port}: {core.talvern_host_last_error().decode()}")

    def _event(self, _user, kind, value, _message):
        with self.changed:
            self.events.append((kind, value, time.monotonic()))
            self.changed.notify_all()

    def speak(self, *items):
        """Gives a sequence of texts and mark numbers; the time it was given."""
        array = (Item * len(items))(*[Item(MARK, i, None) if isinstance(i, int) else Item(TEXT, 0, i.encode())
                                      for i in items])
        at = time.monotonic()
        self.core.talvern_host_speak(self.session, array, len(items))
        return at

    def speak_to_the_end(self, *items):
        with self.changed:
            after = len(self.events)
        at = self.speak(*items)
        with self.changed:
            self.changed.wait_for(lambda: any(k == EVENT_DONE for k, _, _ in self.events[after:]), 20)
            done = next((t for k, _, t in self.events[after:] if k == EVENT_DONE), None)
        if done is None:
            raise SystemExit(f"a sequence had no done: {items}")
        return at, done

    def stop(self):
        at = time.monotonic()
        self.core.talvern_host_stop(self.session)
        return at

    def close(self):
        self.core.talvern_host_close(self.session)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "linux"))
    os.environ.setdefault("TALVERN_EMULATOR", os.path.join(build, "bin", "talvern-emulator"))
    core = ctypes.CDLL(os.path.join(build, "bin", "libtalvern_host.so"))
    core.talvern_host_last_error.restype = ctypes.c_char_p
    folder = tempfile.mkdtemp(prefix="host-api-line-bench-")
    emulator = Emulator(folder, 1.0, ["--json", "--line-baud", str(BAUD)])
    try:
        host = Host(core, os.path.join(build, "bin", "libtalvern.so"), emulator.port)
        host.speak_to_the_end("Ready")  # the settings go out once
        focus, stops, ends = [], [], []
        for n in range(ROUNDS):
            host.speak("Shift Tab")
            time.sleep(0.05)
            stops.append(host.stop())
            speak_at, done = host.speak_to_the_end(n + 1, f"Banana{n}")
            focus.append((speak_at, f"Banana{n}"))
            ends.append(done)
            time.sleep(0.2)
        say_all = [host.speak_to_the_end(100 + n, sentence) for n, sentence in enumerate(SAY_ALL)]
        host.close()
        received = emulator.received()
    finally:
        emulator.close()
    events = transcript_events(emulator.transcript)
    heard = [event for event in events if event["event"] == "heard"]
    reached = [event for event in events if event["event"] == "index-reached"]

    delays = [first_after(heard, at, lambda event, t=text: event["text"] == t[0])["at"] - at for at, text in focus]
    stop_delays = [first_after(events, at, lambda e: e["event"] == "stop")["at"] - at for at in stops]
    # A mark's event against the device's reaching the last mark before it.
    mark_delays = [t - [event["at"] for event in reached if event["at"] <= t][-1]
                   for kind, _, t in host.events if kind == EVENT_MARK]
    done_delays = [done - [event["at"] for event in reached if event["at"] <= done][-1]
                   for done in ends + [done for _, done in say_all]]
    silences = []
    for (_, done), (speak_at, _) in zip(say_all, say_all[1:]):
        spoken = [event["at"] for event in events if event["event"] == "text" and event["at"] <= done][-1]
        silences.append(first_after(heard, speak_at, lambda event: True)["at"] - spoken)
    speaking = queries = 0.0
    for speak_at, done in [(s, e) for (s, _), e in zip(focus, ends)] + say_all:
        start = first_after(heard, speak_at, lambda event: True)["at"]
        queries += sum(1 for event in events if event["event"] == "index-query" and start <= event["at"] <= done)
        speaking += done - start

    print(f"line: {BAUD} baud; {ROUNDS} stopped key echoes, {len(SAY_ALL)} say-all sentences; "
          f"{len(received)} bytes sent")
    print(f"speak to the first text byte after a stop: {milliseconds(delays)}")
    print(f"stop to the stop byte at the device: {milliseconds(stop_delays)}")
    print(f"mark reached to its event: {milliseconds(mark_delays)}")
    print(f"last mark reached to done: {milliseconds(done_delays)}")
    print(f"say-all, silence between sentences: {milliseconds(silences)}")
    print(f"position queries while speaking: {queries * QUERY_BYTES * BYTE_SECONDS / speaking * 100:.1f} % of "
          f"the line, one per {speaking / queries * 1000:.0f} ms of speech")


if __name__ == "__main__":
    main()
