#!/usr/bin/env python3
"""Times the hosts on large input: sd_talvern, speaking to the emulator,
from the start of a SPEAK to "200 OK SPEAKING" and from a STOP sent right
after the message to its 703; `talvern check-settings` on a file of many
sections.

    bench/large_input.py [BUILD]     (BUILD: build/linux by default)
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e", "speechd"))
from harness import Emulator, Module  # noqa: E402
from large_input_test import speak_then_stop  # noqa: E402

MB = 1 << 20


def time_message(module, name, data):
    accepted, stopped = speak_then_stop(module, data)
    print(f"{name}: 200 OK SPEAKING after {accepted:.2f} s, 703 STOP {stopped:.2f} s after STOP")


def time_check_settings(build, folder, sections):
    path = os.path.join(folder, "many.TVS")
    with open(path, "wb") as out:
        out.write(b"[DefaultValues]\r\nVolume=5\r\n")
        for i in range(sections):
            out.write(b"[AnsiToOem L%d]\r\n\\233=e\r\n" % i)
    start = time.monotonic()
    result = subprocess.run([os.path.join(build, "bin", "talvern"), "check-settings", path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print(f"check-settings, {sections:,} sections: {time.monotonic() - start:.2f} s (exit {result.returncode})")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/linux")
    os.environ.update(TALVERN_EMULATOR=os.path.join(build, "bin", "talvern-emulator"),
                      SD_TALVERN=os.path.join(build, "bin", "sd_talvern"),
                      TALVERN_LIBRARY=os.path.join(build, "bin", "libtalvern.so"))
    with tempfile.TemporaryDirectory(prefix="talvern-bench-") as folder:
        emulator = Emulator(folder, 1.0)
        module = Module(folder, emulator.port)
        try:
            module.exchange("INIT")
            line = "word " * 19 + "word"  # 99 bytes and its line feed
            for size in (1 * MB, 4 * MB, 16 * MB):
                time_message(module, f"{size // MB} MB in lines of 100 bytes", "\n".join([line] * (size // 100)))
            time_message(module, "16 MB as one line", "word " * (16 * MB // 5))
            for count in (400_000, 800_000, 4_000_000):
                time_message(module, f"{count:,} '&'", "&" * count)
        finally:
            module.close()
            emulator.close()
        for sections in (50_000, 200_000):
            time_check_settings(build, folder, sections)


if __name__ == "__main__":
    main()
