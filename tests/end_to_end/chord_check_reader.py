#!/usr/bin/python3
"""Reads, as a screen reader would, the main window of the program with
process id PID on the accessibility bus: prints the spoken line (the label
described as "Aussprache") and whether the check's listening mark is showing
("listening" or "quiet"), tab-separated, then ends; exit code 1 where the
window is not on the bus yet.   chord_check_reader.py PID"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

LISTENING = "Hört zu: spiel den Akkord"

pid = int(sys.argv[1])


def parts(node, depth=0):
    if node is None or depth > 8:
        return
    try:
        yield node
        for i in range(node.get_child_count()):
            yield from parts(node.get_child_at_index(i), depth + 1)
    except GLib.Error:
        return


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    try:
        if app is None or app.get_process_id() != pid:
            continue
    except GLib.Error:
        continue
    spoken, listening = None, False
    for node in parts(app):
        try:
            if node.get_description() == "Aussprache":
                spoken = node.get_name()
            elif node.get_name() == LISTENING:
                listening = node.get_state_set().contains(Atspi.StateType.SHOWING)
        except GLib.Error:
            continue
    if spoken is not None:
        print(spoken + "\t" + ("listening" if listening else "quiet"))
        sys.exit(0)
sys.exit(1)
