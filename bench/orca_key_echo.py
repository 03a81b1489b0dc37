#!/usr/bin/python3
"""Orca's key echo through sd_talvern: Orca 43 headless (see
tests/e2e/speechd/orca_session.py) on a window of two buttons, Tab and
Shift+Tab pressed in turn between them, the emulator as the device.

    /usr/bin/python3 bench/orca_key_echo.py [BUILD_DIR] [--presses=N] [--rate=R]
        (default build/linux, 20 presses, the emulator speaking at rate 1: real speed;
        the line paced at 9600 baud as a real one)

Needs Debian's orca, xvfb and xdotool, and the system's python3. Orca's
debug log gives when Orca got each key press and when it called speak() on
speech-dispatcher (its own clock, the wall clock, taken back to this
machine's monotonic one); the emulator's JSON transcript gives when each
message's first command was whole at the device (at 9600 baud, 5 ms after
its first byte for an index command). Prints,
as median, 90th percentile and worst, for each key (Tab, and Shift and Tab
of Shift+Tab): Orca's key press to its first speak() (Orca's own work);
speak() to the first byte at the device, of the key echo ("tab") and of the
focus message ("Beta push button": after Tab, speech-dispatcher holds it
until the key echo has ended); and the key press to the device.
"""

import datetime
import os
import re
import sys
import textwrap
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "speechd"))

from harness import wait_for  # noqa: E402
from line_transcript import first_after, milliseconds, transcript_events  # noqa: E402
from orca_session import OrcaSession  # noqa: E402

BUTTONS = textwrap.dedent("""
    import gi
    gi.require_version("Gtk", "3.0")
    from gi.repository import Gtk
    window = Gtk.Window(title="talvern bench")
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    for name in ("Alpha", "Beta"):
        box.add(Gtk.Button(label=name))
    window.add(box)
    window.show_all()
    window.present()
    Gtk.main()
""")
MOVES = ("Tab", "shift+Tab")
NAMES = {"Tab": "Tab", "Shift_L": "Shift of Shift+Tab", "ISO_Left_Tab": "Tab of Shift+Tab"}
KEY_PRESS = re.compile(r"type=ATSPI_KEY_PRESSED_EVENT\n(?:.*\n)*?\s*keyval_name=\((\w+)\)\n(?:.*\n)*?\s*time=([\d.]+)")
SPEAKING = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH DISPATCHER: Speaking '(.*)'", re.M)
# What the device sends, and the module's position queries while it speaks:
# not the message.
NOT_THE_MESSAGE = ("index-reached", "index-query", "heard")


def orca_log(path, wall_to_monotonic):
    """Orca's key presses as (monotonic time, key name) and its speak()
    calls as (monotonic time, text without markup), each in order."""
    with open(path, errors="replace") as log:
        text = log.read()
    presses = [(float(at) + wall_to_monotonic, key) for key, at in KEY_PRESS.findall(text)]
    # Orca stamps its messages with the local time of day only.
    day = datetime.datetime.fromtimestamp(presses[0][0] - wall_to_monotonic).replace(
        hour=0, minute=0, second=0, microsecond=0)
    speaks = []
    for hours, minutes, seconds, message in SPEAKING.findall(text):
        at = (day + datetime.timedelta(hours=int(hours), minutes=int(minutes), seconds=float(seconds))).timestamp()
        speaks.append((at + wall_to_monotonic, re.sub(r"<[^>]*>", "", message).strip()))
    return presses, speaks


def measure(session, presses):
    focus_messages = session.emulator.spoken().count("push button")
    for n in range(presses):
        session.press(MOVES[n % 2])
        focus_messages += 1
        if not wait_for(lambda: session.emulator.spoken().count("push button") >= focus_messages, 10):
            raise AssertionError("no focus message" + session.report())
        time.sleep(0.3)  # let the position queries of the last message end


def main():
    arguments = [argument for argument in sys.argv[1:] if not argument.startswith("--")]
    options = dict(argument[2:].split("=", 1) for argument in sys.argv[1:] if argument.startswith("--"))
    presses = int(options.get("presses", 20))
    build = os.path.abspath(arguments[0] if arguments else os.path.join(ROOT, "build", "linux"))
    os.environ.setdefault("TALVERN_EMULATOR", os.path.join(build, "bin", "talvern-emulator"))
    os.environ.setdefault("SD_TALVERN", os.path.join(build, "bin", "sd_talvern"))
    os.environ.setdefault("TALVERN_LIBRARY", os.path.join(build, "bin", "libtalvern.so"))
    wall_to_monotonic = time.monotonic() - time.time()
    session = None
    try:
        debug_log = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"orca-key-echo-{os.getpid()}.out")
        session = OrcaSession({}, ["--debug-file", debug_log], ["--json", "--line-baud", "9600"], float(options.get("rate", 1)))
        session.start_application(BUTTONS, "Alpha push button")
        start = time.monotonic()
        measure(session, presses)
        end = time.monotonic()
        events = [event for event in transcript_events(session.emulator.transcript)
                  if event["event"] not in NOT_THE_MESSAGE]
    finally:
        if session:
            session.close()
    # Orca writes its log out in full only as it ends.
    key_presses, speaks = orca_log(debug_log, wall_to_monotonic)
    speaks = [(at, text) for at, text in speaks if at < end]
    presses_after = [(at, key) for at, key in key_presses if at >= start]
    rows = {}  # what was measured: its delays
    for (at, key), (next_at, _) in zip(presses_after, presses_after[1:] + [(end, None)]):
        said = [(speak_at, text) for speak_at, text in speaks if at <= speak_at < next_at]
        if not said:
            continue
        name = NAMES.get(key, key)
        rows.setdefault(f"{name}: key press to Orca's first speak()", []).append(said[0][0] - at)
        for n, (speak_at, text) in enumerate(said):
            byte_at = first_after(events, speak_at, lambda event: True)["at"]
            what = "focus message" if "push button" in text else "key echo"
            after = ", queued behind the key echo" if n > 0 else ""
            rows.setdefault(f"{name}: speak() to the device, {what}{after}", []).append(byte_at - speak_at)
            if n == 0:
                rows.setdefault(f"{name}: key press to the device", []).append(byte_at - at)
    print(f"{presses} presses of Tab and Shift+Tab in turn, the emulator at rate {options.get('rate', 1)}")
    for what, delays in sorted(rows.items()):
        print(f"  {what} ({len(delays)}): {milliseconds(delays)}")
    os.remove(debug_log)


if __name__ == "__main__":
    main()
