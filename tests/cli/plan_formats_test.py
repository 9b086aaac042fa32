#!/usr/bin/python3
"""The plan's files read back by real parsers: the spreadsheet table by
Python's csv module, the calendar by python3-icalendar (its weekly rule by
python3-dateutil), the printed page by pdftotext and pdfinfo (poppler-utils).

    plan_formats_test.py ZELCALC SEPARATOR

SEPARATOR is the decimal separator of the locale the test runs under. The
expected amounts are those of the worked example of the default inputs
(100 l, NO3 8, PO4 0,6, Micro Fe 0,1, Fe+Mn Fe 0,1)."""

import csv
import datetime
import io
import os
import re
import subprocess
import sys
import tempfile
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

    def test_uids_stay_per_variant_and_weekday(self):
        first = self.check_week("1", "2026-12-14", datetime.date(2026, 12, 14))
        later = self.check_week("1", "2027-03-07", datetime.date(2027, 3, 1))
        other = self.check_week("2", "2026-12-14", datetime.date(2026, 12, 14))
        self.assertEqual(first, later)
        self.assertEqual(len(set(first)), 7)
        self.assertFalse(set(first) & set(other))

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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
