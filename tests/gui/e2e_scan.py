#!/usr/bin/env python3
# Uses the real Trawlix with real input on the current X display: a whole
# run-through (folder chooser, scan, clipboard, save chooser, screenshot),
# then clicks and a close request while long scans run.
# Usage: e2e_scan.py PATH_TO_TRAWLIX OUTPUT_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from e2e_start_close import Screen, write_png

PROGRAM = OUTPUT = None

WIDTH, HEIGHT = 451, 537
# Centres of the controls clicked, in the dialog's client area.
SELECT_FOLDER, SCAN, UPDATE, SAVE, TO_CLIPBOARD = (376, 42), (375, 112), (375, 301), (375, 339), (375, 375)
# The gauge's inside, and the row of progress labels.
GAUGE = (26, 105, 289, 18)
PROGRESS_LABELS = (23, 136, 400, 14)
WAIT = 20.0


def is_gauge_fill(r, g, b):
    return b > 180 and r < 120


def walk_order(folder):
    """The files of a walk with "*.*", recursive: a folder's files in the
    order the folder lists them, then its subfolders in that order."""
    entries = os.listdir(folder)
    paths = [os.path.join(folder, name) for name in entries]
    files = [path for path in paths if not os.path.isdir(path)]
    for path in paths:
        if os.path.isdir(path):
            files += walk_order(path)
    return files


def make_tree(root, folders, files_per_folder, address_every):
    """Files of which every address_every-th holds an address of its own;
    returns the list a scan keeps, in its order."""
    number = 0
    for folder in range(folders):
        path = os.path.join(root, f"folder{folder:03}")
        os.makedirs(path)
        for _ in range(files_per_folder):
            with open(os.path.join(path, f"file{number:05}.txt"), "w") as file:
                file.write(f"to user{number}@host.example.org\n" if number % address_every == 0 else "nothing\n")
            number += 1
    addresses = []
    for path in walk_order(root):
        text = Path(path).read_text()
        if "@" in text:
            addresses.append(text.split()[1])
    return addresses


def listing(addresses):
    return "".join(address + "\n" for address in addresses)


def scratch_folder():
    # A memory-backed folder where there is one with room: the long scans
    # walk tens of thousands of files of a page each.
    memory = "/dev/shm"
    roomy = os.access(memory, os.W_OK) and os.statvfs(memory).f_bavail * os.statvfs(memory).f_frsize > 1 << 30
    return tempfile.mkdtemp(prefix="trawlix-e2e-", dir=memory if roomy else None)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def set_clipboard(text):
    subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode(), check=True)


def clipboard():
    try:
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=5)
    except subprocess.TimeoutExpired:
        return None
    return result.stdout.decode() if result.returncode == 0 else None


class Trawlix:
    """One run of the program, with a user's hands on it."""

    def __init__(self, screen, home):
        self.screen = screen
        # The choosers open in the working folder, so they never show the
        # list of recent files, and GTK's settings stay in the run's folder.
        config = Path(home) / "config" / "glib-2.0" / "settings"
        config.mkdir(parents=True)
        (config / "keyfile").write_text("[org/gtk/settings/file-chooser]\nstartup-mode='cwd'\n")
        environment = dict(os.environ, GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=str(Path(home) / "config"))
        self.process = subprocess.Popen([PROGRAM], cwd=home, env=environment, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.window = self.wait_for_window("Trawlix - ")

    def wait_for_window(self, title, present=True, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            window = self.screen.shown_window(self.process.pid, title)
            if (window is not None) == present:
                return window
            if self.process.poll() is not None:
                raise AssertionError(f"Trawlix ended with {self.process.returncode}")
            time.sleep(0.05)
        raise AssertionError(f"window {title!r} {'never showed' if present else 'stayed'}")

    def click(self, position):
        point = self.screen.root.translate_coords(self.window, *position)
        xdotool("mousemove", str(point.x), str(point.y), "click", "1")

    def pixels(self):
        return self.screen.pixels(self.window, WIDTH, HEIGHT)

    def gauge_fill(self):
        x, y, width, height = GAUGE
        row = self.pixels()[y + height // 2]
        return sum(is_gauge_fill(*row[column]) for column in range(x, x + width)) / width

    def progress_labels(self):
        x, y, width, height = PROGRESS_LABELS
        return [row[x:x + width] for row in self.pixels()[y:y + height]]

    def wait_for_gauge(self, test, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while not test(self.gauge_fill()):
            if time.monotonic() > deadline:
                raise AssertionError("the gauge never got there")
            time.sleep(0.02)

    def start_scan_and_wait(self, fill):
        """Clicks "Scan" and waits until the gauge, emptied when the files
        have been counted, shows that share of them scanned."""
        self.click(SCAN)
        self.wait_for_gauge(lambda shown: shown < 0.05)
        self.wait_for_gauge(lambda shown: shown >= fill)

    def scan_running(self, span=0.5):
        """Whether the progress labels change within the span."""
        before = self.progress_labels()
        deadline = time.monotonic() + span
        while time.monotonic() < deadline:
            time.sleep(0.05)
            if self.progress_labels() != before:
                return True
        return False

    def type_into_chooser(self, text):
        # Pasted rather than typed: the chooser completes names as they are
        # typed. A completion it still adds is selected, and Delete drops it.
        set_clipboard(text)
        time.sleep(0.3)
        xdotool("key", "ctrl+a", "ctrl+v")
        time.sleep(0.7)
        xdotool("key", "Delete", "Return")

    def choose_folder(self, folder):
        self.click(SELECT_FOLDER)
        self.wait_for_window("Choose a directory")
        time.sleep(0.3)
        xdotool("key", "ctrl+l")
        time.sleep(0.3)
        self.type_into_chooser(folder)
        self.wait_for_window("Choose a directory", present=False)

    def copied_box(self):
        self.click(TO_CLIPBOARD)
        time.sleep(0.1)
        return clipboard()

    def wait_for_box(self, text, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.copied_box() == text:
                return time.monotonic()
            time.sleep(0.1)
        raise AssertionError("the box never held the list")

    def close(self):
        self.screen.ask_to_close(self.window)

    def finish(self, timeout=WAIT):
        try:
            out, err = self.process.communicate(timeout=timeout)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
        return self.process.returncode, out, err


class ScanAsAUser(unittest.TestCase):
    def setUp(self):
        self.screen = Screen()
        self.addCleanup(self.screen.display.close)
        self.home = scratch_folder()
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def start(self):
        program = Trawlix(self.screen, self.home)
        self.addCleanup(lambda: program.process.poll() is None and program.process.kill())
        return program

    def test_choose_scan_copy_save_close(self):
        folder = os.path.join(self.home, "mail")
        addresses = make_tree(folder, 3, 4, 1)
        saved = os.path.join(self.home, "saved", "addresses.txt")
        os.makedirs(os.path.dirname(saved))
        program = self.start()

        program.choose_folder(folder)
        program.click(SCAN)
        program.wait_for_box(listing(addresses))
        write_png(OUTPUT / "e2e_scan_after_scan.png", program.pixels())

        program.click(SAVE)
        program.wait_for_window("Choose a file to save all merged files")
        time.sleep(0.3)
        program.type_into_chooser(saved)
        program.wait_for_window("Choose a file to save all merged files", present=False)
        deadline = time.monotonic() + WAIT
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(Path(saved).read_bytes(), listing(addresses).encode())

        program.close()
        self.assertEqual(program.finish(), (0, b"", b""))

    def test_clicks_and_close_during_long_scans(self):
        folder = os.path.join(self.home, "many")
        addresses = make_tree(folder, 100, 400, 40)
        full = listing(addresses)
        program = self.start()
        program.choose_folder(folder)

        # "Update" shows the list so far, and the scan goes on.
        started = time.monotonic()
        program.start_scan_and_wait(0.2)
        program.click(UPDATE)
        so_far = program.copied_box()
        self.assertTrue(program.scan_running())
        self.assertLess(program.gauge_fill(), 0.95)
        self.assertTrue(so_far and len(so_far) < len(full) and full.startswith(so_far), so_far)
        scan_time = program.wait_for_box(full) - started

        # A "Scan" during a scan runs a whole scan inside it; then the first
        # one scans its remaining files past the gauge's new range.
        set_clipboard("before the inner scan\n")
        program.start_scan_and_wait(0.3)
        outer_fill = program.gauge_fill()
        program.click(SCAN)
        program.wait_for_gauge(lambda shown: shown < outer_fill - 0.1)
        program.wait_for_box(full)
        self.assertTrue(program.scan_running(), "the first scan stopped with the inner one")
        self.assertGreater(program.gauge_fill(), 0.99)
        deadline = time.monotonic() + WAIT
        while program.scan_running():
            self.assertLess(time.monotonic(), deadline, "the scan never ended")
        self.assertEqual(program.copied_box(), full)

        # A close request during a scan, then a chooser whose event loop
        # idles: the dialog stays until the scan has ended.
        started = time.monotonic()
        program.start_scan_and_wait(0.2)
        program.close()
        time.sleep(0.3)
        self.assertIsNotNone(program.screen.shown_window(program.process.pid, "Trawlix - "))
        program.click(SELECT_FOLDER)
        program.wait_for_window("Choose a directory")
        time.sleep(0.5)
        xdotool("key", "Escape")
        program.wait_for_window("Choose a directory", present=False)
        self.assertTrue(program.scan_running())
        self.assertEqual(program.finish(), (0, b"", b""))
        self.assertGreater(time.monotonic() - started, 0.75 * scan_time)

if __name__ == "__main__":
    PROGRAM, OUTPUT = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
