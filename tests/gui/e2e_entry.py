#!/usr/bin/env python3
# Starts the release build of the real Trawlix on the current X display with
# a module preloaded that, once the event loop runs, fails a wxWidgets
# assertion and logs a debug message, as a fault in the program or in
# wxWidgets would. The program's entry turns both off: nothing is shown or
# printed, and the program goes on.
# Usage: e2e_entry.py PATH_TO_TRAWLIX PATH_TO_MODULE OUTPUT_FOLDER
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from x_session import Screen, unless_vanished, wait_until, write_png

PROGRAM = MODULE = OUTPUT = None
TITLE = "Trawlix - "
WIDTH, HEIGHT = 451, 537


class ReleaseEntry(unittest.TestCase):
    def test_assertions_and_debug_logging_are_off(self):
        screen = Screen()
        self.addCleanup(screen.display.close)
        folder = tempfile.TemporaryDirectory(prefix="trawlix-e2e-")
        self.addCleanup(folder.cleanup)
        mark = os.path.join(folder.name, "mark")
        environment = dict(os.environ, LD_PRELOAD=MODULE, TRAWLIX_TEST_MARK=mark)
        program = subprocess.Popen([PROGRAM], env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: program.poll() is None and (program.kill(), program.wait()))

        # The assertion returns at once: its mark comes, and no window but the
        # dialog shows, such as the alert that would wait for a click.
        def marked():
            for window, title in screen.shown_windows(program.pid):
                if not title.startswith(TITLE):
                    geometry = unless_vanished(window.get_geometry)
                    shown = geometry and unless_vanished(screen.pixels, window, geometry.width, geometry.height)
                    if shown:
                        write_png(OUTPUT / "e2e_entry_alert.png", shown)
                    self.fail(f"{title!r} showed")
            return os.path.exists(mark)
        wait_until(marked, "the assertion's mark", program)
        self.assertEqual(Path(mark).read_text(), "returned")

        window = wait_until(lambda: screen.shown_window(program.pid, TITLE), "the dialog", program)
        screen.ask_to_close(window)
        out, err = program.communicate()
        self.assertEqual((program.returncode, out, err), (0, b"", b""))


if __name__ == "__main__":
    PROGRAM, MODULE, OUTPUT = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    unittest.main(argv=sys.argv[:1], verbosity=2)
