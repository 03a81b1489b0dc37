#!/usr/bin/env python3
"""The emulator's voice into a WAV file, measured from outside.

    bench/emulator_audio.py [BUILD_DIR]     (default build/linux)

Stop latency: a long text, a stop byte written at a moment spread over the
speech, ten times; the latency is from the write (on the monotonic clock,
set beside the emulator's own by its transcript's start line) to the last
sound in the WAV. Length: sentences at speeds 1, 5 and 9, their sound in the
WAV against espeak-ng's own rendering (`espeak-ng -w`) with the voice and
parameters the transcript names.
"""

import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import tty
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "linux")
SOUND = 300


def samples(path):
    with wave.open(path) as wav:
        count = wav.getnframes()
        return wav.getframerate(), struct.unpack(f"<{count}h", wav.readframes(count))


def sound_span(rate, data, start=0.0, end=1e9):
    loud = [i for i in range(int(start * rate), min(len(data), int(end * rate))) if abs(data[i]) > SOUND]
    return (loud[0] / rate, (loud[-1] + 1) / rate) if loud else None


class Emulator:
    def __init__(self, folder):
        self.link = os.path.join(folder, "tty")
        self.wav = os.path.join(folder, "speech.wav")
        self.transcript = os.path.join(folder, "transcript.json")
        self.process = subprocess.Popen(
            [os.path.join(BUILD, "bin", "talvern-emulator"), "--link", self.link, "--json",
             "--transcript", self.transcript, "--audio", "wav:" + self.wav],
            stdout=subprocess.PIPE)
        self.process.stdout.readline()
        self.port = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.port)

    def write(self, data):
        os.write(self.port, data)
        return time.monotonic()

    def events(self):
        with open(self.transcript) as lines:
            return [json.loads(line) for line in lines]

    def wait_idle(self, reached):
        while sum(e["event"] == "index-reached" for e in self.events()) < reached:
            time.sleep(0.02)

    def close(self):
        os.close(self.port)
        self.process.terminate()
        self.process.wait()


def stop_latencies(folder):
    emulator = Emulator(folder)
    start = emulator.events()[0]["monotonic-us"] / 1e6
    latencies, stops = [], []
    for round_number in range(10):
        emulator.write(b"This sentence is one of a long text that the stop cuts short. " * 3 + b"@I+ \r")
        time.sleep(0.3 + 0.137 * round_number)
        stops.append(emulator.write(b"\x18") - start)
        time.sleep(0.3)
    emulator.close()
    rate, data = samples(emulator.wav)
    for stop in stops:
        span = sound_span(rate, data, stop - 0.5, stop + 0.25)
        latencies.append(max(0.0, span[1] - stop) * 1000 if span else 0.0)
    return latencies


def lengths(folder):
    emulator = Emulator(folder)
    text = "The quick brown fox jumps over the lazy dog, and then it runs away."
    for number, speed in enumerate((1, 5, 9)):
        emulator.write(f" @W{speed} {text} @I+ \r".encode())
        emulator.wait_idle(number + 1)
    emulator.close()
    rate, data = samples(emulator.wav)
    utterances = [e for e in emulator.events() if e["event"] == "utterance"]
    rows = []
    for number, utterance in enumerate(utterances):
        end = utterances[number + 1]["t"] if number + 1 < len(utterances) else 1e9
        ours = sound_span(rate, data, utterance["t"], end)
        reference = os.path.join(folder, "reference.wav")
        subprocess.run(["espeak-ng", "-v", utterance["voice"], "-s", str(utterance["wpm"]), "-p",
                        str(utterance["pitch"]), "-a", str(utterance["amplitude"]), "-w", reference, text],
                       check=True)
        theirs = sound_span(*samples(reference))
        rows.append((utterance["wpm"], ours[1] - ours[0], theirs[1] - theirs[0]))
    return rows


def main():
    with tempfile.TemporaryDirectory() as folder:
        latencies = stop_latencies(folder)
    print(f"stop to the last sound in the WAV: median {statistics.median(latencies):.1f} ms, "
          f"worst {max(latencies):.1f} ms over {len(latencies)} stops")
    with tempfile.TemporaryDirectory() as folder:
        for wpm, ours, theirs in lengths(folder):
            print(f"{wpm} words a minute: {ours:.3f} s of sound, espeak-ng's own {theirs:.3f} s "
                  f"({100 * (ours - theirs) / theirs:+.1f} %)")


if __name__ == "__main__":
    main()
