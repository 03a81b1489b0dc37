"""talvern-emacspeak on its own, fed as Emacspeak feeds it: where it finds
the port, a device that comes late, input it cannot use, and the end of its
input."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from emulator import Emulator, wait_for  # noqa: E402


class Server:
    """The server with its standard input a pipe of the test's."""

    def __init__(self, folder, arguments=("--no-sounds",), environment=None):
        self.log_path = os.path.join(folder, "server.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                [os.environ["TALVERN_EMACSPEAK"], "--library", os.environ["TALVERN_LIBRARY"], *arguments],
                stdin=subprocess.PIPE, stderr=log, env=environment, start_new_session=True)

    def send(self, data):
        self.process.stdin.write(data if isinstance(data, bytes) else data.encode())
        self.process.stdin.flush()

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def end(self):
        """Ends its input; its exit status."""
        self.process.stdin.close()
        return self.process.wait(timeout=10)


class ServerOnItsOwn(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="emacspeak-server-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.environment = dict(os.environ, HOME=self.folder)
        self.environment.pop("TALVERN_PORT", None)

    def start_emulator(self):
        emulator = Emulator(self.folder, 0)
        self.addCleanup(emulator.close)
        return emulator

    def test_the_port_comes_from_talvern_conf_as_the_module_reads_it(self):
        emulator = self.start_emulator()
        conf = os.path.join(self.folder, ".config", "speech-dispatcher", "modules")
        os.makedirs(conf)
        with open(os.path.join(conf, "talvern.conf"), "w") as out:
            out.write(f'# the user\'s own\nTalvernPort "{emulator.port}"\n')
        server = Server(self.folder, environment=self.environment)
        server.send("q {from the configuration}\nd\n")
        self.assertTrue(wait_for(lambda: "from the configuration" in emulator.spoken(), 10), server.log())
        self.assertEqual(server.end(), 0)
        self.assertIn(f"speaking on {emulator.port} (from talvern.conf)", server.log())

    @unittest.skipIf(os.path.exists("/etc/speech-dispatcher/modules/talvern.conf"),
                     "the system's talvern.conf names a port")
    def test_without_a_port_the_emulator_speaks(self):
        # The emulator keeps its transcript in a folder of its own, gone with it.
        temporary = os.path.join(self.folder, "tmp")
        os.makedirs(temporary)
        server = Server(self.folder, environment=dict(self.environment, TMPDIR=temporary))
        self.assertTrue(wait_for(lambda: "speaking on" in server.log(), 10), server.log())
        self.assertIn("(from the emulator)", server.log())

        def transcripts():
            return [name for name in os.listdir(temporary) if name.startswith("talvern-")]

        self.assertEqual(len(transcripts()), 1)
        server.send("q {heard from the emulator}\nd\n")
        self.assertEqual(server.end(), 0)
        self.assertNotIn("cannot", server.log())
        self.assertEqual(transcripts(), [])

    def test_a_missing_device_is_said_once_and_used_once_it_is_there(self):
        link = os.path.join(self.folder, "tty")
        server = Server(self.folder, ["--no-sounds", "--port", link + ":9600,n,8,1"], self.environment)
        for n in range(5):
            server.send(f"q {{nobody hears {n}}}\nd\n")
        self.assertTrue(wait_for(lambda: "looking for it again" in server.log(), 10), server.log())
        emulator = self.start_emulator()
        self.assertEqual(emulator.link, link)
        self.assertTrue(wait_for(lambda: "speaking on" in server.log(), 10), server.log())
        server.send("q {found it}\nd\n")
        self.assertTrue(wait_for(lambda: "found it" in emulator.spoken(), 10), server.log())
        self.assertEqual(server.end(), 0)
        self.assertEqual(server.log().count("cannot open"), 1, server.log())
        self.assertNotIn("nobody hears", emulator.spoken())

    def test_the_session_starts_from_the_drivers_settings(self):
        # No settings file beside the build's library: the driver's own
        # defaults, speed 5, pitch 8 and volume 9, which rate 75 keeps.
        emulator = self.start_emulator()
        server = Server(self.folder, ["--no-sounds", "--port", emulator.port], self.environment)
        server.send("tts_sync_state none 0 0 1 75\nq {first words}\nd\n")
        self.assertTrue(wait_for(lambda: "first words" in emulator.spoken(), 10), server.log())
        opening = emulator.received().split("first words")[0]
        for setting in (" @W5 ", " @F8 ", " @A9 "):
            self.assertIn(setting, opening)
        self.assertEqual(server.end(), 0)

    def test_input_it_cannot_use_is_logged_and_skipped(self):
        emulator = self.start_emulator()
        # Sounds as by default: where there is no sound output (or no such
        # file, or a tone too short to hear), left out without a word.
        server = Server(self.folder, ["--port", emulator.port], self.environment)
        server.send(b"q {" + b"x" * (1 << 20) + b"}\n")
        server.send(b"p /no/such.wav\na /no/such.wav\nt 440 1\n")
        server.send(b"q {unbalanced\nno_such_command 1\nq {caf\xe9 ok}\nd\n")
        self.assertTrue(wait_for(lambda: "caf ok" in emulator.spoken(), 10), server.log())
        self.assertNotIn("xxx", emulator.received())
        self.assertEqual(server.end(), 0)
        told = [line.split(": ", 1)[1] for line in server.log().splitlines()]
        self.assertEqual(told[1:-1], [
            "a line of 1048580 bytes is longer than any command: skipped",
            "unbalanced braces, line skipped: q {unbalanced",
            "unknown command \"no_such_command\": skipped",
            "a byte that is not UTF-8 left out: q {caf ok}"])

    def test_the_end_of_input_silences_and_closes_the_device(self):
        emulator = Emulator(self.folder, 1, ["--json"])
        self.addCleanup(emulator.close)
        server = Server(self.folder, ["--no-sounds", "--port", emulator.port], self.environment)
        server.send("q {" + "a long text that is still being spoken " * 20 + "}\nd\n")
        self.assertTrue(wait_for(lambda: "still" in emulator.spoken(), 10), server.log())
        self.assertEqual(server.end(), 0)
        self.assertIn("end of input: the synthesizer's port closed", server.log())
        received = emulator.received()
        self.assertEqual(received[-1], "\x18", repr(received[-40:]))


if __name__ == "__main__":
    unittest.main()
