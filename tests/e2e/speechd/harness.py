"""The daemon tests' fixture: the synthesizer emulator as the device, and a
private headless speech-dispatcher whose only module is sd_talvern.

The build tells where things are through the environment: TALVERN_EMULATOR,
SD_TALVERN and TALVERN_LIBRARY.
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from emulator import Emulator, stop_process, wait_for  # noqa: E402,F401 - the tests import them from here

SYSTEM_CONFIG = "/etc/speech-dispatcher/speechd.conf"


INDEX_TRAFFIC = re.compile(r" @I\+ |@I\?\r|\x00")


def without_index_traffic(received):
    """What the device was sent without the module's index marks and
    position queries: the text and the setting commands."""
    return INDEX_TRAFFIC.sub("", received)


def write_module_config(path, port):
    """A talvern.conf for `port` and the library under test."""
    with open(path, "w") as out:
        out.write(f'TalvernPort "{port}"\n')
        out.write(f'TalvernLibrary "{os.environ["TALVERN_LIBRARY"]}"\n')


class Module:
    """sd_talvern on its own, spoken to in the module protocol as the server
    does: commands and data blocks in, replies and events out."""

    EVENT_CODES = ("700", "701", "702", "703", "704")

    def __init__(self, folder, port):
        config = os.path.join(folder, "talvern.conf")
        write_module_config(config, port)
        self.log_path = os.path.join(folder, "module.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen([os.environ["SD_TALVERN"], config], stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=log, bufsize=0)
        self.lines = []  # (time, line) of everything the module wrote
        self.changed = threading.Condition()
        self.replies_taken = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.lines.append((time.monotonic(), line.decode().rstrip("\n")))
                self.changed.notify_all()

    def send(self, *lines):
        self.process.stdin.write("".join(line + "\n" for line in lines).encode())

    def _reply_lines(self):
        return [line for _, line in self.lines if line[:3] not in self.EVENT_CODES]

    def exchange(self, command, *data, timeout=10):
        """Sends a command (and its data block, if any) and gives the lines of
        its last reply."""
        self.send(command)
        if data:
            self.wait_reply(timeout)
            self.send(*data, ".")
        return self.wait_reply(timeout)

    def wait_reply(self, timeout):
        def complete():
            lines = self._reply_lines()[self.replies_taken:]
            return next((i for i, line in enumerate(lines) if line[3:4] == " "), None)
        with self.changed:
            self.changed.wait_for(lambda: complete() is not None, timeout)
            end = complete()
            if end is None:
                raise AssertionError("the module did not reply:\n" + self.log())
            lines = self._reply_lines()[self.replies_taken:][:end + 1]
            self.replies_taken += end + 1
            return lines

    def wait_event(self, code, after=0, timeout=10):
        """The time of the first event `code` written after the `after`-th
        line of the output, and that line's index."""
        def found():
            return next(((i, t) for i, (t, line) in enumerate(self.lines)
                         if i >= after and line.startswith(code)), None)
        with self.changed:
            event = self.changed.wait_for(found, timeout)
            if event is None:
                raise AssertionError(f"no {code} event:\n" + self.log())
            return event

    def line_count(self):
        with self.changed:
            return len(self.lines)

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()[-6000:]

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("QUIT")
            except BrokenPipeError:
                pass
            self.process.stdin.close()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                stop_process(self.process, "sd_talvern")


class Daemon:
    """speech-dispatcher on a socket of its own, started from the system's
    configuration with talvern as its default module speaking to the device
    at `port`."""

    def __init__(self, folder, port, environment=None):
        self.folder = folder
        config = os.path.join(folder, "config")
        os.makedirs(os.path.join(config, "modules"))
        module_config = os.path.join(config, "modules", "talvern.conf")
        write_module_config(module_config, port)
        # The system's configuration, as a user has it (symbol preprocessing
        # and all), with talvern as its only module.
        with open(SYSTEM_CONFIG) as system:
            system_lines = system.read()
        with open(os.path.join(config, "speechd.conf"), "w") as out:
            out.write(system_lines)
            out.write(f'\nAddModule "talvern" "{os.environ["SD_TALVERN"]}" "{module_config}"\n')
            out.write('DefaultModule talvern\n')
            out.write('LogLevel 4\n')
        clients = os.path.join(os.path.dirname(SYSTEM_CONFIG), "clients")
        if os.path.isdir(clients):
            os.symlink(clients, os.path.join(config, "clients"))
        self.socket_path = os.path.join(folder, "speechd.sock")
        self.address = "unix_socket:" + self.socket_path
        self.environment = dict(os.environ, SPEECHD_ADDRESS=self.address, **(environment or {}))
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-C", config, "-c", "unix_socket", "-S", self.socket_path, "-t", "0",
             "-L", folder, "-P", os.path.join(folder, "speechd.pid")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=self.environment, start_new_session=True)
        if not wait_for(self._listening, 15) or not self.running():
            self.close()
            raise AssertionError("speech-dispatcher did not start:\n" + self.log())

    def _listening(self):
        if not self.running():
            return True  # no use waiting
        try:
            with socket.socket(socket.AF_UNIX) as probe:
                probe.connect(self.socket_path)
            return True
        except OSError:
            return False

    def running(self):
        return self.process.poll() is None

    def log(self):
        """The server's log and the module's, for a failure's message."""
        text = ""
        for name in ("speech-dispatcher.log", "talvern.log"):
            path = os.path.join(self.folder, name)
            if os.path.exists(path):
                with open(path, errors="replace") as log:
                    text += f"--- {name}\n" + log.read()[-6000:]
        return text

    def spd_say(self, *arguments, timeout=30):
        return subprocess.run(["spd-say", *arguments], env=self.environment, timeout=timeout,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def close(self):
        stop_process(self.process, "speech-dispatcher")


class DaemonFixture:
    """A temporary folder with the emulator and the daemon in it. With
    `port_link`, the module is given that link (made in the folder, folders
    and all) to the emulator's terminal in place of the terminal's own;
    `environment` is added to the daemon's and its clients';
    `emulator_options` to the emulator's command line."""

    def __init__(self, rate=1.0, port_link=None, environment=None, emulator_options=()):
        self.folder = tempfile.mkdtemp(prefix="speechd-test-")
        self.emulator = None
        self.daemon = None
        try:
            self.emulator = Emulator(self.folder, rate, emulator_options)
            port = self.emulator.port
            if port_link:
                link = os.path.join(self.folder, port_link)
                os.makedirs(os.path.dirname(link))
                os.symlink(self.emulator.link, link)
                port = link + port[len(self.emulator.link):]
            self.port = port
            self.daemon = Daemon(self.folder, port, environment)
        except BaseException:
            self.close()
            raise

    def close(self, keep=False):
        try:
            if self.daemon:
                self.daemon.close()
        finally:
            if self.emulator:
                self.emulator.close()
            if not keep:
                shutil.rmtree(self.folder, ignore_errors=True)
