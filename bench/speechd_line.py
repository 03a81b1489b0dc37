#!/usr/bin/env python3
"""sd_talvern on a paced line: a private speech-dispatcher with the module,
the emulator pacing the line as a real one, and an Orca-like client.

    bench/speechd_line.py [BUILD_DIR] [--baud=N]     (default build/linux, 9600)

At 9600 baud, through python3-speechd: the first message to its first byte
at the device; rounds of a key echo that is stopped at once by the next
focus message (a word with a mark before it, as Orca sends them), then a
Say All of sentences each sent when the one before has ended; a message with
a mark after each sentence; three messages in German, a fourth, and one
back in English. Prints, from the emulator's JSON transcript: SPEAK to the
first byte of its text at the device (the first, and after a stop, against
the line time of the bytes that went before it); STOP to the stop byte at
the device; a mark inside a message reached to the client's event; the last
mark reached to the client's END; the silence between Say All's sentences;
the share of the line that position queries took while the device spoke;
the language commands each language phase sent. Then, straight to the
module on a 115200-baud line, a message right after the STOP of a long one.

At a slower line (300, 1200): three messages of two sentences with a mark
before each, one after the other; each must end with END once the device
has spoken it.
"""

import os
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "speechd"))

import speechd  # noqa: E402  (python3-speechd)

from harness import Daemon, Emulator, Module  # noqa: E402
from line_transcript import first_after, milliseconds, reached_before, transcript_events  # noqa: E402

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

    def events_of(self, kind, after):
        with self.changed:
            return [t for k, t in self.events[after:] if k == kind]

    def wait(self, kind, after, timeout=60):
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


def slow_line(client, emulator, baud):
    """Messages of several sentences with marks, one after the other: each
    must end with END once the device has spoken it."""
    ends = []
    for n in range(3):
        ends.append(client.speak_to_the_end(f'<speak><mark name="a{n}"/>The first sentence of message {n + 1}. '
                                            f'<mark name="b{n}"/>And its second sentence, to the end.</speak>'))
    stopped = len(client.events_of(speechd.CallbackType.CANCEL, 0))
    return ends, stopped


def stop_then_speak():
    """Straight to the module, the emulator at real speed on a line of next
    to no line time (115200 baud, whose pacing lets the transcript tell when
    each byte arrived): a long message stopped 0.6 s in, then a short one at
    once; from the short one's SPEAK to its first byte at the device."""
    folder = tempfile.mkdtemp(prefix="speechd-stop-bench-")
    emulator = Emulator(folder, 1.0, ["--json", "--line-baud", "115200"])
    module = Module(folder, emulator.port)
    delays = []
    try:
        module.exchange("INIT")
        for n in range(8):
            module.exchange("SPEAK", "<speak>" + " ".join(SAY_ALL) + "</speak>")
            time.sleep(0.6)
            module.send("STOP")
            at = time.monotonic()
            module.exchange("SPEAK", f"<speak>Next{n}</speak>")
            module.wait_event("702", module.line_count())
            delays.append(at)
    finally:
        module.close()
        emulator.close()
    heard = [event for event in transcript_events(emulator.transcript) if event["event"] == "heard"]
    return [first_after(heard, at, lambda event: event["text"] == "N")["at"] - at for at in delays]


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--baud")]
    baud = next((int(a.split("=", 1)[1]) for a in sys.argv[1:] if a.startswith("--baud=")), BAUD)
    build = os.path.abspath(arguments[0] if arguments else os.path.join(ROOT, "build", "linux"))
    os.environ.setdefault("TALVERN_EMULATOR", os.path.join(build, "bin", "talvern-emulator"))
    os.environ.setdefault("SD_TALVERN", os.path.join(build, "bin", "sd_talvern"))
    os.environ.setdefault("TALVERN_LIBRARY", os.path.join(build, "bin", "libtalvern.so"))
    folder = tempfile.mkdtemp(prefix="speechd-line-bench-")
    emulator = Emulator(folder, 1.0, ["--json", "--line-baud", str(baud)])
    daemon = Daemon(folder, emulator.link + f":{baud},n,8,1")
    try:
        client = Client(daemon.address)
        if baud != BAUD:
            ends, stopped = slow_line(client, emulator, baud)
            events = transcript_events(emulator.transcript)
            reached = [event for event in events if event["event"] == "index-reached" and event["pending"] == 0]
            spoken = [end >= reached_before(reached, end) >= at for at, end in ends]
            print(f"line: {baud} baud; {len(ends)} messages of two sentences with a mark before each")
            print(f"ended with END after the device spoke them: {sum(spoken)} of {len(ends)}; stopped: {stopped}; "
                  f"END after the last mark reached: {milliseconds([e - reached_before(reached, e) for _, e in ends])}")
            return
        first_at, _ = client.speak_to_the_end("<speak>Ready</speak>")  # the settings went at INIT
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
        first_inside = client.count()
        marked = "".join(f'{sentence} <mark name="s{n}"/>' for n, sentence in enumerate(SAY_ALL[:6]))
        inside = client.speak_to_the_end(f"<speak>{marked}</speak>")
        inside_marks = client.events_of(speechd.CallbackType.INDEX_MARK, first_inside)
        client.connection.set_language("de")
        languages = [client.speak_to_the_end("<speak>Guten Tag.</speak>") for _ in range(4)]
        client.connection.set_language("en")
        languages.append(client.speak_to_the_end("<speak>Back in English.</speak>"))
        received = emulator.received()
    finally:
        daemon.close()
        emulator.close()
    after_stop = stop_then_speak()
    events = transcript_events(emulator.transcript)
    heard = [event for event in events if event["event"] == "heard"]
    first_word = first_after(heard, first_at, lambda event: event["text"] == "R")["at"] - first_at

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

    # A mark's event, and the last mark of a message to the client's END.
    all_reached = [event for event in events if event["event"] == "index-reached"]
    mark_delays = [t - reached_before(all_reached, t) for t in inside_marks]
    reached = [event for event in all_reached if event["pending"] == 0]
    end_delays = [end - reached_before(reached, end) for end in ends + [end for _, end in say_all + [inside]]]

    # Say All: from the end of one sentence's speech to the next one's first byte.
    silences = []
    for (_, end), (speak_at, _) in zip(say_all, say_all[1:]):
        spoken = [event["at"] for event in events if event["event"] == "text" and event["at"] <= end][-1]
        silences.append(first_after(heard, speak_at, lambda event: True)["at"] - spoken)

    # Queries while the device speaks: from a message's first byte to its end.
    def query_share(periods):
        speaking = query_bytes = 0.0
        shares = []
        for speak_at, end in periods:
            start = first_after(heard, speak_at, lambda event: True)["at"]
            queries = sum(1 for event in events if event["event"] == "index-query" and start <= event["at"] <= end)
            speaking += end - start
            query_bytes += queries * QUERY_BYTES
            shares.append(queries * QUERY_BYTES * BYTE_SECONDS / (end - start))
        return (f"{query_bytes * BYTE_SECONDS / speaking * 100:.1f} % of the line (worst message "
                f"{max(shares) * 100:.1f} %), one per {speaking / max(query_bytes / QUERY_BYTES, 1) * 1000:.0f} ms "
                f"of speech")

    def language_commands(at, end):
        return sum(1 for event in events if event["event"] == "language" and at <= event["at"] <= end)

    print(f"line: {BAUD} baud, {BYTE_SECONDS * 1000:.3f} ms a byte; {ROUNDS} stopped key echoes, "
          f"{len(SAY_ALL)} Say All sentences, a message of 6 sentences with a mark after each")
    print(f"first SPEAK to its first text byte: {first_word * 1000:.1f} ms")
    print(f"SPEAK to the first text byte after a stop: {milliseconds(delays)}")
    print(f"  bytes before it at the device since the stop byte: {min(before)} to {max(before)}; "
          f"beyond their line time: {milliseconds(excess)}")
    print(f"STOP to the stop byte at the device: {milliseconds(stop_delays)}")
    print(f"straight to the module, a message right after a STOP of a long one to its first byte: "
          f"{milliseconds(after_stop)}")
    print(f"mark inside a message reached to its event at the client: {milliseconds(mark_delays)}")
    print(f"last mark reached to END at the client: {milliseconds(end_delays)}")
    print(f"Say All, silence between sentences: {milliseconds(silences)}")
    print(f"position queries while speaking, all: "
          f"{query_share([(s, e) for (s, _), e in zip(focus_speaks, ends)] + say_all + [inside])}")
    print(f"position queries while speaking, the message with marks inside: {query_share([inside])}")
    counts = [language_commands(at, end) for at, end in languages]
    print(f"language commands: three German messages {sum(counts[:3])}, a fourth {counts[3]}, "
          f"back in English {counts[4]}")


if __name__ == "__main__":
    main()
