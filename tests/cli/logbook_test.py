#!/usr/bin/python3
"""A tank's logbook and projection through the command line: log add, list,
delete and import, tank save's settings, and projection against levels
worked by hand, each against a tanks' file of its own in a scratch folder.

    logbook_test.py ZELCALC SEPARATOR

SEPARATOR is the decimal separator of the locale the test runs under."""

import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.dom.minidom

ZELCALC = sys.argv[1]
S = sys.argv[2]                   # the separator in force
D = ";" if S == "," else ","      # the spreadsheet's delimiter


def n(text):
    """A number written with the separator in force."""
    return text.replace(".", S)


class Logbook(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.store = os.path.join(self.dir.name, "tanks.db")

    def tearDown(self):
        self.dir.cleanup()

    def run_(self, *args, status=0, stdin=None):
        r = subprocess.run([ZELCALC, *args, "--data", self.store], input=stdin,
                           capture_output=True, text=True, encoding="utf-8")
        self.assertEqual(r.returncode, status, f"{args}: {r.stderr}")
        return r

    def tank(self, *settings):
        """The design's tank (100 l, NO3 8, ...) with these settings."""
        self.run_("tank", "save", "Нано", *settings)

    def test_add_list_delete(self):
        self.tank()
        first = self.run_("log", "add", "Нано", "--date", "2026-12-10", "--no3", n("12.5"),
                          "--po4", n("0.8"), "--change", "50").stdout.strip()
        self.run_("log", "add", "Нано", "--date", "2026-12-03", "--skip", "micro")
        self.run_("log", "add", "Нано", "--date", "2026-12-12", "--extra", f"femn={n('0.5')}",
                  "--note", "новый грунт; «тест»")
        listed = self.run_("log", "list", "Нано").stdout.splitlines()
        self.assertEqual([l.split(" ")[1] for l in listed],
                         ["2026-12-03:", "2026-12-10:", "2026-12-12:"])
        self.assertIn(f"NO3 {n('12.5')}; PO4 {n('0.8')}; подмена 50 %", listed[1])
        self.assertIn("ZEL Micro пропущен", listed[0])
        self.assertIn(f"ZEL Fe+Mn +{n('0.5')} мл; заметка: новый грунт; «тест»", listed[2])
        got = json.loads(self.run_("log", "list", "Нано", "--json", "--from", "2026-12-04",
                                   "--to", "2026-12-10").stdout)
        self.assertEqual(got, [{"id": int(first), "date": "2026-12-10", "no3": 12.5,
                                "po4": 0.8, "change": 50}])
        self.run_("log", "delete", "Нано", first)
        self.assertEqual(len(self.run_("log", "list", "Нано").stdout.splitlines()), 2)
        r = self.run_("log", "delete", "Нано", first, status=1)
        self.assertIn("Нано", r.stderr)

    def test_refused_values_store_nothing(self):
        self.tank()
        cases = [
            (["--date", "2026-02-30", "--no3", "1"], 1, "--date: '2026-02-30' is not a date"),
            (["--date", "2026-12-01", "--change", "120"], 1, "--change: '120' is not a percentage"),
            (["--date", "2026-12-01", "--no3", "1a"], 1, "--no3: "),
            (["--date", "2026-12-01", "--extra", "micro=-1"], 1, "--extra: "),
            (["--date", "2026-12-01", "--skip", "zinc"], 2, "--skip"),
            (["--date", "2026-12-01"], 1, "holds no test"),
        ]
        for args, status, said in cases:
            with self.subTest(args=args):
                r = self.run_("log", "add", "Нано", *args, status=status)
                self.assertIn(said, r.stderr)
        self.assertEqual(self.run_("log", "list", "Нано").stdout, "")
        for args, said in [(["--change", "101"], "--change: "),
                           (["--band-no3", "20-10"], "--band-no3: "),
                           (["--band-po4", "1"], "--band-po4: "),
                           (["--tap-fe", "x"], "--tap-fe: ")]:
            with self.subTest(args=args):
                r = self.run_("tank", "save", "Нано", *args, status=1)
                self.assertIn(said, r.stderr)
        self.assertNotIn('"change":"101"', self.run_("tank", "show", "Нано", "--json").stdout)

    def test_csv_round_trip(self):
        self.tank()
        self.run_("log", "add", "Нано", "--date", "2026-12-10", "--no3", n("12.5"),
                  "--note", 'сказал "да"; ок')
        self.run_("log", "add", "Нано", "--date", "2026-12-11", "--skip", "macro")
        self.run_("log", "given", "Нано", "--date", "2026-12-15")  # a Tuesday: ZEL Macro
        table = self.run_("log", "list", "Нано", "--csv").stdout
        rows = list(csv.reader(io.StringIO(table, newline=""), delimiter=D))
        self.assertEqual(rows[0][0], "Дата")
        self.assertEqual([r[9] for r in rows[1:]], ["", "да", "нет"])
        self.assertEqual(rows[1][:2], ["2026-12-10", n("12.5")])
        self.assertEqual(rows[1][11], 'сказал "да"; ок')
        # Into another tank, then the same table again.
        self.run_("tank", "save", "Риф")
        self.run_("log", "import", "Риф", "-", stdin=table)
        self.assertEqual(self.run_("log", "list", "Риф", "--csv").stdout, table)
        # A bad row refuses the whole file.
        bad = table + f"2026-12-12{D}1a{D * 10}\r\n"
        r = self.run_("log", "import", "Риф", "-", stdin=bad, status=1)
        self.assertIn("line 5, no3: ", r.stderr)
        self.assertEqual(self.run_("log", "list", "Риф", "--csv").stdout, table)

    def test_projection_by_hand(self):
        # 100 l, NO3 8: Variant 1 doses ZEL Macro 1 ml on Tue, Thu and Sun,
        # each +2,658 NO3 and +0,203 PO4; Fe+Mn 0,5 ml on Wed and Sun (+0,05
        # Fe); Micro 1,67 ml on Mon, Wed and Fri (+0,0334 Fe). Half the water
        # changed on Sundays; the tests of Monday 2026-12-14 start at 0.
        self.tank("--change", "50", "--change-day", "sun")
        self.run_("log", "add", "Нано", "--date", "2026-12-14", "--no3", "0", "--po4", "0",
                  "--fe", "0")
        got = json.loads(self.run_("projection", "Нано", "--start", "2026-12-14", "--weeks", "2",
                                   "--json").stdout)
        self.assertEqual(got["tank"], "Нано")
        self.assertEqual(len(got["days"]), 14)
        no3 = [d["no3"] for d in got["days"]]
        want = [0, 0, 2.658, 2.658, 5.316, 5.316, 5.316,  # Sun: halved, then dosed
                5.316, 5.316, 7.974, 7.974, 10.632, 10.632, 10.632]
        for day, (a, b) in enumerate(zip(no3, want)):
            self.assertAlmostEqual(a, b, places=9, msg=f"day {day}")
        self.assertEqual(got["days"][6]["date"], "2026-12-20")
        # Sunday mornings settle at L = L/2 + 3 * 2,658: 15,948; the week's
        # lowest just after the change, 7,974; from 5,316 halfway-steps take
        # 5 weeks to come 95 % of the way.
        st = got["steady"]["no3"]
        self.assertAlmostEqual(st["morning"], 15.948, places=9)
        self.assertAlmostEqual(st["low"], 7.974, places=9)
        self.assertAlmostEqual(st["high"], 15.948, places=9)
        self.assertEqual(st["weeks95"], 5)
        self.assertAlmostEqual(got["steady"]["po4"]["morning"], 2 * 3 * 0.203, places=9)
        # Without a water change nothing settles.
        self.tank("--change", "0")
        got = json.loads(self.run_("projection", "Нано", "--start", "2026-12-14",
                                   "--json").stdout)
        self.assertIsNone(got["steady"]["no3"])
        self.assertEqual(len(got["days"]), 56)

    def test_projection_formats(self):
        self.tank("--change", "30", "--band-no3", n("10-20"))
        self.run_("log", "add", "Нано", "--date", "2026-12-10", "--no3", "12")
        table = self.run_("projection", "Нано", "--start", "2026-12-14", "--csv").stdout
        rows = list(csv.reader(io.StringIO(table, newline=""), delimiter=D))
        self.assertEqual(rows[0], ["Дата", "NO3", "PO4", "Fe"])
        self.assertEqual(len(rows), 57)
        svg = os.path.join(self.dir.name, "chart & plan.svg")
        self.run_("projection", "Нано", "--start", "2026-12-14", "--svg", svg)
        with open(svg, encoding="utf-8") as f:
            doc = xml.dom.minidom.parseString(f.read())
        self.assertEqual(doc.documentElement.tagName, "svg")
        r = self.run_("projection", "Нано", "--svg", os.path.join(self.dir.name, "no", "x.svg"),
                      status=1)
        self.assertIn("cannot write", r.stderr)
        self.run_("projection", "Нано", "--weeks", "0", status=2)
        self.run_("projection", "Нет", status=1)

    def test_uptake_worked_example(self):
        # 2658 l: 100 ml of ZEL Macro raise NO3 by 10 mg/l; the targets dose
        # nothing. 18 tested on a day of a 50 % change (tap 2), 10 mg/l
        # dosed, 12 a week later: A = 20, B = 7, U = 8 mg/l a week.
        self.run_("tank", "save", "Нано", "--volume", "2658", "--no3", "0", "--po4", "0",
                  "--micro-fe", "0", "--femn-fe", "0", "--change", "50", "--tap-no3", "2",
                  "--band-no3", "8-22")
        self.run_("log", "add", "Нано", "--date", "2026-11-02", "--no3", "18", "--change", "50")
        self.run_("log", "add", "Нано", "--date", "2026-11-03", "--extra", "macro=100")
        self.run_("log", "add", "Нано", "--date", "2026-11-09", "--no3", "12")
        got = json.loads(self.run_("uptake", "Нано", "--json").stdout)
        no3 = got["no3"]
        for key, want in (("uptake", 8), ("low", 6.125), ("high", 9.875), ("target", 14.5)):
            self.assertAlmostEqual(no3[key], want, places=9, msg=key)
        self.assertEqual((no3["from"], no3["to"], no3["holds"]), ("2026-11-02", "2026-11-09", True))
        self.assertNotIn("uptake", got["po4"])
        self.assertIn("тестов нет", got["po4"]["reason"])
        text = self.run_("uptake", "Нано").stdout
        self.assertIn(f"Потребление NO3: 8 мг/л в неделю (от {n('6.13')} до {n('9.88')})", text)
        self.assertIn(f"Предложено: {n('14.5')} мг/л в неделю", text)

        applied = self.run_("uptake", "Нано", "--apply").stdout
        self.assertIn(f"Стало: NO3 {n('14.5')}; PO4 0;", applied)
        shown = json.loads(self.run_("tank", "show", "Нано", "--json").stdout)
        self.assertEqual(shown["no3"], n("14.5"))
        # The plan changed today: the tests before were dosed by the old one.
        r = self.run_("uptake", "Нано", status=1)
        self.assertIn("План аквариума изменён", r.stderr)
        self.assertEqual(r.stdout, "")

    def test_uptake_says_what_is_missing(self):
        self.tank()
        r = self.run_("uptake", "Нано", "--json", status=1)
        self.assertIn("тестов нет", r.stderr)
        self.assertEqual(r.stdout, "")
        self.run_("log", "add", "Нано", "--date", "2026-12-01", "--no3", "12")
        self.run_("log", "add", "Нано", "--date", "2026-12-03", "--no3", "10")
        self.assertIn("все тесты записаны ближе", self.run_("uptake", "Нано", status=1).stderr)
        self.run_("tank", "save", "Нано", "--volume", "0")
        self.run_("log", "add", "Нано", "--date", "2026-12-08", "--no3", "9")
        self.assertIn("Объём аквариума не задан", self.run_("uptake", "Нано", status=1).stderr)
        self.run_("uptake", "Нет", status=1)

    def test_export_carries_settings_and_log(self):
        self.tank("--change", "25", "--tap-no3", "2")
        self.run_("log", "add", "Нано", "--date", "2026-12-10", "--no3", "12")
        exported = self.run_("export").stdout
        tank = json.loads(exported)["tanks"][0]
        self.assertEqual(tank["settings"]["change"], "25")
        self.assertEqual(tank["log"][0]["no3"], "12")
        other = os.path.join(self.dir.name, "other.db")
        subprocess.run([ZELCALC, "import", "-", "--data", other], input=exported, text=True,
                       check=True)
        again = subprocess.run([ZELCALC, "export", "--data", other], capture_output=True,
                               text=True, check=True).stdout
        self.assertEqual(again, exported)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
