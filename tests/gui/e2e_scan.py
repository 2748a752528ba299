#!/usr/bin/env python3
# Uses the real Trawlix with real input on the current X display: a whole
# run-through (folder chooser, scan, clipboard, save chooser, screenshot),
# the choosers used again, then clicks and a close request while long scans
# run.
# Usage: e2e_scan.py PATH_TO_TRAWLIX OUTPUT_FOLDER
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from Xlib import X
from Xlib.ext import composite

from e2e_start_close import Screen, write_png

PROGRAM = OUTPUT = None

WIDTH, HEIGHT = 451, 537
# Centres of the controls clicked, in the dialog's client area.
SELECT_FOLDER, SCAN, UPDATE, SAVE, TO_CLIPBOARD = (376, 42), (375, 112), (375, 301), (375, 339), (375, 375)
FOLDER_BOX, ADDRESS_BOX = (170, 42), (170, 341)
FOLDER_CHOOSER, SAVE_CHOOSER = "Choose a directory", "Choose a file to save all merged files"
# The gauge's inside, and the row of progress labels.
GAUGE = (26, 105, 289, 18)
PROGRESS_LABELS = (23, 136, 400, 14)
WAIT = 20.0


def is_gauge_fill(r, g, b):
    return b > 180 and r < 120


def gauge_fill(pixels):
    x, y, width, height = GAUGE
    row = pixels[y + height // 2]
    return sum(is_gauge_fill(*row[column]) for column in range(x, x + width)) / width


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
    """Files of which every address_every-th holds an address of its own
    and the others nothing, so that many files take no room; returns the
    list a scan keeps, in its order."""
    number = 0
    for folder in range(folders):
        path = os.path.join(root, f"folder{folder:03}")
        os.makedirs(path)
        for _ in range(files_per_folder):
            with open(os.path.join(path, f"file{number:05}.txt"), "w") as file:
                file.write(f"to user{number}@host.example.org\n" if number % address_every == 0 else "")
            number += 1
    return addresses_in(root)


def addresses_in(root):
    """The list that a scan of a folder made by make_tree keeps."""
    addresses = []
    for path in walk_order(root):
        text = Path(path).read_text()
        if "@" in text:
            addresses.append(text.split()[1])
    return addresses


def wait_for_file(path, content=None, timeout=WAIT):
    """The file's bytes once it exists (and holds the content, if given)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and (content is None or Path(path).read_bytes() == content):
            break
        time.sleep(0.05)
    return Path(path).read_bytes() if os.path.exists(path) else None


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
        # The run's folder is the user's home, and GTK keeps its settings and
        # recent files there, starting from its own defaults.
        environment = dict(os.environ, HOME=home, GSETTINGS_BACKEND="keyfile",
                           XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"))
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

    def wait_for_question(self, owner_title):
        """The message box that GTK shows over the window with that title."""
        owner = self.wait_for_window(owner_title)
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            for window in self.screen.windows_of(self.process.pid):
                transient_for = window.get_wm_transient_for()
                if (window.get_attributes().map_state == X.IsViewable and transient_for
                        and transient_for.id == owner.id):
                    return window
            time.sleep(0.05)
        raise AssertionError(f"no question over {owner_title!r}")

    def click(self, position):
        point = self.screen.root.translate_coords(self.window, *position)
        xdotool("mousemove", str(point.x), str(point.y), "click", "1")

    def pixels(self):
        return self.screen.pixels(self.window, WIDTH, HEIGHT)

    def gauge_fill(self):
        return gauge_fill(self.pixels())

    def keep_last_frame(self):
        """A pixmap into which the X server draws the dialog from now on, and
        which outlives it: read once the dialog is gone, it holds the last
        frame the dialog showed."""
        self.window.composite_redirect_window(composite.RedirectAutomatic)
        return self.window.composite_name_window_pixmap()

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
        have been counted, shows that share of them scanned. The gauge is
        seen below that share first: on a fast machine the first frame of a
        scan may already show some files scanned."""
        self.click(SCAN)
        self.wait_for_gauge(lambda shown: shown < fill)
        self.wait_for_gauge(lambda shown: shown >= fill)

    def scan_running(self, span=WAIT):
        """Whether the progress labels change within the span: a running scan
        changes them after every file, so only a scan that has ended waits
        the span out."""
        before = self.progress_labels()
        deadline = time.monotonic() + span
        while time.monotonic() < deadline:
            time.sleep(0.05)
            if self.progress_labels() != before:
                return True
        return False

    def type_into_chooser(self, text, then="Return"):
        # Pasted rather than typed: the chooser completes names as they are
        # typed. A completion it still adds is selected, and Delete drops it.
        set_clipboard(text)
        time.sleep(0.3)
        xdotool("key", "ctrl+a", "ctrl+v")
        time.sleep(0.7)
        xdotool("key", "Delete", then)

    def photograph(self, window, name):
        geometry = window.get_geometry()
        write_png(OUTPUT / name, self.screen.pixels(window, geometry.width, geometry.height))

    def open_chooser(self, button, title, screenshot=None):
        self.click(button)
        chooser = self.wait_for_window(title)
        time.sleep(0.5)
        if screenshot:
            self.photograph(chooser, screenshot)

    def choose_folder(self, folder, screenshot=None):
        """Types the folder, a whole path or a name relative to where the
        chooser opened, into its location field."""
        self.open_chooser(SELECT_FOLDER, FOLDER_CHOOSER, screenshot)
        xdotool("key", "ctrl+l")
        time.sleep(0.3)
        self.type_into_chooser(folder)
        self.wait_for_window(FOLDER_CHOOSER, present=False)

    def save_as(self, file, screenshot=None):
        """Types the file, a whole path or a bare name, over the name that
        the save chooser offers."""
        self.open_chooser(SAVE, SAVE_CHOOSER, screenshot)
        self.type_into_chooser(file)
        self.wait_for_window(SAVE_CHOOSER, present=False)

    def folder_box(self):
        self.click(FOLDER_BOX)
        time.sleep(0.1)
        xdotool("key", "ctrl+a", "ctrl+c")
        time.sleep(0.1)
        return clipboard()

    def copied_box(self):
        self.click(TO_CLIPBOARD)
        time.sleep(0.1)
        return clipboard()

    def wait_for_box(self, text, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.copied_box() == text:
                return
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

        program.save_as(saved)
        self.assertEqual(wait_for_file(saved), listing(addresses).encode())

        program.close()
        self.assertEqual(program.finish(), (0, b"", b""))

    def test_choosers_open_at_the_last_choice(self):
        mail = os.path.join(self.home, "mail")
        make_tree(mail, 2, 2, 1)
        chosen = os.path.join(mail, "folder001")
        shown = listing(addresses_in(chosen))
        saved = os.path.join(self.home, "saved")
        os.makedirs(saved)
        os.makedirs(os.path.join(self.home, "elsewhere"))
        program = self.start()

        # A first use opens in the home folder, where a typed path is taken;
        # later ones open at the last folder chosen, so a name is enough.
        program.choose_folder(mail, "e2e_folder_chooser_first.png")
        self.assertEqual(program.folder_box(), mail)
        program.choose_folder("folder001", "e2e_folder_chooser_second.png")
        self.assertEqual(program.folder_box(), chosen)
        program.click(SCAN)
        program.wait_for_box(shown)
        # A last folder that is gone leaves the chooser in the home folder.
        shutil.rmtree(chosen)
        program.choose_folder(os.path.join("mail", "folder000"))
        self.assertEqual(program.folder_box(), os.path.join(mail, "folder000"))

        # The save chooser opens in the last saved file's folder, with its
        # name: a bare name lands beside it, and Save alone asks to replace it.
        program.save_as(os.path.join(saved, "one.txt"))
        self.assertEqual(wait_for_file(os.path.join(saved, "one.txt")), shown.encode())
        program.save_as("two.txt", "e2e_save_chooser_second.png")
        self.assertEqual(wait_for_file(os.path.join(saved, "two.txt")), shown.encode())

        program.click(ADDRESS_BOX)
        xdotool("key", "ctrl+End")
        xdotool("type", "edited")
        # A cancelled use is no choice: the next one opens at two.txt again.
        program.open_chooser(SAVE, SAVE_CHOOSER)
        program.type_into_chooser(os.path.join(self.home, "elsewhere", "three.txt"), then="Escape")
        program.wait_for_window(SAVE_CHOOSER, present=False)
        program.open_chooser(SAVE, SAVE_CHOOSER, "e2e_save_chooser_after_cancel.png")
        xdotool("key", "Return")
        question = program.wait_for_question(SAVE_CHOOSER)
        time.sleep(0.3)
        program.photograph(question, "e2e_save_chooser_replace.png")
        xdotool("key", "Return")
        program.wait_for_window(SAVE_CHOOSER, present=False)
        edited = (shown + "edited").encode()
        self.assertEqual(wait_for_file(os.path.join(saved, "two.txt"), edited), edited)
        self.assertEqual(sorted(os.listdir(saved)), ["one.txt", "two.txt"])
        self.assertEqual(os.listdir(os.path.join(self.home, "elsewhere")), [])

        program.close()
        self.assertEqual(program.finish(), (0, b"", b""))

    def test_a_cancelled_first_save_is_no_choice(self):
        elsewhere = os.path.join(self.home, "elsewhere")
        os.makedirs(elsewhere)
        program = self.start()
        program.click(ADDRESS_BOX)
        xdotool("type", "typed")

        # Until a save is confirmed, a cancelled use leaves nothing behind:
        # the next opens as the first did, in the working folder and with no
        # name, so Return alone saves nothing and a bare name lands there.
        program.open_chooser(SAVE, SAVE_CHOOSER, "e2e_save_chooser_first.png")
        program.type_into_chooser(os.path.join(elsewhere, "abandoned.txt"), then="Escape")
        program.wait_for_window(SAVE_CHOOSER, present=False)
        program.open_chooser(SAVE, SAVE_CHOOSER, "e2e_save_chooser_first_after_cancel.png")
        xdotool("key", "Return")
        program.type_into_chooser("chosen.txt")
        program.wait_for_window(SAVE_CHOOSER, present=False)
        self.assertEqual(wait_for_file(os.path.join(self.home, "chosen.txt")), b"typed")
        self.assertEqual(os.listdir(elsewhere), [])

        program.close()
        self.assertEqual(program.finish(), (0, b"", b""))

    def test_save_onto_a_fifo_fails_at_once(self):
        fifo = os.path.join(self.home, "waiting.txt")
        os.mkfifo(fifo)
        # A reader waiting for a writer, whom opening the FIFO would release.
        reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE)
        self.addCleanup(lambda: reader.poll() is None and (reader.kill(), reader.wait()))
        program = self.start()
        program.click(ADDRESS_BOX)
        xdotool("type", "typed")

        # GTK asks to replace what is there; then the save fails without
        # opening it, and the program reports it and goes on.
        program.open_chooser(SAVE, SAVE_CHOOSER)
        program.type_into_chooser(fifo)
        program.wait_for_question(SAVE_CHOOSER)
        xdotool("key", "Return")
        error = program.wait_for_window("Trawlix Error")
        time.sleep(0.3)
        program.photograph(error, "e2e_save_onto_fifo.png")
        xdotool("key", "Return")
        program.wait_for_window("Trawlix Error", present=False)
        self.assertEqual(program.copied_box(), "typed")

        self.assertIsNone(reader.poll(), "the reader stopped waiting")
        with open(fifo, "wb") as writer:
            writer.write(b"from the test")
        self.assertEqual(reader.communicate()[0], b"from the test")
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))

        program.close()
        self.assertEqual(program.finish(), (0, b"", b""))

    def test_clicks_and_close_during_long_scans(self):
        folder = os.path.join(self.home, "many")
        # Enough files that each scan lasts a few seconds on a fast machine.
        addresses = make_tree(folder, 200, 1000, 40)
        full = listing(addresses)
        program = self.start()
        program.choose_folder(folder)

        # "Update" shows the list so far, and the scan goes on.
        program.start_scan_and_wait(0.2)
        program.click(UPDATE)
        so_far = program.copied_box()
        self.assertTrue(program.scan_running())
        self.assertLess(program.gauge_fill(), 0.95)
        self.assertTrue(so_far and len(so_far) < len(full) and full.startswith(so_far), so_far)
        program.wait_for_box(full)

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
        while program.scan_running(span=0.5):
            self.assertLess(time.monotonic(), deadline, "the scan never ended")
        self.assertEqual(program.copied_box(), full)

        # A close request during a scan, then a chooser whose event loop
        # idles: the dialog stays until the scan has ended. The last frame it
        # showed has the gauge nearly full: while files are scanned, frame
        # after frame is painted, but the one with the rendered list may come
        # after the dialog has been deleted.
        last_frame = program.keep_last_frame()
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
        shown = program.screen.pixels(last_frame, WIDTH, HEIGHT)
        write_png(OUTPUT / "e2e_scan_last_frame.png", shown)
        self.assertGreater(gauge_fill(shown), 0.9, "the dialog went before its scan ended")

if __name__ == "__main__":
    PROGRAM, OUTPUT = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
