#!/usr/bin/env python3
# Starts the real Trawlix under a real window manager (Openbox) on an X
# server of the test's own, checks where its framed window first shows,
# photographs the frame and closes the window through it.
# Usage: e2e_window_manager.py PATH_TO_TRAWLIX OUTPUT_FOLDER
import os
import subprocess
import sys
import unittest
from pathlib import Path

from Xlib import X, Xatom

from x_session import Screen, unless_vanished, wait_until, write_png

PROGRAM = OUTPUT = None
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
# The outer size the dialog asks for, frame included.
WIDTH, HEIGHT = 451, 537


def start_x_server():
    """An Xvfb on a free display, and that display's name once it takes
    connections."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        raise AssertionError(f"Xvfb ended with {server.wait()}")
    return server, f":{number}"


def stop(process):
    if process.poll() is None:
        process.terminate()
        process.wait()


class UnderAWindowManager(unittest.TestCase):
    def setUp(self):
        server, name = start_x_server()
        self.addCleanup(stop, server)
        os.environ["DISPLAY"] = name
        self.screen = Screen()
        self.addCleanup(self.screen.display.close)
        manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(stop, manager)
        # Openbox announces itself on the root window once it manages windows.
        wait_until(lambda: self.root_property("_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW) is not None,
                   "Openbox to manage windows", manager)

    def root_property(self, name, kind):
        prop = self.screen.root.get_full_property(self.screen.display.intern_atom(name), kind)
        return prop.value if prop else None

    def managed_window(self, program):
        """The program's window, once the manager has framed and shown it."""
        display = self.screen.display

        def framed():
            for xid in self.root_property("_NET_CLIENT_LIST", Xatom.WINDOW) or []:
                window = display.create_resource_object("window", xid)
                pid = unless_vanished(window.get_full_property, self.screen.atoms["_NET_WM_PID"], Xatom.CARDINAL)
                extents = unless_vanished(window.get_full_property, display.intern_atom("_NET_FRAME_EXTENTS"),
                                          Xatom.CARDINAL)
                attributes = unless_vanished(window.get_attributes)
                if (pid and pid.value[0] == program.pid and extents and attributes
                        and attributes.map_state == X.IsViewable):
                    return window, extents.value
            return None
        return wait_until(framed, "Trawlix's window in its frame", program)

    def test_first_shows_centred_in_its_frame(self):
        program = subprocess.Popen([PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(stop, program)
        window, (left, right, top, bottom) = self.managed_window(program)
        self.assertTrue(self.screen.title(window).startswith("Trawlix - "), self.screen.title(window))

        # The frame lies where the dialog placed itself: centred for its size.
        client = self.screen.root.translate_coords(window, 0, 0)
        frame_x, frame_y = client.x - left, client.y - top
        geometry = window.get_geometry()
        frame_width, frame_height = geometry.width + left + right, geometry.height + top + bottom
        write_png(OUTPUT / "e2e_window_manager.png",
                  self.screen.pixels(self.frame_of(window), frame_width, frame_height))
        self.assertLessEqual(abs(frame_x - (SCREEN_WIDTH - WIDTH) // 2), 1, (frame_x, frame_y))
        self.assertLessEqual(abs(frame_y - (SCREEN_HEIGHT - HEIGHT) // 2), 1, (frame_x, frame_y))

        self.screen.ask_to_close(window)
        out, err = program.communicate()
        self.assertEqual((program.returncode, out, err), (0, b"", b""))

    def frame_of(self, window):
        """The manager's window that holds the program's: a child of the root."""
        while True:
            parent = window.query_tree().parent
            if parent.id == self.screen.root.id:
                return window
            window = parent


if __name__ == "__main__":
    PROGRAM, OUTPUT = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
