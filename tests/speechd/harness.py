"""The daemon tests' fixture: the synthesizer emulator as the device, and a
private headless speech-dispatcher whose only module is sd_talvern.

The build tells where things are through the environment: TALVERN_EMULATOR,
SD_TALVERN and TALVERN_LIBRARY.
"""

import os
import selectors
import shutil
import socket
import subprocess
import tempfile
import threading
import time


def wait_for(condition, timeout):
    """Asks `condition` every few milliseconds until it holds or the time is
    up; gives its last answer."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(0.005)


def read_line(stream, timeout):
    """One line of a child's unbuffered output, or None when none comes in
    time."""
    selector = selectors.DefaultSelector()
    selector.register(stream, selectors.EVENT_READ)
    try:
        if not selector.select(timeout):
            return None
        return stream.readline().decode().rstrip("\n")
    finally:
        selector.close()


def stop_process(process, name):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise AssertionError(f"{name} ignored SIGTERM")


class Emulator:
    """The emulated synthesizer on a pty, and its control channel."""

    def __init__(self, folder, rate):
        self.link = os.path.join(folder, "tty")
        self.process = subprocess.Popen(
            [os.environ["TALVERN_EMULATOR"], "--link", self.link, "--control", "0",
             "--rate", str(rate), "--transcript", os.path.join(folder, "transcript.log")],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, bufsize=0, start_new_session=True)
        read_line(self.process.stdout, 5)  # the terminal's path
        control = read_line(self.process.stdout, 5)
        if not control or not control.startswith("control "):
            stop_process(self.process, "the emulator")
            raise AssertionError("the emulator did not start")
        host, port = control.split()[1].rsplit(":", 1)
        self.socket = socket.create_connection((host, int(port)), timeout=5)
        self.unread = b""
        self.lock = threading.Lock()  # client callbacks ask too

    @property
    def port(self):
        return self.link + ":9600,n,8,1"

    def close(self):
        self.socket.close()
        stop_process(self.process, "the emulator")
        self.process.stdout.close()

    def command(self, line):
        """One control command; the value after "ok"."""
        with self.lock:
            return self._command(line)

    def _command(self, line):
        self.socket.sendall(line.encode() + b"\n")
        while b"\n" not in self.unread:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise AssertionError("the emulator closed its control channel")
            self.unread += chunk
        answer, self.unread = self.unread.split(b"\n", 1)
        answer = answer.decode()
        if answer != "ok" and not answer.startswith("ok "):
            raise AssertionError(f"emulator: {line!r} gave {answer!r}")
        return answer[3:]

    def received(self):
        """Every byte the driver has sent, as a latin-1 text."""
        return bytes.fromhex(self.command("received")).decode("latin-1")

    def spoken(self):
        return bytes.fromhex(self.command("spoken")).decode("latin-1")

    def idle(self):
        return self.command("idle") == "1"


class Daemon:
    """speech-dispatcher on a socket of its own, with talvern as its default
    module speaking to `emulator`."""

    def __init__(self, folder, emulator):
        self.folder = folder
        config = os.path.join(folder, "config")
        os.makedirs(os.path.join(config, "modules"))
        module_config = os.path.join(config, "modules", "talvern.conf")
        with open(module_config, "w") as out:
            out.write(f'TalvernPort "{emulator.port}"\n')
            out.write(f'TalvernLibrary "{os.environ["TALVERN_LIBRARY"]}"\n')
        with open(os.path.join(config, "speechd.conf"), "w") as out:
            out.write(f'AddModule "talvern" "{os.environ["SD_TALVERN"]}" "{module_config}"\n')
            out.write('DefaultModule talvern\n')
            out.write('LogLevel 4\n')
        self.socket_path = os.path.join(folder, "speechd.sock")
        self.address = "unix_socket:" + self.socket_path
        self.environment = dict(os.environ, SPEECHD_ADDRESS=self.address)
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
    """A temporary folder with the emulator and the daemon in it."""

    def __init__(self, rate=1.0):
        self.folder = tempfile.mkdtemp(prefix="speechd-test-")
        self.emulator = None
        self.daemon = None
        try:
            self.emulator = Emulator(self.folder, rate)
            self.daemon = Daemon(self.folder, self.emulator)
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
