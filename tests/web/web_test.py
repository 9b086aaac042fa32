#!/usr/bin/python3
"""The web page in a real browser (Debian's chromium over chromium-driver).

Types into the page as a user does, reads the plans off the page and holds
them against the command line's plan for the same texts (zelcalc plan
--csv), under both separators; then the key rules, the error box, the
labels and axe-core's A/AA rules, and the page offline after one visit.

    tests/web/web_test.py --site build-web/site --cli build/app/zelcalc \
        --axe build-web/npm/node_modules/axe-core/axe.min.js [--shots DIR]
"""
import argparse
import csv
import io
import os
import socket
import subprocess
import sys
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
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

    def __init__(self, site, port, base="/zel/"):
        self.args = [sys.executable, os.path.join(ROOT, "tools", "web-serve.py"), site,
                     "--port", str(port), "--base", base]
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


def cli_plan(mode, sep, options):
    args = [ARGS.cli, "plan", "--csv", "--mode", mode, "--separator", sep]
    for k, v in options.items():
        args += [f"--{k}", v.replace(".", sep).replace(",", sep)]
    out = subprocess.run(args, check=True, capture_output=True,
                         env={**os.environ, "LC_ALL": "C.UTF-8"}).stdout.decode()
    rows = list(csv.reader(io.StringIO(out), delimiter=";" if sep == "," else ","))
    return [r for r in rows[1:] if r]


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
            result = d.execute_async_script("""
                const done = arguments[arguments.length - 1];
                axe.run(document, {runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']})
                  .then(r => done(r.violations.map(v => v.id + ': ' +
                      v.nodes.map(n => n.target.join(' ')).slice(0, 5).join(', '))));""")
            self.assertEqual(result, [], tab)

    def test_no_sideways_scrolling_at_360(self):
        d = self.fresh(",")
        for tab in ["TabSheet5", "TabSheet6", "TabSheet7", "TabSheet8"]:
            d.find_element(By.ID, f"tab-{tab}").click()
            self.assertLessEqual(
                d.execute_script("return document.documentElement.scrollWidth"), 360, tab)

    def test_zz_offline_after_one_visit(self):
        d = self.fresh(",")
        WebDriverWait(d, 20).until(lambda d: d.execute_script(
            "return !!navigator.serviceWorker.controller") or (d.refresh() or False))
        wait_ready(d)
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


def cli_value(command, name, options):
    import json
    args = [ARGS.cli, command, "--json", "--separator", ","]
    for k, v in options.items():
        args += [f"--{k}", v]
    out = subprocess.run(args, check=True, capture_output=True,
                         env={**os.environ, "LC_ALL": "C.UTF-8"}).stdout
    return json.loads(out)[name]


def screenshots(site, folder):
    """The page at 360 px and on a desktop, light and dark, for a person to look at."""
    os.makedirs(folder, exist_ok=True)
    server = Server(site, free_port())
    url = server.start()
    try:
        for width, height in [(360, 1400), (1024, 1100)]:
            for scheme in ["light", "dark"]:
                d = browser(width, height)
                d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                d.get(url)
                wait_ready(d)
                time.sleep(0.3)
                d.save_screenshot(os.path.join(folder, f"page-{width}-{scheme}.png"))
                d.find_element(By.ID, "tab-TabSheet7").click()
                d.save_screenshot(os.path.join(folder, f"calculators-{width}-{scheme}.png"))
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
