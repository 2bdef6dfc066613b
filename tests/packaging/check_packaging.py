#!/usr/bin/env python3
"""What a Linux desktop gets from the install: the desktop entry and the
AppStream metadata pass their validators, the manual pages render without
warnings and describe every command the tool has, the bash completion
answers, the thumbnailer command draws a level (also one whose tileset is
missing), and `cmake --install` puts all of it where desktops look.

Usage: check_packaging.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE, BUILD = (os.path.abspath(a) for a in sys.argv[1:3])
BIN = os.path.join(BUILD, "bin")
CLI = os.path.join(BIN, "tessellate-cli")
PACKAGING = os.path.join(SOURCE, "packaging")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kwargs)


def commands():
    """The commands `tessellate-cli --help` lists."""
    listing = run([CLI, "--help"]).stdout.split("commands:\n", 1)[1]
    return [line.split()[0] for line in listing.splitlines() if line.strip()]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


class Validators(unittest.TestCase):
    def test_desktop_entry(self):
        result = run(["desktop-file-validate", os.path.join(PACKAGING, "tessellate.desktop")])
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_appstream_metadata(self):
        result = run(["appstreamcli", "validate", "--no-net",
                      os.path.join(PACKAGING, "com.kestrelworks.Tessellate.metainfo.xml")])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_mime_types(self):
        result = run(["xmllint", "--noout", os.path.join(PACKAGING, "tessellate-mime.xml")])
        self.assertEqual(result.returncode, 0, result.stderr)


class ManualPages(unittest.TestCase):
    def page(self, name):
        return os.path.join(BUILD, "man", name)

    def test_render_without_warnings(self):
        for name in ("tessellate.1", "tessellate-cli.1"):
            result = run(["man", "--warnings", "-l", self.page(name)],
                         env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat"))
            self.assertEqual(result.returncode, 0, name)
            self.assertEqual(result.stderr, "", name)
            self.assertIn("SYNOPSIS", result.stdout, name)

    def test_every_command_is_described(self):
        with open(self.page("tessellate-cli.1")) as f:
            page = f.read()
        described = set(re.findall(r"^\.TP\n\\fBtessellate\\-cli ([a-z\\-]+)", page, re.M))
        for command in commands():
            self.assertIn(command.replace("-", "\\-"), described, "tessellate-cli(1) does not describe " + command)


class Completion(unittest.TestCase):
    def complete(self, *words):
        script = ("source /usr/share/bash-completion/bash_completion\n"
                  "source %s\n"
                  "COMP_WORDS=(%s); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tessellate_cli\n"
                  "printf '%%s\\n' \"${COMPREPLY[@]}\"\n"
                  % (os.path.join(PACKAGING, "bash-completion", "tessellate-cli"),
                     " ".join("'%s'" % w for w in ("tessellate-cli",) + words)))
        folder = tempfile.mkdtemp(prefix="tsl-complete-")
        try:
            for name in ("a.qmp", "b.qmt", "c.tmx", "d.txt"):
                open(os.path.join(folder, name), "w").close()
            result = run(["bash", "-c", script], cwd=folder, env=dict(os.environ, PATH=BIN + ":" + os.environ["PATH"]))
        finally:
            shutil.rmtree(folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        return sorted(line for line in result.stdout.splitlines() if line)

    def test_registered(self):
        script = "source %s; complete -p tessellate-cli" % os.path.join(PACKAGING, "bash-completion", "tessellate-cli")
        self.assertEqual(run(["bash", "-c", script]).stdout.strip(), "complete -F _tessellate_cli tessellate-cli")

    def test_answers(self):
        cases = [
            (("",), sorted(commands() + ["--help"])),
            (("ex",), ["export-tmx"]),
            (("render", "--z"), ["--zoom"]),
            (("render", "a.qmp", "o.png", "--zoom", ""), ["16", "32", "4", "8"]),
            (("tileset", ""), ["a.qmp", "b.qmt"]),  # a tileset, or the level of --level
            (("import-tmx", ""), ["a.qmp", "c.tmx"]),
            (("info", ""), ["a.qmp"]),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                self.assertEqual(self.complete(*words), expected)


class Thumbnails(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tsl-thumb-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def thumbnail(self, level, size):
        out = os.path.join(self.folder, "thumb.png")
        result = run([CLI, "thumbnail", level, out, "--size", str(size)])
        self.assertEqual(result.returncode, 0, result.stderr)
        return out

    def test_sample_level_fits_the_size(self):
        for size in (128, 256):
            width, height = png_size(self.thumbnail(os.path.join(BIN, "levels", "demo.qmp"), size))
            self.assertEqual(max(width, height), size)
            self.assertGreater(min(width, height), 0)

    def test_a_level_whose_tileset_is_missing_gets_a_picture(self):
        tmx = os.path.join(self.folder, "m.tmx")
        level = os.path.join(self.folder, "borrowed.qmp")
        self.assertEqual(run([CLI, "export-tmx", os.path.join(BIN, "levels", "demo.qmp"), tmx]).returncode, 0)
        with open(tmx) as f:
            text = f.read()
        text, count = re.subn(r'(<property name="tileset" value=")[^"]*(")', r"\g<1>Nowhere.qmt\g<2>", text, count=1)
        self.assertEqual(count, 1)
        with open(tmx, "w") as f:
            f.write(text)
        self.assertEqual(run([CLI, "import-tmx", tmx, level]).returncode, 0)
        picture = self.thumbnail(level, 64)
        pixels = run(["convert", picture, "-alpha", "extract", "-format", "%[fx:maxima]", "info:"]).stdout
        self.assertEqual(float(pixels), 1.0, "the tiles show, in grey")


class Install(unittest.TestCase):
    def test_files_land_where_desktops_look(self):
        prefix = tempfile.mkdtemp(prefix="tsl-install-")
        try:
            result = run(["cmake", "--install", BUILD, "--prefix", prefix], env=dict(os.environ, DESTDIR=""))
            self.assertEqual(result.returncode, 0, result.stderr)
            for path in ("bin/tessellate-cli", "share/man/man1/tessellate.1", "share/man/man1/tessellate-cli.1",
                         "share/bash-completion/completions/tessellate-cli", "share/thumbnailers/tessellate.thumbnailer",
                         "share/mime/packages/tessellate.xml", "share/icons/hicolor/scalable/apps/tessellate.svg",
                         "share/icons/hicolor/48x48/apps/tessellate.png", "share/icons/hicolor/256x256/apps/tessellate.png"):
                self.assertTrue(os.path.exists(os.path.join(prefix, path)), path + " is not installed")
            if os.path.exists(os.path.join(BIN, "tessellate")):
                for path in ("bin/tessellate", "share/applications/tessellate.desktop",
                             "share/metainfo/com.kestrelworks.Tessellate.metainfo.xml"):
                    self.assertTrue(os.path.exists(os.path.join(prefix, path)), path + " is not installed")
            self.assertEqual(png_size(os.path.join(prefix, "share/icons/hicolor/48x48/apps/tessellate.png")), (48, 48))
        finally:
            shutil.rmtree(prefix)


@unittest.skipUnless(shutil.which("dpkg-deb") and shutil.which("cpack"), "dpkg-deb is not installed: no package")
class DebianPackage(unittest.TestCase):
    """The package `make package` builds: its file list, its dependencies,
    and programs that run from where it puts them without any setup."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tsl-deb-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_package_contents_and_a_program_run_from_them(self):
        result = run(["cpack", "-G", "DEB", "-B", self.folder, "-D", "CPACK_OUTPUT_FILE_PREFIX=" + self.folder,
                      "--config", os.path.join(BUILD, "CPackConfig.cmake")], cwd=BUILD)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        packages = [name for name in os.listdir(self.folder) if re.fullmatch(r"tessellate_[^_]+_[a-z0-9]+\.deb", name)]
        self.assertEqual(len(packages), 1, os.listdir(self.folder))
        deb = os.path.join(self.folder, packages[0])

        files = {line.split()[-1].lstrip(".") for line in run(["dpkg-deb", "-c", deb]).stdout.splitlines()}
        for path in ("/usr/bin/tessellate-cli", "/usr/share/tessellate/QMP.ini", "/usr/share/tessellate/TSLHelp/Index.htm",
                     "/usr/share/tessellate/levels/demo.qmp", "/usr/share/tessellate/Grassland.qmt",
                     "/usr/share/man/man1/tessellate-cli.1", "/usr/share/bash-completion/completions/tessellate-cli",
                     "/usr/share/thumbnailers/tessellate.thumbnailer", "/usr/share/mime/packages/tessellate.xml"):
            self.assertIn(path, files)
        self.assertFalse([f for f in files if not f.startswith("/usr/")], "everything under /usr")
        depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
        for library in ("libc6", "zlib1g", "libpng16-16"):
            self.assertIn(library, depends)

        # Unpacked as dpkg would, the tool finds its files with no setup and
        # makes the user's folder from them.
        root = os.path.join(self.folder, "root")
        self.assertEqual(run(["dpkg-deb", "-x", deb, root]).returncode, 0)
        home = os.path.join(self.folder, "home")
        env = dict(os.environ, HOME=home)
        env.pop("XDG_DATA_HOME", None)
        level = os.path.join(root, "usr/share/tessellate/levels/demo.qmp")
        result = run([os.path.join(root, "usr/bin/tessellate-cli"), "info", level, "--no-cells"], env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('"tileCount":', result.stdout)
        self.assertNotIn('"tileCount":0', result.stdout, "the level's tileset is found")
        user = os.path.join(home, ".local/share/Kestrelworks/Tessellate")
        self.assertTrue(os.path.isfile(os.path.join(user, "QMP.ini")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
