"""The synthesizer emulator as a device for the Python tests: started on a
pty of its own, steered through its control channel.

The build tells where it is through the environment: TALVERN_EMULATOR.
"""

import os
import selectors
import socket
import subprocess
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


def stop_process(process, name, must_heed_sigterm=True):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            if must_heed_sigterm:
                raise AssertionError(f"{name} ignored SIGTERM")


class Emulator:
    """The emulated synthesizer on a pty, and its control channel."""

    def __init__(self, folder, rate, options=()):
        self.link = os.path.join(folder, "tty")
        self.transcript = os.path.join(folder, "transcript.log")
        self.process = subprocess.Popen(
            [os.environ["TALVERN_EMULATOR"], "--link", self.link, "--control", "0",
             "--rate", str(rate), "--transcript", self.transcript, *options],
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
