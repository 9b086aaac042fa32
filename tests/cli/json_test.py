#!/usr/bin/python3
"""The command line's JSON as a script reads it: with jq and with Python's
json module, each number a JSON number whatever the locale, and the same
plan as the text and CSV outputs show.

    json_test.py ZELCALC JQ

Runs under the locale the test sets (LC_ALL); the expected amounts are those
of the worked example of the default inputs (100 l, NO3 8, PO4 0,6, Micro Fe
0,1, Fe+Mn Fe 0,1) and of the calculators' defaults."""

import csv
import io
import json
import locale
import subprocess
import sys
import unittest

ZELCALC = sys.argv[1]
JQ = sys.argv[2]
locale.setlocale(locale.LC_ALL, "")
SEP = locale.localeconv()["decimal_point"]


def run(*args):
    done = subprocess.run([ZELCALC, *args], capture_output=True, timeout=30)
    assert done.returncode == 0, done.stderr.decode()
    assert done.stderr == b"", done.stderr.decode()
    return done.stdout.decode("utf-8")


def jq(program, *args):
    raw = subprocess.run([ZELCALC, *args], capture_output=True, check=True, timeout=30).stdout
    done = subprocess.run([JQ, "-r", program], input=raw, capture_output=True, timeout=30)
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout.decode("utf-8").strip()


class Jq(unittest.TestCase):
    def test_numbers_are_numbers_in_any_locale(self):
        for name, value in [("pmpono3", "1"), ("pmpono32", "0.5"), ("ppmpono3", "2.667"),
                            ("pzelmicro", "0.0333"), ("antistress", "10")]:
            with self.subTest(name):
                self.assertEqual(jq(f".quantities.{name}.value", "plan", "--json"), value)
                self.assertEqual(jq(f".quantities.{name}.value|type", "plan", "--json"), "number")
        self.assertEqual(jq(".quantities.khrez.value * 100 | round", "remineral", "--json"), "123")
        self.assertEqual(jq(".quantities.dopvnes.value", "phosphate", "--proportion", "20",
                            "--json"), "-1.73")

    def test_the_earlier_flat_object_stays(self):
        self.assertEqual(jq(".pmpono32", "plan", "--json"), "0" + SEP + "5")
        self.assertEqual(jq(".khrez", "remineral", "--json"), "1" + SEP + "23")

    def test_a_plan_day_by_path(self):
        self.assertEqual(jq('.plan.variants[0].rows[0].days[1] | "\\(.day) \\(.kind) \\(.amount)"',
                            "plan", "--json"), "Вт dose 1")
        self.assertEqual(jq(".plan.variants[0].rows[0].days[5].kind", "plan", "--json"), "control")


class PythonJson(unittest.TestCase):
    def load(self, *args):
        text = run(*args, "--json")
        self.assertEqual(text.count("\n"), 1, "one object on one line")
        return json.loads(text)

    def test_every_quantity_number_is_its_text(self):
        for args in [("plan",), ("plan", "--mode", "separate"), ("correct",), ("phosphate",),
                     ("remineral",), ("plan", "--no3", ""), ("correct", "--po4-volume", "")]:
            with self.subTest(args):
                doc = self.load(*args)
                names = [k for k in doc if k not in ("quantities", "plan")]
                self.assertEqual(names, list(doc["quantities"]))
                for name in names:
                    q = doc["quantities"][name]
                    self.assertEqual(q["text"], doc[name])
                    if doc[name] is None:
                        self.assertIsNone(q["value"])
                    else:
                        self.assertIsInstance(q["value"], (int, float))
                        self.assertEqual(q["value"], float(doc[name].replace(SEP, ".")))

    def test_labels_and_units_as_the_window_names_them(self):
        q = self.load("plan")["quantities"]
        self.assertEqual((q["pmpono3"]["label"], q["pmpono3"]["unit"], q["pmpono3"]["kind"],
                          q["pmpono3"]["variant"]), ("ZEL Macro, по NO3, ml", "мл", "dose", 1))
        self.assertEqual((q["pnkmf2"]["label"], q["pnkmf2"]["unit"], q["pnkmf2"]["kind"],
                          q["pnkmf2"]["variant"]), ("ZEL Fe+Mn, по Fe", "мг/л", "rise", 2))
        self.assertIsNone(q["antistress"]["variant"])  # both plans share it
        c = self.load("correct")["quantities"]
        self.assertEqual((c["po4rez"]["label"], c["po4rez"]["unit"]),
                         ("Необходимо внести фосфата, мл", "мл"))
        r = self.load("remineral")["quantities"]
        self.assertEqual((r["khrez"]["label"], r["khrez"]["unit"]),
                         ("Необходимое количества реактива", None))

    def test_an_empty_input_gives_null(self):
        doc = self.load("plan", "--no3", "")
        self.assertIsNone(doc["quantities"]["pmpono3"]["value"])
        day = doc["plan"]["variants"][0]["rows"][0]["days"][1]
        self.assertEqual(day, {"day": "Вт", "kind": "dose", "amount": None, "text": "нет"})

    def test_plan_as_the_csv_table(self):
        for mode in ("nitrate", "phosphate", "separate"):
            with self.subTest(mode):
                plan = self.load("plan", "--mode", mode)["plan"]
                self.assertEqual(plan["mode"], mode)
                raw = run("plan", "--mode", mode, "--csv")
                table = list(csv.reader(io.StringIO(raw, newline=""),
                                        delimiter=";" if SEP == "," else ","))
                self.assertEqual(table[0][2:9], plan["days"])
                self.assertEqual(table[0][9], plan["rise_label"])
                rows = [[str(v["variant"]), r["label"]] + [d["text"] for d in r["days"]]
                        + [r["rise_text"] or ""]
                        for v in plan["variants"] for r in v["rows"]]
                self.assertEqual(rows, table[1:])
                for v in plan["variants"]:
                    for r in v["rows"]:
                        for d in r["days"]:
                            if d["kind"] == "control":
                                self.assertEqual(d["day"], "Сб")
                            if d["kind"] == "dose" and d["text"] != "нет":
                                self.assertEqual(d["amount"], float(d["text"].replace(SEP, ".")))
                            else:
                                self.assertIsNone(d["amount"])

    def test_plan_as_the_text_grid(self):
        plan = self.load("plan")["plan"]
        lines = run("plan").split("\n")
        for v in plan["variants"]:
            at = lines.index(v["title"])
            for i, r in enumerate(v["rows"]):
                line = lines[at + 2 + i]
                self.assertTrue(line.startswith(r["label"]), line)
                cells = line[len(r["label"]):].split()
                self.assertEqual(cells, [d["text"] for d in r["days"] if d["text"]]
                                 + ([r["rise_text"]] if r["rise_text"] else []))

    def test_worked_example_days(self):
        rows = self.load("plan")["plan"]["variants"][1]["rows"]
        fe = next(r for r in rows if r["label"] == "ZEL Fe+Mn, по Fe")
        self.assertEqual([d["amount"] for d in fe["days"]], [0.25, 0.25, None, 0.25, 0.25, None, None])
        self.assertEqual([d["kind"] for d in fe["days"]],
                         ["dose", "dose", "empty", "dose", "dose", "control", "empty"])
        self.assertEqual(fe["rise"], 0.025)
        self.assertEqual(fe["product"], "ZEL Fe+Mn")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
