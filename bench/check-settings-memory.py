#!/usr/bin/env python3
"""Peak memory of `talvern check-settings` on large settings files of several
shapes, against its goal: under the file's size plus 16 MB.

    bench/check-settings-memory.py [BUILD] [MB]    (build/linux, 48 MB by default)
"""

import os
import subprocess
import sys
import tempfile
import time

MB = 1 << 20


# Each shape yields the file in pieces, so that writing it keeps this script small.
def repeated_keys(size):
    yield b"[General]\r\nSpeedIncrease=1\r\n"
    yield from pieces(b"SpeedIncrease=2\r\n", size)


def unknown_keys_and_bad_values(size):
    yield b"[DefaultValues]\r\n"
    yield from pieces(b"".join(b"Key%d=1\r\nSpeed=fast\r\n" % i for i in range(1000)), size)


def line_feeds_alone(size):
    yield b"[General]\n"
    yield from pieces(b"SpeedIncrease=2\r\nVolumeIncrease=1\n", size)


def character_entries(size):
    yield b"[AnsiToOem German]\r\n"
    yield from pieces(b"\\24=Z\r\n\\0=a\r\n", size)


def one_long_value(size):
    yield b"[DefaultValues]\r\nVoiceName="
    yield from pieces(b"v", size)
    yield b"\r\n"


def many_sections(size):
    written, i = 0, 0
    while written < size:
        piece = b"".join(b"[S%d]\r\n" % n for n in range(i, i + 10000))
        i += 10000
        written += len(piece)
        yield piece


def pieces(unit, size):
    """`unit` repeated to about `size` bytes, a megabyte or so at a time."""
    block = unit * max(1, MB // len(unit))
    for _ in range(max(1, size // len(block))):
        yield block


SHAPES = [repeated_keys, unknown_keys_and_bad_values, line_feeds_alone, character_entries, one_long_value,
          many_sections]


def measure(program, path):
    """Peak resident memory in bytes, seconds, output lines, exit status.
    GNU time reports the peak of its own child: a child of this script would
    also count the memory of the script it was forked from."""
    start = time.monotonic()
    result = subprocess.run(["/usr/bin/time", "-f", "%M", program, "check-settings", path],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    peak_kb = int(result.stderr.split()[-1])
    return peak_kb * 1024, time.monotonic() - start, result.stdout.count(b"\n"), result.returncode


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/linux")
    size = int(sys.argv[2]) * MB if len(sys.argv) > 2 else 48 * MB
    program = os.path.join(build, "bin", "talvern")
    failed = False
    with tempfile.TemporaryDirectory(prefix="talvern-check-memory-") as folder:
        path = os.path.join(folder, "big.TVS")
        for shape in SHAPES:
            with open(path, "wb") as out:
                for piece in shape(size):
                    out.write(piece)
            file_size = os.path.getsize(path)
            peak, seconds, lines, code = measure(program, path)
            goal = file_size + 16 * MB
            verdict = "within" if peak < goal else "OVER"
            failed |= peak >= goal
            print(f"{shape.__name__:28} {file_size / MB:6.1f} MB file: peak {peak / MB:6.1f} MB ({verdict} "
                  f"{goal / MB:.1f}), {seconds:5.2f} s, {lines} lines out, exit {code}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
