#!/usr/bin/python3
"""What the Win32 window's plan tabs copied and saved (window_test.exe leaves
them in a folder), read back by the parsers the Linux checks use: the
clipboard table by Python's csv module, the calendars by python3-icalendar.

    exports_check.py FOLDER

The folder also holds separator.txt, the decimal separator of the regional
settings the window ran under. The expected amounts are those of the worked example of the start texts (100 l,
NO3 8, PO4 0,6, Micro Fe 0,1, Fe+Mn Fe 0,1)."""

import csv
import datetime
import io
import os
import re
import sys
import unittest

import icalendar

FOLDER = sys.argv[1]


def number(text):
    """A worked-example amount in the locale's separator: "0,5" -> "0.5"."""
    return re.sub(r"(\d),(\d)", r"\1" + SEP + r"\2", text)


def read(name):
    with open(os.path.join(FOLDER, name), "rb") as f:
        return f.read()


SEP = read("separator.txt").decode("ascii")
HEADING = ["Вариант", "Строка", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс", "Повышение, мг/л"]
CONTROL = "ZEL: контрольный день, удобрения не вносятся"
WEEK = {
    1: ["ZEL Micro 1,67 мл", "ZEL Macro 1 мл", "ZEL Fe+Mn 0,5 мл, ZEL Micro 1,67 мл",
        "ZEL Macro 1 мл", "ZEL Micro 1,67 мл", CONTROL,
        "ZEL Macro 1 мл, ZEL Fe+Mn 0,5 мл, ZEL Antistress 10 мл"],
    2: ["ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл", "ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл",
        "ZEL Macro 0,5 мл, ZEL Micro 2,5 мл", "ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл",
        "ZEL Macro 0,5 мл, ZEL Fe+Mn 0,25 мл", CONTROL,
        "ZEL Macro 0,5 мл, ZEL Antistress 10 мл, ZEL Micro 2,5 мл"],
}


class Clipboard(unittest.TestCase):
    def test_table_of_both_plans(self):
        raw = read("clipboard.txt").decode("utf-8")
        self.assertNotIn("\n", raw.replace("\r\n", ""), "every line ends in CRLF")
        rows = list(csv.reader(io.StringIO(raw, newline=""), delimiter="\t"))
        self.assertEqual(rows[0], HEADING)
        self.assertEqual(len(rows), 1 + 2 * 10)  # the PO4 row is hidden
        by_caption = {(r[0], r[1]): r[2:] for r in rows[1:]}
        self.assertEqual(by_caption[("1", "ZEL Macro, по NO3, ml")],
                         ["", "1", "", "1", "", "Контроль", "1", number("2,667")])
        self.assertEqual(by_caption[("2", "ZEL Macro, по NO3, ml")][5], "Контроль")


class Calendars(unittest.TestCase):
    def check_variant(self, variant):
        cal = icalendar.Calendar.from_ical(read(f"plan{variant}.ics"))
        self.assertEqual(str(cal["VERSION"]), "2.0")
        events = list(cal.walk("VEVENT"))
        self.assertEqual(len(events), 7)
        monday = events[0].decoded("DTSTART")
        self.assertEqual(monday.weekday(), 0)
        self.assertLess(abs((monday - datetime.date.today()).days), 8, "the week of today")
        for day, event in enumerate(events):
            first = event.decoded("DTSTART")
            self.assertNotIsInstance(first, datetime.datetime, "an all-day event")
            self.assertEqual(first, monday + datetime.timedelta(days=day))
            self.assertEqual(dict(event["RRULE"]), {"FREQ": ["WEEKLY"]})
            self.assertEqual(str(event["SUMMARY"]), number(WEEK[variant][day]))
            self.assertIn("Объем воды в аквариуме, л.: 100", str(event["DESCRIPTION"]))
            alarms = event.walk("VALARM")
            self.assertEqual(alarms[0].decoded("TRIGGER"), datetime.timedelta(hours=9))
        return {str(e["UID"]) for e in events}

    def test_both_variants(self):
        # One plan per tank: variant 2 imported after variant 1 replaces it,
        # weekday by weekday.
        first, second = self.check_variant(1), self.check_variant(2)
        self.assertEqual(len(first), 7)
        self.assertEqual(first, second)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
