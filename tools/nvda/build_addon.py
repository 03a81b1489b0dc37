#!/usr/bin/python3
"""Builds the NVDA add-on, a zip that NVDA installs: manifest.ini, the
driver package synthDrivers/talvern/ with the 64-bit driver DLL, its
settings file and the host core's DLL, and doc/en/readme.html from the
NVDA section of docs/screen-readers.md.

    build_addon.py VERSION BINARIES OUTPUT

BINARIES is the 64-bit build's folder holding talvern.dll and
talvern_host.dll."""

import html
import os
import sys
import zipfile

import markdown

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PACKAGE = "synthDrivers/talvern/"


def nvda_section(guide):
    """The screen readers' guide's "## NVDA" section, its heading included."""
    lines = guide.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("## NVDA"))
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
    return "\n".join(lines[start:end])


def readme_html(version):
    with open(os.path.join(SOURCE, "docs", "screen-readers.md"), encoding="utf-8") as source:
        body = markdown.markdown(nvda_section(source.read()))
    title = html.escape(f"talvern {version}: the TALVERN synthesizer in NVDA")
    return (f'<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>{title}</title>\n'
            f"</head>\n<body>\n{body}\n</body>\n</html>\n")


def main(version, binaries, output):
    with open(os.path.join(HERE, "manifest.ini"), encoding="utf-8") as template:
        manifest = template.read().replace("@VERSION@", version)
    driver_folder = os.path.join(HERE, "synthDrivers", "talvern")
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as addon:
        addon.writestr("manifest.ini", manifest)
        for name in sorted(os.listdir(driver_folder)):
            if name.endswith(".py"):
                addon.write(os.path.join(driver_folder, name), PACKAGE + name)
        for name in ("talvern.dll", "talvern_host.dll"):
            addon.write(os.path.join(binaries, name), PACKAGE + name)
        addon.write(os.path.join(SOURCE, "config", "talvern.TVS"), PACKAGE + "talvern.TVS")
        addon.writestr("doc/en/readme.html", readme_html(version))
    os.replace(partial, output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
