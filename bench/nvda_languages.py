#!/usr/bin/env python3
"""What a language change costs through the NVDA add-on on a 9600-baud
line: the add-on's driver (from the add-on the Linux build makes for its
tests) under the tests' stand-ins for NVDA, NVDA's speech manager putting
the voice's language before each utterance as NVDA does, the emulator
pacing the line as a real one and speaking at real speed.

    bench/nvda_languages.py [BUILD_DIR]     (default build/linux)

Plays rounds of: an English line, a key echo; a German line (a language
change and back), a key echo. Prints, for each kind of line, the language
commands it sent and their line time, and the key echo's delay from speak to
its first byte at the device after each.
"""

import os
import re
import shutil
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NVDA_TESTS = os.path.join(ROOT, "tests", "e2e", "nvda")
sys.path.insert(0, os.path.join(NVDA_TESTS, "nvda_modules"))
sys.path.insert(0, NVDA_TESTS)
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
sys.path.insert(0, os.path.join(ROOT, "bench"))

import config  # noqa: E402
import synthDriverHandler  # noqa: E402
from addon_folder import unpacked_addon  # noqa: E402
from emulator import Emulator, wait_for  # noqa: E402
from speech.commands import LangChangeCommand  # noqa: E402
from speech_manager import SpeechManager  # noqa: E402
from speechd_line import BAUD, BYTE_SECONDS, first_after, milliseconds, transcript_events  # noqa: E402

ROUNDS = 8
# The device's language command, with the padding that follows it.
LANGUAGE_COMMAND = re.compile(r"\r@=\d\r *")


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as cmake:
        return re.search(r"project\(talvern VERSION ([0-9.]+)", cmake.read()).group(1)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "linux"))
    os.environ.setdefault("TALVERN_EMULATOR", os.path.join(build, "bin", "talvern-emulator"))
    addon = os.path.join(build, "tests", "e2e", "nvda", f"talvern-{project_version()}.nvda-addon")
    sys.path.insert(0, unpacked_addon(addon, os.path.join(build, "bin", "libtalvern_host.so"),
                                      os.path.join(build, "bin", "libtalvern.so")))
    folder = tempfile.mkdtemp(prefix="nvda-languages-bench-")
    emulator = Emulator(folder, 1.0, ["--json", "--line-baud", str(BAUD)])
    try:
        config.reset()
        config.conf["speech"]["talvern"] = {"port": emulator.port}
        if not synthDriverHandler.setSynth("talvern"):
            raise SystemExit("the add-on's driver did not load")
        manager = SpeechManager(emulator.spoken)

        def say(sequence):
            """Speaks one utterance to its end; what the device received for it
            and when it was given."""
            before = len(emulator.received())
            at = time.monotonic()
            manager.speak(sequence)
            if not manager.wait_for(lambda events: manager.idle(), 30):
                raise SystemExit(f"an utterance did not end: {sequence}")
            return emulator.received()[before:], at

        say(["Ready."])  # the settings go out once
        lines = {"English": [], "German": []}
        echoes = {"English": [], "German": []}
        for n in range(ROUNDS):
            for kind, sequence in (("English", [f"This is line {n} of the text."]),
                                   ("German", [LangChangeCommand("de"), f"Das ist Zeile {n} des Textes."])):
                received, _ = say(sequence)
                lines[kind].append(LANGUAGE_COMMAND.findall(received))
                echoes[kind].append(say([f"k{n}"]))
        synthDriverHandler.setSynth(None)
        manager.close()
    finally:
        emulator.close()
    events = transcript_events(emulator.transcript)
    heard = [event for event in events if event["event"] == "heard"]
    print(f"line: {BAUD} baud; {ROUNDS} rounds of an English line, a key echo, a German line, a key echo")
    for kind in ("English", "German"):
        commands = lines[kind] + [found for found in (LANGUAGE_COMMAND.findall(r) for r, _ in echoes[kind])]
        counts = [len(found) for found in lines[kind]]
        echo_counts = [len(LANGUAGE_COMMAND.findall(received)) for received, _ in echoes[kind]]
        seconds = [sum(len(command) for command in found) * BYTE_SECONDS for found in commands]
        delays = [first_after(heard, at, lambda event: "k" in event["text"])["at"] - at
                  for _, at in echoes[kind]]
        print(f"{kind} line: language commands {statistics.median(counts):g} (median), then the key echo "
              f"{statistics.median(echo_counts):g}; the line time of each {statistics.median(seconds) * 1000:.0f}"
              f" ms (median)")
        print(f"  key echo after it, speak to its first byte at the device: {milliseconds(delays)}")
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
