"""The add-on built without its DLLs, unpacked, with the Linux builds of the
host core and the driver library (and the add-on's settings file, by the
name the Linux library looks for) beside the driver, where NVDA finds the
DLLs: how the tests and the benchmarks load the driver as NVDA does."""

import os
import tempfile
import zipfile


def unpacked_addon(addon, host_core, library):
    """The folder to put on sys.path, as NVDA puts an add-on's, so that
    synthDrivers.talvern is the add-on's driver."""
    folder = tempfile.mkdtemp(prefix="nvda-addon-")
    with zipfile.ZipFile(addon) as archive:
        archive.extractall(folder)
    package = os.path.join(folder, "synthDrivers", "talvern")
    os.symlink(host_core, os.path.join(package, "libtalvern_host.so"))
    os.symlink(library, os.path.join(package, "libtalvern.so"))
    os.rename(os.path.join(package, "talvern.TVS"), os.path.join(package, "libtalvern.TVS"))
    return folder
