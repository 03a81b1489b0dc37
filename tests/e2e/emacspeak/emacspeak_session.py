"""Emacspeak 53 itself, from the Debian package, in `emacs -nw` on a
pseudo-terminal, speaking through talvern-emacspeak: keys go to Emacs as a
person types them, and what reached the device is read back from the
emulator.

The build tells where things are through the environment: TALVERN_EMULATOR,
TALVERN_EMACSPEAK and TALVERN_LIBRARY.
"""

import os
import pty
import select
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from emulator import Emulator, wait_for  # noqa: E402,F401 - the tests import them from here

EMACSPEAK_SETUP = "/usr/share/emacs/site-lisp/emacspeak/lisp/emacspeak-setup.el"


def write_server_wrapper(folder, port):
    """The program DTK_PROGRAM names: Emacspeak starts its server without
    arguments, so a wrapper gives the port and library, and keeps what
    Emacspeak wrote and what the server logged."""
    path = os.path.join(folder, "server")
    commands = os.path.join(folder, "commands.log")
    log = os.path.join(folder, "server.log")
    with open(path, "w") as out:
        out.write("#!/bin/sh\n")
        out.write(f"tee -a '{commands}' | exec '{os.environ['TALVERN_EMACSPEAK']}' --port '{port}' "
                  f"--library '{os.environ['TALVERN_LIBRARY']}' --no-sounds 2>>'{log}'\n")
    os.chmod(path, 0o755)
    return path, commands, log


def read_if_there(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            return text.read()
    except FileNotFoundError:
        return ""


class EmacspeakSession:
    """emacs -nw with Emacspeak loaded, on a pty of its own."""

    def __init__(self, folder, port):
        self.server, self.commands_path, self.log_path = write_server_wrapper(folder, port)
        home = os.path.join(folder, "home")
        os.makedirs(home, exist_ok=True)
        environment = dict(os.environ, DTK_PROGRAM=self.server, HOME=home, TERM="xterm", LANG="C.UTF-8",
                           LC_ALL="C.UTF-8")
        self.pid, self.terminal = pty.fork()
        if self.pid == 0:
            os.execvpe("emacs", ["emacs", "-nw", "-q", "-l", EMACSPEAK_SETUP], environment)
        self.screen = b""
        self.running = True
        # Emacs stops when nobody reads its terminal.
        self.reader = threading.Thread(target=self._drain, daemon=True)
        self.reader.start()

    def _drain(self):
        while self.running:
            ready, _, _ = select.select([self.terminal], [], [], 0.1)
            if not ready:
                continue
            try:
                chunk = os.read(self.terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.screen = (self.screen + chunk)[-65536:]

    def commands(self):
        """What Emacspeak has written to the server so far."""
        return read_if_there(self.commands_path)

    def log(self):
        """What the server has logged so far."""
        return read_if_there(self.log_path)

    def wait_for_commands(self, text, timeout=20):
        return wait_for(lambda: text in self.commands(), timeout)

    def type(self, keys, settle=0.05):
        """Keys as a person types them, one at a time."""
        for key in keys.encode() if isinstance(keys, str) else keys:
            os.write(self.terminal, bytes([key]))
            time.sleep(settle)

    def press(self, keys):
        """A key or a chord at once, e.g. "\\x05l" for C-e l."""
        os.write(self.terminal, keys.encode() if isinstance(keys, str) else keys)

    def close(self):
        self.running = False
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        self.reader.join()
        os.close(self.terminal)
