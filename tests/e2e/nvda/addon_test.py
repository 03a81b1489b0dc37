"""The built NVDA add-on as NVDA and its Add-on Store read it: a zip whose
manifest.ini NVDA parses with configobj against the keys it takes and
whose values pass the store's checks that need no submission (from its
published validation rules), a driver package in synthDrivers/, the readme
the manifest names (AddonTest); and its 64-bit DLLs, which the add-on's host
core loads under wine64 (PackagedDllTest).

    addon_test.py ADDON [AddonTest] [-v]

The environment gives ADDON_CORE_CHECK (the 64-bit addon_core_check.exe)
and the wine64 prefix in WINEPREFIX; without ADDON_CORE_CHECK the Wine
check is skipped."""

import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

from configobj import ConfigObj, flatten_errors
from validate import ValidateError, Validator

ADDON = None
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
PACKAGE = "synthDrivers/talvern/"

# The manifest's keys and their types, as NVDA's developer guide gives them: the
# API versions are year.major.minor.
MANIFEST_KEYS = """
name = string()
summary = string()
description = string(default=None)
author = string()
version = string()
changelog = string(default=None)
url = string(default=None)
docFileName = string(default=None)
minimumNVDAVersion = api_version(default="0.0.0")
lastTestedNVDAVersion = api_version(default="0.0.0")
""".strip().splitlines()


# The store's rules for an add-on's name, and for its version: two or three
# numbers.
STORE_NAME = re.compile(r"^[A-Za-z][A-Za-z0-9\-_]*[A-Za-z0-9]$")
STORE_VERSION = re.compile(r"^\d+\.\d+(\.\d+)?$")
# An NVDA API version names a release: year.N.0, N from 1 to 4.
NVDA_API_VERSION = re.compile(r"^20\d\d\.[1-4]\.0$")


def api_version(value):
    match = re.fullmatch(r"(\d{4})\.(\d+)(?:\.(\d+))?", str(value))
    if not match:
        raise ValidateError(f"not an NVDA API version: {value!r}")
    return tuple(int(part or 0) for part in match.groups())


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as cmake:
        return re.search(r"project\(talvern VERSION ([0-9.]+)", cmake.read()).group(1)


def pe_machine(data):
    """The machine field of a PE file's header."""
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        raise AssertionError("not a PE file")
    return struct.unpack_from("<H", data, offset + 4)[0]


class AddonTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(ADDON)
        cls.names = set(cls.zip.namelist())

    @classmethod
    def tearDownClass(cls):
        cls.zip.close()

    def manifest(self):
        manifest = ConfigObj(io.BytesIO(self.zip.read("manifest.ini")), configspec=MANIFEST_KEYS,
                             encoding="utf-8", default_encoding="utf-8")
        result = manifest.validate(Validator({"api_version": api_version}), preserve_errors=True)
        self.assertIs(result, True, flatten_errors(manifest, result))
        return manifest

    def test_the_manifest_reads_as_nvda_reads_it(self):
        manifest = self.manifest()
        self.assertEqual(manifest["name"], "talvern")
        for key in ("summary", "description", "author", "url", "changelog"):
            self.assertIsInstance(manifest[key], str, key)
            self.assertTrue(manifest[key].strip(), key)
        self.assertEqual(manifest["version"], project_version())
        # The say-all by sentence of NVDA 2026.3 is what the driver's tests model.
        self.assertEqual(manifest["lastTestedNVDAVersion"], (2026, 3, 0))
        self.assertLessEqual(manifest["minimumNVDAVersion"], manifest["lastTestedNVDAVersion"])

    def test_every_string_of_the_manifest_is_quoted_as_nvdas_guide_writes_it(self):
        for line in self.zip.read("manifest.ini").decode("utf-8").splitlines():
            if line.strip():
                self.assertRegex(line, r'^\w+ = ".*"$')

    def test_the_store_takes_the_manifest(self):
        manifest = self.manifest()
        for key in ("name", "summary", "author", "version"):
            self.assertIn(key, manifest)
        self.assertRegex(manifest["name"], STORE_NAME)
        self.assertRegex(manifest["version"], STORE_VERSION)
        self.assertEqual(os.path.basename(ADDON), f"{manifest['name']}-{manifest['version']}.nvda-addon")
        raw = ConfigObj(io.BytesIO(self.zip.read("manifest.ini")), encoding="utf-8")
        for key in ("minimumNVDAVersion", "lastTestedNVDAVersion"):
            self.assertRegex(raw[key], NVDA_API_VERSION, key)
        self.assertTrue(manifest["url"].startswith("https://"))

    def test_the_driver_package_holds_its_modules_and_the_settings_file(self):
        for name in ("__init__.py", "host_core.py", "speech_items.py", "language_codes.py", "talvern.TVS"):
            self.assertIn(PACKAGE + name, self.names)
        # NVDA imports synthDrivers.NAME, NAME being the driver's name.
        self.assertIn('name = "talvern"', self.zip.read(PACKAGE + "__init__.py").decode())
        self.assertEqual({name for name in self.names if not name.startswith(PACKAGE)},
                         {"manifest.ini", "doc/en/readme.html"})

    def test_the_readme_is_the_guides_nvda_section(self):
        self.assertEqual(self.manifest()["docFileName"], "readme.html")
        readme = self.zip.read("doc/en/readme.html").decode("utf-8")
        self.assertIn("<h2>NVDA", readme)
        self.assertIn("Select Synthesizer", readme)
        self.assertNotIn("speech-dispatcher", readme.lower())


class PackagedDllTest(unittest.TestCase):
    """The packaged add-on's DLLs."""

    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(ADDON)

    @classmethod
    def tearDownClass(cls):
        cls.zip.close()

    def test_the_dlls_are_for_64_bit_windows(self):
        for name in ("talvern.dll", "talvern_host.dll"):
            self.assertEqual(pe_machine(self.zip.read(PACKAGE + name)), 0x8664, name)

    @unittest.skipUnless(os.environ.get("ADDON_CORE_CHECK"), "no 64-bit addon_core_check.exe given")
    def test_the_host_core_loads_the_driver_dll_under_wine64(self):
        folder = tempfile.mkdtemp(prefix="nvda-addon-wine-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.zip.extractall(folder)
        package = os.path.join(folder, "synthDrivers", "talvern")
        check = subprocess.run(["wine", os.environ["ADDON_CORE_CHECK"], "Z:" + package.replace("/", "\\")],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120,
                               env=dict(os.environ, WINEDEBUG="-all"))
        output = check.stdout.decode(errors="replace")
        self.assertEqual(check.returncode, 0, output)
        # The interface the add-on's driver was written for.
        wanted = re.search(r"^INTERFACE_VERSION = (\d+)$", self.zip.read(PACKAGE + "host_core.py").decode(),
                           re.MULTILINE).group(1)
        self.assertRegex(output, rf"interface {wanted}\b")


if __name__ == "__main__":
    ADDON = sys.argv.pop(1)
    unittest.main()
