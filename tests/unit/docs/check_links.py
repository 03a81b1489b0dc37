#!/usr/bin/python3
"""Every relative link in README.md and docs/ leads to a file of the
checkout, and a link to a heading (FILE.md#heading) to a heading there, as a
forge and a plain checkout both read them.

    check_links.py SOURCE_DIR
"""

import glob
import os
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
INLINE_CODE = re.compile(r"`[^`]*`")


def prose_lines(text):
    """The lines outside code blocks (fenced, or indented by four spaces after a blank line)."""
    fenced = False
    indented = False
    previous_blank = True
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if not line.strip():
            previous_blank = True
            continue
        if line.startswith("    ") and (previous_blank or indented) and not line.lstrip().startswith(("-", "|")):
            indented = True
        else:
            indented = False
        previous_blank = False
        if not fenced and not indented:
            yield number, INLINE_CODE.sub("", line)


def anchors(path):
    """The anchors a forge gives the headings of a Markdown file."""
    with open(path, encoding="utf-8") as source:
        headings = [line.lstrip("#").strip() for _, line in prose_lines(source.read()) if line.startswith("#")]
    return {re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-") for heading in headings}


def broken_links(source_dir):
    files = [os.path.join(source_dir, "README.md")] + sorted(glob.glob(os.path.join(source_dir, "docs", "*.md")))
    for path in files:
        with open(path, encoding="utf-8") as source:
            text = source.read()
        for number, line in prose_lines(text):
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue  # a web address
                file_part, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                where = f"{os.path.relpath(path, source_dir)}:{number}: {target}"
                if not os.path.exists(linked):
                    yield f"{where}: no such file"
                elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
                    yield f"{where}: no such heading"


def main(source_dir):
    broken = list(broken_links(source_dir))
    for line in broken:
        print(line)
    return 1 if broken else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
