#!/usr/bin/python3
"""An accessibility client for bench/run, as a screen reader is one: finds the
process PID on the accessibility bus, reads its whole window (names, roles,
descriptions), listens to the events it sends, then creates READY and keeps
handling events until PID ends.   atspi_reader.py PID READY"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

pid, ready = int(sys.argv[1]), sys.argv[2]
EVENTS = ["object:state-changed", "object:property-change", "object:text-changed",
          "object:children-changed", "object:announcement", "focus:", "window:"]


def pump():
    while GLib.MainContext.default().iteration(False):
        pass


def alive():
    # An ended process stays a zombie until its parent waits for it.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        except GLib.Error:
            pass
    return None


def read(node):
    count = 1
    node.get_name(), node.get_role_name(), node.get_description()
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            count += read(child)
    return count


# Generous limits: the program may run under valgrind.
end = time.monotonic() + 120
app = None
while app is None and alive() and time.monotonic() < end:
    pump()
    app = application()
    if app is None:
        time.sleep(0.05)
if app is None:
    sys.exit("the program never showed up on the accessibility bus")

listener = Atspi.EventListener.new(lambda event: None)
for kind in EVENTS:
    listener.register(kind)
nodes = read(app)
if nodes < 20:
    sys.exit(f"read only {nodes} accessible objects")
open(ready, "w").close()
while alive():
    pump()
    time.sleep(0.005)
