#!/usr/bin/python3
"""The plan's files read back by real parsers and clients: the spreadsheet
table by Python's csv module and by a reader set up as a spreadsheet's import
dialog is on first use, the calendar by python3-icalendar (its weekly rule by
python3-dateutil) and by khal, the printed page by pdftotext, pdfinfo and
pdffonts (poppler-utils). Writing to a nearly full disk runs on a small tmpfs
in a private mount namespace (root, `unshare -m`).

    plan_formats_test.py ZELCALC SEPARATOR

SEPARATOR is the decimal separator of the locale the test runs under. The
expected amounts are those of the worked example of the default inputs
(100 l, NO3 8, PO4 0,6, Micro Fe 0,1, Fe+Mn Fe 0,1)."""

import csv
import datetime
import io
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

import icalendar
from dateutil import rrule

ZELCALC = sys.argv[1]
SEP = sys.argv[2]


def number(text):
    """Worked-example amounts written with the locale's separator: "0,5" -> "0.5"
    under a full stop; the comma between words stays."""
    return re.sub(r"(\d),(\d)", r"\1" + SEP + r"\2", text)


def zelcalc(*args):
    done = subprocess.run([ZELCALC, *args], capture_output=True)
    assert done.returncode == 0, done.stderr.decode()
    assert done.stderr == b"", done.stderr.decode()
    return done.stdout


def spreadsheet_rows(text, separators):
    """The rows a spreadsheet's text import makes of `text` when every
    character of `separators` splits cells, as LibreOffice Calc's dialog does
    with Tab, Comma and Semicolon ticked (its first-use defaults, filter
    options 44/59/9): a cell that starts with a double quote runs to the
    closing quote, "" inside standing for one quote."""
    rows = []
    for line in text.split("\r\n")[:-1]:
        cells, i = [], 0
        while True:
            if line[i:i + 1] == '"':
                value, i = "", i + 1
                while True:
                    end = line.index('"', i)
                    value += line[i:end]
                    if line[end + 1:end + 2] == '"':
                        value, i = value + '"', end + 2
                    else:
                        i = end + 1
                        break
            else:
                end = i
                while end < len(line) and line[end] not in separators:
                    end += 1
                value, i = line[i:end], end
            cells.append(value)
            if i >= len(line):
                break
            assert line[i] in separators, (line, i)
            i += 1
        rows.append(cells)
    return rows


HEADING = ["Вариант", "Строка", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс", "Повышение, мг/л"]


class Spreadsheet(unittest.TestCase):
    def table(self, *args):
        raw = zelcalc("plan", "--csv", *args)
        self.assertTrue(raw.endswith(b"\r\n"))
        self.assertNotIn(b"\n", raw.replace(b"\r\n", b""), "every line ends in CRLF")
        delimiter = ";" if SEP == "," else ","
        return list(csv.reader(io.StringIO(raw.decode("utf-8"), newline=""), delimiter=delimiter))

    def test_nitrate_mode_both_variants(self):
        rows = self.table()
        self.assertEqual(rows[0], HEADING)
        self.assertEqual(len(rows), 1 + 2 * 10)  # the PO4 row is hidden
        by_caption = {(r[0], r[1]): r[2:] for r in rows[1:]}
        n = number
        self.assertEqual(by_caption[("1", "ZEL Macro, по NO3, ml")],
                         ["", "1", "", "1", "", "Контроль", "1", n("2,667")])
        self.assertEqual(by_caption[("1", "ZEL Fe+Mn, по Fe")],
                         ["", "", n("0,5"), "", "", "", n("0,5"), n("0,05")])
        self.assertEqual(by_caption[("1", "ZEL Antistress")], ["", "", "", "", "", "", "10", ""])
        self.assertEqual(by_caption[("1", "ZEL Micro по Fe")],
                         [n("1,67"), "", n("1,67"), "", n("1,67"), "", "", n("0,0333")])
        self.assertEqual(by_caption[("1", "Micro по В < kH4")], [""] * 7 + [n("0,0015")])
        self.assertEqual(by_caption[("2", "ZEL Macro, по NO3, ml")],
                         [n("0,5")] * 5 + ["Контроль", n("0,5"), n("1,333")])
        self.assertEqual(by_caption[("2", "ZEL Fe+Mn, по Fe")],
                         [n("0,25"), n("0,25"), "", n("0,25"), n("0,25"), "", "", n("0,025")])
        self.assertEqual(by_caption[("2", "ZEL Micro по Fe")],
                         ["", "", n("2,5"), "", "", "", n("2,5"), n("0,05")])
        self.assertEqual(by_caption[("2", "Micro по Mo")], [""] * 7 + [n("0,0005")])
        self.assertEqual([r[0] for r in rows[1:]], ["1"] * 10 + ["2"] * 10)

    def test_opens_whole_whichever_separators_are_ticked(self):
        # A spreadsheet's first-use defaults split at tab, comma and
        # semicolon at once; the explicit choice splits at the file's own.
        raw = zelcalc("plan", "--csv", "--mode", "separate", "--volume", "75").decode()
        own = ";" if SEP == "," else ","
        expected = list(csv.reader(io.StringIO(raw, newline=""), delimiter=own))
        amount = re.compile(r"^-?\d+(" + re.escape(SEP) + r"\d+)?$")
        for separators in ("\t,;", own):
            with self.subTest(separators=separators):
                rows = spreadsheet_rows(raw, separators)
                self.assertEqual(rows, expected)
                self.assertTrue(all(len(r) == 10 for r in rows), [len(r) for r in rows])
                self.assertEqual(rows[0], HEADING)
                # Every day and rise cell is a number, a marker or empty.
                for r in rows[1:]:
                    for cell in r[2:]:
                        self.assertTrue(cell in ("", "Контроль", "нет") or amount.match(cell),
                                        (r, cell))
                self.assertIn(number("0,75"), [c for r in rows for c in r])

    def test_modes_choose_the_macro_rows(self):
        phosphate = [r[1] for r in self.table("--mode", "phosphate")[1:]]
        self.assertIn("ZEL Macro, по PO4 ml", phosphate)
        self.assertNotIn("ZEL Macro, по NO3, ml", phosphate)
        separate = self.table("--mode", "separate")
        captions = [r[1] for r in separate[1:12]]
        self.assertEqual(captions[:2], ["Zel Macro N+К ml", "Zel Macro P+К ml"])
        self.assertEqual(separate[2][2:], ["", number("0,99"), "", number("0,99"), "",
                                           "Контроль", number("0,99"), number("0,2")])

    def test_marker_and_a_separator_that_needs_quotes(self):
        rows = self.table("--no3", "")
        self.assertEqual(rows[1][2:], ["", "нет", "", "нет", "", "Контроль", "нет", "нет"])
        # A delimiter inside a cell is quoted and reads back as one cell.
        delimiter = ";" if SEP == "," else ","
        raw = zelcalc("plan", "--csv", "--separator", delimiter, "--volume", "37")
        rows = list(csv.reader(io.StringIO(raw.decode(), newline=""),
                               delimiter=";" if delimiter == "," else ","))
        self.assertEqual(rows[1][3], "0" + delimiter + "37")
        # So is a double quote, doubled inside the quotes.
        raw = zelcalc("plan", "--csv", "--separator", '"', "--volume", "37")
        self.assertIn(b'"0""37"', raw)
        rows = list(csv.reader(io.StringIO(raw.decode(), newline=""), delimiter=","))
        self.assertEqual(rows[1][3], '0"37')


# Variant 1 doses Macro Вт Чт Вс, Fe+Mn Ср Вс, Antistress Вс, Micro Пн Ср Пт;
# Variant 2 Macro Пн-Пт Вс, Fe+Mn Пн Вт Чт Пт, Antistress Вс, Micro Ср Вс.
CONTROL = "ZEL: контрольный день, удобрения не вносятся"
WEEK = {
    "1": ["ZEL Micro 1,67 мл",
          "ZEL Macro 1 мл",
          "ZEL Fe+Mn 0,5 мл, ZEL Micro 1,67 мл",
          "ZEL Macro 1 мл",
          "ZEL Micro 1,67 мл",
          CONTROL,
          "ZEL Macro 1 мл, ZEL Fe+Mn 0,5 мл, ZEL Antistress 10 мл"],
    "2": ["ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл",
          "ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл",
          "ZEL Macro 0,5 мл, ZEL Micro 2,5 мл",
          "ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл",
          "ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл",
          CONTROL,
          "ZEL Macro 0,5 мл, ZEL Antistress 10 мл, ZEL Micro 2,5 мл"],
}


class Calendar(unittest.TestCase):
    def events(self, *args):
        cal = icalendar.Calendar.from_ical(zelcalc("plan", "--ics", *args))
        self.assertEqual(str(cal["VERSION"]), "2.0")
        self.assertIn("PRODID", cal)
        return [e for e in cal.walk("VEVENT")]

    def check_week(self, variant, start, monday):
        events = self.events("--variant", variant, "--start", start)
        self.assertEqual(len(events), 7)
        for day, event in enumerate(events):
            first = event.decoded("DTSTART")
            self.assertIsInstance(first, datetime.date)
            self.assertNotIsInstance(first, datetime.datetime, "an all-day event")
            self.assertEqual(first, monday + datetime.timedelta(days=day))
            self.assertEqual(first.weekday(), day)
            self.assertEqual(event.decoded("DTEND"), first + datetime.timedelta(days=1))
            self.assertEqual(dict(event["RRULE"]), {"FREQ": ["WEEKLY"]})
            rule = rrule.rrulestr(event["RRULE"].to_ical().decode(),
                                  dtstart=datetime.datetime.combine(first, datetime.time()))
            following = rule[1].date()
            self.assertEqual(following, first + datetime.timedelta(days=7))
            self.assertEqual(str(event["SUMMARY"]), number(WEEK[variant][day]))
            self.assertIn(number("0,6"), str(event["DESCRIPTION"]))
            self.assertIn("Объем воды в аквариуме, л.: 100", str(event["DESCRIPTION"]))
            alarms = event.walk("VALARM")
            self.assertEqual(len(alarms), 1)
            self.assertEqual(str(alarms[0]["ACTION"]), "DISPLAY")
            self.assertEqual(alarms[0].decoded("TRIGGER"), datetime.timedelta(hours=9))
        return [str(e["UID"]) for e in events]

    def test_variant_1_from_a_wednesday(self):
        self.check_week("1", "2026-12-16", datetime.date(2026, 12, 14))

    def test_variant_2_from_a_sunday_across_the_year(self):
        self.check_week("2", "2027-01-03", datetime.date(2026, 12, 28))

    def test_uids_stay_per_weekday_whichever_variant(self):
        # Variant 2 after variant 1 replaces it: one plan per tank.
        first = self.check_week("1", "2026-12-14", datetime.date(2026, 12, 14))
        later = self.check_week("1", "2027-03-07", datetime.date(2027, 3, 1))
        other = self.check_week("2", "2026-12-14", datetime.date(2026, 12, 14))
        self.assertEqual(first, later)
        self.assertEqual(len(set(first)), 7)
        self.assertEqual(first, other)

    def test_a_later_plan_revises_every_day(self):
        stamps = []
        for _ in range(2):
            cal = icalendar.Calendar.from_ical(zelcalc("plan", "--ics", "--start", "2026-12-14"))
            stamps.append([(int(e["SEQUENCE"]), e.decoded("DTSTAMP")) for e in cal.walk("VEVENT")])
            if len(stamps) == 1:
                subprocess.run(["sleep", "1.1"], check=True)
        for (seq1, stamp1), (seq2, stamp2) in zip(*stamps):
            self.assertGreater(seq2, seq1)
            self.assertGreater(stamp2, stamp1)
            self.assertLess(seq2, 2 ** 31)

    def test_days_without_a_dose_are_cancelled(self):
        # Without Micro, Monday and Friday dose nothing: cancelled, no reminder.
        events = self.events("--micro-fe", "0", "--start", "2026-12-14")
        self.assertEqual(len(events), 7)
        status = [str(e["STATUS"]) for e in events]
        self.assertEqual(status, ["CANCELLED", "CONFIRMED", "CONFIRMED", "CONFIRMED",
                                  "CANCELLED", "CONFIRMED", "CONFIRMED"])
        self.assertEqual(events[0].walk("VALARM"), [])
        self.assertEqual(str(events[2]["SUMMARY"]), number("ZEL Fe+Mn 0,5 мл"))

    def test_no_reminder_to_dose_nothing(self):
        # A volume of 0 or none at all: every day cancelled, the control too.
        for volume in ("0", ""):
            with self.subTest(volume=volume):
                raw = zelcalc("plan", "--ics", "--volume", volume, "--start", "2026-12-14")
                events = icalendar.Calendar.from_ical(raw).walk("VEVENT")
                self.assertEqual([str(e["STATUS"]) for e in events], ["CANCELLED"] * 7)
                self.assertNotIn("0 мл".encode(), raw)
                self.assertNotIn(b"VALARM", raw)

    def test_start_dates_a_calendar_can_hold(self):
        for start, monday in (("1900-01-01", datetime.date(1900, 1, 1)),
                              ("9999-12-26", datetime.date(9999, 12, 20))):
            with self.subTest(start=start):
                raw = zelcalc("plan", "--ics", "--start", start)
                dates = re.findall(rb"^DT(?:START|END);VALUE=DATE:(.*)\r$", raw, re.M)
                self.assertEqual(len(dates), 14)
                self.assertTrue(all(re.fullmatch(rb"\d{8}", d) for d in dates), dates)
                events = icalendar.Calendar.from_ical(raw).walk("VEVENT")
                self.assertEqual(events[0].decoded("DTSTART"), monday)
        for start in ("9999-12-27", "9999-12-31", "1899-12-31", "0001-01-01", "0000-01-01"):
            with self.subTest(start=start):
                done = subprocess.run([ZELCALC, "plan", "--ics", "--start", start],
                                      capture_output=True)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                self.assertIn(b"from 1900-01-01 to 9999-12-26", done.stderr)

    def test_default_is_variant_1_of_this_week(self):
        events = self.events()
        monday = events[0].decoded("DTSTART")
        self.assertEqual(monday.weekday(), 0)
        self.assertLess(abs((monday - datetime.date.today()).days), 8)
        self.assertEqual(str(events[6]["SUMMARY"]), number(WEEK["1"][6]))

    def test_separate_mode_names_both_macro_products(self):
        events = self.events("--mode", "separate", "--start", "2026-12-14")
        self.assertEqual(str(events[1]["SUMMARY"]),
                         number("ZEL Macro N+К 1 мл, ZEL Macro P+К 0,99 мл"))

    def test_text_characters_are_escaped(self):
        # A semicolon and a backslash in a value come back as themselves.
        for sep in (";", "\\"):
            events = self.events("--separator", sep, "--volume", "37", "--start", "2026-12-14")
            self.assertEqual(str(events[1]["SUMMARY"]), "ZEL Macro 0" + sep + "37 мл")
            self.assertIn("л.: 37\n", str(events[1]["DESCRIPTION"]))

    def test_a_dose_without_value_is_left_out(self):
        events = self.events("--no3", "", "--start", "2026-12-14")
        summaries = [str(e["SUMMARY"]) for e in events]
        self.assertNotIn("ZEL Macro 1 мл", summaries)
        self.assertEqual(summaries[-1], number("ZEL Fe+Mn 0,5 мл, ZEL Antistress 10 мл"))
        self.assertFalse(any("нет" in s for s in summaries))


KHAL_CONFIG = """[calendars]
[[tank]]
path = {folder}/calendar
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[default]
default_calendar = tank
[sqlite]
path = {folder}/khal.db
"""


class CalendarClient(unittest.TestCase):
    """Plans imported one after another into khal, which keeps what it
    imported until a newer event of the same UID replaces it."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        os.mkdir(os.path.join(self.folder, "calendar"))
        self.config = os.path.join(self.folder, "khal.conf")
        with open(self.config, "w") as f:
            f.write(KHAL_CONFIG.format(folder=self.folder))

    def khal(self, *args):
        return subprocess.run(["khal", "-c", self.config, *args], capture_output=True,
                              text=True, check=True).stdout

    def import_plan(self, *args):
        path = os.path.join(self.folder, "plan.ics")
        with open(path, "wb") as f:
            f.write(zelcalc("plan", "--ics", "--start", "2026-12-14", *args))
        self.khal("import", "--batch", path)

    def week(self):
        """The reminders of the week as khal lists them: (date, title) of
        every event that is not cancelled."""
        listed = self.khal("list", "--format", "{start-date}|{status}|{title}",
                           "2026-12-14", "7d")
        return sorted((d, t) for d, s, t in
                      (line.split("|", 2) for line in listed.splitlines() if "|" in line)
                      if s.strip() != "CANCELLED")

    def plan_week(self, variant, *args):
        days = [datetime.date(2026, 12, 14) + datetime.timedelta(days=d) for d in range(7)]
        return sorted((str(day), number(WEEK[variant][i])) for i, day in enumerate(days))

    def test_the_last_import_is_the_plan(self):
        self.import_plan()
        self.assertEqual(self.week(), self.plan_week("1"))
        # Without Micro, Monday and Friday no longer dose.
        self.import_plan("--micro-fe", "0")
        week = self.week()
        self.assertEqual([d for d, _ in week],
                         ["2026-12-15", "2026-12-16", "2026-12-17", "2026-12-19", "2026-12-20"])
        self.assertFalse(any("Micro" in t for _, t in week), week)
        # Variant 2 after variant 1: only variant 2.
        self.import_plan("--variant", "2")
        self.assertEqual(self.week(), self.plan_week("2"))
        self.assertEqual(len(os.listdir(os.path.join(self.folder, "calendar"))), 7)


class PrintedPage(unittest.TestCase):
    def test_page_text_and_size(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "plan.pdf")
            self.assertEqual(zelcalc("plan", "--mode", "separate", "--pdf", path), b"")
            self.assertEqual(os.listdir(folder), ["plan.pdf"])
            info = subprocess.run(["pdfinfo", path], capture_output=True, text=True,
                                  check=True).stdout
            self.assertIn("Pages:           1", info)
            self.assertRegex(info, r"Page size:\s+595(\.\d+)? x 842 pts \(A4\)")
            text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                                  text=True, check=True).stdout
        lines = [" ".join(line.split()) for line in text.splitlines() if line.strip()]
        n = number
        expected = [
            "Объем воды в аквариуме, л. 100",
            "Необходимая недельная дозировка по NO3, мг/л 8",
            n("или необходимая недельная дозировка по PO4, мг/л 0,6"),
            n("Необходимая недельная дозировка ZEL Micro по Fe, мг/л 0,1"),
            n("Необходимая недельная дозировка ZEL Fe+Mn по Fe, мг/л 0,1"),
            "Пн Вт Ср Чт Пт Сб Вс Повышение, мг/л",
            n("Zel Macro N+К ml 1 1 Контроль 1 2,667"),
            n("Zel Macro P+К ml 0,99 0,99 Контроль 0,99 0,2"),
            n("ZEL Micro по Fe 1,67 1,67 1,67 0,0333"),
            n("Micro по В < kH4 0,0015"),
            n("Zel Macro N+К ml 0,5 0,5 0,5 0,5 0,5 Контроль 0,5 1,333"),
            n("ZEL Fe+Mn, по Fe 0,25 0,25 0,25 0,25 0,025"),
            n("Micro по Mo 0,0005"),
        ]
        for line in expected:
            self.assertIn(line, lines)
        self.assertEqual(lines.count("Пн Вт Ср Чт Пт Сб Вс Повышение, мг/л"), 2)
        self.assertIn("Вариант 1", lines)
        self.assertIn("Вариант 2", lines)
        self.assertTrue(any(l.startswith("Режим внесения ZEL Macro раздельное") for l in lines))


def pdf_info(path):
    return subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout


class PageOptions(unittest.TestCase):
    def pdf(self, *args, env=None):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "plan.pdf")
        done = subprocess.run([ZELCALC, "plan", "--pdf", path, *args], capture_output=True,
                              env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        return path

    def test_paper(self):
        a4 = r"Page size:\s+595(\.\d+)? x 842(\.\d+)? pts"
        letter = r"Page size:\s+612(\.\d+)? x 792(\.\d+)? pts"
        us = dict(os.environ, LC_ALL="", LANG="C.UTF-8", LC_PAPER="en_US.UTF-8")
        for args, env, size in (((), None, a4 if "en_US" not in os.environ.get("LC_ALL", "")
                                 else letter),
                                (("--paper", "letter"), None, letter),
                                (("--paper", "a4"), us, a4),
                                ((), us, letter)):
            with self.subTest(args=args, paper=env and env["LC_PAPER"]):
                path = self.pdf(*args, env=env)
                self.assertRegex(pdf_info(path), size)
                text = subprocess.run(["pdftotext", path, "-"], capture_output=True,
                                      text=True, check=True).stdout
                self.assertIn("Повышение, мг/л", text)
                self.assertIn("Дозы в мл на день внесения", text)

    def test_long_values_are_never_cut(self):
        path = self.pdf("--volume", "10000000", "--no3", "30", "--mode", "separate")
        text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                              text=True, check=True).stdout
        plain = zelcalc("plan", "--volume", "10000000", "--no3", "30", "--mode",
                        "separate").decode()
        self.assertNotIn("…", text)
        longest = max(re.findall(r"\d[\d.,]{8,}", plain), key=len)
        self.assertGreaterEqual(len(longest), 9)
        for value in set(re.findall(r"\d[\d.,]{8,}", plain)):
            self.assertIn(value, text)

    def test_charts_page_of_a_tank(self):
        # A tank with two tests logged: with --charts the plans of the tank,
        # then its three charts under its name on a page of their own.
        data = os.path.join(tempfile.mkdtemp(), "tanks.db")
        self.addCleanup(shutil.rmtree, os.path.dirname(data))
        zelcalc("--data", data, "tank", "save", "Нано 30", "--volume", "30")
        for day, no3 in (("2026-12-01", "12"), ("2026-12-08", "9")):
            zelcalc("--data", data, "log", "add", "Нано 30", "--date", day, "--no3", no3)
        path = self.pdf("--data", data, "--tank", "Нано 30", "--charts")
        self.assertRegex(pdf_info(path), r"Pages:\s+2\n")
        pages = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                               text=True, check=True).stdout.split("\f")
        self.assertIn("Повышение, мг/л", pages[0])
        self.assertIn(number("Объем воды в аквариуме, л. 30"), " ".join(pages[0].split()))
        self.assertEqual(pages[1].split()[:2], ["Нано", "30"])
        titles = re.findall(r"(NO3|PO4|Fe), мг/л", pages[1])
        self.assertEqual(titles, ["NO3", "PO4", "Fe"])

    def test_bold_type_is_embedded_dejavu(self):
        fonts = subprocess.run(["pdffonts", self.pdf()], capture_output=True, text=True,
                               check=True).stdout
        bold = [l for l in fonts.splitlines() if "Bold" in l]
        self.assertTrue(bold and all("DejaVuSans-Bold" in l for l in bold), fonts)
        self.assertTrue(all(" yes " in l for l in fonts.splitlines()[2:]), "all embedded")


class OutputTargets(unittest.TestCase):
    """Where --pdf may write: a file is replaced whole or not at all, a
    device or a pipe is written in place, anything else is refused."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def run_pdf(self, target, *command):
        return subprocess.run([*command, ZELCALC, "plan", "--pdf", target], capture_output=True)

    def test_standard_output(self):
        for target in ("-", "/dev/stdout"):
            with self.subTest(target=target):
                done = self.run_pdf(target)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.startswith(b"%PDF-"))
                info = subprocess.run(["pdfinfo", "-"], input=done.stdout, capture_output=True,
                                      text=False, check=True).stdout
                self.assertIn(b"Pages:           1", info)

    def test_a_pipe_is_written_not_replaced(self):
        fifo = os.path.join(self.folder, "pipe")
        os.mkfifo(fifo)
        got = []
        # A daemon: should the pipe be replaced, nobody ever opens it to write.
        reader = threading.Thread(target=lambda: got.append(open(fifo, "rb").read()),
                                  daemon=True)
        reader.start()
        done = self.run_pdf(fifo)
        reader.join(30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
        self.assertTrue(got and got[0].startswith(b"%PDF-") and got[0].rstrip().endswith(b"%%EOF"))

    def test_a_character_device_stays(self):
        if os.geteuid() != 0:
            self.skipTest("making a character device needs root")
        null = os.path.join(self.folder, "null")
        os.mknod(null, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        done = self.run_pdf(null)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(stat.S_ISCHR(os.stat(null).st_mode), "still the device")
        self.assertEqual(os.listdir(self.folder), ["null"])

    def test_a_folder_is_refused(self):
        folder = os.path.join(self.folder, "plans")
        os.mkdir(folder)
        done = self.run_pdf(folder)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"not a regular file", done.stderr)
        self.assertTrue(os.path.isdir(folder))
        self.assertEqual(os.listdir(folder), [])

    def test_a_writable_file_in_a_read_only_folder(self):
        # Nothing new can be made beside the file, but the file itself may be
        # written. Root writes anywhere, so the program runs as nobody then.
        folder = os.path.join(self.folder, "locked")
        os.mkdir(folder)
        path = os.path.join(folder, "plan.pdf")
        with open(path, "wb") as f:
            f.write(b"old plan")
        command = []
        if os.geteuid() == 0:
            os.chmod(self.folder, 0o755)
            os.chown(path, 65534, 65534)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        os.chmod(folder, 0o555)
        self.addCleanup(os.chmod, folder, 0o755)
        done = self.run_pdf(path, *command)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Pages:           1", pdf_info(path))
        self.assertEqual(os.listdir(folder), ["plan.pdf"])


class SmallDisk(unittest.TestCase):
    """--pdf on a tmpfs too small for the new file beside the old one: the old
    file stays whole and the exit status is 1, or the new file is whole."""

    SCRIPT = r"""
set -e
mount -t tmpfs -o size="$1" zelcalc-small "$2"
cp "$3" "$2/plan.pdf"
set +e
"$4" plan --volume 37 --pdf "$2/plan.pdf" 2>"$5/stderr"
echo $? >"$5/status"
cp "$2/plan.pdf" "$5/after.pdf"
ls -A "$2" >"$5/listing"
"""

    def test_full_disk_keeps_the_old_file(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        old = os.path.join(work, "old.pdf")
        subprocess.run([ZELCALC, "plan", "--pdf", old], check=True)
        size = os.path.getsize(old)
        probe = subprocess.run(["unshare", "-m", "sh", "-c",
                                "mount -t tmpfs -o size=4k zelcalc-probe \"$1\"", "-", work],
                               capture_output=True, text=True)
        if probe.returncode != 0:
            self.skipTest("cannot mount a tmpfs in a private namespace (needs root): " +
                          probe.stderr.strip())
        outcomes = set()
        for kb in range(size // 1024 + 4, 2 * size // 1024 + 12, 4):
            with self.subTest(tmpfs_kb=kb):
                mount, out = os.path.join(work, "mnt"), os.path.join(work, "out")
                os.makedirs(mount, exist_ok=True)
                os.makedirs(out, exist_ok=True)
                subprocess.run(["unshare", "-m", "sh", "-c", self.SCRIPT, "-", f"{kb}k", mount,
                                old, ZELCALC, out], check=True)
                status = int(open(os.path.join(out, "status")).read())
                after = os.path.join(out, "after.pdf")
                self.assertEqual(open(os.path.join(out, "listing")).read().split(), ["plan.pdf"])
                if status == 0:
                    outcomes.add("written")
                    self.assertIn("Pages:           1", pdf_info(after))
                    self.assertNotEqual(open(after, "rb").read(), open(old, "rb").read())
                else:
                    outcomes.add("refused")
                    self.assertEqual(status, 1)
                    self.assertIn(b"No space left on device",
                                  open(os.path.join(out, "stderr"), "rb").read())
                    self.assertEqual(open(after, "rb").read(), open(old, "rb").read())
        self.assertEqual(outcomes, {"written", "refused"}, "sizes on both sides of the file")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
