#!/usr/bin/python3
"""Reads, as a screen reader would, the tuner of the program with process id
PID on the accessibility bus: prints the description of its region named
"Stimmgerät" and whether it is showing, then ends; exit code 1 where there is
no such region yet.   tuner_reader.py PID"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

pid = int(sys.argv[1])


def find(node, depth=0):
    if node is None or depth > 8:
        return None
    try:
        if node.get_name() == "Stimmgerät":
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), depth + 1)
            if found is not None:
                return found
    except GLib.Error:
        return None
    return None


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    try:
        if app is None or app.get_process_id() != pid:
            continue
    except GLib.Error:
        continue
    tuner = find(app)
    if tuner is not None:
        showing = tuner.get_state_set().contains(Atspi.StateType.SHOWING)
        print(("showing" if showing else "hidden") + "\t" + tuner.get_description())
        sys.exit(0)
sys.exit(1)
