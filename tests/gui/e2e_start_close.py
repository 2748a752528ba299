#!/usr/bin/env python3
# Starts the real Trawlix with assorted arguments on the current X display,
# checks the window it shows, photographs it, closes it the way a window
# manager does and checks that the program ends cleanly.
# Usage: e2e_start_close.py PATH_TO_TRAWLIX OUTPUT_FOLDER
import subprocess
import sys
import unittest
from pathlib import Path

from Xlib import X, Xatom

from x_session import Screen, wait_until, write_png

PROGRAM = OUTPUT = None

ARGUMENT_SETS = [
    [],
    ["--help", "-x", "--version", "-h", "/?"],
    ["report.txt", "/no/such/folder/mail.eml", "free text with blanks", "--", "-"],
    # The toolkit's own options, which it would act on as it starts.
    ["--display=:4242"],
    ["--display", ":4242", "--screen", "3"],
    ["--gtk-module=nosuchmodule"],
    ["--class=x", "--name=x"],
    ["--g-fatal-warnings", "--gdk-debug=all", "--gtk-debug=all", "--sync"],
]

WIDTH, HEIGHT = 451, 537
# Motif window-manager hints: which functions the window allows.
MWM_FUNC_RESIZE, MWM_FUNC_MOVE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 2, 4, 8, 16, 32
# Places where blue label or button text must show, and where the choice
# shows its dark item text: (x, y, width, height) in the client area.
BLUE_TEXT = {
    "Files scanned: ": (23, 136, 70, 13),
    "Recursive": (332, 70, 88, 17),
    "Scan": (332, 100, 86, 25),
    "Emails:": (22, 394, 35, 13),
}
DARK_TEXT = {"new line": (86, 246, 120, 17)}


def is_blue(r, g, b):
    return b > 150 and r < 110 and g < 110


def is_dark(r, g, b):
    return r < 100 and g < 100 and b < 100


def count(pixels, area, test):
    x, y, width, height = area
    return sum(test(*pixels[row][column]) for row in range(y, y + height) for column in range(x, x + width))


class StartAndClose(unittest.TestCase):
    def test_starts_with_any_arguments_and_ends_on_close(self):
        screen = Screen()
        screen_size = screen.root.get_geometry()
        for number, arguments in enumerate(ARGUMENT_SETS, 1):
            with self.subTest(arguments=arguments):
                self.run_once(screen, screen_size, arguments, OUTPUT / f"e2e_start_close_{number}.png")

    def run_once(self, screen, screen_size, arguments, screenshot):
        program = subprocess.Popen([PROGRAM] + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            window = self.wait_for_window(screen, program)
            self.assertTrue(screen.title(window).startswith("Trawlix - "), screen.title(window))
            self.assertEqual(window.get_wm_class(), ("Trawlix", "Trawlix"))
            self.assertGreater(len(screen.title(window)), len("Trawlix - "))

            # Without a window manager there is no frame: the window is the
            # whole 451 x 537 that the dialog asks for, centred on the screen.
            geometry = window.get_geometry()
            position = screen.root.translate_coords(window, 0, 0)
            self.assertEqual((geometry.width, geometry.height), (WIDTH, HEIGHT))
            self.assertLessEqual(abs(position.x - (screen_size.width - WIDTH) // 2), 1)
            self.assertLessEqual(abs(position.y - (screen_size.height - HEIGHT) // 2), 1)

            # What a window manager reads: a fixed size, and move, minimise
            # and close but neither maximise nor resize.
            hints = window.get_wm_normal_hints()
            self.assertEqual((hints.min_width, hints.min_height), (WIDTH, HEIGHT))
            self.assertEqual((hints.max_width, hints.max_height), (WIDTH, HEIGHT))
            motif = window.get_full_property(screen.atoms["_MOTIF_WM_HINTS"], X.AnyPropertyType).value
            self.assertEqual(motif[1] & (MWM_FUNC_RESIZE | MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE
                                         | MWM_FUNC_CLOSE), MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE)

            # The icon for the title bar: one 32 x 32 picture, partly transparent.
            icon = window.get_full_property(screen.atoms["_NET_WM_ICON"], Xatom.CARDINAL).value
            self.assertEqual((icon[0], icon[1], len(icon)), (32, 32, 2 + 32 * 32))
            self.assertEqual({argb >> 24 for argb in icon[2:]}, {0, 255})

            pixels = self.wait_for_text(screen, window)
            write_png(screenshot, pixels)

            screen.ask_to_close(window)
            out, err = program.communicate()
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        self.assertEqual(program.returncode, 0)
        self.assertEqual((out, err), (b"", b""))
        self.assertEqual(screen.windows_of(program.pid), [])

    def wait_for_window(self, screen, program):
        return wait_until(lambda: screen.shown_window(program.pid), "Trawlix to show its window", program)

    def wait_for_text(self, screen, window):
        # The window is mapped before it is painted; the text shows once the
        # program has drawn its first frame.
        def painted():
            pixels = screen.pixels(window, WIDTH, HEIGHT)
            missing = [text for text, area in BLUE_TEXT.items() if count(pixels, area, is_blue) < 10]
            missing += [text for text, area in DARK_TEXT.items() if count(pixels, area, is_dark) < 10]
            return None if missing else pixels
        return wait_until(painted, "the dialog's text to show")


if __name__ == "__main__":
    PROGRAM, OUTPUT = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
