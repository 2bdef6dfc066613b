#!/usr/bin/env python3
"""Writes the manual pages tessellate(1) and tessellate-cli(1) from the
README, so the pages and the README never say different things.

The README's "Command-line tools" section is a list: the item of the editor
(`tessellate [LEVEL | /convert:LEVEL]`) goes to tessellate(1), the items of
the command-line tool go to tessellate-cli(1), one entry per command form
(an item that describes several forms, "`tessellate-cli info ...` prints ...
`tessellate-cli convert ...` rewrites ...", is cut before each form), and the
exit codes item goes to both. tessellate(1) also carries the sections "The
editor window" and "Where files live".

Usage: make_man_pages.py README.md OUT_DIR
"""
import os
import re
import sys

VERSION = "1.00"
SECTIONS_FOR_EDITOR = ("The editor window", "Where files live")
COMMAND_FORM = re.compile(r"(?=`tessellate-cli [a-z][a-z-]*[ `])")


def sections(markdown):
    """{title: [lines]} of the "## " sections."""
    found, title = {}, None
    for line in markdown.splitlines():
        if line.startswith("## "):
            title = line[3:].strip()
            found[title] = []
        elif title is not None:
            found[title].append(line)
    return found


def blocks(lines):
    """The section's paragraphs and list items, each as one line of text,
    with a flag telling list items apart."""
    out, current, item = [], [], False
    for line in lines + [""]:
        if not line.strip() or line.startswith("- "):
            if current:
                out.append((" ".join(current), item))
            current, item = [], line.startswith("- ")
            if item:
                current = [line[2:].strip()]
        else:
            current.append(line.strip())
    return out


def escape(text, code=False):
    """Plain text for roff: backslashes, the few non-ASCII marks the README
    uses and, in code, dashes as minus signs (so options copy as typed)."""
    text = text.replace("\\", "\\e")
    if code:
        text = text.replace("-", "\\-")
    for mark, roff in (("\u2014", "\\(em"), ("\u2013", "\\(en"), ("\u00d7", "\\(mu"), ("\u2192", "\\(->"),
                       ("\u2026", "..."), ("\u2190", "\\(<-")):
        text = text.replace(mark, roff)
    return text


def inline(text):
    """Markdown's code spans and bold to roff fonts."""
    parts = re.split(r"(`[^`]*`|\*\*[^*]+\*\*)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append("\\fB" + escape(part[1:-1], code=True) + "\\fR")
        elif part.startswith("**") and part.endswith("**"):
            out.append("\\fB" + escape(part[2:-2]) + "\\fR")
        else:
            out.append(escape(part))
    return "".join(out)


def line_safe(text):
    """A text line that roff must not read as a request."""
    return "\\&" + text if text[:1] in (".", "'") else text


def paragraph(text):
    return [".PP", line_safe(inline(text))]


def tagged(tag, body):
    return [".TP", line_safe(inline(tag)), line_safe(inline(body))]


def command_forms(text):
    """Splits an item at each `tessellate-cli COMMAND ...` form: the text
    before the first form, then (form, what follows it) pairs."""
    pieces = COMMAND_FORM.split(text)
    intro, forms = pieces[0].strip(), []
    for piece in pieces[1:]:
        end = piece.index("`", 1) + 1
        forms.append((piece[:end], piece[end:].strip()))
    return intro, forms


def header(name, summary):
    return ['.TH %s 1 "" "Tessellate %s" "User Commands"' % (name.upper(), VERSION),
            ".SH NAME", "%s \\- %s" % (name, summary)]


def editor_page(readme):
    found = sections(readme)
    items = blocks(found["Command-line tools"])
    editor = next(text for text, item in items if item and text.startswith("`tessellate ["))
    exit_codes = next(text for text, item in items if item and text.startswith("Exit codes"))
    synopsis, description = command_form_of(editor)
    page = header("tessellate", "level editor for a 2D tile-based platform game")
    page += [".SH SYNOPSIS", line_safe(inline(synopsis)), ".SH DESCRIPTION"]
    page += paragraph(blocks(found_intro(readme))[0][0])
    page += paragraph(description)
    for title in SECTIONS_FOR_EDITOR:
        page.append(".SH " + title.upper())
        for text, item in blocks(found[title]):
            page += [".IP \\(bu 2", line_safe(inline(text))] if item else paragraph(text)
    page += [".SH EXIT STATUS"] + paragraph(exit_codes)
    page += [".SH SEE ALSO", "\\fBtessellate\\-cli\\fR(1)"]
    return page


def command_form_of(item):
    """`form` \u2014 description: the form and the description."""
    end = item.index("`", 1) + 1
    description = item[end:].lstrip(" \u2014-").strip()
    return item[:end], description[:1].upper() + description[1:]


def found_intro(readme):
    """The README's opening paragraphs, before its first section."""
    return readme.split("\n## ", 1)[0].splitlines()[1:]


def cli_page(readme):
    items = blocks(sections(readme)["Command-line tools"])
    page = header("tessellate-cli", "the Tessellate level editor's core without a window, for scripts")
    page += [".SH SYNOPSIS", "\\fBtessellate\\-cli\\fR \\fICOMMAND\\fR [\\fIARGUMENTS\\fR]",
             ".br", "\\fBtessellate\\-cli\\fR [\\fICOMMAND\\fR] \\fB\\-\\-help\\fR", ".SH DESCRIPTION"]
    commands, exit_codes = [], None
    for text, item in items:
        if not item:
            continue
        if text.startswith("`tessellate-cli` "):
            intro, forms = command_forms(command_form_of(text)[1])
            page += paragraph(intro)
            commands += forms
        elif text.startswith("`tessellate-cli "):
            intro, forms = command_forms(text)
            commands += forms
        elif text.startswith("Exit codes"):
            exit_codes = text
    page.append(".SH COMMANDS")
    for form, body in commands:
        page += tagged(form, body)
    if exit_codes:
        page += [".SH EXIT STATUS"] + paragraph(exit_codes)
    page += [".SH SEE ALSO", "\\fBtessellate\\fR(1)"]
    return page


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    with open(argv[1], encoding="utf-8") as f:
        readme = f.read()
    os.makedirs(argv[2], exist_ok=True)
    for name, page in (("tessellate.1", editor_page(readme)), ("tessellate-cli.1", cli_page(readme))):
        with open(os.path.join(argv[2], name), "w", encoding="utf-8") as f:
            f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main(sys.argv)
