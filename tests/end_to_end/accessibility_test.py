#!/usr/bin/python3
"""The built program through the desktop's accessibility bus, as a screen
reader sees it: names, roles and actions read with an AT-SPI client, keys
typed into the real window with xdotool, and the real screen reader Orca,
whose speech is read from speech-dispatcher's log. Run through with-desktop
and with-accessibility-bus:  accessibility_test.py PROGRAM
Every wait polls with a time limit."""

import faulthandler
import os
import re
import subprocess
import sys
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from german_orca import GermanOrca  # noqa: E402

PROGRAM = None  # from the command line
TITLE = " Griffkompass - Tonello System"
# What Orca says of the keys it hears typed.
KEY_ECHO = {"Umschalt links", "Leerzeichen", "Enter", "Tab"}
ABOUT_TITLE = "Info Tonello System"


def poll(probe, timeout=10.0):
    """Calls probe until it returns something true or the time is up,
    delivering bus events in between."""
    end = time.monotonic() + timeout
    while True:
        while GLib.MainContext.default().iteration(False):
            pass
        value = probe()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.05)


def xdotool(*args):
    # --sync waits for the window manager; never for ever.
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def key_and_wait(key, probe, timeout=10.0):
    xdotool("key", "--clearmodifiers", key)
    return poll(probe, timeout)


def descendants(node):
    out = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            out.append(child)
            out.extend(descendants(child))
    return out


def has_state(node, state):
    return node.get_state_set().contains(state)


def actions(node):
    iface = node.get_action_iface() if hasattr(node, "get_action_iface") else None
    if iface is None:
        return []
    return [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]


def press(node):
    Atspi.Action.do_action(node, actions(node).index("Press"))


def window_id(title=TITLE):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                            "^" + re.escape(title) + "$"], capture_output=True, text=True,
                           timeout=20)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def find_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Griffkompass für Gitarre":
            return app
    return None


class Events:
    """What the program sent on the bus since the last clear()."""

    def __init__(self):
        self.seen = []
        self.listener = Atspi.EventListener.new(self.on_event)
        for kind in ("object:state-changed:showing", "object:state-changed:focused"):
            self.listener.register(kind)

    def on_event(self, event):
        try:
            self.seen.append((event.type, event.source.get_role_name(), event.source.get_name(),
                              event.source.get_description(), event.detail1))
        except GLib.Error:
            pass

    def clear(self):
        poll(lambda: False, 0)  # deliver what is on its way first
        self.seen.clear()

    def notifications(self):
        return [(name, description) for kind, role, name, description, shown in self.seen
                if kind.startswith("object:state-changed:showing") and role == "notification"
                and shown]

    def focused(self):
        return [(name, description) for kind, role, name, description, on in self.seen
                if kind.startswith("object:state-changed:focused") and on]


class Program:
    """The program started on the accessibility bus, and its windows as AT-SPI
    reads them."""

    def __init__(self):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("QT_SCALE_FACTOR", None)
        self.process = subprocess.Popen([PROGRAM], env=env)
        self.app = poll(find_app, 20)
        self.wid = poll(window_id, 20)
        poll(lambda: self.app is not None and self.main is not None)

    def stop(self):
        self.process.kill()
        self.process.wait()

    def frame(self, title):
        for i in range(self.app.get_child_count()):
            child = self.app.get_child_at_index(i)
            if child is not None and child.get_name() == title:
                return child
        return None

    @property
    def main(self):
        return self.frame(TITLE)

    def parts(self):
        return descendants(self.main)

    def by_description(self, description):
        return next((p for p in self.parts() if p.get_description() == description), None)

    def by_name(self, name, role=None):
        return next((p for p in self.parts() if p.get_name() == name
                     and (role is None or p.get_role_name() == role)), None)

    def chord_name_box(self):
        """Its description says, while a chord shows, that a click plays it."""
        return next((p for p in self.parts() if p.get_description() == "Akkordname"
                     or p.get_description().startswith("Akkordname:")), None)

    def chord_name(self):
        return self.chord_name_box().get_name()

    def caption(self, row):
        """Row 1 to 10; its description carries the hint, if any."""
        return next(p for p in self.parts() if p.get_description() == "Akkord, Zeile %d" % row
                    or p.get_description().startswith("Akkord, Zeile %d:" % row))

    def focused(self):
        return next((p for p in self.parts() if has_state(p, Atspi.StateType.FOCUSED)), None)

    def nameless_showing(self):
        """The nodes a screen reader would offer without a name."""
        return ["%s %r" % (p.get_role_name(), p.get_description()) for p in self.parts()
                if has_state(p, Atspi.StateType.SHOWING) and not p.get_name()]

    def focused_name(self):
        node = self.focused()
        return node.get_name() if node is not None else None

    def about_shown(self):
        about = self.frame(ABOUT_TITLE)
        return about is not None and has_state(about, Atspi.StateType.SHOWING)

    def activate(self):
        xdotool("windowactivate", "--sync", self.wid)

    def click(self, x, y):
        """A mouse click at (x, y) of the main window's client area."""
        xdotool("mousemove", "--window", self.wid, str(x), str(y), "click", "1")

    def reset(self):
        """Back to the start state: the about box and the help hidden, the
        window cleared, the focus on Info as after start."""
        if self.about_shown():
            press(next(p for p in descendants(self.frame(ABOUT_TITLE)) if p.get_name() == "OK"))
            poll(lambda: not self.about_shown())
        press(self.by_description("Alles zurücksetzen"))
        poll(lambda: self.chord_name() == "")
        self.activate()
        self.click(230, 30)  # the title: a click on it does nothing but give Info the focus
        poll(lambda: self.focused_name() == "Info")


class ProgramTestCase(unittest.TestCase):
    """One program for the test case's methods; each method starts from the
    window as it is after start."""

    @classmethod
    def setUpClass(cls):
        cls.program = Program()
        if cls.program.app is None or cls.program.main is None:
            cls.program.stop()
            raise AssertionError("the program's main window is not on the accessibility bus")
        cls.events = Events()

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()

    def setUp(self):
        self.program.reset()
        self.events.clear()


class AtStart(unittest.TestCase):
    """What a screen reader meets before anything was clicked: a program of its own."""

    @classmethod
    def setUpClass(cls):
        cls.program = Program()

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()

    def test_on_the_bus_as_a_frame_named_by_its_caption(self):
        w = self.program
        self.assertIsNotNone(w.app, "the program is not on the accessibility bus")
        main = w.main
        self.assertIsNotNone(main, "no main window frame")
        self.assertEqual(main.get_role_name(), "frame")

    def test_no_decorative_or_nameless_nodes(self):
        roles = sorted({p.get_role_name() for p in self.program.parts()})
        self.assertEqual(self.program.nameless_showing(), [], "roles %s" % roles)
        self.assertNotIn("filler", roles)

    def test_space_and_return_press_info_and_return_presses_ok(self):
        w = self.program
        w.activate()
        info = w.by_name("Info", "push button")
        self.assertTrue(poll(lambda: has_state(info, Atspi.StateType.FOCUSED)),
                        "Info has not the focus at start")
        for key in ("space", "Return"):
            with self.subTest(key=key):
                self.assertTrue(key_and_wait(key, w.about_shown),
                                "%s did not open the about box" % key)
                xdotool("windowactivate", "--sync", poll(lambda: window_id(ABOUT_TITLE)))
                self.assertTrue(key_and_wait("Return", lambda: not w.about_shown()),
                                "Return in the about box did not press OK")
                w.activate()


class Window(ProgramTestCase):
    """Names, roles and actions; clicks through AT-SPI's Press and keys."""

    def test_root_buttons_are_push_buttons_named_by_their_letter(self):
        roots = [self.program.by_name(letter, "push button") for letter in "CDEFGAH"]
        self.assertNotIn(None, roots)
        for r in roots:
            self.assertIn("Press", actions(r), r.get_name())
            self.assertEqual(r.get_description(), "Grundton " + r.get_name())

    def test_controls_carry_their_role_as_description(self):
        for description in ("Homepage öffnen", "Alles zurücksetzen", "Hilfe anzeigen",
                            "Informationen zum Programm", "Akkord, Zeile 1", "Hinweis, Zeile 1",
                            "Aussprache", "Akkordname"):
            with self.subTest(description=description):
                self.assertIsNotNone(self.program.by_description(description))
        self.assertEqual(self.program.by_description("Homepage öffnen").get_role_name(), "link")

    def test_press_on_a_root_and_a_row_shows_the_chord(self):
        w = self.program
        board = w.by_name("Griffbrett")
        blank = board.get_description()
        press(w.by_name("D", "push button"))
        self.assertTrue(poll(lambda: w.chord_name() == "D"), "chord name %r" % w.chord_name())
        self.assertEqual(w.chord_name_box().get_description(),
                         "Akkordname: zum Anhören klicken oder auf dem Griffbrett P drücken")
        hints = [w.by_description("Hinweis, Zeile %d" % i) for i in range(1, 11)]
        listed = ["%s|%s" % (w.caption(i + 1).get_name(), h.get_name())
                  for i, h in enumerate(hints)]
        # Beside the colour it names a string by, a hint names it in words.
        self.assertEqual(listed[:3], ["D|", "Dm|plus gelbe 1: e'-Saite, 1. Bund",
                                      "D7|plus grüne 1: h-Saite, 1. Bund"])
        self.assertEqual(listed[6:], ["|"] * 4)
        self.assertEqual(w.caption(3).get_description(),
                         "Akkord, Zeile 3: plus grüne 1: h-Saite, 1. Bund")
        with_d = board.get_description()
        self.assertNotEqual(with_d, blank)
        self.assertIn("h: 3. Bund, Finger 3.", with_d)
        press(w.caption(3))
        with_d7 = poll(lambda: board.get_description() != with_d and board.get_description())
        self.assertIn("h: 1. Bund, Finger 1.", with_d7 or "")

    def test_no_nameless_node_after_a_root_a_row_or_reset(self):
        w = self.program
        press(w.by_name("D", "push button"))
        self.assertTrue(poll(lambda: w.chord_name() == "D"))
        poll(lambda: not w.nameless_showing())
        self.assertEqual(w.nameless_showing(), [], "after D")
        press(w.caption(3))
        self.assertTrue(poll(lambda: w.chord_name() == "D7"))
        self.assertEqual(w.nameless_showing(), [], "after D7")
        press(w.by_description("Alles zurücksetzen"))
        self.assertTrue(poll(lambda: w.chord_name() == ""))
        poll(lambda: not w.nameless_showing())
        self.assertEqual(w.nameless_showing(), [], "after reset")
        # Nothing of the chord before stays.
        notification = next(p for p in w.parts() if p.get_role_name() == "notification")
        self.assertNotIn("D7", notification.get_name() + notification.get_description())
        self.assertEqual(w.by_name("Griffbrett").get_description(), "Kein Akkord angezeigt.")

    def test_tab_order(self):
        w = self.program
        press(w.by_name("D", "push button"))  # rows that hold a chord are in the order
        poll(lambda: w.chord_name() == "D")
        order = []
        for _ in range(18):
            before = w.focused()
            xdotool("key", "Tab")
            now = poll(lambda: w.focused() is not None and w.focused() != before and w.focused())
            order.append(now.get_name() if now else "?")
        expected = list("CDEFGAH") + ["Alles zurücksetzen! ", "www.tonello.example",
                                      "Griffbrett", "D", "Dm", "D7"]
        self.assertEqual(order[:13], expected, " > ".join(order))
        self.assertEqual(order[-2:], ["?", "Info"], " > ".join(order))

    def tab_to(self, name, tabs):
        for _ in range(tabs):
            xdotool("key", "Tab")
        self.assertTrue(poll(lambda: self.program.focused_name() == name),
                        "focus on %r" % self.program.focused_name())

    def test_space_on_a_focused_root_chooses_it_and_is_announced(self):
        w = self.program
        self.tab_to("G", 5)  # Info > C > D > E > F > G
        self.assertTrue(key_and_wait("space", lambda: w.chord_name() == "G"),
                        "chord name %r" % w.chord_name())
        heard = poll(self.events.notifications)
        self.assertTrue(heard, "no notification")
        self.assertEqual(heard[-1][0], "G, sprich: G Dur")
        self.assertIn("E: 3. Bund", heard[-1][1])
        self.assertIn(("G", "Grundton G"), self.events.focused())

    def test_letter_keys_choose_a_root_and_leave_the_focus(self):
        w = self.program
        self.tab_to("G", 5)
        for key, letter in (("a", "A"), ("shift+h", "H"), ("c", "C")):
            with self.subTest(key=key):
                self.events.clear()
                self.assertTrue(key_and_wait(key, lambda: w.chord_name() == letter),
                                "chord name %r" % w.chord_name())
                self.assertTrue(poll(self.events.notifications), "no notification")
        self.assertEqual(w.focused_name(), "G")

    def test_f1_shows_and_escape_hides_the_help(self):
        overlay = self.program.by_description("Hilfetext")
        self.assertTrue(key_and_wait("F1", lambda: has_state(overlay, Atspi.StateType.SHOWING)))
        self.assertTrue(key_and_wait("Escape",
                                     lambda: not has_state(overlay, Atspi.StateType.SHOWING)))

    def test_a_mouse_click_gives_the_keys_back_to_info(self):
        w = self.program
        self.tab_to("C", 1)
        w.click(230, 30)
        self.assertTrue(poll(lambda: w.focused_name() == "Info"),
                        "focus on %r" % w.focused_name())
        self.assertTrue(key_and_wait("Return", w.about_shown),
                        "Return after a mouse click did not press Info")
        # Escape in the about box does nothing: a click in the main window
        # after it is handled after it, and the box is still there.
        xdotool("key", "Escape")
        w.click(204, 382)  # root D
        self.assertTrue(poll(lambda: w.chord_name() == "D"), "chord name %r" % w.chord_name())
        self.assertTrue(w.about_shown(), "Escape closed the about box")


class Orca(ProgramTestCase):
    """Orca speaking German (tests/end_to_end/german_orca.py), and what it said."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.orca = GermanOrca()
        except BaseException:
            super().tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.orca.stop()
        super().tearDownClass()

    def said_after(self, count, text):
        said = self.orca.wait_for(text, after=count)
        self.assertTrue(said, "%r not among: %s" % (text, " / ".join(self.orca.spoken()[count:])))
        return said

    def test_a_letter_key_is_spoken(self):
        for key, headline in (("c", "C, sprich: C Dur"), ("d", "D, sprich: D Dur")):
            with self.subTest(key=key):
                count = len(self.orca.spoken())
                xdotool("key", key)
                self.said_after(count, headline)

    def test_tab_tab_space_on_d_is_spoken(self):
        w = self.program
        xdotool("key", "c")
        poll(lambda: w.chord_name() == "C")
        count = len(self.orca.spoken())
        xdotool("key", "Tab", "Tab")  # from Info: C, D
        poll(lambda: w.focused_name() == "D")
        xdotool("key", "space")
        self.said_after(count, "D, sprich: D Dur")

    def test_one_session_as_spoken(self):
        """A learner's session by keys and clicks, and the German transcript of
        what Orca said, from the first key to the last."""
        w = self.program
        start = len(self.orca.spoken())
        shown = []  # the chords, in the order they were shown
        steps = []  # (what was done, where the transcript stood before it)

        def step(what, action, expect):
            steps.append((what, len(self.orca.spoken())))
            action()
            self.said_after(steps[-1][1], expect)

        # Every root by its letter, D last.
        for letter in "CEFGAHD":
            step("key " + letter.lower(), lambda: xdotool("key", letter.lower()),
                 "%s, sprich: %s Dur" % (letter, letter))
            shown.append(letter)
        # Two rows by Shift+Tab and Space: from Info to "?", to the last row (D9), to D4.
        xdotool("key", "shift+Tab", "shift+Tab")
        self.assertTrue(poll(lambda: w.focused_name() == "D9"), w.focused_name())
        step("space on D9", lambda: xdotool("key", "space"), "D9, sprich: D neun")
        shown.append("D9")
        xdotool("key", "shift+Tab")
        self.assertTrue(poll(lambda: w.focused_name() == "D4"), w.focused_name())
        step("space on D4", lambda: xdotool("key", "space"), "D4, sprich: D vier")
        shown.append("D4")
        # A string by Down on the board: back past rows 3 to 0.
        for _ in range(5):
            xdotool("key", "shift+Tab")
        self.assertTrue(poll(lambda: w.focused_name() == "Griffbrett"), w.focused_name())
        step("down on the board", lambda: xdotool("key", "Down"), "e' - Saite")
        # An empty row: after G, row 5 holds nothing; a click there clears the board.
        step("key g", lambda: xdotool("key", "g"), "G, sprich: G Dur")
        shown.append("G")
        step("click on the empty row 5", lambda: w.click(536, 211), "Kein Akkord angezeigt.")
        # The help, by F1, and away with Escape.
        step("F1", lambda: xdotool("key", "F1"), "Der Griffkompass von Tonello hilft dir")
        xdotool("key", "Escape")
        overlay = w.by_description("Hilfetext")
        self.assertTrue(poll(lambda: not has_state(overlay, Atspi.StateType.SHOWING)))
        step("click on reset", lambda: w.click(650, 374), "Alles zurückgesetzt.")
        # Info and OK: the focus is on Info after the click.
        self.assertTrue(poll(lambda: w.focused_name() == "Info"), w.focused_name())
        step("Return on Info", lambda: xdotool("key", "Return"), "Freeware")
        xdotool("windowactivate", "--sync", poll(lambda: window_id(ABOUT_TITLE)))
        step("Return on OK", lambda: xdotool("key", "Return"), "Info")
        # Whatever the steps made Orca say stands before what this key makes it say.
        w.activate()
        step("key c", lambda: xdotool("key", "c"), "C, sprich: C Dur")
        shown.append("C")

        said = self.orca.spoken()[start:]
        transcript = []
        for (what, at), (_, end) in zip(steps, steps[1:] + [(None, len(self.orca.spoken()))]):
            transcript.append("[%s] %s" % (what, " / ".join(self.orca.spoken()[at:end])))
        print("\n".join(["Orca's transcript:"] + transcript), flush=True)
        text = " / ".join(said)

        # Each chord shown, spoken as often as it was shown, with how to say it
        # and the fingering right after the headline.
        for chord in sorted(set(shown)):
            headlines = [i for i, s in enumerate(said)
                         if re.match(r"(Benachrichtigung )?%s, sprich:" % re.escape(chord), s)]
            self.assertEqual(len(headlines), shown.count(chord), chord + ": " + text)
            for i in headlines:
                self.assertIn("Bund", " ".join(said[i:i + 2]), chord + " without its fingering")
        # A focused row with its hint's string in words.
        self.assertIn("e'-Saite leer", text)
        self.assertIn("e'-Saite, 3. Bund", text)
        # The help as clean lines.
        help_line = next(s for s in said if "Der Griffkompass von Tonello" in s)
        self.assertNotIn("\r", help_line)
        self.assertNotIn("   ", help_line)
        self.assertIn("Klick mich und ich bin  wieder weg!", help_line)
        # Nothing doubled: no text twice in a row, but for Orca's echo of a
        # key typed twice.
        doubled = [a for a, b in zip(said, said[1:]) if a == b and a not in KEY_ECHO]
        self.assertEqual(doubled, [])
        # After reset nothing of the chords before, until the next one.
        reset_at = next(at for what, at in steps if what == "click on reset")
        after_reset = " / ".join(self.orca.spoken()[reset_at:steps[-1][1]])
        for chord in set(shown) - {"C"}:
            self.assertNotIn(chord + ", sprich", after_reset)
        # Orca's own words are German.
        self.assertIn("Druckknopf", text)
        for english in ("push button", "notification", "frame"):
            self.assertNotIn(english, text.lower())


def main():
    global PROGRAM
    PROGRAM = sys.argv[1]
    # A call to a program that no longer answers fails after 5 s instead of
    # D-Bus's 25; a test that hangs all the same says where before CTest ends it.
    Atspi.set_timeout(5000, 15000)
    faulthandler.dump_traceback_later(280, exit=True)
    loader = unittest.TestLoader()
    suite = unittest.TestSuite(loader.loadTestsFromTestCase(case)
                               for case in (AtStart, Window, Orca))
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
