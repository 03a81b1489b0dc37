#!/usr/bin/env python3
"""talvern-emacspeak on a 9600-baud line: the server fed as Emacspeak feeds it,
the emulator pacing the line as a real one.

    bench/emacspeak_line.py [BUILD_DIR]     (default build/linux)

Plays rounds of long queued speech (q lines and a d, as Emacspeak reads a
buffer) stopped by a key: `s` and then the key's letter `l {x}`, as Emacspeak
sends them. Prints, from the emulator's JSON transcript: the `s` line to the
stop byte at the device; the `l` line to the letter's first byte at the device,
against the line time of the bytes that went before it since the stop byte
(the settings the stop made necessary); whether any word queued before a
stop was spoken after it; and, typing while the device is silent, the `l`
line to its letter's first byte.
"""

import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

from emulator import Emulator, wait_for  # noqa: E402
from line_transcript import first_after, milliseconds, transcript_events  # noqa: E402

BAUD = 9600
BYTE_SECONDS = 10 / BAUD
ROUNDS = 20
LETTERS = "abcdefghijklmnopqrstuvwxyz"


class Server:
    def __init__(self, build, folder, port):
        self.log = open(os.path.join(folder, "server.log"), "w")
        self.process = subprocess.Popen(
            [os.path.join(build, "bin", "talvern-emacspeak"), "--port", port,
             "--library", os.path.join(build, "bin", "libtalvern.so")],
            stdin=subprocess.PIPE, stderr=self.log, bufsize=0)

    def send(self, *lines):
        """Writes the lines at once; the time they were written."""
        at = time.monotonic()
        self.process.stdin.write("".join(line + "\n" for line in lines).encode())
        return at

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.log.close()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "linux"))
    os.environ.setdefault("TALVERN_EMULATOR", os.path.join(build, "bin", "talvern-emulator"))
    folder = tempfile.mkdtemp(prefix="emacspeak-line-bench-")
    emulator = Emulator(folder, 1.0, ["--json", "--line-baud", str(BAUD)])
    server = Server(build, folder, emulator.port)
    rounds = []
    try:
        server.send("tts_sync_state all 0 0 1 75")
        wait_for(lambda: "@" in emulator.received(), 10)  # the session's settings, written at open
        for n in range(ROUNDS):
            words = [f"round{n}word{i}" for i in range(40)]
            clauses = [" ".join(words[i:i + 8]) + ", " for i in range(0, len(words), 8)]
            server.send("s", "tts_sync_state all 0 0 1 75", *[f"q {{{clause}}}" for clause in clauses], "d")
            if not wait_for(lambda: any(word in emulator.spoken() for word in words), 10):
                raise SystemExit("the queued speech was not spoken")
            time.sleep(0.3)
            letter = LETTERS[n % len(LETTERS)]
            spoken = len(emulator.spoken())
            stop_at = server.send("s")
            letter_at = server.send(f"l {{{letter}}}")
            rounds.append((words, stop_at, letter_at, letter))
            if not wait_for(lambda: letter in emulator.spoken()[spoken:], 10):
                raise SystemExit("the letter was not spoken")
        # Typing while the device is silent: each key a stop and its letter.
        typed = []
        for n in range(ROUNDS):
            letter = LETTERS[n % len(LETTERS)]
            spoken = len(emulator.spoken())
            server.send("s")
            typed.append((server.send(f"l {{{letter}}}"), letter))
            if not wait_for(lambda: letter in emulator.spoken()[spoken:] and emulator.idle(), 10):
                raise SystemExit("the typed letter was not spoken")
        received = emulator.received()
    finally:
        server.close()
        emulator.close()

    events = transcript_events(emulator.transcript)
    heard = [event for event in events if event["event"] == "heard"]
    stop_delays, letter_delays, excess, before = [], [], [], []
    late_words = 0
    for index, (words, stop_at, letter_at, letter) in enumerate(rounds):
        stop = first_after(events, stop_at, lambda e: e["event"] == "stop")
        stop_delays.append(stop["at"] - stop_at)
        first = first_after(heard, letter_at, lambda e: letter in e["text"])
        letter_delays.append(first["at"] - letter_at)
        # The bytes the line carried from the round's stop byte (after the
        # last of its words that went out) to the letter.
        stop_byte = received.index("\x18", max(received.rfind(word) for word in words))
        preceding = received.index(letter, stop_byte) - stop_byte
        before.append(preceding)
        excess.append(first["at"] - letter_at - preceding * BYTE_SECONDS)
        spoken_after = " ".join(e["text"] for e in events if e["event"] == "text" and e["at"] > stop["at"] and
                                (index + 1 == len(rounds) or e["at"] < rounds[index + 1][1]))
        late_words += sum(1 for word in words if word in spoken_after)

    print(f"line: {BAUD} baud, {BYTE_SECONDS * 1000:.3f} ms a byte; {ROUNDS} rounds of queued speech stopped by a key")
    print(f"s line to the stop byte at the device: {milliseconds(stop_delays)}")
    print(f"l line to the letter's first byte at the device: {milliseconds(letter_delays)}")
    print(f"  bytes before it since the stop byte: {min(before)} to {max(before)}; "
          f"beyond their line time: {milliseconds(excess)}")
    print(f"words queued before a stop and spoken after it: {late_words}")
    typed_delays = [first_after(heard, at, lambda e, letter=letter: letter in e["text"])["at"] - at
                    for at, letter in typed]
    print(f"typed while silent, l line to the letter's first byte: {milliseconds(typed_delays)}")


if __name__ == "__main__":
    main()
