# The X display as the end-to-end tests see it: a process's windows, what
# they show, what a window manager would ask of them, real input, the
# clipboard, and waits that end on what they wait for, however slow the
# machine, bounded by the test's timeout.
import struct
import subprocess
import sys
import time
import unittest
import zlib

from Xlib import X, Xatom, display, error, protocol
from Xlib.ext import composite, xfixes

# What reading a window gives when it went away after it was listed.
VANISHED = (error.BadWindow, error.BadDrawable, error.BadMatch)
# A wait that lasts this long says what it waits for, and goes on.
REPORT_AFTER = 30.0
# How often a copy that brought nothing is made again: copying an empty box
# puts nothing on the clipboard.
COPY_RETRY = 1.0
# The inside of the dialog's gauge, which lies at the same place on every
# toolkit.
GAUGE = (26, 105, 289, 18)


def wait_until(condition, what, process=None, interval=0.05):
    """The condition's first true value. A wait for a program's window or
    input fails as soon as the program has ended."""
    started = time.monotonic()
    report = REPORT_AFTER
    while True:
        value = condition()
        if value:
            return value
        if process is not None and process.poll() is not None:
            raise AssertionError(f"the program ended with {process.returncode} while waiting for {what}")
        waited = time.monotonic() - started
        if waited >= report:
            print(f"still waiting after {waited:.0f} s for {what}", file=sys.stderr, flush=True)
            report *= 2
        time.sleep(interval)


def unless_vanished(read, *arguments):
    """What read gives, or None when its window has gone meanwhile."""
    try:
        return read(*arguments)
    except VANISHED:
        return None


class Screen:
    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.atoms = {name: self.display.intern_atom(name) for name in (
            "_NET_WM_NAME", "_NET_WM_PID", "UTF8_STRING", "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_MOTIF_WM_HINTS",
            "_NET_WM_ICON", "_NET_WM_PING")}
        self.pings = 0

    def windows_of(self, pid):
        found = []
        for window in self.root.query_tree().children:
            prop = unless_vanished(window.get_full_property, self.atoms["_NET_WM_PID"], Xatom.CARDINAL)
            if prop and prop.value[0] == pid:
                found.append(window)
        return found

    def title(self, window):
        prop = window.get_full_property(self.atoms["_NET_WM_NAME"], self.atoms["UTF8_STRING"])
        return prop.value.decode("utf-8") if prop else ""

    def shown_windows(self, pid):
        """The process's shown windows, each with its title."""
        shown = []
        for window in self.windows_of(pid):
            attributes = unless_vanished(window.get_attributes)
            title = unless_vanished(self.title, window)
            if attributes and attributes.map_state == X.IsViewable and title is not None:
                shown.append((window, title))
        return shown

    def shown_window(self, pid, title_prefix=""):
        """The process's first shown window with a title that begins so."""
        for window, title in self.shown_windows(pid):
            if title and title.startswith(title_prefix):
                return window
        return None

    def has_keyboard(self, window):
        """Whether keys typed now go to the window: with no window manager the
        focus follows the pointer, so the pointer is over it."""
        focus = self.display.get_input_focus().focus
        if focus == X.PointerRoot:
            return self.root.query_pointer().child == window
        # Otherwise the window or a window inside it has the focus.
        while focus not in (X.NONE, self.root):
            if focus == window:
                return True
            tree = unless_vanished(focus.query_tree)
            focus = tree.parent if tree else X.NONE
        return False

    def pixels(self, window, width, height):
        image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return [[(data[i + 2], data[i + 1], data[i]) for i in range(row * width * 4, (row + 1) * width * 4, 4)]
                for row in range(height)]

    def ask_to_close(self, window):
        event = protocol.event.ClientMessage(
            window=window, client_type=self.atoms["WM_PROTOCOLS"],
            data=(32, [self.atoms["WM_DELETE_WINDOW"], X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        # Handled by the server before anything a test does next, such as a click.
        self.display.sync()

    def keep_last_frame(self, window):
        """A pixmap into which the X server draws the window from now on, and
        which outlives it: read once the window is gone, it holds the last
        frame the window showed."""
        window.composite_redirect_window(composite.RedirectAutomatic)
        return window.composite_name_window_pixmap()

    def ping(self, window, process=None):
        """Returns once the window's program has answered a ping from its
        event loop, that is, handled every event that came before it. GTK
        answers by sending the ping back to the root window."""
        self.pings += 1
        token = self.pings
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        event = protocol.event.ClientMessage(
            window=window, client_type=self.atoms["WM_PROTOCOLS"],
            data=(32, [self.atoms["_NET_WM_PING"], token, window.id, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()

        def answered():
            while self.display.pending_events():
                event = self.display.next_event()
                if (event.type == X.ClientMessage and event.window == self.root
                        and list(event.data[1][:2]) == [self.atoms["_NET_WM_PING"], token]):
                    return True
            return False
        wait_until(answered, "an answer to a ping", process)
        self.root.change_attributes(event_mask=X.NoEventMask)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def selection(name):
    """The text of the selection ("clipboard" or "primary"), None when no
    program holds it."""
    result = subprocess.run(["xclip", "-o", "-selection", name], capture_output=True)
    return result.stdout.decode() if result.returncode == 0 else None


class ClipboardOwners:
    """Counts the times a program took the clipboard, which it does each
    time it copies."""

    def __init__(self):
        self.display = display.Display()
        self.display.xfixes_query_version()
        self.display.xfixes_select_selection_input(self.display.screen().root, self.display.intern_atom("CLIPBOARD"),
                                                   xfixes.XFixesSetSelectionOwnerNotifyMask)
        self.display.sync()
        self.notice = self.display.extension_event.SetSelectionOwnerNotify
        self.taken = 0

    def count(self):
        # The round trip brings every notice of what the server did before it.
        self.display.sync()
        while self.display.pending_events():
            event = self.display.next_event()
            if (event.type, getattr(event, "sub_code", None)) == self.notice:
                self.taken += 1
        return self.taken


class Program:
    """One run of a program, with a user's hands on it: its process, its
    dialog's window once a subclass has found it, and the clipboard it
    copies to."""

    def __init__(self, screen, command, **options):
        self.screen = screen
        self.clipboard = ClipboardOwners()
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **options)
        self.window = None

    def wait(self, condition, what):
        return wait_until(condition, what, self.process)

    def click(self, position):
        """Clicks at the position in the dialog's client area."""
        point = self.screen.root.translate_coords(self.window, *position)
        xdotool("mousemove", str(point.x), str(point.y), "click", "1")

    def copied(self, copy, what):
        """The clipboard once the copy has put something there. Copying an
        empty box puts nothing there, so the copy is made again until it
        does."""
        taken = self.clipboard.count()
        next_try = time.monotonic()

        def took():
            nonlocal next_try
            if time.monotonic() >= next_try:
                copy()
                next_try = time.monotonic() + COPY_RETRY
            return self.clipboard.count() > taken
        self.wait(took, what)
        return selection("clipboard")

    def close(self):
        self.screen.ask_to_close(self.window)

    def finish(self):
        out, err = self.process.communicate()
        return self.process.returncode, out, err

    def end(self):
        """Kills the program if a failed test left it running."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()
        self.clipboard.display.close()


def is_gauge_fill(r, g, b):
    return b > 180 and r < 120


def gauge_fill(pixels):
    """The share of the gauge that its fill covers, along its middle row."""
    x, y, width, height = GAUGE
    row = pixels[y + height // 2]
    return sum(is_gauge_fill(*row[column]) for column in range(x, x + width)) / width


class OnTheScreen(unittest.TestCase):
    """Tests that share one connection to the display: an X server resets
    once its last client has gone, and refuses connections while it does."""

    @classmethod
    def setUpClass(cls):
        cls.screen = Screen()

    @classmethod
    def tearDownClass(cls):
        cls.screen.display.close()


def write_png(path, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in pixels)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
