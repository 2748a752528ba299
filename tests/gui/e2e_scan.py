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

from Xlib import Xatom

from e2e_start_close import is_dark
from x_session import OnTheScreen, Program, gauge_fill, selection, unless_vanished, wait_until, write_png, xdotool

PROGRAM = OUTPUT = None

WIDTH, HEIGHT = 451, 537
# Centres of the controls clicked, in the dialog's client area.
SELECT_FOLDER, SCAN, UPDATE, SAVE, TO_CLIPBOARD = (376, 42), (375, 112), (375, 301), (375, 339), (375, 375)
FOLDER_BOX, ADDRESS_BOX = (170, 42), (170, 341)
FOLDER_CHOOSER, SAVE_CHOOSER = "Choose a directory", "Choose a file to save all merged files"
# The row of progress labels.
PROGRESS_LABELS = (23, 136, 400, 14)
# How long a window is left to paint itself before it is photographed: the
# pictures are for a reader, and no check looks at them.
PAINT_PAUSE = 0.3
# How often a paste that the folder chooser did not complete is made again.
PASTE_RETRY = 1.0
# Where the pointer rests on a window that keys are typed into, from its
# bottom left corner: where no control with a tooltip lies in any of them, so
# that no tooltip shows over their buttons.
REST = (5, 5)
# The label of a chooser's accept button, the rightmost at its foot, from its
# bottom right corner: (x, y, width, height).
ACCEPT_LABEL = (70, 30, 45, 14)
# What the primary selection holds while the name field has nothing to select.
NOTHING_SELECTED = "(nothing selected)"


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


def listing(addresses):
    return "".join(address + "\n" for address in addresses)


def scratch_folder():
    # A memory-backed folder where there is one with room: the long scans
    # walk tens of thousands of files of a page each.
    memory = "/dev/shm"
    roomy = os.access(memory, os.W_OK) and os.statvfs(memory).f_bavail * os.statvfs(memory).f_frsize > 1 << 30
    return tempfile.mkdtemp(prefix="trawlix-e2e-", dir=memory if roomy else None)


def set_selection(name, text):
    subprocess.run(["xclip", "-selection", name], input=text.encode(), check=True)
    # xclip takes the selection in a process of its own, after this one has ended.
    wait_until(lambda: selection(name) == text, f"xclip to hold the {name} selection")


class Trawlix(Program):
    """One run of the program, with a user's hands on it."""

    def __init__(self, screen, home):
        # The run's folder is the user's home, and GTK keeps its settings and
        # recent files there, starting from its own defaults.
        environment = dict(os.environ, HOME=home, GSETTINGS_BACKEND="keyfile",
                           XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        super().__init__(screen, [PROGRAM], cwd=home, env=environment)
        self.window = self.wait_for_window("Trawlix - ")

    def wait_for_window(self, title, present=True):
        if present:
            return self.wait(lambda: self.screen.shown_window(self.process.pid, title), f"window {title!r}")
        self.wait(lambda: self.screen.shown_window(self.process.pid, title) is None, f"window {title!r} to go")
        return None

    def wait_for_question(self, owner_title):
        """The message box that GTK shows over the window with that title."""
        owner = self.wait_for_window(owner_title)

        def question():
            for window, _ in self.screen.shown_windows(self.process.pid):
                transient_for = unless_vanished(window.get_wm_transient_for)
                if transient_for and transient_for.id == owner.id:
                    return window
            return None
        return self.wait(question, f"a question over {owner_title!r}")

    def handled_everything(self):
        """Returns once the program has handled every event sent to it so
        far. Not during a scan: a scan holds input back while it answers."""
        self.screen.ping(self.window, self.process)

    def pixels(self):
        return self.screen.pixels(self.window, WIDTH, HEIGHT)

    def gauge_fill(self):
        return gauge_fill(self.pixels())

    def progress_labels(self):
        x, y, width, height = PROGRESS_LABELS
        return [row[x:x + width] for row in self.pixels()[y:y + height]]

    def wait_for_gauge(self, test, what):
        self.wait(lambda: test(self.gauge_fill()), what)

    def start_scan_and_wait(self, fill):
        """Clicks "Scan" and waits until the gauge, emptied when the files
        have been counted, shows that share of them scanned. The gauge is
        seen below that share first: on a fast machine the first frame of a
        scan may already show some files scanned."""
        self.click(SCAN)
        self.wait_for_gauge(lambda shown: shown < fill, "the scan to start")
        self.wait_for_gauge(lambda shown: shown >= fill, f"the gauge at {fill}")

    def walking(self, folder):
        """Whether a walk of the folder is under way: from the listing of its
        first subfolder on to its last file, the walk keeps a listing of the
        folder open, so the program holds a descriptor inside it."""
        folder = os.path.realpath(folder)
        descriptors = f"/proc/{self.process.pid}/fd"
        try:
            names = os.listdir(descriptors)
        except FileNotFoundError:
            return False
        for name in names:
            try:
                target = os.readlink(os.path.join(descriptors, name))
            except FileNotFoundError:
                continue
            if target == folder or target.startswith(folder + os.sep):
                return True
        return False

    def see_scan_go_on(self, folder, what):
        """Returns once the progress labels change, as a running scan of the
        folder changes them after every file; fails as soon as the scan has
        ended without changing them."""
        before = self.progress_labels()

        def went_on():
            if self.progress_labels() != before:
                return True
            if self.walking(folder) or self.process.poll() is not None:
                return False
            # The last file's labels may still be on their way to the screen.
            self.handled_everything()
            if self.progress_labels() != before:
                return True
            raise AssertionError(f"the scan ended while waiting for {what}: the progress labels stayed as they "
                                 f"were, with the gauge at {self.gauge_fill():.2f}")
        self.wait(went_on, what)

    def type_into_chooser(self, text, then="Return", folder=False):
        """Pastes the text over what the chooser's name field holds, and
        presses the key once the chooser has taken it."""
        # Pasted rather than typed: the chooser completes names as they are
        # typed. The folder chooser adds the slash that ends a folder's name,
        # selected, and Delete drops it; the save chooser completes only a
        # name that begins others in its folder, which none here does.
        # The folder chooser completes a name only once it has listed the
        # folder the name lies in, so a paste it did not complete is made
        # again.
        title = FOLDER_CHOOSER if folder else SAVE_CHOOSER
        chooser = self.wait_for_window(title)
        set_selection("clipboard", text)
        next_paste = time.monotonic()

        def taken():
            nonlocal next_paste
            if not self.screen.shown_window(self.process.pid, title):
                raise AssertionError(f"{title!r} went before it took {text!r}")
            if time.monotonic() >= next_paste:
                xdotool("key", "ctrl+a", "ctrl+v")
                next_paste = time.monotonic() + PASTE_RETRY
            return selection("primary") == "/" if folder else self.name_field() == text
        self.wait(taken, f"{title!r} to take {text!r}")
        if folder:
            xdotool("key", "Delete")
        elif then == "Return":
            self.wait_until_accepting(chooser)
        xdotool("key", then)

    def name_field(self):
        """The text of the save chooser's name field, selected whole as a
        user would to replace it."""
        set_selection("primary", NOTHING_SELECTED)
        xdotool("key", "ctrl+a")
        self.handled_everything()
        text = selection("primary")
        return "" if text == NOTHING_SELECTED else text

    def wait_until_accepting(self, chooser):
        """Returns once the save chooser's accept button is enabled. GTK
        enables it a moment after a name is typed, and ignores Return until
        then; its label is then drawn dark, not greyed."""
        def enabled():
            geometry = chooser.get_geometry()
            x, y, width, height = ACCEPT_LABEL
            x, y = geometry.width - x, geometry.height - y
            pixels = self.screen.pixels(chooser, geometry.width, geometry.height)
            return sum(is_dark(*pixels[row][column])
                       for row in range(y, y + height) for column in range(x, x + width)) >= 10
        self.wait(enabled, "the chooser's accept button to be enabled")

    def photograph(self, window, name):
        time.sleep(PAINT_PAUSE)
        geometry = window.get_geometry()
        write_png(OUTPUT / name, self.screen.pixels(window, geometry.width, geometry.height))

    def open_chooser(self, button, title, screenshot=None):
        """Clicks the button and returns the chooser once keys reach it."""
        self.click(button)
        chooser = self.wait_for_window(title)
        self.point_at(chooser)
        if screenshot:
            self.photograph(chooser, screenshot)
        return chooser

    def point_at(self, window):
        """Rests the pointer on the window, and returns once keys reach it:
        with no window manager, keys go to the window under the pointer."""
        x, y = REST
        point = self.screen.root.translate_coords(window, x, window.get_geometry().height - y)
        xdotool("mousemove", str(point.x), str(point.y))
        self.wait(lambda: self.screen.has_keyboard(window), "the keyboard in the window")
        self.wait(lambda: not self.tooltips(), "tooltips to go")

    def tooltips(self):
        kind = self.screen.display.intern_atom("_NET_WM_WINDOW_TYPE")
        tooltip = self.screen.display.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
        return [window for window, _ in self.screen.shown_windows(self.process.pid)
                if tooltip in getattr(unless_vanished(window.get_full_property, kind, Xatom.ATOM), "value", [])]

    def choose_folder(self, folder, screenshot=None):
        """Types the folder, a whole path or a name relative to where the
        chooser opened, into its location field."""
        self.open_chooser(SELECT_FOLDER, FOLDER_CHOOSER, screenshot)
        xdotool("key", "ctrl+l")
        self.type_into_chooser(folder, folder=True)
        self.wait_for_window(FOLDER_CHOOSER, present=False)

    def save_as(self, file, screenshot=None):
        """Types the file, a whole path or a bare name, over the name that
        the save chooser offers, and returns once the file is saved."""
        self.open_chooser(SAVE, SAVE_CHOOSER, screenshot)
        self.type_into_chooser(file)
        self.wait_for_window(SAVE_CHOOSER, present=False)
        self.handled_everything()

    def folder_box(self):
        def copy():
            self.click(FOLDER_BOX)
            xdotool("key", "ctrl+a", "ctrl+c")
        return self.copied(copy, "a copy of the folder box")

    def copied_box(self):
        return self.copied(lambda: self.click(TO_CLIPBOARD), "a copy of the address box")

    def wait_for_box(self, text, what="the box to hold the list"):
        self.wait(lambda: self.copied_box() == text, what)

    def changed_box(self, old, folder, what):
        """The box's text once it is no longer the old one, as a scan of the
        folder leaves it at its end; fails as soon as the scan has ended with
        the old text in the box."""
        def new():
            # Once the walk is over, the copy comes after the list is shown.
            ended = not self.walking(folder)
            text = self.copied_box()
            if text != old:
                return text
            if ended:
                raise AssertionError(f"the scan ended while waiting for {what}: the box still holds its "
                                     f"{len(old.splitlines())} lines, the last {old.splitlines()[-1:]!r}")
            return None
        return self.wait(new, what)


class ScanAsAUser(OnTheScreen):
    def setUp(self):
        self.home = scratch_folder()
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)

    def start(self):
        program = Trawlix(self.screen, self.home)
        self.addCleanup(program.end)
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
        self.assertEqual(Path(saved).read_bytes(), listing(addresses).encode())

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
        self.assertEqual(Path(saved, "one.txt").read_bytes(), shown.encode())
        program.save_as("two.txt", "e2e_save_chooser_second.png")
        self.assertEqual(Path(saved, "two.txt").read_bytes(), shown.encode())

        program.click(ADDRESS_BOX)
        xdotool("key", "ctrl+End")
        xdotool("type", "edited")
        # A cancelled use is no choice: the next one opens at two.txt again.
        program.open_chooser(SAVE, SAVE_CHOOSER)
        program.type_into_chooser(os.path.join(self.home, "elsewhere", "three.txt"), then="Escape")
        program.wait_for_window(SAVE_CHOOSER, present=False)
        chooser = program.open_chooser(SAVE, SAVE_CHOOSER, "e2e_save_chooser_after_cancel.png")
        self.assertEqual(program.name_field(), "two.txt")
        program.wait_until_accepting(chooser)
        xdotool("key", "Return")
        question = program.wait_for_question(SAVE_CHOOSER)
        program.point_at(question)
        program.photograph(question, "e2e_save_chooser_replace.png")
        xdotool("key", "Return")
        program.wait_for_window(SAVE_CHOOSER, present=False)
        program.handled_everything()
        self.assertEqual(Path(saved, "two.txt").read_bytes(), (shown + "edited").encode())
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
        self.assertEqual(program.name_field(), "")
        xdotool("key", "Return")
        program.type_into_chooser("chosen.txt")
        program.wait_for_window(SAVE_CHOOSER, present=False)
        program.handled_everything()
        self.assertEqual(Path(self.home, "chosen.txt").read_bytes(), b"typed")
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
        program.point_at(program.wait_for_question(SAVE_CHOOSER))
        xdotool("key", "Return")
        error = program.wait_for_window("Trawlix Error")
        program.point_at(error)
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
        self.assertLess(program.gauge_fill(), 0.95)
        program.see_scan_go_on(folder, "the scan to go on after \"Update\"")
        self.assertTrue(so_far and len(so_far) < len(full) and full.startswith(so_far), so_far)
        program.wait_for_box(full)

        # A "Scan" during a scan runs a whole scan inside it; then the first
        # one scans its remaining files past the gauge's new range, and at its
        # end shows its list over what the box holds.
        program.start_scan_and_wait(0.3)
        outer_fill = program.gauge_fill()
        program.click(SCAN)
        program.wait_for_gauge(lambda shown: shown < outer_fill - 0.1, "the inner scan to start")
        program.wait_for_box(full, "the inner scan's list")
        program.see_scan_go_on(folder, "the first scan to go on after the inner one")
        self.assertGreater(program.gauge_fill(), 0.99)
        program.click(ADDRESS_BOX)
        xdotool("key", "ctrl+End")
        xdotool("type", "edited")
        program.wait_for_box(full + "edited", "the edit in the box")
        self.assertEqual(program.changed_box(full + "edited", folder, "the first scan's list"), full)
        self.assertGreater(program.gauge_fill(), 0.99)

        # A close request during a scan, then a chooser whose event loop
        # idles: the dialog stays until the scan has ended. The last frame it
        # showed has the gauge nearly full: while files are scanned, frame
        # after frame is painted, but the one with the rendered list may come
        # after the dialog has been deleted.
        last_frame = program.screen.keep_last_frame(program.window)
        program.start_scan_and_wait(0.2)
        program.close()
        # The program handles the request before the click sent after it, so
        # once the chooser shows, the request has been handled.
        program.open_chooser(SELECT_FOLDER, FOLDER_CHOOSER)
        self.assertIsNotNone(program.screen.shown_window(program.process.pid, "Trawlix - "))
        xdotool("key", "Escape")
        program.wait_for_window(FOLDER_CHOOSER, present=False)
        program.see_scan_go_on(folder, "the scan to go on after the chooser")
        self.assertEqual(program.finish(), (0, b"", b""))
        shown = program.screen.pixels(last_frame, WIDTH, HEIGHT)
        write_png(OUTPUT / "e2e_scan_last_frame.png", shown)
        self.assertGreater(gauge_fill(shown), 0.9, "the dialog went before its scan ended")


if __name__ == "__main__":
    PROGRAM, OUTPUT = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
