#!/usr/bin/env python3
"""The window driven through the desktop's accessibility bus (AT-SPI), the way
a screen reader or a voice-control tool drives it: find the fields by their
accessible names, set texts through the editable-text interface and read the
plan back.

    python3 atspi_test.py build/app/zelcalc

Starts its own X server (Xvfb, on a free display) and, in a private runtime
folder, its own session bus (dbus-run-session), which starts the
accessibility bus on demand; then the window on that display and the checks
under that bus. The window starts only once the X server and the
accessibility bus both answer (each within SERVICE_WAIT seconds, however
busy the machine); when one does not, the run says which and fails. Nothing is shared with the desktop or with another run at
the same time. Under LC_ALL it reads and writes numbers with that locale's
decimal separator. Exit status 0 when every check passed, 1 otherwise.
"""

import locale
import os
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

# Worked example (`zelcalc plan --volume 60 --no3 10`): 60 l and 10 mg/l NO3
# a week, the other targets as designed. Variant 1 doses ZEL Macro on
# Tuesday, Thursday and Sunday, 10 / 265.8 * 60 / 3 = 0.752 -> 0.75 ml, one
# dose raising NO3 by 3.333 mg/l; Variant 2 on every day but Saturday,
# 0.376 -> 0.38 ml.
VOLUME = "Объем воды в аквариуме, л."
NO3_TARGET = "Необходимая недельная дозировка по NO3, мг/л"
EXPECTED = {
    "Вариант 1, ZEL Macro, по NO3, ml, Вт": "0,75",
    "Вариант 1, ZEL Macro, по NO3, ml, Вс": "0,75",
    "Вариант 2, ZEL Macro, по NO3, ml, Пн": "0,38",
    "Вариант 1, ZEL Macro, по NO3, ml, повышение концентрации после разовой дозы, мг/л": "3,333",
}
SERVICE_WAIT = 30  # seconds for the X server and the accessibility bus to answer
APP_WAIT = 60  # seconds for the window to appear on the bus
RESULT_WAIT = 15  # seconds for the plan to follow (a tick comes every second)


def start_xvfb():
    """An X server on a free display; returns (process, display name)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + SERVICE_WAIT
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            xvfb.kill()
            raise RuntimeError(f"the X server (Xvfb) did not start within {SERVICE_WAIT} s")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def x_server_answers(display):
    """Whether the X server of `display` (":N") accepts a client: the
    connection set-up of the X protocol, version 11.0, without authorisation,
    over its local socket, answered with "success"."""
    path = f"/tmp/.X11-unix/X{display.lstrip(':')}"
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as x:
            x.settimeout(5)
            x.connect(path)
            x.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
            return x.recv(8)[:1] == b"\x01"
    except OSError:
        return False


def wait_until(what, answers, seconds=SERVICE_WAIT):
    """Asks `answers()` again until it is true; raises, naming `what`, when
    it is still not after `seconds`."""
    deadline = time.monotonic() + seconds
    while not answers():
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not answer within {seconds} s")
        time.sleep(0.1)


def accessibility_bus_answers():
    """Whether the accessibility bus is up with its registry: the session
    bus gives its address (starting the bus launcher on demand), and the
    registry daemon on it answers a ping (started on demand as well)."""
    from gi.repository import Gio, GLib

    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                    None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000,
                                    None).unpack()[0]
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        try:
            bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                          "org.freedesktop.DBus.Peer", "Ping", None, None, Gio.DBusCallFlags.NONE,
                          5000, None)
        finally:
            bus.close_sync(None)
        return True
    except GLib.Error:
        return False


def find_application(pyatspi, name, process):
    from gi.repository import GLib

    deadline = time.monotonic() + APP_WAIT
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise RuntimeError(f"{name} ended with status {process.returncode}")
        # The client learns of applications that register after its first
        # look from the registry's signals, delivered by the main loop it
        # does not otherwise run.
        while GLib.MainContext.default().iteration(False):
            pass
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    seen = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    raise RuntimeError(f"{name} did not appear on the accessibility bus (seen: "
                       + ", ".join(f"{a.name!r} ({a.childCount})" for a in seen if a) + ")")


def fields_by_name(pyatspi, app, names):
    """The accessible objects named in `names`, searched once through the tree."""
    found = {}
    pending = [app]
    while pending and len(found) < len(names):
        node = pending.pop()
        if node is None:
            continue
        if node.name in names and node.getRole() == pyatspi.ROLE_TEXT:
            found[node.name] = node
        pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    missing = set(names) - set(found)
    if missing:
        raise RuntimeError("no field named " + ", ".join(sorted(missing)))
    return found


def text_of(field):
    text = field.queryText()
    return text.getText(0, text.characterCount)


def check(zelcalc):
    """Runs inside the session bus, with DISPLAY set: the window and the checks."""
    locale.setlocale(locale.LC_ALL, "")
    separator = locale.localeconv()["decimal_point"]
    expected = {name: value.replace(",", separator) for name, value in EXPECTED.items()}

    try:
        wait_until("the accessibility bus", accessibility_bus_answers)
    except RuntimeError as error:
        print("FAIL:", error)
        return 1
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # A tanks file of its own, which the window never makes without a save:
    # the user's tank opened last would change the start texts.
    tanks = os.path.join(os.environ["XDG_RUNTIME_DIR"], "tanks.db")
    app_process = subprocess.Popen([zelcalc, "--data", tanks], env=env)
    failures = []
    try:
        import pyatspi

        app = find_application(pyatspi, os.path.basename(zelcalc), app_process)
        fields = fields_by_name(pyatspi, app, {VOLUME, NO3_TARGET, *expected})
        for name, text in ((VOLUME, "60"), (NO3_TARGET, "10")):
            if not fields[name].queryEditableText().setTextContents(text):
                failures.append(f"{name}: the text was not set")
        shown = {}
        deadline = time.monotonic() + RESULT_WAIT
        while time.monotonic() < deadline:
            shown = {name: text_of(fields[name]) for name in expected}
            if shown == expected:
                break
            time.sleep(0.2)
        for name, value in expected.items():
            if shown.get(name) != value:
                failures.append(f"{name}: {shown.get(name)!r}, expected {value!r}")
        if text_of(fields[VOLUME]) != "60":
            failures.append(f"{VOLUME}: {text_of(fields[VOLUME])!r}, expected '60'")
    except Exception as error:  # the report says what went wrong, then the test fails
        failures.append(f"{type(error).__name__}: {error}")
    finally:
        app_process.terminate()
        try:
            app_process.wait(10)
        except subprocess.TimeoutExpired:
            app_process.kill()
    for failure in failures:
        print("FAIL:", failure)
    print("PASS" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


def main():
    if sys.argv[1] == "--inside":
        return check(sys.argv[2])
    zelcalc = os.path.abspath(sys.argv[1])
    runtime = tempfile.mkdtemp(prefix="zelcalc-atspi-")  # mode 0700
    xvfb = None
    try:
        xvfb, display = start_xvfb()
        wait_until(f"the X server on {display}", lambda: x_server_answers(display))
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        for desktop_setting in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                                "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            env.pop(desktop_setting, None)
        return subprocess.call(["dbus-run-session", "--", sys.executable,
                                os.path.abspath(__file__), "--inside", zelcalc], env=env)
    except RuntimeError as error:
        print("FAIL:", error)
        return 1
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
