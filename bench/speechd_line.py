#!/usr/bin/env python3
"""sd_talvern on a 9600-baud line: a private speech-dispatcher with the module,
the emulator pacing the line as a real one, and an Orca-like client.

    bench/speechd_line.py [BUILD_DIR]     (default build/linux)

Plays, through python3-speechd: rounds of a key echo that is stopped at once
by the next focus message (a word with a mark before it, as Orca sends them),
then a Say All of sentences each sent when the one before has ended. Prints,
from the emulator's JSON transcript: SPEAK to the first byte of its text at
the device, against the line time of the bytes that went before it; STOP to
the stop byte at the device; the last mark reached to the client's END; the
silence between Say All's sentences; and the share of the line that position
queries took while the device spoke.
"""

import os
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "speechd"))

import speechd  # noqa: E402  (python3-speechd)

from harness import Daemon, Emulator  # noqa: E402
from line_transcript import first_after, milliseconds, transcript_events  # noqa: E402

BAUD = 9600
BYTE_SECONDS = 10 / BAUD
QUERY_BYTES = 5
ROUNDS = 10
SAY_ALL = [f"This is sentence number {n} of the text, read aloud from start to end." for n in range(1, 11)]


class Client:
    """One SSIP connection; remembers when each event of its messages came."""

    def __init__(self, address):
        self.connection = speechd.SSIPClient("talvern-bench", address=address, autospawn=False)
        self.connection.set_output_module("talvern")
        self.connection.set_data_mode(speechd.DataMode.SSML)
        self.connection._conn.set_callback(self._event)
        self.events = []
        self.changed = threading.Condition()

    def _event(self, msg_id, client_id, type, index_mark=None, **_):
        with self.changed:
            self.events.append((type, time.monotonic()))
            self.changed.notify_all()

    def wait(self, kind, after, timeout=20):
        """The time of the first `kind` event from the `after`-th on."""
        def found():
            return next((t for i, (k, t) in enumerate(self.events) if i >= after and k == kind), None)
        with self.changed:
            self.changed.wait_for(found, timeout)
            return found()

    def count(self):
        with self.changed:
            return len(self.events)

    def speak(self, text):
        """Sends a message; the time of its SPEAK."""
        at = time.monotonic()
        self.connection.speak(text)
        return at

    def speak_to_the_end(self, text):
        after = self.count()
        at = self.speak(text)
        end = self.wait(speechd.CallbackType.END, after)
        if end is None:
            raise SystemExit(f"a message did not end: {text}")
        return at, end


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "linux"))
    os.environ.setdefault("TALVERN_EMULATOR", os.path.join(build, "bin", "talvern-emulator"))
    os.environ.setdefault("SD_TALVERN", os.path.join(build, "bin", "sd_talvern"))
    os.environ.setdefault("TALVERN_LIBRARY", os.path.join(build, "bin", "libtalvern.so"))
    folder = tempfile.mkdtemp(prefix="speechd-line-bench-")
    emulator = Emulator(folder, 1.0, ["--json", "--line-baud", str(BAUD)])
    daemon = Daemon(folder, emulator.port)
    try:
        client = Client(daemon.address)
        client.speak_to_the_end("<speak>Ready</speak>")  # the settings go out once
        focus_speaks, stops, ends = [], [], []
        for n in range(ROUNDS):
            client.speak("<speak>Shift Tab</speak>")
            time.sleep(0.05)
            stop_at = time.monotonic()
            client.connection.cancel()
            stops.append(stop_at)
            speak_at, end = client.speak_to_the_end(f'<speak><mark name="0:6"/>Banana{n}</speak>')
            focus_speaks.append((speak_at, f"Banana{n}"))
            ends.append(end)
            time.sleep(0.2)
        say_all = [client.speak_to_the_end(f"<speak>{sentence}</speak>") for sentence in SAY_ALL]
        received = emulator.received()
    finally:
        daemon.close()
        emulator.close()
    events = transcript_events(emulator.transcript)
    heard = [event for event in events if event["event"] == "heard"]

    # SPEAK to its first text byte, and the bytes the device had to take first:
    # everything after the stop byte that came before the text.
    delays, excess, before = [], [], []
    for (speak_at, text), stop_at in zip(focus_speaks, stops):
        first = first_after(heard, speak_at, lambda event: event["text"] == text[0])
        at = received.index(text)
        preceding = at - received.rindex("\x18", 0, at)
        delays.append(first["at"] - speak_at)
        before.append(preceding)
        excess.append(first["at"] - speak_at - preceding * BYTE_SECONDS)
    stop_delays = [first_after(events, at, lambda e: e["event"] == "stop")["at"] - at for at in stops]

    # The last mark of a message to the client's END.
    reached = [event for event in events if event["event"] == "index-reached" and event["pending"] == 0]
    end_delays = []
    for end in ends + [end for _, end in say_all]:
        last = [event["at"] for event in reached if event["at"] <= end][-1]
        end_delays.append(end - last)

    # Say All: from the end of one sentence's speech to the next one's first byte.
    silences = []
    for (_, end), (speak_at, _) in zip(say_all, say_all[1:]):
        spoken = [event["at"] for event in events if event["event"] == "text" and event["at"] <= end][-1]
        silences.append(first_after(heard, speak_at, lambda event: True)["at"] - spoken)

    # Queries while the device speaks: from a message's first byte to its end.
    speaking = query_bytes = 0.0
    shares = []
    for speak_at, end in [(s, e) for (s, _), e in zip(focus_speaks, ends)] + say_all:
        start = first_after(heard, speak_at, lambda event: True)["at"]
        queries = sum(1 for event in events if event["event"] == "index-query" and start <= event["at"] <= end)
        speaking += end - start
        query_bytes += queries * QUERY_BYTES
        shares.append(queries * QUERY_BYTES * BYTE_SECONDS / (end - start))

    print(f"line: {BAUD} baud, {BYTE_SECONDS * 1000:.3f} ms a byte; {ROUNDS} stopped key echoes, "
          f"{len(SAY_ALL)} Say All sentences")
    print(f"SPEAK to the first text byte after a stop: {milliseconds(delays)}")
    print(f"  bytes before it at the device since the stop byte: {min(before)} to {max(before)}; "
          f"beyond their line time: {milliseconds(excess)}")
    print(f"STOP to the stop byte at the device: {milliseconds(stop_delays)}")
    print(f"last mark reached to END at the client: {milliseconds(end_delays)}; "
          f"within 60 ms: {sum(1 for d in end_delays if d <= 0.060)} of {len(end_delays)}")
    print(f"Say All, silence between sentences: {milliseconds(silences)}")
    print(f"position queries while speaking: {query_bytes * BYTE_SECONDS / speaking * 100:.1f} % of the line "
          f"(worst message {max(shares) * 100:.1f} %), one per "
          f"{speaking / (query_bytes / QUERY_BYTES) * 1000:.0f} ms of speech")


if __name__ == "__main__":
    main()
