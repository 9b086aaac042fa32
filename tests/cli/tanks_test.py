#!/usr/bin/python3
"""Named tanks through the command line: tank list, show, save, rename and
delete, plan --tank, export and import, each run against a tanks' file of
its own in a scratch folder, as a table of command lines with their output
and exit status, and the promises around them: plan --tank prints what plan
prints with the tank's texts as options, export and import give back the
same bytes, and a refused or failed command leaves the file as it was (a
damaged one too, which only the window moves aside).

    tanks_test.py ZELCALC SEPARATOR

SEPARATOR is the decimal separator of the locale the test runs under."""

import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import unittest

ZELCALC = sys.argv[1]
S = sys.argv[2]                   # the separator in force
O = "." if S == "," else ","      # the other one

# Two tanks with fixed times: Нано typed under a decimal comma, with a weekly
# water change and one logbook entry, Риф under a full stop and in the
# separate mode.
FIXTURE = """{
  "format": "zelcalc-tanks",
  "version": 3,
  "tanks": [
    {
      "name": "Нано",
      "volume": "60",
      "no3": "10",
      "po4": "0,6",
      "micro-fe": "0,1",
      "femn-fe": "0,1",
      "separator": ",",
      "mode": "nitrate",
      "created": "2026-12-14T09:30:00Z",
      "updated": "2026-12-14T09:30:00Z",
      "settings": {
        "variant": 1,
        "change": "30",
        "change-day": "sun",
        "tap-no3": "",
        "tap-po4": "",
        "tap-fe": "",
        "band-no3": "",
        "band-po4": "",
        "band-fe": "",
        "step-no3": "",
        "step-po4": "",
        "step-fe": "",
        "separator": ",",
        "plan-since": ""
      },
      "log": [
        {
          "date": "2026-12-10",
          "no3": "12",
          "change": "50",
          "separator": ","
        }
      ]
    },
    {
      "name": "Риф",
      "volume": "250",
      "no3": "12",
      "po4": "1.5",
      "micro-fe": "0.2",
      "femn-fe": "",
      "separator": ".",
      "mode": "separate",
      "created": "2026-12-01T18:00:00Z",
      "updated": "2026-12-13T07:05:09Z",
      "settings": {
        "variant": 1,
        "change": "",
        "change-day": "sun",
        "tap-no3": "",
        "tap-po4": "",
        "tap-fe": "",
        "band-no3": "",
        "band-po4": "",
        "band-fe": "",
        "step-no3": "",
        "step-po4": "",
        "step-fe": "",
        "separator": ".",
        "plan-since": "2026-12-13"
      },
      "log": []
    }
  ]
}
"""

CAPTIONS = ["Объем воды в аквариуме, л.", "Необходимая недельная дозировка по NO3, мг/л",
            "или необходимая недельная дозировка по PO4, мг/л",
            "Необходимая недельная дозировка ZEL Micro по Fe, мг/л",
            "Необходимая недельная дозировка ZEL Fe+Mn по Fe, мг/л"]
MODES = {"nitrate": "ZEL Macro по NO3", "phosphate": "ZEL Macro по PO4",
         "separate": "раздельное внесение Macro (N+К и P+К)"}
STAMP = "{T}"  # a time written now: 2026-12-14T09:30:00Z


def shown(name, texts, mode, created=STAMP, updated=STAMP):
    """`tank show` of a tank: its texts, mode and times."""
    lines = [f"Аквариум: {name}"]
    lines += [f"{c}: {t}" if t else f"{c}:" for c, t in zip(CAPTIONS, texts)]
    lines += [f"Режим: {mode} — {MODES[mode]}", f"Создан: {created}", f"Изменён: {updated}"]
    return "\n".join(lines) + "\n"


def matches(expected, got):
    pattern = re.escape(expected).replace(re.escape(STAMP), r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")
    return re.fullmatch(pattern, got) is not None


NANO = ["60", "10", f"0{S}6", f"0{S}1", f"0{S}1"]
RIF = ["250", "12", f"1{S}5", f"0{S}2", ""]
DESIGN = ["100", "8", f"0{S}6", f"0{S}1", f"0{S}1"]
NO_TANK = "zelcalc: {store}: no tank named 'Нет'\n"

# Each row: its steps, each a command line (--data STORE added unless it
# has a --data of its own), the exit status, standard output and standard
# error ({store} the tanks' file, {T} a time written now). "fixture" rows
# start with FIXTURE imported.
ROWS = {
    "save, list and show a new tank": [
        (["tank", "save", "Нано", "--volume", "60", "--no3", "10"], 0, "", ""),
        (["tank", "list"], 0, "Нано\n", ""),
        (["tank", "show", "Нано"], 0, shown("Нано", ["60", "10"] + DESIGN[2:], "nitrate"), ""),
    ],
    "a new tank takes the start texts": [
        (["tank", "save", "Пусто"], 0, "", ""),
        (["tank", "show", "Пусто"], 0, shown("Пусто", DESIGN, "nitrate"), ""),
    ],
    "a save keeps the texts and mode not given": [
        (["tank", "save", "А", "--volume", "60", f"--po4=1{S}5", "--mode", "separate"], 0, "", ""),
        (["tank", "save", "А", "--no3", "", "--femn-fe", "2"], 0, "", ""),
        (["tank", "show", "А"], 0,
         shown("А", ["60", "", f"1{S}5", f"0{S}1", "2"], "separate"), ""),
    ],
    "names trimmed, listed by name": [
        (["tank", "save", " Б\t"], 0, "", ""),
        (["tank", "save", "А"], 0, "", ""),
        (["tank", "save", "B"], 0, "", ""),
        (["tank", "list"], 0, "B\nА\nБ\n", ""),
        (["tank", "show", "Б "], 0, shown("Б", DESIGN, "nitrate"), ""),
    ],
    "--data before the command, or as --data=FILE": [
        (["--data", "{store}", "tank", "save", "Нано"], 0, "", ""),
        (["tank", "list", "--data={store}"], 0, "Нано\n", ""),
    ],
    "fixture: texts shown with the separator in force": [
        (["tank", "show", "Риф"], 0,
         shown("Риф", RIF, "separate", "2026-12-01T18:00:00Z", "2026-12-13T07:05:09Z"), ""),
        (["tank", "show", "Нано", "--separator", ";"], 0,
         shown("Нано", ["60", "10", "0;6", "0;1", "0;1"], "nitrate", "2026-12-14T09:30:00Z",
               "2026-12-14T09:30:00Z"), ""),
    ],
    "fixture: --json gives each tank as export writes it": [
        (["tank", "list", "--json"], 0,
         json.dumps(json.loads(FIXTURE)["tanks"], ensure_ascii=False, separators=(",", ":"))
         + "\n", ""),
        (["tank", "show", "Риф", "--json"], 0,
         json.dumps(json.loads(FIXTURE)["tanks"][1], ensure_ascii=False, separators=(",", ":"))
         + "\n", ""),
    ],
    "fixture: rename": [
        (["tank", "rename", "Нано", "Нано 2"], 0, "", ""),
        (["tank", "list"], 0, "Нано 2\nРиф\n", ""),
        (["tank", "rename", "Нано", "Пико"], 1, "", "zelcalc: {store}: no tank named 'Нано'\n"),
        (["tank", "rename", "Риф", "Нано 2"], 1, "",
         "zelcalc: {store}: a tank named 'Нано 2' exists already\n"),
        (["tank", "list"], 0, "Нано 2\nРиф\n", ""),
    ],
    "fixture: delete": [
        (["tank", "delete", "Риф"], 0, "", ""),
        (["tank", "list"], 0, "Нано\n", ""),
        (["tank", "delete", "Риф"], 1, "", "zelcalc: {store}: no tank named 'Риф'\n"),
    ],
    "fixture: a tank that is not there": [
        (["tank", "show", "Нет"], 1, "", NO_TANK),
        (["plan", "--tank", "Нет"], 1, "", NO_TANK),
        (["export", "--tank", "Нет"], 1, "", NO_TANK),
        (["tank", "rename", "Нет", "Да"], 1, "", NO_TANK),
        (["tank", "delete", "Нет"], 1, "", NO_TANK),
        (["tank", "list"], 0, "Нано\nРиф\n", ""),
    ],
    "a text the field refuses names its option, nothing saved": [
        (["tank", "save", "X", "--po4", f"1{S}2{S}3"], 1, "",
         f"--po4: '1{S}2{S}3' is not a valid floating point value.\n"),
        (["tank", "save", "X", "--volume", f"2{S}5"], 1, "",
         f"--volume: '2{S}5' holds '{S}', which cannot be typed into that field "
         "(whole litres: digits only).\n"),
        (["tank", "save", "X", "--no3", "-1"], 1, "",
         "--no3: '-1' holds '-', which cannot be typed into that field "
         "(digits and one decimal separator only).\n"),
        (["tank", "save", "X", "--micro-fe", f"0{O}1"], 1, "",
         f"--micro-fe: '0{O}1' is not a valid floating point value.\n"
         f"zelcalc: the decimal separator here is \"{S}\"; --separator {O} reads "
         + ("a full stop\n" if O == "." else "a comma\n")),
        (["tank", "list"], 0, "", ""),
    ],
    "--separator reads the texts saved": [
        (["tank", "save", "X", "--separator", ";", "--po4", "0;7"], 0, "", ""),
        (["tank", "show", "X"], 0,
         shown("X", ["100", "8", f"0{S}7", f"0{S}1", f"0{S}1"], "nitrate"), ""),
    ],
    "a name that cannot be a tank's": [
        (["tank", "save", "  "], 1, "", "zelcalc: a tank's name cannot be empty\n"),
        (["tank", "save", "a\tb"], 1, "",
         "zelcalc: a tank's name cannot hold control characters\n"),
    ],
}


class Store(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.store = os.path.join(self.dir.name, "tanks.db")

    def tearDown(self):
        self.dir.cleanup()

    def run_zelcalc(self, args, stdin=None, env=None):
        if not any(a == "--data" or a.startswith("--data=") for a in args):
            args = args + ["--data", self.store]
        args = [a.replace("{store}", self.store) for a in args]
        done = subprocess.run([ZELCALC, *args], input=stdin, capture_output=True, timeout=60,
                              env=env)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def import_fixture(self):
        path = os.path.join(self.dir.name, "fixture.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(FIXTURE)
        self.assertEqual(self.run_zelcalc(["import", path]), (0, "", ""))

    def contents(self):
        """The folder's files and their bytes: what a command must not change."""
        files = {}
        for name in sorted(os.listdir(self.dir.name)):
            with open(os.path.join(self.dir.name, name), "rb") as f:
                files[name] = f.read()
        return files

    def test_rows(self):
        for name, steps in ROWS.items():
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                if name.startswith("fixture"):
                    self.import_fixture()
                for args, status, out, err in steps:
                    got = self.run_zelcalc(args)
                    expected = (status, out, err.replace("{store}", self.store))
                    self.assertTrue(got[0] == status and matches(expected[1], got[1])
                                    and matches(expected[2], got[2]),
                                    f"{args}:\n got {got}\nwant {expected}")

    def test_a_missing_store_stays_missing(self):
        empty = os.path.join(self.dir.name, "empty.json")
        with open(empty, "w") as f:
            f.write('{"format": "zelcalc-tanks", "version": 1, "tanks": []}')
        before = self.contents()
        for args, status, out in [(["tank", "list"], 0, ""), (["tank", "list", "--json"], 0, "[]\n"),
                                  (["import", empty], 0, ""),
                                  (["tank", "show", "Нет"], 1, ""),
                                  (["tank", "rename", "Нет", "Да"], 1, ""),
                                  (["tank", "delete", "Нет"], 1, ""),
                                  (["plan", "--tank", "Нет"], 1, ""),
                                  (["export"], 0,
                                   '{\n  "format": "zelcalc-tanks",\n  "version": 3,\n'
                                   '  "tanks": []\n}\n')]:
            with self.subTest(args):
                got = self.run_zelcalc(args)
                self.assertEqual(got[:2], (status, out), got[2])
                self.assertEqual(self.contents(), before)

    def test_plan_of_a_tank_is_plan_of_its_texts(self):
        self.import_fixture()
        options = ["--volume", "--no3", "--po4", "--micro-fe", "--femn-fe"]
        for tank, texts, mode in [("Нано", NANO, "nitrate"), ("Риф", RIF, "separate")]:
            given = [x for pair in zip(options, texts) for x in pair]
            for extra in [[], ["--json"], ["--csv"], ["--ics", "--variant", "2", "--start",
                                                      "2026-12-14"],
                          ["--mode", "phosphate", "--no3", "5"], ["--volume", "", "--json"]]:
                with self.subTest(tank=tank, extra=extra):
                    with_tank = self.run_zelcalc(["plan", "--tank", tank] + extra)
                    with_texts = self.run_zelcalc(["plan"] + given + ["--mode", mode] + extra)
                    self.assertEqual(with_tank[0], 0, with_tank[2])
                    if "--ics" in extra:  # the revision is the moment of writing
                        with_tank, with_texts = (
                            tuple(re.sub(r"(DTSTAMP|SEQUENCE):\S+", "", str(x)) for x in run)
                            for run in (with_tank, with_texts))
                    self.assertEqual(with_tank, with_texts)

    def test_export_import_round_trip(self):
        self.import_fixture()
        self.assertEqual(self.run_zelcalc(["tank", "save", "Пико", "--separator", "/",
                                           "--po4", "0/25", "--mode", "phosphate"])[0], 0)
        exported = os.path.join(self.dir.name, "tanks.json")
        self.assertEqual(self.run_zelcalc(["export", exported]), (0, "", ""))
        with open(exported, encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(self.run_zelcalc(["export", "-"]), (0, text, ""))
        self.assertEqual([t["name"] for t in json.loads(text)["tanks"]], ["Нано", "Пико", "Риф"])

        other = os.path.join(self.dir.name, "other.db")
        self.assertEqual(self.run_zelcalc(["import", exported, "--data", other]), (0, "", ""))
        self.assertEqual(self.run_zelcalc(["export", "--data", other]), (0, text, ""))
        # From standard input, into a third store.
        third = os.path.join(self.dir.name, "third.db")
        self.assertEqual(self.run_zelcalc(["import", "-", "--data", third], stdin=text.encode()),
                         (0, "", ""))
        self.assertEqual(self.run_zelcalc(["export", "--data", third]), (0, text, ""))
        # One tank alone.
        one = json.loads(self.run_zelcalc(["export", "--tank", "Риф"])[1])
        self.assertEqual(one["tanks"], [json.loads(FIXTURE)["tanks"][1]])

    def test_import_replace(self):
        self.import_fixture()
        self.assertEqual(self.run_zelcalc(["tank", "save", "Нано", "--volume", "1"])[0], 0)
        path = os.path.join(self.dir.name, "fixture.json")
        self.assertEqual(self.run_zelcalc(["import", path, "--replace"]), (0, "", ""))
        got = self.run_zelcalc(["tank", "show", "Нано"])
        self.assertEqual(got, (0, shown("Нано", NANO, "nitrate", "2026-12-14T09:30:00Z",
                                        "2026-12-14T09:30:00Z"), ""))

    def test_a_refused_import_changes_nothing(self):
        self.import_fixture()
        before = self.contents()
        fixture = os.path.join(self.dir.name, "fixture.json")
        for name, text, err in [
            ("a value the field refuses", FIXTURE.replace('"0.2"', '"0.2.1"'),
             "tanks[1].micro-fe: '0.2.1' is not a valid floating point value."),
            ("a newer format", FIXTURE.replace('"version": 3', '"version": 4'),
             "version: made by a newer zelcalc (format version 4; this one reads up to 3)"),
            ("a member this version does not know", FIXTURE.replace('"mode"', '"colour": "red", "mode"'),
             "tanks[0].colour: not a member this version of zelcalc knows"),
            ("not JSON", FIXTURE[:-3], "not JSON: "),
            ("names in use without --replace", FIXTURE,
             "a tank named 'Нано' exists already (--replace replaces it)"),
        ]:
            with self.subTest(name):
                path = os.path.join(self.dir.name, "import.json")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                before["import.json"] = text.encode()
                status, out, got = self.run_zelcalc(["import", path])
                named = self.store if text == FIXTURE else path
                self.assertEqual((status, out), (1, ""), got)
                self.assertTrue(got.startswith(f"zelcalc: {named}: {err}") and got.count("\n") == 1,
                                got)
                self.assertEqual(self.contents(), before)
        self.assertTrue(os.path.exists(fixture))

    def test_a_damaged_store_is_left_as_it_is(self):
        fixture = os.path.join(self.dir.name, "fixture.json")
        with open(fixture, "w", encoding="utf-8") as f:
            f.write(FIXTURE)
        with open(self.store, "wb") as f:
            f.write(b"SQLite format 3\0" + bytes(range(256)) * 8)
        before = self.contents()
        stamp = os.stat(self.store).st_mtime_ns
        for args in [["tank", "list"], ["tank", "show", "Нано"], ["tank", "save", "Нано"],
                     ["tank", "rename", "Нано", "Пико"], ["tank", "delete", "Нано"],
                     ["plan", "--tank", "Нано"], ["export"], ["import", fixture]]:
            with self.subTest(args):
                status, out, err = self.run_zelcalc(args)
                self.assertEqual((status, out), (1, ""), err)
                # In words; SQLite's own on a second line.
                self.assertTrue(err.startswith(f"zelcalc: {self.store}: damaged, left as it is\n"
                                               "  SQLite: ") and err.count("\n") == 2, err)
                self.assertEqual(self.contents(), before)
                self.assertEqual(os.stat(self.store).st_mtime_ns, stamp)

    def test_a_newer_program_s_store(self):
        self.import_fixture()
        with sqlite3.connect(self.store) as db:
            db.execute("PRAGMA user_version=99")  # still readable by schema 1
        db.close()
        before = self.contents()
        self.assertEqual(self.run_zelcalc(["tank", "list"]), (0, "Нано\nРиф\n", ""))
        self.assertEqual(self.run_zelcalc(["tank", "save", "Нано", "--volume", "1"]),
                         (1, "", f"zelcalc: {self.store}: written by a newer zelcalc; it can be "
                                 "read but not changed here\n"))
        self.assertEqual(self.contents(), before)
        with sqlite3.connect(self.store) as db:
            db.execute("UPDATE meta SET value = '99' WHERE key = 'oldest_reader'")
        db.close()
        status, out, err = self.run_zelcalc(["tank", "list"])
        self.assertEqual((status, out), (1, ""))
        self.assertRegex(err, "^zelcalc: " + re.escape(self.store) + r": written by a newer "
                         r"zelcalc \(schema 99, this one reads up to \d+\)\n$")

    def test_the_default_place(self):
        for env, path in [({"XDG_DATA_HOME": "{dir}/data"}, "{dir}/data/zelcalc/zelcalc.db"),
                          ({"HOME": "{dir}/home"}, "{dir}/home/.local/share/zelcalc/zelcalc.db"),
                          ({"HOME": "{dir}/home", "XDG_DATA_HOME": "relative"},
                           "{dir}/home/.local/share/zelcalc/zelcalc.db")]:
            with self.subTest(env), tempfile.TemporaryDirectory() as scratch:
                environment = {k: v for k, v in os.environ.items()
                               if k not in ("HOME", "XDG_DATA_HOME")}
                environment.update({k: v.replace("{dir}", scratch) for k, v in env.items()})
                run = lambda *args: subprocess.run([ZELCALC, *args], capture_output=True,
                                                   env=environment, timeout=60)
                self.assertEqual(run("tank", "save", "Нано").returncode, 0)
                self.assertTrue(os.path.isfile(path.replace("{dir}", scratch)))
                self.assertEqual(run("tank", "list").stdout, "Нано\n".encode())

    def test_export_to_a_file_is_whole_or_nothing(self):
        self.import_fixture()
        target = os.path.join(self.dir.name, "none", "tanks.json")
        self.assertEqual(self.run_zelcalc(["export", target]),
                         (1, "", f"zelcalc: cannot write '{target}': No such file or directory\n"))
        self.assertFalse(os.path.exists(os.path.dirname(target)))
        earlier = os.path.join(self.dir.name, "tanks.json")
        with open(earlier, "w") as f:
            f.write("earlier")
        self.assertEqual(self.run_zelcalc(["export", earlier, "--tank", "Нано"]), (0, "", ""))
        with open(earlier, encoding="utf-8") as f:
            self.assertEqual([t["name"] for t in json.load(f)["tanks"]], ["Нано"])
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["fixture.json", "tanks.db",
                                                            "tanks.json"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
