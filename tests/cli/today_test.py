#!/usr/bin/python3
"""Today through the command line: every tank's doses of the day against
its plan, log given, the bottles, the reminder's notification through a
stand-in service on a session bus of the test's own, and the reminder's
systemd units, each against a tanks' file of its own in a scratch folder.

    today_test.py ZELCALC STANDIN"""

import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ZELCALC = sys.argv[1]
STANDIN = sys.argv[2]
TUESDAY = "2026-12-15"


class Today(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.store = os.path.join(self.dir.name, "tanks.db")
        # No user manager and no session bus of the machine's: the test's own.
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.dir.name, "config"),
                        XDG_RUNTIME_DIR=self.dir.name,
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" +
                        os.path.join(self.dir.name, "no-bus"))

    def tearDown(self):
        self.dir.cleanup()

    def run_(self, *args, status=0, wrap=()):
        r = subprocess.run([*wrap, ZELCALC, *args, "--data", self.store], capture_output=True,
                           text=True, encoding="utf-8", env=self.env)
        self.assertEqual(r.returncode, status, f"{args}: {r.stderr}")
        return r

    def two_tanks(self):
        self.run_("tank", "save", "Нано", "--volume", "60")
        self.run_("tank", "save", "Риф", "--volume", "250", "--variant", "2", "--mode",
                  "separate")

    def today(self, *args):
        return json.loads(self.run_("today", "--date", TUESDAY, "--json", *args).stdout)

    def planned(self, tank, variant):
        """The Tuesday doses of the tank's plan, as `plan --tank` gives them."""
        plan = json.loads(self.run_("plan", "--tank", tank, "--json").stdout)["plan"]
        amounts = []
        for row in plan["variants"][variant - 1]["rows"]:
            cell = row["days"][1]
            if row["product"] and cell["kind"] == "dose" and (cell["amount"] or 0) > 0:
                amounts.append(cell["amount"])
        return sorted(amounts)

    def test_each_tank_its_plans_doses_then_given(self):
        self.two_tanks()
        got = {t["name"]: t for t in self.today()["tanks"]}
        self.assertEqual(sorted(got), ["Нано", "Риф"])
        for name, variant in [("Нано", 1), ("Риф", 2)]:
            with self.subTest(tank=name):
                doses = [i for i in got[name]["items"] if i["kind"] == "dose"]
                self.assertTrue(doses)
                self.assertEqual(sorted(i["ml"] for i in doses), self.planned(name, variant))
                self.assertTrue(all(i["state"] == "due" for i in doses))
        text = self.run_("today", "--date", TUESDAY).stdout
        self.assertIn("Вторник, 15.12.2026", text)

        ids = self.run_("log", "given", "Нано", "--date", TUESDAY).stdout.split()
        self.assertTrue(ids)
        after = {t["name"]: t for t in self.today()["tanks"]}
        self.assertTrue(all(i["state"] == "given" for i in after["Нано"]["items"]
                            if i["kind"] == "dose"))
        self.assertFalse(after["Нано"]["due"])
        self.assertEqual(after["Риф"], got["Риф"])
        self.assertEqual([t["name"] for t in self.today("--tank", "Риф")["tanks"]], ["Риф"])
        # Given again: nothing left to record.
        self.assertEqual(self.run_("log", "given", "Нано", "--date", TUESDAY).stdout, "")

    def test_given_by_product_and_refused(self):
        self.two_tanks()
        first = [i for i in self.today()["tanks"][0]["items"] if i["kind"] == "dose"][0]
        self.run_("log", "given", "Нано", first["product"], "--date", TUESDAY)
        items = self.today("--tank", "Нано")["tanks"][0]["items"]
        self.assertEqual([i["state"] for i in items if i["product"] == first["product"]],
                         ["given"])
        before = self.run_("log", "list", "Нано").stdout
        # Antistress is dosed on no day of the design's plan.
        r = self.run_("log", "given", "Нано", first["product"], "antistress", "--date", TUESDAY,
                      status=1)
        self.assertIn("antistress", r.stderr)
        self.assertEqual(self.run_("log", "list", "Нано").stdout, before)
        self.run_("log", "given", "Нано", "zinc", status=2)
        self.run_("log", "given", "Пруд", status=1)

    def test_bottles(self):
        self.two_tanks()
        self.run_("tank", "save", "Нано", "--volume", "1000")  # ZEL Macro 10 ml, 3 days a week
        self.run_("bottle", "open", "macro", "--ml", "300", "--date", "2026-12-14")
        lines = self.run_("bottle", "list", "--date", TUESDAY).stdout.splitlines()
        self.assertEqual(len(lines), 1)
        self.assertIn("ZEL Macro", lines[0])
        listed = json.loads(self.run_("bottle", "list", "--date", TUESDAY, "--json").stdout)
        self.assertEqual(listed[0]["product"], "macro")
        self.assertIsNotNone(listed[0]["runs-out"])
        # "runs-out" is the first day it no longer covers; the line says the last it does.
        last = datetime.date.fromisoformat(listed[0]["runs-out"]) - datetime.timedelta(days=1)
        self.assertIn("хватит до " + last.strftime("%d.%m."), lines[0])
        # A new bottle replaces the old one.
        self.run_("bottle", "open", "macro", "--ml", "10", "--date", TUESDAY)
        small = json.loads(self.run_("bottle", "list", "--date", TUESDAY, "--json").stdout)
        self.assertEqual(len(small), 1)
        self.assertLess(small[0]["runs-out"], listed[0]["runs-out"])
        self.assertTrue(small[0]["warn"])
        self.assertIn(small[0]["line"].split(":")[0], self.run_("today", "--date", TUESDAY).stdout)
        for args, status in [(["macro", "--ml", "0"], 1), (["macro", "--ml", "1a"], 1),
                             (["zinc", "--ml", "5"], 2), (["macro"], 2)]:
            with self.subTest(args=args):
                self.run_("bottle", "open", *args, status=status)

    def notify(self, status=0):
        record = os.path.join(self.dir.name, "record")
        if os.path.exists(record):
            os.remove(record)
        env = dict(self.env)
        del env["DBUS_SESSION_BUS_ADDRESS"]
        r = subprocess.run(["dbus-run-session", "--", sys.executable, STANDIN, record, ZELCALC, "today",
                            "--notify", "--date", TUESDAY, "--data", self.store],
                           capture_output=True, text=True, encoding="utf-8", env=env)
        self.assertEqual(r.returncode, status, r.stderr)
        if not os.path.exists(record):
            return []
        with open(record, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def test_notification(self):
        # Nothing due: no tanks at all.
        self.assertEqual(self.notify(), [])
        self.two_tanks()
        calls = self.notify()
        self.assertEqual(len(calls), 1)
        call = calls[0]
        self.assertEqual((call["app"], call["icon"], call["summary"]),
                         ("zelcalc", "zelcalc", "Сегодня в аквариумах"))
        self.assertEqual(call["actions"][0], "default")
        lines = call["body"].split("\n")
        self.assertEqual([l.split(":")[0] for l in lines], ["Нано", "Риф"])
        self.assertIn("ZEL Macro", lines[0])
        self.run_("log", "given", "Нано", "--date", TUESDAY)
        self.assertEqual([l.split(":")[0] for l in self.notify()[0]["body"].split("\n")],
                         ["Риф"])
        self.run_("log", "given", "Риф", "--date", TUESDAY)
        self.assertEqual(self.notify(), [])
        # Without a session bus: said in one line.
        self.run_("log", "delete", "Риф",
                  self.run_("log", "list", "Риф", "--json").stdout.split('"id":')[1].split(",")[0])
        r = self.run_("today", "--notify", "--date", TUESDAY, status=1)
        self.assertEqual(len(r.stderr.splitlines()), 1)
        self.assertIn("session bus", r.stderr)

    def test_reminder_units(self):
        units = os.path.join(self.env["XDG_CONFIG_HOME"], "systemd", "user")
        r = self.run_("remind", "--at", "20:00")
        self.assertIn("20:00", r.stdout)
        self.assertIn("user manager", r.stdout)  # none is reachable here
        timer = os.path.join(units, "zelcalc-remind.timer")
        service = os.path.join(units, "zelcalc-remind.service")
        with open(timer, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("OnCalendar=*-*-* 20:00:00", text)
        self.assertIn("Persistent=true", text)
        with open(service, encoding="utf-8") as f:
            self.assertIn("today --notify --data", f.read())
        v = subprocess.run(["systemd-analyze", "--user", "verify", timer, service],
                           capture_output=True, text=True, env=self.env)
        self.assertEqual((v.returncode, v.stderr), (0, ""))
        self.assertIn("20:00", self.run_("remind", "--status").stdout)
        self.run_("remind", "--at", "07:30")
        with open(timer, encoding="utf-8") as f:
            self.assertIn("07:30:00", f.read())
        for args in (["--at", "24:00"], ["--at", "7:30"], [], ["--off", "--status"]):
            with self.subTest(args=args):
                self.run_("remind", *args, status=2)
        self.run_("remind", "--off")
        self.assertEqual(os.listdir(units), [])
        self.assertIn("no reminder", self.run_("remind", "--status").stdout)

    def test_all_tanks_calendar(self):
        import icalendar
        self.two_tanks()
        one = icalendar.Calendar.from_ical(self.run_(
            "plan", "--ics", "--tank", "Риф", "--variant", "2", "--start", TUESDAY).stdout)
        both = icalendar.Calendar.from_ical(self.run_(
            "plan", "--ics", "--all-tanks", "--start", TUESDAY).stdout)
        events = [e for e in both.walk("VEVENT")]
        self.assertEqual(len(events), 14)
        self.assertEqual(len({str(e["UID"]) for e in events}), 14)
        self.assertEqual([str(e["SUMMARY"]).split(":")[0] for e in events],
                         ["Нано"] * 7 + ["Риф"] * 7)
        # Риф follows its variant 2: each day as its own calendar has it.
        self.assertEqual([str(e["SUMMARY"]) for e in events[7:]],
                         ["Риф: " + str(e["SUMMARY"]) for e in one.walk("VEVENT")])
        for args in (["--all-tanks"], ["--ics", "--all-tanks", "--tank", "Риф"],
                     ["--ics", "--all-tanks", "--volume", "60"]):
            with self.subTest(args=args):
                self.run_("plan", *args, status=2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
