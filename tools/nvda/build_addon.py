#!/usr/bin/python3
"""Builds the NVDA add-on, a zip that NVDA installs: manifest.ini, the
driver package synthDrivers/talvern/ with the 64-bit driver DLL, its
settings file and the host core's DLL, and doc/en/readme.html from the
NVDA section of docs/screen-readers.md.

    build_addon.py VERSION OUTPUT [--binaries FOLDER]

FOLDER is the 64-bit build's folder holding talvern.dll and
talvern_host.dll. Without it the add-on holds no DLLs: the Linux tests
put the Linux builds beside the driver in their place."""

import argparse
import html
import os
import re
import zipfile

import markdown

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PACKAGE = "synthDrivers/talvern/"
# The host core's table of the device's languages and their tags, which
# the driver needs as NVDA's language codes.
LANGUAGE_TABLE = os.path.join(SOURCE, "tools", "host", "text", "language_table.cpp")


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


def nvda_language_code(tag):
    """A tag of the core's table ("en-us", "de") as NVDA writes languages:
    en_US, de."""
    primary, _, region = tag.partition("-")
    return primary + ("_" + region.upper() if region else "")


def language_codes_module():
    """The driver's module that names each device language in NVDA's
    codes, made from the core's table so that it is written once: the
    first row of a name gives its tag, as in the core."""
    with open(LANGUAGE_TABLE, encoding="utf-8") as table:
        rows = re.findall(r'\{"([a-z0-9-]+)", "([^"]+)"\}', table.read())
    if not rows:
        raise SystemExit(f"no language rows in {LANGUAGE_TABLE}")
    codes = {}
    for tag, name in rows:
        codes.setdefault(name, nvda_language_code(tag))
    lines = "".join(f"    {name!r}: {code!r},\n" for name, code in codes.items())
    return ('"""The device\'s languages, by the names the host core lists, as NVDA\'s\n'
            'language codes. Made by build_addon.py from the core\'s table."""\n\n'
            f"NVDA_LANGUAGE_CODES = {{\n{lines}}}\n")


def main():
    parser = argparse.ArgumentParser(description="Builds the NVDA add-on.")
    parser.add_argument("version")
    parser.add_argument("output")
    parser.add_argument("--binaries", help="the folder of the 64-bit talvern.dll and talvern_host.dll")
    arguments = parser.parse_args()
    with open(os.path.join(HERE, "manifest.ini"), encoding="utf-8") as template:
        manifest = template.read().replace("@VERSION@", arguments.version)
    driver_folder = os.path.join(HERE, "synthDrivers", "talvern")
    output = arguments.output
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as addon:
        addon.writestr("manifest.ini", manifest)
        for name in sorted(os.listdir(driver_folder)):
            if name.endswith(".py"):
                addon.write(os.path.join(driver_folder, name), PACKAGE + name)
        addon.writestr(PACKAGE + "language_codes.py", language_codes_module())
        if arguments.binaries:
            for name in ("talvern.dll", "talvern_host.dll"):
                addon.write(os.path.join(arguments.binaries, name), PACKAGE + name)
        addon.write(os.path.join(SOURCE, "config", "talvern.TVS"), PACKAGE + "talvern.TVS")
        addon.writestr("doc/en/readme.html", readme_html(arguments.version))
    os.replace(partial, output)


if __name__ == "__main__":
    main()
