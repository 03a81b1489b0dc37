#!/usr/bin/env python3
"""The host core's C interface on a paced line: a session of
libtalvern_host.so, the emulator pacing the line as a real one and speaking
at real speed, used as a screen reader uses it.

    bench/host_api_line.py [BUILD_DIR] [--baud N]     (default build/linux, 9600)

At 9600 baud: the first speak after open to its first byte at the device;
rounds of a key echo that the next focus sequence (a mark, a word) stops at
once, then a say-all of sentences, each with a mark before it and given when
the one before is done; a message with a mark after each sentence; three
German sequences in a row, a fourth in German and one back in English.
Prints, from the emulator's JSON transcript: speak to the first byte of its
text at the device (after open, after a stop); stop to the stop byte at the
device; each mark reached at the device to its event at the host, at a
sequence's start and inside a message; the last mark to done; the silence
between sentences; the share of the line that position queries took while
the device spoke; the language commands each language phase sent.

At a slower line (300, 1200): three messages of two sentences with a mark
before each, one after the other; each must end with done once the device
has spoken it.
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
from line_transcript import first_after, milliseconds, reached_before, transcript_events  # noqa: E402
from speechd_line import BAUD, BYTE_SECONDS, QUERY_BYTES  # noqa: E402

ROUNDS = 10
SAY_ALL = [f"This is sentence number {n} of the text, read aloud from start to end." for n in range(1, 11)]
TEXT, MARK, LANGUAGE = 1, 2, 6
EVENT_MARK, EVENT_DONE, EVENT_LOST = 1, 2, 3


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
        """Gives a sequence of texts, mark numbers and ("language", name); the
        time it was given."""
        def item(i):
            if isinstance(i, int):
                return Item(MARK, i, None)
            if isinstance(i, tuple):
                return Item(LANGUAGE, 0, i[1].encode())
            return Item(TEXT, 0, i.encode())
        array = (Item * len(items))(*[item(i) for i in items])
        at = time.monotonic()
        self.core.talvern_host_speak(self.session, array, len(items))
        return at

    def speak_to_the_end(self, *items):
        with self.changed:
            after = len(self.events)
        at = self.speak(*items)
        with self.changed:
            self.changed.wait_for(lambda: any(k == EVENT_DONE for k, _, _ in self.events[after:]), 60)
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


def slow_line(host, emulator, baud):
    """Messages of several sentences with marks, one after the other: each
    must end with done once the device has spoken it."""
    ends = []
    for n in range(3):
        ends.append(host.speak_to_the_end(10 * n + 1, f"The first sentence of message {n + 1}.",
                                          10 * n + 2, f"And its second sentence, to the end."))
    host.close()
    events = transcript_events(emulator.transcript)
    reached = [event for event in events if event["event"] == "index-reached" and event["pending"] == 0]
    lost = [event for event in host.events if event[0] == EVENT_LOST]
    spoken = [done >= reached_before(reached, done) and reached_before(reached, done) >= at for at, done in ends]
    print(f"line: {baud} baud; {len(ends)} messages of two sentences with a mark before each")
    print(f"ended with done after the device spoke them: {sum(spoken)} of {len(ends)}; device lost: {len(lost)}; "
          f"done after the last mark reached: {milliseconds([done - reached_before(reached, done) for _, done in ends])}")


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--baud")]
    baud = next((int(a.split("=", 1)[1]) for a in sys.argv[1:] if a.startswith("--baud=")), BAUD)
    build = os.path.abspath(arguments[0] if arguments else os.path.join(ROOT, "build", "linux"))
    os.environ.setdefault("TALVERN_EMULATOR", os.path.join(build, "bin", "talvern-emulator"))
    core = ctypes.CDLL(os.path.join(build, "bin", "libtalvern_host.so"))
    core.talvern_host_last_error.restype = ctypes.c_char_p
    folder = tempfile.mkdtemp(prefix="host-api-line-bench-")
    emulator = Emulator(folder, 1.0, ["--json", "--line-baud", str(baud)])
    port = emulator.link + f":{baud},n,8,1"
    try:
        host = Host(core, os.path.join(build, "bin", "libtalvern.so"), port)
        if baud != BAUD:
            return slow_line(host, emulator, baud)
        first_at, _ = host.speak_to_the_end("Ready")  # the session's settings went at open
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
        first_inside = len(host.events)
        marked = []
        for n, sentence in enumerate(SAY_ALL[:6]):
            marked += [sentence + " ", 200 + n]
        inside = host.speak_to_the_end(*marked)
        inside_events = host.events[first_inside:]
        languages = []
        for phase in [[("language", "de"), "Guten Tag.", 300]] * 3 + [[("language", "de"), "Noch einmal.", 301],
                                                                       ["Back in English.", 302]]:
            languages.append(host.speak_to_the_end(*phase))
        host.close()
        received = emulator.received()
    finally:
        emulator.close()
    events = transcript_events(emulator.transcript)
    heard = [event for event in events if event["event"] == "heard"]
    reached = [event for event in events if event["event"] == "index-reached"]

    first_word = first_after(heard, first_at, lambda event: event["text"] == "R")["at"] - first_at
    delays = [first_after(heard, at, lambda event, t=text: event["text"] == t[0])["at"] - at for at, text in focus]
    stop_delays = [first_after(events, at, lambda e: e["event"] == "stop")["at"] - at for at in stops]
    # A mark's event against the device's reaching the last mark before it.
    start_marks = [t - reached_before(reached, t) for kind, value, t in host.events
                   if kind == EVENT_MARK and value < 200]
    inside_marks = [t - reached_before(reached, t) for kind, _, t in inside_events if kind == EVENT_MARK]
    done_delays = [done - reached_before(reached, done) for done in ends + [done for _, done in say_all + [inside]]]
    silences = []
    for (_, done), (speak_at, _) in zip(say_all, say_all[1:]):
        spoken = [event["at"] for event in events if event["event"] == "text" and event["at"] <= done][-1]
        silences.append(first_after(heard, speak_at, lambda event: True)["at"] - spoken)

    def query_share(periods):
        speaking = queries = 0.0
        for speak_at, done in periods:
            start = first_after(heard, speak_at, lambda event: True)["at"]
            queries += sum(1 for event in events if event["event"] == "index-query" and start <= event["at"] <= done)
            speaking += done - start
        return (f"{queries * QUERY_BYTES * BYTE_SECONDS / speaking * 100:.1f} % of the line, one per "
                f"{speaking / max(queries, 1) * 1000:.0f} ms of speech")

    def language_commands(at, done):
        return sum(1 for event in events if event["event"] == "language" and at <= event["at"] <= done)

    print(f"line: {BAUD} baud; {ROUNDS} stopped key echoes, {len(SAY_ALL)} say-all sentences, a message of 6 "
          f"sentences with a mark after each; {len(received)} bytes sent")
    print(f"first speak after open to its first text byte: {first_word * 1000:.1f} ms")
    print(f"speak to the first text byte after a stop: {milliseconds(delays)}")
    print(f"stop to the stop byte at the device: {milliseconds(stop_delays)}")
    print(f"mark at a sequence's start, reached to its event: {milliseconds(start_marks)}")
    print(f"mark inside a message, reached to its event: {milliseconds(inside_marks)}")
    print(f"last mark reached to done: {milliseconds(done_delays)}")
    print(f"say-all, silence between sentences: {milliseconds(silences)}")
    print(f"position queries while speaking, all: "
          f"{query_share([(s, e) for (s, _), e in zip(focus, ends)] + say_all + [inside])}")
    print(f"position queries while speaking, the message with marks inside: {query_share([inside])}")
    counts = [language_commands(at, done) for at, done in languages]
    print(f"language commands: three German sequences {sum(counts[:3])}, a fourth in German {counts[3]}, "
          f"back in English {counts[4]}")


if __name__ == "__main__":
    main()
