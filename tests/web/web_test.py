#!/usr/bin/python3
"""The web page in a real browser (Debian's chromium over chromium-driver).

Types into the page as a user does, reads the plans off the page and holds
them against the command line's plan for the same texts (zelcalc plan
--csv), under both separators; then the key rules, the error box, the
labels and axe-core's A/AA rules, the page on a phone's screen (every figure
uncovered, nothing scrolling sideways, touch targets, the mode captions),
a first visit sending each file once, and the page offline after one visit.
The first plan shows before the core has loaded, and what is typed
meanwhile waits for it. What leaves the page is read back as its user's
programs read it: the downloaded CSV and calendar against the command
line's, the printed page through poppler; and a new version of the site is
offered, then served.

    tests/web/web_test.py --site build-web/site --cli build/app/zelcalc \
        --axe build-web/npm/node_modules/axe-core/axe.min.js [--shots DIR]
"""
import argparse
import base64
import collections
import csv
import datetime
import functools
import http.server
import io
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import icalendar

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ARGS = None

# (name, mode, separator, {option: text as typed}); an option not given keeps
# the page's start text, which the command line takes too.
PLAN_CASES = [
    ("start texts", "nitrate", ",", {}),
    ("60 l, NO3 10", "nitrate", ",", {"volume": "60", "no3": "10"}),
    ("full stop typed as comma", "nitrate", ",", {"volume": "240", "micro-fe": "0.15"}),
    ("phosphate mode", "phosphate", ",", {"po4": "1,2", "femn-fe": "0,07"}),
    ("separate Macro, full stop", "separate", ".", {"volume": "37", "no3": "12.5", "po4": "0.35"}),
    ("thirds under a full stop", "nitrate", ".", {"volume": "3", "no3": "7", "micro-fe": "0.1"}),
    ("volume 0", "nitrate", ",", {"volume": "0"}),
]
FIELD_OF_OPTION = {"volume": "Edit1", "no3": "Edit2", "po4": "Edit3", "micro-fe": "Edit4",
                   "femn-fe": "Edit5"}
MODE_BUTTON = {"nitrate": "RzRadioButton1", "phosphate": "RzRadioButton2",
               "separate": "RzRadioButton3"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """tools/web-serve.py in a sub-folder, as a host serving the page there."""

    def __init__(self, site, port, base="/zel/", log=None):
        self.args = [sys.executable, os.path.join(ROOT, "tools", "web-serve.py"), site,
                     "--port", str(port), "--base", base, *(["--log", log] if log else [])]
        self.url = None
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen(self.args, stdout=subprocess.PIPE, text=True)
        self.url = self.proc.stdout.readline().strip()
        return self.url

    def stop(self):
        if self.proc:
            self.proc.stdout.close()
            self.proc.terminate()
            self.proc.wait(10)
            self.proc = None


def browser(width=360, height=800, language="ru-RU"):
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for a in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
              f"--window-size={max(width, 500)},{height}", f"--lang={language}"]:
        o.add_argument(a)
    o.add_experimental_option("prefs", {"intl.accept_languages": language})
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": 1,
                       "mobile": width < 600})
    return d


def wait_ready(d):
    WebDriverWait(d, 20).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready") == "true")


def cli(mode, sep, options, *extra):
    """The command line's output for the page's texts, as bytes."""
    args = [ARGS.cli, "plan", "--mode", mode, "--separator", sep, *extra]
    for k, v in options.items():
        args += [f"--{k}", v.replace(".", sep).replace(",", sep)]
    return subprocess.run(args, check=True, capture_output=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8"}).stdout


def cli_plan(mode, sep, options):
    out = cli(mode, sep, options, "--csv").decode()
    rows = list(csv.reader(io.StringIO(out), delimiter=";" if sep == "," else ","))
    return [r for r in rows[1:] if r]


def calendar_events(data):
    """A calendar's events as comparable text, less the moment of writing
    (DTSTAMP, and SEQUENCE, which counts from it)."""
    events = []
    for e in icalendar.Calendar.from_ical(data).walk("VEVENT"):
        for k in ("DTSTAMP", "SEQUENCE"):
            e.pop(k, None)
        events.append(e.to_ical().decode())
    return events


def downloaded(folder, name, timeout=10):
    path = os.path.join(folder, name)
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            with open(path, "rb") as f:
                return f.read()
        time.sleep(0.1)
    raise AssertionError(f"{name} was not downloaded: {os.listdir(folder)}")


def page_plan(d):
    """Every shown row of both plans, as the CSV lays them out."""
    return d.execute_script("""
        const out = [];
        document.querySelectorAll('table.plan').forEach((t, v) => {
          for (const tr of t.tBodies[0].rows) {
            if (tr.hidden) continue;
            const cells = [...tr.cells].map(c => c.textContent);
            const row = [String(v + 1), cells[0]];
            if (tr.cells[0].colSpan > 1) row.push('', '', '', '', '', '', '', cells[1]);
            else row.push(...cells.slice(1));
            out.push(row);
          }
        });
        return out;""")


def enter(d, mode, options):
    """The dosing mode's button and the options' texts, as a user sets them."""
    d.find_element(By.ID, MODE_BUTTON[mode]).click()
    for option, text in options.items():
        clear_and_type(d, FIELD_OF_OPTION[option], text)
    time.sleep(0.2)


def clear_and_type(d, field, text):
    e = d.find_element(By.ID, field)
    e.click()
    d.execute_script("arguments[0].select()", e)
    e.send_keys(Keys.BACKSPACE)
    if text:
        e.send_keys(text)


def value(d, field):
    return d.find_element(By.ID, field).get_attribute("value")


class WebPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(ARGS.site, free_port())
        cls.url = cls.server.start()
        cls.d = browser()

    @classmethod
    def tearDownClass(cls):
        cls.d.quit()
        cls.server.stop()

    def fresh(self, sep=","):
        d = self.d
        d.get(self.url)
        d.execute_script("localStorage.clear()")
        d.get(self.url)
        wait_ready(d)
        if sep != ",":
            d.find_element(By.CSS_SELECTOR, f"#separator option[value='{sep}']").click()
        self.assertEqual(d.execute_script("return document.getElementById('separator').value"),
                         sep)
        return d

    def test_plans_match_the_command_line(self):
        for name, mode, sep, options in PLAN_CASES:
            with self.subTest(name):
                d = self.fresh(sep)
                d.find_element(By.ID, MODE_BUTTON[mode]).click()
                for option, text in options.items():
                    clear_and_type(d, FIELD_OF_OPTION[option], text)
                typed = {o: value(d, FIELD_OF_OPTION[o]) for o in options}
                self.assertEqual(typed, {o: t.replace(".", sep).replace(",", sep)
                                         for o, t in options.items()})
                time.sleep(1.2)  # one tick of the design's pass as well
                self.assertEqual(page_plan(d), cli_plan(mode, sep, options))

    def test_downloads_match_the_command_line(self):
        # (case, the variant whose calendar is downloaded)
        for (name, mode, sep, options), variant in [(PLAN_CASES[1], 1), (PLAN_CASES[4], 2)]:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                d = self.fresh(sep)
                d.execute_cdp_cmd("Page.setDownloadBehavior",
                                  {"behavior": "allow", "downloadPath": folder})
                enter(d, mode, options)
                d.find_element(By.ID, f"tab-TabSheet{4 + variant}").click()
                panel = d.find_element(By.ID, f"TabSheet{4 + variant}")
                panel.find_element(By.CSS_SELECTOR, "[data-action=csv]").click()
                self.assertEqual(downloaded(folder, "ZEL планы.csv"),
                                 cli(mode, sep, options, "--csv"))
                panel.find_element(By.CSS_SELECTOR, "[data-action=ics]").click()
                today = datetime.date.today().isoformat()
                self.assertEqual(
                    calendar_events(downloaded(folder, f"ZEL вариант {variant}.ics")),
                    calendar_events(cli(mode, sep, options, "--ics", "--variant", str(variant),
                                        "--start", today)))

    def test_printed_page_holds_both_plans(self):
        name, mode, sep, options = PLAN_CASES[1]
        d = self.fresh(sep)
        enter(d, mode, options)
        # The button lays the page out and opens the browser's print dialog,
        # which a headless browser keeps open: here the page goes to a PDF.
        d.execute_script("window.print = () => { document.body.dataset.printAsked = 'yes'; }")
        d.find_element(By.CSS_SELECTOR, "#TabSheet5 [data-action=print]").click()
        self.assertEqual(d.execute_script("return document.body.dataset.printAsked"), "yes")
        # Backgrounds off, as a print dialog starts: the page itself asks for its colours.
        pdf = base64.b64decode(d.execute_cdp_cmd("Page.printToPDF", {
            "preferCSSPageSize": True, "printBackground": False})["data"])
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "plans.pdf")
            with open(path, "wb") as f:
                f.write(pdf)
            info = subprocess.run(["pdfinfo", path], check=True, capture_output=True,
                                  text=True).stdout
            self.assertRegex(info, r"Pages:\s+1\n")
            self.assertRegex(info, r"Page size:.*\(A4\)")
            text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True,
                                  capture_output=True, text=True).stdout
            # Every figure and control day of both plans is printed.
            figures = collections.Counter(c for row in cli_plan(mode, sep, options)
                                          for c in row[2:] if c)
            self.assertEqual(figures - collections.Counter(text.split()), collections.Counter())
            # The control days keep their yellow on paper.
            ppm = subprocess.run(["pdftoppm", "-r", "40", "-singlefile", path], check=True,
                                 capture_output=True).stdout
            width, height = map(int, ppm.split(b"\n")[1].split())
            pixels = ppm[len(ppm) - width * height * 3:]
            yellow = sum(1 for i in range(0, len(pixels), 3)
                         if pixels[i] > 240 and pixels[i + 1] > 240 and pixels[i + 2] < 40)
            self.assertGreater(yellow, 0)

    def test_typing_before_the_core_is_ready(self):
        # A server whose core arrives late, as on a slow line.
        class SlowCore(http.server.SimpleHTTPRequestHandler):
            extensions_map = {".wasm": "application/wasm", ".js": "text/javascript"}

            def do_GET(self):
                if self.path.endswith(".wasm"):
                    time.sleep(3)
                super().do_GET()

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(SlowCore, directory=ARGS.site))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = f"http://127.0.0.1:{server.server_address[1]}/"
        d = self.d
        try:
            for sep in [",", "."]:
                with self.subTest(sep):
                    # The separator the user chose on an earlier visit.
                    d.get(url + "manifest.webmanifest")
                    d.execute_script("localStorage.setItem('zelcalc.separator', arguments[0])", sep)
                    d.get(url)
                    self.assertIsNone(
                        d.execute_script("return document.documentElement.dataset.ready"))
                    shown = d.execute_script("""
                        const out = {separator: document.getElementById('separator').value};
                        for (const e of document.querySelectorAll('[data-field]'))
                          out[e.dataset.field] = e.tagName === 'INPUT' ? e.value : e.textContent;
                        return out;""")
                    clear_and_type(d, "Edit1", "60")
                    clear_and_type(d, "Edit2", "1a2.5")
                    wait_ready(d)
                    time.sleep(0.2)
                    # What was typed waited for the core and went through its rules.
                    self.assertEqual([value(d, "Edit1"), value(d, "Edit2")], ["60", f"12{sep}5"])
                    self.assertEqual(page_plan(d),
                                     cli_plan("nitrate", sep, {"volume": "60", "no3": "12,5"}))
                    # What showed before the core, the plans included, is the
                    # core's own start: a second core in the page answers the same.
                    start = d.execute_async_script("""
                        const done = arguments[arguments.length - 1];
                        import('./core.js').then(m => m.loadCore())
                          .then(c => done(c.start(arguments[0]).texts));""", sep)
                    start["separator"] = sep
                    self.assertEqual(shown, {f: start[f] for f in shown})
        finally:
            server.shutdown()
            server.server_close()

    def test_key_rules(self):
        d = self.fresh(",")
        cases = [  # (field, typed, shown)
            ("Edit2", "1a2,.3", "12,3"),    # letters go; a second separator goes
            ("Edit2", ".5", ",5"),          # a full stop types the separator
            ("Edit1", "1,5x", "15"),        # whole litres: digits only
        ]
        for field, typed, shown in cases:
            with self.subTest(f"{field} {typed!r}"):
                clear_and_type(d, field, typed)
                self.assertEqual(value(d, field), shown)
        # Leading zero: a 0 typed into "0" leaves "0", in a header input only.
        clear_and_type(d, "Edit2", "0")
        d.find_element(By.ID, "Edit2").send_keys("0")
        self.assertEqual(value(d, "Edit2"), "0")
        d.find_element(By.ID, "tab-TabSheet7").click()
        clear_and_type(d, "Edit73", "0")
        d.find_element(By.ID, "Edit73").send_keys("0")
        self.assertEqual(value(d, "Edit73"), "00")
        # What a phone keyboard may send as one insertion goes through the
        # same rules, character by character.
        d.find_element(By.ID, "tab-TabSheet5").click()
        clear_and_type(d, "Edit4", "")
        d.execute_script("""
            const e = document.getElementById('Edit4');
            e.focus();
            e.value = '2,,5b'; e.dispatchEvent(new InputEvent('input',
                {inputType: 'insertCompositionText', data: '2,,5b', bubbles: true}));""")
        self.assertEqual(value(d, "Edit4"), "2,5")

    def test_paste_is_not_filtered_and_errors_show_once(self):
        d = self.fresh(",")
        e = d.find_element(By.ID, "Edit2")
        e.click()
        d.execute_script("arguments[0].select()", e)
        d.execute_script("""
            const e = arguments[0], dt = new DataTransfer();
            dt.setData('text/plain', '1a');
            e.dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertFromPaste',
                dataTransfer: dt, bubbles: true, cancelable: true}));
            e.setRangeText('1a', e.selectionStart, e.selectionEnd, 'end');
            e.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste',
                bubbles: true}));""", e)
        self.assertEqual(value(d, "Edit2"), "1a")
        box = d.find_element(By.CSS_SELECTOR, ".error-box")
        self.assertTrue(box.is_displayed())
        self.assertEqual(box.find_element(By.TAG_NAME, "p").text,
                         "'1a' is not a valid floating point value.")
        box.find_element(By.TAG_NAME, "button").click()
        time.sleep(2.2)  # two ticks meet the same text: no second box
        self.assertFalse(box.is_displayed())
        clear_and_type(d, "Edit2", "9")
        self.assertFalse(box.is_displayed())

    def test_heading_and_tabs(self):
        d = self.fresh(",")
        heading = d.find_element(By.ID, "GroupBox3")
        self.assertTrue(heading.is_displayed())
        self.assertIn("разовой дозы", heading.text)
        names = [t.text for t in d.find_elements(By.CSS_SELECTOR, "[role=tab]")]
        self.assertEqual(names, ["Вариант 1", "Вариант 2", "Другие расчёты", "Инфо"])
        d.find_element(By.ID, "tab-TabSheet7").click()
        self.assertFalse(heading.is_displayed())
        clear_and_type(d, "Edit73", "0,5")
        time.sleep(0.2)
        self.assertEqual(value(d, "Edit75"), cli_value("correct", "po4rez",
                                                       {"po4-test": "0,5"}))
        d.find_element(By.ID, "tab-TabSheet8").click()
        self.assertFalse(heading.is_displayed())

    def test_labels_and_axe(self):
        d = self.fresh(",")
        for tab in ["TabSheet5", "TabSheet7", "TabSheet8"]:
            d.find_element(By.ID, f"tab-{tab}").click()
            unnamed = d.execute_script("""
                return [...document.querySelectorAll('input, select')].filter(e => {
                  const by = (e.getAttribute('aria-labelledby') || '').split(' ').filter(Boolean)
                    .map(id => document.getElementById(id)?.textContent.trim()).join('');
                  return !(e.labels && [...e.labels].some(l => l.textContent.trim())) && !by;
                }).map(e => e.id);""")
            self.assertEqual(unnamed, [], tab)
        with open(ARGS.axe) as f:
            d.execute_script(f.read())
        try:
            for width, scheme in [(w, s) for w in (360, 1024) for s in ("light", "dark")]:
                d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": 800, "deviceScaleFactor": 1, "mobile": width < 600})
                d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                for tab in ["TabSheet5", "TabSheet7", "TabSheet8"]:
                    d.find_element(By.ID, f"tab-{tab}").click()
                    result = d.execute_async_script("""
                        const done = arguments[arguments.length - 1];
                        axe.run(document, {runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']})
                          .then(r => done(r.violations.map(v => v.id + ': ' +
                              v.nodes.map(n => n.target.join(' ')).slice(0, 5).join(', '))));""")
                    self.assertEqual(result, [], f"{width} px, {scheme}, {tab}")
        finally:
            d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 800, "deviceScaleFactor": 1, "mobile": True})

    def test_no_sideways_scrolling_at_360(self):
        d = self.fresh(",")
        for tab in ["TabSheet5", "TabSheet6", "TabSheet7", "TabSheet8"]:
            d.find_element(By.ID, f"tab-{tab}").click()
            self.assertLessEqual(
                d.execute_script("return document.documentElement.scrollWidth"), 360, tab)
            # Nor inside the page: no part of it, the plans included, scrolls
            # sideways, or shows a scroll bar of its own.
            self.assertEqual(d.execute_script("""
                const scrolls = (o) => ['auto', 'scroll'].includes(o);
                return [...document.querySelectorAll('body *')].filter(e => {
                    const s = getComputedStyle(e);
                    return e.offsetParent && (
                        (e.scrollWidth > e.clientWidth && scrolls(s.overflowX)) ||
                        (e.scrollHeight > e.clientHeight && scrolls(s.overflowY)));
                  }).map(e => e.id || e.className);"""), [], tab)

    def test_every_figure_on_screen(self):
        # Each figure of both plans, brought into view as a user scrolls to
        # it, is on the screen and is the topmost thing at its middle: no
        # edge cuts it off and no caption or heading lies over it.
        d = self.fresh(",")
        try:
            for width, scheme in [(w, s) for w in (360, 412, 1024) for s in ("light", "dark")]:
                d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": 740, "deviceScaleFactor": 1, "mobile": width < 600})
                d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                for tab in ["TabSheet5", "TabSheet6"]:
                    d.find_element(By.ID, f"tab-{tab}").click()
                    hidden = d.execute_script("""
                        const out = [];
                        for (const c of document.querySelectorAll(
                            '#' + arguments[0] + ' tbody tr:not([hidden]) td')) {
                          if (!c.textContent.trim()) continue;
                          c.scrollIntoView({block: 'center', inline: 'nearest'});
                          const r = c.getBoundingClientRect();
                          const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
                          const on = r.left >= 0 && r.right <= innerWidth && r.top >= 0 &&
                              r.bottom <= innerHeight;
                          const top = document.elementFromPoint(x, y);
                          if (!on || !(top === c || c.contains(top)))
                            out.push(c.closest('tr').cells[0].textContent + ': ' + c.textContent);
                        }
                        return out;""", tab)
                    self.assertEqual(hidden, [], f"{width} px, {scheme}, {tab}")
        finally:
            d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 800, "deviceScaleFactor": 1, "mobile": True})

    def test_phone_first_screen_tabs_and_targets(self):
        d = self.fresh(",")
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        try:
            d.execute_script("scrollTo(0, 0)")
            # A plan figure on the first screen.
            self.assertLessEqual(d.execute_script("""
                const c = [...document.querySelectorAll('#TabSheet5 tbody td')]
                  .find(c => c.textContent.trim() && c.offsetParent);
                return c.getBoundingClientRect().bottom;"""), 740)
            # Every touch target at least 44 px tall, the mode buttons' labels
            # 44 px wide as well.
            small = d.execute_script("""
                return [...document.querySelectorAll(
                    'button, select, input:not([type=radio]), label.radio, a')]
                  .filter(e => e.offsetParent).map(e => [e.id || e.textContent.trim() ||
                      e.querySelector('input')?.id, e.getBoundingClientRect()])
                  .filter(([, r]) => r.height < 44 || (r.width < 44))
                  .map(([n, r]) => n + ' ' + r.width + 'x' + r.height);""")
            self.assertEqual(small, [])
            # A tap on a mode button's caption selects it, as on the button.
            for mode in ["separate", "phosphate", "nitrate"]:
                button = MODE_BUTTON[mode]
                with self.subTest(mode):
                    d.find_element(By.CSS_SELECTOR, f"label.label[for={button}]").click()
                    self.assertTrue(d.find_element(By.ID, button).is_selected())
            self.assertTrue(d.find_element(By.ID, "Edit2").is_enabled())
            self.assertFalse(d.find_element(By.ID, "Edit3").is_enabled())
            # A tab's tap brings its page onto the screen.
            for tab in ["TabSheet7", "TabSheet8", "TabSheet5"]:
                with self.subTest(tab):
                    d.execute_script("scrollTo(0, 0)")
                    d.find_element(By.ID, f"tab-{tab}").click()
                    WebDriverWait(d, 5).until(lambda d: d.execute_script("""
                        const r = document.getElementById(arguments[0]).getBoundingClientRect();
                        return r.top >= 0 && r.top < innerHeight / 2;""", tab))
        finally:
            d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 800, "deviceScaleFactor": 1, "mobile": True})

    def test_first_visit_fetches_each_file_once(self):
        # The worker copies the site from what the visit has just fetched
        # (the server answers its questions "not modified"): no file's
        # content is sent twice, the page not under a second name.
        with tempfile.TemporaryDirectory() as tmp:
            log = os.path.join(tmp, "requests.log")
            server = Server(ARGS.site, free_port(), log=log)
            url = server.start()
            d = self.d
            try:
                d.get(url)
                wait_ready(d)
                d.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    navigator.serviceWorker.ready.then(() => done());""")
            finally:
                server.stop()
            with open(log) as f:
                answers = [json.loads(line) for line in f]
        sent = collections.Counter(a["path"].split("?")[0] for a in answers if a["status"] == 200)
        self.assertEqual([p for p, n in sent.items() if n > 1], [])
        files = {"/zel/" + os.path.relpath(os.path.join(r, f), ARGS.site).replace(os.sep, "/")
                 for r, _, fs in os.walk(ARGS.site) for f in fs}
        files = {"/zel/" if f == "/zel/index.html" else f for f in files}
        self.assertEqual(set(sent), files)

    def test_newer_version_offered_then_served(self):
        with tempfile.TemporaryDirectory() as tmp:
            site = os.path.join(tmp, "site")
            shutil.copytree(ARGS.site, site)
            server = Server(site, free_port(), base="/")
            url = server.start()
            d = self.d
            try:
                d.get(url)
                wait_controlled(d)
                old = worker_caches(d)
                self.assertFalse(d.find_element(By.ID, "update").is_displayed())
                # The next build changes one file; the worker's list names a new version.
                with open(os.path.join(site, "style.css"), "a") as f:
                    f.write("\n/* the next version */\n")
                subprocess.run(["cmake", f"-DSITE={site}",
                                f"-DTEMPLATE={os.path.join(ROOT, 'web', 'sw.js')}",
                                "-P", os.path.join(ROOT, "web", "version.cmake")], check=True)
                d.refresh()
                wait_ready(d)
                update = d.find_element(By.ID, "update")
                WebDriverWait(d, 20).until(lambda _: update.is_displayed())
                self.assertEqual(update.find_element(By.TAG_NAME, "button").text, "Обновить")
                update.find_element(By.TAG_NAME, "button").click()
                # The page reloads under the new worker, which has dropped the old cache.
                WebDriverWait(d, 20, ignored_exceptions=[WebDriverException]).until(
                    lambda _: len(worker_caches(d)) == 1 and worker_caches(d) != old)
                wait_ready(d)
                self.assertTrue(d.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    fetch('style.css').then(r => r.text())
                      .then(t => done(t.includes('the next version')));"""))
                self.assertFalse(d.find_element(By.ID, "update").is_displayed())
            finally:
                server.stop()

    def test_zz_offline_after_one_visit(self):
        d = self.fresh(",")
        wait_controlled(d)
        self.server.stop()
        try:
            d.refresh()
            wait_ready(d)
            clear_and_type(d, "Edit1", "60")
            clear_and_type(d, "Edit2", "10")
            time.sleep(0.3)
            self.assertEqual(page_plan(d), cli_plan("nitrate", ",", {"volume": "60", "no3": "10"}))
        finally:
            self.server.start()


def wait_controlled(d):
    """The page under its worker: the first visit installs it, a reload is served by it."""
    wait_ready(d)
    WebDriverWait(d, 20).until(lambda d: d.execute_script(
        "return !!navigator.serviceWorker.controller") or (d.refresh() or False))
    wait_ready(d)


def worker_caches(d):
    return d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        caches.keys().then(k => done(k.filter(n => n.startsWith('zelcalc-'))));""")


def cli_value(command, name, options):
    args = [ARGS.cli, command, "--json", "--separator", ","]
    for k, v in options.items():
        args += [f"--{k}", v]
    out = subprocess.run(args, check=True, capture_output=True,
                         env={**os.environ, "LC_ALL": "C.UTF-8"}).stdout
    return json.loads(out)[name]


def screenshots(site, folder):
    """The whole page at 360 px and on a desktop, light and dark, for a person
    to look at (the README shows them)."""
    os.makedirs(folder, exist_ok=True)
    server = Server(site, free_port())
    url = server.start()
    try:
        for width in [360, 1024]:
            for scheme in ["light", "dark"]:
                d = browser(width, 800)
                d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                d.get(url)
                wait_ready(d)
                time.sleep(1.2)  # the design's second tick settles the rises
                height = d.execute_script("return document.documentElement.scrollHeight")
                d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1,
                    "mobile": width < 600})
                d.save_screenshot(os.path.join(folder, f"page-{width}-{scheme}.png"))
                d.quit()
    finally:
        server.stop()


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--site", required=True)
    p.add_argument("--cli", required=True)
    p.add_argument("--axe", required=True)
    p.add_argument("--shots")
    ARGS, rest = p.parse_known_args()
    if ARGS.shots:
        screenshots(ARGS.site, ARGS.shots)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
