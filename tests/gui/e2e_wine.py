#!/usr/bin/env python3
# Uses the real Trawlix.exe under Wine with real input on the current X
# display: a folder typed into Wine's folder chooser, a scan whose list is
# the GTK build's on the same folder, the list copied and saved, arguments
# that change nothing, and a close request during a long scan. Every wait
# ends on what it waits for, bounded by the test's timeout.
# Usage: e2e_wine.py OUTPUT_FOLDER GTK_TRAWLIX COMMAND...
# where COMMAND runs Trawlix.exe under Wine: env, the variables that name the
# test's own Wine prefix, wine, and the program.
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import e2e_scan
from x_session import OnTheScreen, Program, Screen, gauge_fill, wait_until, write_png, xdotool

OUTPUT = GTK_PROGRAM = None
COMMAND = []
SESSION = Path(__file__).resolve().parents[2] / "scripts" / "wine-session.sh"

# What ctest takes for a skipped test.
SKIPPED = 77
WIDTH, HEIGHT = 445, 512
# Centres of the controls clicked, in the dialog's client area, which is the
# whole window: with no window manager Wine draws no frame.
SELECT_FOLDER, SCAN, SAVE, TO_CLIPBOARD = (376, 42), (375, 112), (375, 339), (375, 375)
FOLDER_BOX, PATTERN_BOX = (170, 42), (200, 77)


def make_tree(root):
    """Files in nested folders, some addresses in several of them."""
    files = {
        "a.txt": "ann@mail.com and bob@work.org",
        "notes.dat": "carl@mail.net, ann@mail.com",
        "sub/b.txt": "dora@exa.io\r\neve@why.info\r\n",
        "sub/deep/c.txt": "frank@deep.example.org bob@work.org",
        "sub/deep/empty.txt": "",
        "other/d.eml": "To: gina@post.example.com\nCc: hal@post.example.com\n",
    }
    for name, text in files.items():
        path = Path(root, name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def make_many_files(root, folders, files_per_folder):
    """Mostly empty files, so that many take no room; every 40th holds an
    address."""
    number = 0
    for folder in range(folders):
        path = Path(root, f"folder{folder:03}")
        path.mkdir(parents=True)
        for _ in range(files_per_folder):
            text = f"to user{number}@host.example.org\n" if number % 40 == 0 else ""
            (path / f"file{number:05}.txt").write_text(text)
            number += 1


def lines(text):
    return text.splitlines()


def titled_windows(screen, pid):
    """The process's shown windows that have a title, each with it."""
    return [(window, title) for window, title in screen.shown_windows(pid) if title]


def wine_session(action):
    """Starts the test's Wine prefix's session on this display, or ends it.
    Its desktop process keeps the display it started on and answers for the
    clipboard there, so one started elsewhere would leave this run's copies
    unseen; and a session that a program of the test started would keep the
    program's output open until the session's end."""
    subprocess.run([SESSION, action, *COMMAND[:-1]], check=True)


def windows_path(path):
    """The path as Wine names it for a program, from its drive mapping
    (the root of the file system is drive Z:)."""
    result = subprocess.run([*COMMAND[:-1], "winepath", "-w", str(path)], capture_output=True, check=True)
    return result.stdout.decode().strip()


class WineTrawlix(Program):
    """One run of Trawlix.exe, with a user's hands on it."""

    def __init__(self, screen, folder, arguments=()):
        super().__init__(screen, [*COMMAND, *arguments], cwd=folder)

    def wait_for_dialog(self):
        # The first window shown is the dialog, whatever the arguments.
        self.window, title = self.wait(lambda: next(iter(titled_windows(self.screen, self.process.pid)), None),
                                       "a window")
        if not title.startswith("Trawlix - "):
            raise AssertionError(f"Trawlix.exe showed {title!r} first")
        self.point_at(self.window)

    def chooser(self):
        """The process's shown window other than the dialog."""
        for window, _ in titled_windows(self.screen, self.process.pid):
            if window != self.window:
                return window
        return None

    def point_at(self, window):
        """Rests the pointer in the window, and returns once keys reach it."""
        geometry = window.get_geometry()
        point = self.screen.root.translate_coords(window, geometry.width // 2, geometry.height // 2)
        xdotool("mousemove", str(point.x), str(point.y))
        self.wait(lambda: self.screen.has_keyboard(window), "the keyboard in the window")

    def pixels(self):
        return self.screen.pixels(self.window, WIDTH, HEIGHT)

    def photograph(self, window, name):
        geometry = window.get_geometry()
        write_png(OUTPUT / name, self.screen.pixels(window, geometry.width, geometry.height))

    def type_into_chooser(self, button, text, screenshot):
        """Opens the chooser, types the text into the name field that has the
        keyboard when it opens, accepts it with Return and waits for the
        chooser to go."""
        self.click(button)
        chooser = self.wait(self.chooser, "a chooser")
        self.point_at(chooser)
        self.photograph(chooser, screenshot)
        xdotool("type", "--delay", "20", text)
        xdotool("key", "Return")
        self.wait(lambda: self.chooser() is None, "the chooser to go")

    def copy_box(self, position):
        self.click(position)
        xdotool("key", "ctrl+a", "ctrl+c")

    def box(self):
        """The address box's text, copied by "To clipboard" once it holds one."""
        return self.copied(lambda: self.click(TO_CLIPBOARD), "a copy of the address box")



def gtk_list(folder, home):
    """The list that the GTK build shows after a scan of the folder, driven
    with real input as its own end-to-end test drives it."""
    os.makedirs(home)
    e2e_scan.PROGRAM = GTK_PROGRAM
    screen = Screen()
    program = e2e_scan.Trawlix(screen, home)
    try:
        program.choose_folder(folder)
        # The box is empty until the scan has ended.
        nothing = "nothing copied from the box"
        subprocess.run(["xclip", "-selection", "clipboard"], input=nothing.encode(), check=True)
        program.click(e2e_scan.SCAN)

        def listed():
            text = program.copied_box()
            return text if text and text != nothing else None
        shown = wait_until(listed, "the GTK build's list", program.process)
        program.close()
        returncode = program.process.wait()
    finally:
        if program.process.poll() is None:
            program.process.kill()
        program.process.communicate()
        screen.display.close()
    if returncode != 0:
        raise AssertionError(f"the GTK build ended with {returncode}")
    return shown


class WineAsAUser(OnTheScreen):
    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="trawlix-wine-e2e-"))
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def start(self, arguments=()):
        program = WineTrawlix(self.screen, self.home, arguments)
        self.addCleanup(program.end)
        program.wait_for_dialog()
        return program

    def test_choose_scan_copy_save_close(self):
        folder = self.home / "mail"
        make_tree(folder)
        gtk = gtk_list(str(folder), str(self.home / "gtk-home"))
        saved = self.home / "saved" / "addresses.txt"
        saved.parent.mkdir()
        program = self.start()

        # The chooser takes the typed path as it is, with no other step.
        typed = windows_path(folder)
        self.assertTrue(typed.startswith("Z:\\"), typed)
        program.type_into_chooser(SELECT_FOLDER, typed, "e2e_wine_folder_chooser.png")
        self.assertEqual(program.copied(lambda: program.copy_box(FOLDER_BOX), "a copy of the folder box"), typed)

        # Windows lists a folder in its own order, so the lists compare as sets.
        program.click(SCAN)
        shown = program.box()
        write_png(OUTPUT / "e2e_wine_after_scan.png", program.pixels())
        self.assertEqual(sorted(lines(shown)), sorted(set(lines(shown))), "an address shown twice")
        self.assertEqual(set(lines(shown)), set(lines(gtk)))
        self.assertEqual(len(lines(shown)), 8)

        # The box's lines end with CR LF in the saved file; once a later copy
        # has been handled, the save is done.
        program.type_into_chooser(SAVE, windows_path(saved), "e2e_wine_save_chooser.png")
        self.assertEqual(program.box(), shown)
        self.assertEqual(saved.read_bytes(), shown.replace("\n", "\r\n").encode())

        program.close()
        self.assertEqual(program.finish()[0], 0)

    def test_arguments_change_nothing(self):
        program = self.start(["--help", "/x", "file.txt"])
        write_png(OUTPUT / "e2e_wine_arguments.png", program.pixels())
        # The folder box is empty, so its copy puts nothing on the clipboard;
        # the pattern box's copy comes after it.
        taken = program.clipboard.count()
        program.copy_box(FOLDER_BOX)
        patterns = program.copied(lambda: program.copy_box(PATTERN_BOX), "a copy of the pattern box")
        self.assertEqual(patterns, "*.*")
        self.assertEqual(program.clipboard.count(), taken + 1, "the folder box was not empty")
        program.close()
        self.assertEqual(program.finish()[0], 0)
        self.assertEqual(sorted(os.listdir(self.home)), [])

    def test_close_during_a_long_scan_ends_after_it(self):
        folder = self.home / "many"
        make_many_files(folder, 40, 100)
        program = self.start()
        typed = windows_path(folder)
        program.type_into_chooser(SELECT_FOLDER, typed, "e2e_wine_folder_chooser_many.png")
        self.assertEqual(program.copied(lambda: program.copy_box(FOLDER_BOX), "a copy of the folder box"), typed)

        last_frame = self.screen.keep_last_frame(program.window)
        program.click(SCAN)

        # A scan's gauge only grows, so once it is seen past the range the
        # wait is for, the wait can only fail.
        def under_way():
            fill = gauge_fill(program.pixels())
            if fill >= 0.5:
                raise AssertionError(f"the gauge was first seen at {fill:.2f}, past the half that the close "
                                     "request must come before")
            return fill > 0.05
        program.wait(under_way, "the scan under way")
        program.close()
        print("asked Trawlix.exe to close during its scan; waiting for it to end after the scan",
              file=sys.stderr, flush=True)
        self.assertEqual(program.finish()[0], 0)
        shown = self.screen.pixels(last_frame, WIDTH, HEIGHT)
        write_png(OUTPUT / "e2e_wine_last_frame.png", shown)
        self.assertGreater(gauge_fill(shown), 0.9, "the dialog went before its scan ended")


if __name__ == "__main__":
    OUTPUT, GTK_PROGRAM, COMMAND = Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
    if not os.access(GTK_PROGRAM, os.X_OK):
        print(f"no GTK build at {GTK_PROGRAM!r} to compare with", file=sys.stderr)
        sys.exit(SKIPPED)
    wine_session("start")
    passed = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result.wasSuccessful()
    wine_session("stop")
    sys.exit(0 if passed else 1)
