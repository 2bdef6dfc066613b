#!/usr/bin/env python3
"""Fails when a core folder reaches upwards or into Qt, or when a view or a
dialog reaches into the application.

The core (everything the command-line tool and the fuzzers link) must build
without Qt and must never depend on the widgets, the application or the
command-line tool. Each core folder lists the folders it may include; any other
project include, and any Qt header, is reported with its file and line. Views
and dialogs sit below the application: they talk to it through the interfaces
they are given, never by including it.
"""
import pathlib
import re
import sys

# Arrows go down only: a folder may include itself and the folders named here.
ALLOWED = {
    "platform": set(),
    "codec": set(),
    "commands": set(),
    "image": {"platform"},
    "events": {"platform"},
    "tileset": {"platform", "codec", "image"},
    "drawing": {"platform", "codec", "image", "tileset"},
    "level": {"platform", "codec", "image", "tileset", "drawing", "events"},
    "tmx": {"platform", "codec", "image", "tileset", "drawing", "events", "level"},
}

# Qt folders above the core, and the folders they must not include.
FORBIDDEN_FOR_UI = {
    "views": {"app", "cli"},
    "dialogs": {"app", "cli"},
}

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z_]+)/')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*|q[a-z]*\.h)>")


def sources(root: pathlib.Path):
    for path in sorted(root.rglob("*")):
        if path.suffix in (".h", ".cpp"):
            yield path, path.read_text(encoding="latin-1").splitlines()


def problems(src: pathlib.Path):
    for folder, forbidden in FORBIDDEN_FOR_UI.items():
        for path, lines in sources(src / folder):
            for number, line in enumerate(lines, 1):
                match = PROJECT_INCLUDE.match(line)
                if match and match.group(1) in forbidden:
                    yield (f"{path.relative_to(src.parent)}:{number}: '{folder}' may not include "
                           f"'{match.group(1)}/': {line.strip()}")
    for folder, allowed in ALLOWED.items():
        root = src / folder
        if not root.is_dir():
            continue
        for path, lines in sources(root):
            for number, line in enumerate(lines, 1):
                where = f"{path.relative_to(src.parent)}:{number}"
                if SYSTEM_INCLUDE.match(line):
                    yield f"{where}: core folder '{folder}' includes a Qt header: {line.strip()}"
                match = PROJECT_INCLUDE.match(line)
                if match and match.group(1) != folder and match.group(1) not in allowed:
                    yield f"{where}: '{folder}' may not include '{match.group(1)}/': {line.strip()}"


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2] / "src")
    found = list(problems(src))
    for line in found:
        print(line)
    print(f"layering: {len(found)} wrong include(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
