#!/usr/bin/python3
"""The built program through the desktop's accessibility bus, as a screen
reader sees it: names, roles and actions read with an AT-SPI client, keys
typed into the real window with xdotool, and the real screen reader Orca,
whose speech is read from speech-dispatcher's log. Run through with-desktop
and with-accessibility-bus:  accessibility_test.py PROGRAM
Every wait polls with a time limit. Prints each check and what it read."""

import faulthandler
import html
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAM = sys.argv[1]
TITLE = " Griffkompass - Tonello System"
failures = 0


def check(what, ok, read):
    global failures
    failures += not ok
    print(("ok   " if ok else "FAIL ") + what + ": " + read, flush=True)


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
    names = actions(node)
    Atspi.Action.do_action(node, names.index("Press"))


class Window:
    def __init__(self, app):
        self.app = app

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

    def chord_name(self):
        return self.by_description("Akkordname").get_name()

    def focused(self):
        return next((p for p in self.parts() if has_state(p, Atspi.StateType.FOCUSED)), None)


def find_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Griffkompass für Gitarre":
            return app
    return None


def window_id(title=TITLE):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                            "^" + re.escape(title) + "$"], capture_output=True, text=True,
                           timeout=20)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


events = []


def on_event(event):
    try:
        events.append((event.type, event.source.get_role_name(), event.source.get_name(),
                       event.source.get_description(), event.detail1))
    except GLib.Error:
        pass


def notifications():
    return [(name, description) for kind, role, name, description, shown in events
            if kind.startswith("object:state-changed:showing") and role == "notification" and shown]


def key_and_wait(w, key, probe, timeout=10.0):
    xdotool("key", "--clearmodifiers", key)
    return poll(probe, timeout)


def main():
    # A call to a program that no longer answers fails after 5 s instead of
    # D-Bus's 25; a test that hangs all the same says where before CTest ends it.
    Atspi.set_timeout(5000, 15000)
    faulthandler.dump_traceback_later(240, exit=True)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("QT_SCALE_FACTOR", None)
    program = subprocess.Popen([PROGRAM], env=env)
    work = tempfile.mkdtemp(prefix="griffkompass-a11y-")
    try:
        run(program, work)
    finally:
        program.kill()
        program.wait()
    return 1 if failures else 0


def run(program, work):
    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:state-changed:showing", "object:state-changed:focused"):
        listener.register(kind)

    app = poll(find_app, 20)
    check("the program is on the accessibility bus", app is not None,
          app.get_name() if app else "nothing")
    if app is None:
        return
    w = Window(app)
    wid = poll(window_id, 20)
    main = poll(lambda: w.main)
    check("the main window is a frame named by its caption",
          main is not None and main.get_role_name() == "frame",
          main and "%s %r" % (main.get_role_name(), main.get_name()))

    parts = w.parts()
    # The announcer has no text until something is shown.
    nameless = [p.get_role_name() for p in parts if not p.get_name() and not p.get_description()
                and p.get_role_name() != "notification"]
    roles = sorted({p.get_role_name() for p in parts})
    check("no decorative, nameless nodes (bands, frames)", not nameless and "filler" not in roles,
          "%d nodes, roles %s, nameless %s" % (len(parts), roles, nameless))

    roots = [w.by_name(letter, "push button") for letter in "CDEFGAH"]
    read = ["%s %r %r %s" % (r.get_role_name(), r.get_name(), r.get_description(), actions(r))
            for r in roots if r]
    check("root buttons: push buttons named by their letter, with Press",
          len(read) == 7 and all("Press" in actions(r) and r.get_description() == "Grundton "
                                 + r.get_name() for r in roots), "; ".join(read))
    for description in ("Homepage öffnen", "Alles zurücksetzen", "Hilfe anzeigen",
                        "Informationen zum Programm", "Akkord, Zeile 1", "Hinweis, Zeile 1",
                        "Aussprache", "Akkordname"):
        node = w.by_description(description)
        check("control described %r" % description, node is not None,
              node and "%s %r %s" % (node.get_role_name(), node.get_name(), actions(node)))
    link = w.by_description("Homepage öffnen")
    check("the home-page label is a link", link is not None and link.get_role_name() == "link",
          link and link.get_role_name())

    # --- Press on a root, the list and the board
    board = w.by_name("Griffbrett")
    blank = board.get_description()
    press(w.by_name("D", "push button"))
    name = poll(lambda: w.chord_name() == "D" and w.chord_name())
    check("Press on root D selects it", name == "D", "chord name %r" % w.chord_name())
    captions = [w.by_description("Akkord, Zeile %d" % i) or
                next(p for p in w.parts() if p.get_description().startswith("Akkord, Zeile %d:" % i))
                for i in range(1, 11)]
    hints = [w.by_description("Hinweis, Zeile %d" % i) for i in range(1, 11)]
    listed = ["%s|%s" % (c.get_name(), h.get_name()) for c, h in zip(captions, hints)]
    check("the list after D", listed[:3] == ["D|", "Dm|plus gelbe 1", "D7|plus grüne 1"]
          and all(x == "|" for x in listed[6:]), ", ".join(listed))
    check("a row's hint is in its caption's description",
          captions[2].get_description() == "Akkord, Zeile 3: plus grüne 1",
          repr(captions[2].get_description()))
    with_d = board.get_description()
    check("the board describes D", with_d != blank and "h: 3. Bund, Finger 3." in with_d,
          repr(with_d))
    press(captions[2])
    with_d7 = poll(lambda: board.get_description() != with_d and board.get_description())
    check("the board description follows D7", bool(with_d7) and "h: 1. Bund, Finger 1." in with_d7,
          repr(with_d7))

    # --- Keys: the designed ones first
    xdotool("windowactivate", "--sync", wid)
    info = w.by_name("Info", "push button")
    poll(lambda: has_state(info, Atspi.StateType.FOCUSED))
    about = lambda: w.frame("Info Tonello System")  # noqa: E731
    shown = lambda: about() is not None and has_state(about(), Atspi.StateType.SHOWING)  # noqa: E731
    for key in ("space", "Return"):
        ok = key_and_wait(w, key, shown)
        check("%s at start presses Info" % key, bool(ok), "about box %s" % ("shown" if ok else "not shown"))
        xdotool("windowactivate", "--sync", poll(lambda: window_id("Info Tonello System")))
        hidden = key_and_wait(w, "Return", lambda: not shown())
        check("Return in the about box presses OK", bool(hidden), "about box hidden" if hidden else "still shown")
        xdotool("windowactivate", "--sync", wid)

    # Tab order, from Info where the focus starts.
    poll(lambda: w.focused() is not None and w.focused().get_name() == "Info")
    order = []
    for _ in range(18):
        before = w.focused()
        xdotool("key", "Tab")
        now = poll(lambda: w.focused() is not None and w.focused() != before and w.focused())
        order.append(now.get_name() if now else "?")
    expected = list("CDEFGAH") + ["Alles zurücksetzen! ", "www.tonello.example", "Griffbrett",
                                  "D", "Dm", "D7"]
    check("Tab order", order[:13] == expected and order[-2:] == ["?", "Info"], " > ".join(order))

    # Space on a focused root, and what a screen reader hears.
    events.clear()
    for _ in range(5):  # Info > C > D > E > F > G
        xdotool("key", "Tab")
    poll(lambda: w.focused() is not None and w.focused().get_name() == "G")
    key_and_wait(w, "space", lambda: w.chord_name() == "G")
    check("Space on the focused root G selects it", w.chord_name() == "G", repr(w.chord_name()))
    heard = poll(lambda: notifications())
    check("a notification appears with the chord, how to say it and the fingering",
          bool(heard) and heard[-1][0] == "G, sprich: G Dur" and "E: 3. Bund" in heard[-1][1],
          repr(heard[-1] if heard else None))
    focus_events = [(name, description) for kind, role, name, description, on in events
                    if kind.startswith("object:state-changed:focused") and on]
    check("focus events name the focused control and its role", ("G", "Grundton G") in focus_events,
          repr(focus_events))

    # Letter shortcuts, either case.
    for key, letter in (("a", "A"), ("shift+h", "H"), ("c", "C")):
        events.clear()
        got = key_and_wait(w, key, lambda: w.chord_name() == letter)
        heard = poll(lambda: notifications())
        check("letter key %s chooses %s" % (key, letter), bool(got) and bool(heard),
              "chord name %r, notification %r" % (w.chord_name(), heard[-1] if heard else None))
    check("letter keys leave the focus where it was", w.focused().get_name() == "G",
          w.focused().get_name())

    overlay = w.by_description("Hilfetext")
    got = key_and_wait(w, "F1", lambda: has_state(overlay, Atspi.StateType.SHOWING))
    check("F1 shows the help", bool(got), "help %s" % ("shown" if got else "hidden"))
    got = key_and_wait(w, "Escape", lambda: not has_state(overlay, Atspi.StateType.SHOWING))
    check("Escape hides the help", bool(got), "help %s" % ("hidden" if got else "shown"))

    # After a mouse click (here on the title), Return presses Info again.
    xdotool("mousemove", "--window", wid, "230", "30", "click", "1")
    poll(lambda: w.focused() is not None and w.focused().get_name() == "Info")
    check("a mouse click gives the focus back to Info", w.focused().get_name() == "Info",
          w.focused().get_name())
    ok = key_and_wait(w, "Return", shown)
    check("Return after a mouse click presses Info", bool(ok), "about box %s" % ("shown" if ok else "not shown"))
    # Escape in the about box does nothing: a click in the main window after
    # it is handled after it, and the box is still there.
    xdotool("key", "Escape")
    xdotool("mousemove", "--window", wid, "204", "382", "click", "1")
    poll(lambda: w.chord_name() == "D")
    check("Escape leaves the about box open", w.chord_name() == "D" and shown(),
          "chord name %r, about box %s" % (w.chord_name(), "shown" if shown() else "hidden"))

    speak_with_orca(w, wid, work)


def spoken(log):
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    # What the client sent; the text to speak stands between SPEAK and ".".
    lines = [html.unescape(re.sub(r"<[^>]+>", "", s)).strip()
             for s in re.findall(r"\d+:DATA:\|(.*)", text)]
    said, inside = [], False
    for line in lines:
        if line == "SPEAK":
            inside = True
        elif line == ".":
            inside = False
        elif inside:
            said.append(line)
    return said


def speak_with_orca(w, wid, work):
    """Orca with speech-dispatcher's dummy module and a silent audio driver,
    in a private configuration."""
    config = os.path.join(work, "speechd")
    logs = os.path.join(work, "logs")
    os.makedirs(config)
    os.makedirs(logs)
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('LogLevel 5\nAudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy" ""\n'
                'DefaultModule dummy\n')
    with open(os.path.join(work, "libao"), "w") as f:
        f.write("default_driver=null\n")
    env = dict(os.environ, AO_CONFIG=os.path.join(work, "libao"),
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    speechd = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", config, "-L", logs,
                                "-l", "5"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    orca = subprocess.Popen(["orca", "-u", os.path.join(work, "orca")], env=env,
                            start_new_session=True, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    log = os.path.join(logs, "speech-dispatcher.log")
    try:
        started = poll(lambda: spoken(log), 30)
        check("Orca speaks through speech-dispatcher", bool(started), repr(started))
        xdotool("windowactivate", "--sync", wid)
        for key, headline in (("c", "C, sprich: C Dur"), ("d", "D, sprich: D Dur")):
            count = len(spoken(log))
            xdotool("key", key)
            said = poll(lambda: [s for s in spoken(log)[count:] if headline in s], 20)
            check("Orca after the letter key %s" % key, bool(said),
                  " / ".join(spoken(log)[count:]))
        # Focus on Info after the mouse click; Tab twice is D.
        xdotool("key", "c")
        poll(lambda: w.chord_name() == "C")
        count = len(spoken(log))
        xdotool("key", "Tab", "Tab")
        poll(lambda: w.focused() is not None and w.focused().get_name() == "D")
        xdotool("key", "space")
        said = poll(lambda: [s for s in spoken(log)[count:] if "D, sprich: D Dur" in s], 20)
        check("Orca after Tab, Tab, Space on D", bool(said), " / ".join(spoken(log)[count:]))
    finally:
        os.killpg(orca.pid, signal.SIGKILL)  # Orca ignores SIGTERM
        orca.wait(timeout=20)
        speechd.terminate()
        speechd.wait(timeout=20)


if __name__ == "__main__":
    sys.exit(main())
