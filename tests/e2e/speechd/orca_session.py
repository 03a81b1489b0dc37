"""Orca 43 headless, for the checks and benchmarks run by hand: Xvfb, a
private D-Bus session and accessibility bus, a private speech-dispatcher
started from the system's speechd.conf with sd_talvern on the emulator, and
an application of the caller's on the accessibility bus.

Needs Debian's orca, xvfb, xdotool and the system's python3; the build tells
where things are through TALVERN_EMULATOR, SD_TALVERN and TALVERN_LIBRARY.
"""

import contextlib
import json
import os
import subprocess

from harness import DaemonFixture, stop_process, wait_for
from emulator import read_line  # noqa: E402  (harness puts tests/support on the path)

NEEDED = ("orca", "Xvfb", "xdotool", "dbus-daemon")


class OrcaSession:
    """Orca with `settings` (its general settings) speaking through
    sd_talvern to the emulator; `orca_arguments` are added to Orca's command
    line, `emulator_options` to the emulator's, which speaks at `rate`
    (0: at once). Close it to stop everything."""

    def __init__(self, settings, orca_arguments=(), emulator_options=(), rate=0):
        self._cleanups = contextlib.ExitStack()
        try:
            self._start(settings, orca_arguments, emulator_options, rate)
        except BaseException:
            self.close()
            raise

    def _start(self, settings, orca_arguments, emulator_options, rate):
        self.fixture = DaemonFixture(rate=rate, environment={"LANG": "C"}, emulator_options=emulator_options)
        self._cleanups.callback(self.fixture.close)
        self.emulator = self.fixture.emulator
        self.folder = folder = self.fixture.folder
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        prefs = os.path.join(folder, "orca")
        for path in (home, prefs):
            os.makedirs(path)
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as out:
            json.dump({"general": dict(settings, activeProfile=["Default", "default"],
                                       startingProfile=["Default", "default"]),
                       "keybindings": {}, "pronunciations": {},
                       "profiles": {"default": dict(settings, profile=["Default", "default"])}}, out)
        # GTK_A11Y: GTK's applications announce themselves on the
        # accessibility bus.
        self.environment = dict(self.fixture.daemon.environment, HOME=home, XDG_RUNTIME_DIR=runtime,
                                XDG_CONFIG_HOME=os.path.join(home, ".config"), GTK_A11Y="atspi")
        self.environment["DISPLAY"] = ":" + self._spawn_reading(
            lambda fd: ["Xvfb", "-displayfd", str(fd), "-nolisten", "tcp", "-screen", "0", "800x600x24"])
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = self._spawn_reading(
            lambda fd: ["dbus-daemon", "--session", "--nofork", f"--print-address={fd}"])
        self._log = open(os.path.join(folder, "orca.out"), "w")
        self._cleanups.callback(self._log.close)
        self.spawn(["/usr/bin/python3", "/usr/bin/orca", "-u", prefs, *orca_arguments])
        if not wait_for(lambda: "Screen reader on" in self.emulator.spoken(), 30):
            raise AssertionError("Orca did not start" + self.report())

    def spawn(self, command):
        """Starts a program in the session, stopped when it closes."""
        process = subprocess.Popen(command, env=self.environment, stdin=subprocess.DEVNULL, stdout=self._log,
                                   stderr=self._log)
        # Orca may take its time over SIGTERM; that is not what is checked.
        self._cleanups.callback(stop_process, process, command[-1], must_heed_sigterm=False)
        return process

    def start_application(self, source, spoken):
        """Runs Python `source` with the system's python3 and waits until the
        device has spoken `spoken`."""
        self.spawn(["/usr/bin/python3", "-c", source])
        if not wait_for(lambda: spoken in self.emulator.spoken(), 30):
            raise AssertionError(f"{spoken!r} was not spoken" + self.report())

    def _spawn_reading(self, command_for_fd):
        """Starts a program that writes one line to the descriptor it is
        given, and gives that line."""
        reader, writer = os.pipe()
        process = subprocess.Popen(command_for_fd(writer), env=self.environment, pass_fds=(writer,),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        self._cleanups.callback(stop_process, process, "the program writing to its descriptor")
        with os.fdopen(reader, "rb", buffering=0) as stream:
            line = read_line(stream, 15)
        if not line:
            raise AssertionError(f"{command_for_fd(writer)[0]} did not start")
        return line

    def press(self, *names, delay_ms=150):
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *names], env=self.environment, check=True)

    def report(self):
        return "\n" + self.fixture.daemon.log()

    def close(self):
        self._cleanups.close()
