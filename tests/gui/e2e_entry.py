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
import time
import unittest
from pathlib import Path

from Xlib import X

from e2e_start_close import Screen, write_png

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
        while not os.path.exists(mark):
            self.assertIsNone(program.poll(), "Trawlix ended")
            for window in screen.windows_of(program.pid):
                title = screen.title(window)
                if window.get_attributes().map_state == X.IsViewable and not title.startswith(TITLE):
                    geometry = window.get_geometry()
                    write_png(OUTPUT / "e2e_entry_alert.png",
                              screen.pixels(window, geometry.width, geometry.height))
                    self.fail(f"{title!r} showed")
            time.sleep(0.05)
        self.assertEqual(Path(mark).read_text(), "returned")

        window = None
        while window is None:
            self.assertIsNone(program.poll(), "Trawlix ended")
            window = screen.shown_window(program.pid, TITLE)
            time.sleep(0.05)
        screen.ask_to_close(window)
        out, err = program.communicate()
        self.assertEqual((program.returncode, out, err), (0, b"", b""))


if __name__ == "__main__":
    PROGRAM, MODULE, OUTPUT = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    unittest.main(argv=sys.argv[:1], verbosity=2)
