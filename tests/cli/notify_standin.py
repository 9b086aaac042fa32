#!/usr/bin/python3
"""A stand-in desktop notification service on the session bus: it owns
org.freedesktop.Notifications, writes each Notify call to RECORD as one JSON
line, runs COMMAND once the name is owned, and ends with COMMAND's status.
Run it under dbus-run-session:

    dbus-run-session -- notify_standin.py RECORD COMMAND..."""

import json
import subprocess
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

RECORD = sys.argv[1]
COMMAND = sys.argv[2:]


class Notifications(dbus.service.Object):
    @dbus.service.method("org.freedesktop.Notifications", in_signature="susssasa{sv}i",
                         out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        with open(RECORD, "a", encoding="utf-8") as f:
            f.write(json.dumps({"app": str(app), "replaces": int(replaces), "icon": str(icon),
                                "summary": str(summary), "body": str(body),
                                "actions": [str(a) for a in actions],
                                "timeout": int(timeout)}, ensure_ascii=False) + "\n")
        return dbus.UInt32(1)


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.Notifications", bus)
Notifications(bus, "/org/freedesktop/Notifications")
loop = GLib.MainLoop()
status = [1]


def start():
    child = subprocess.Popen(COMMAND)

    def poll():
        code = child.poll()
        if code is None:
            return True
        status[0] = code
        loop.quit()
        return False

    GLib.timeout_add(20, poll)
    return False


GLib.idle_add(start)
loop.run()
sys.exit(status[0])
