#!/usr/bin/python3
"""The web page's first load: what it transfers, and how long its first plan
takes against a bare page, in chromium with the processor slowed 4x.

    bench/web_bench.py SITE [runs]

Transfer: what goes over the wire on a first visit, in a fresh browser with
its cache on, the worker's requests included, until the worker is ready:
every byte tools/web-serve.py writes to the connections (headers, and the
files gzip-compressed, as a host sends them), from the server's own log;
budget 200 KB.

Time, each the median of `runs` cold visits in turn, from navigation start:
  first plan   the page's first plan on screen (the mark 'zel-first-plan');
  core ready   the core loaded and answering (the mark 'zel-core-ready');
  bare page    the same page, the same inputs and plans, with no WebAssembly
               and none of the scripts that drive it: the same mark;
  empty page   one heading, one paragraph: its load event, for scale.
Budget: the first plan within 1.5 times the bare page.
The machine's load average is printed with them: other builds on the same
processor make every time longer and less steady.
"""
import gzip
import json
import os
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EMPTY = ('<!doctype html><html lang="ru"><head><meta charset="utf-8">'
        '<meta name="viewport" content="width=device-width, initial-scale=1">'
        '<title>Пусто</title></head><body><h1>Калькулятор</h1><p>Страница без сценариев.</p>'
        '</body></html>')


def gz(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def browser():
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for a in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=500,900"]:
        o.add_argument(a)
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": 360, "height": 800, "deviceScaleFactor": 2, "mobile": True})
    d.execute_cdp_cmd("Network.enable", {})
    d.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    d.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
    return d


def visit(url, script):
    d = browser()
    try:
        d.get(url)
        deadline = time.time() + 30
        while time.time() < deadline:
            t = d.execute_script(script)
            if t:
                return t, d.execute_script(
                    "return performance.getEntriesByType('resource').map(e => e.name)")
            time.sleep(0.02)
        raise RuntimeError(f"{url}: no first plan")
    finally:
        d.quit()


MARKS = """
    const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
    const plan = at('zel-first-plan'), ready = at('zel-core-ready');
    return plan !== undefined && (ready !== undefined || !ARGUMENT) ? [plan, ready ?? 0] : null;"""
EMPTY_LOAD = """
    const n = performance.getEntriesByType('navigation')[0];
    return n && n.loadEventEnd ? n.loadEventEnd : 0;"""


def first_visit(site):
    """A first visit in a fresh browser, the cache on and the worker let in,
    until the worker is ready: the server's log of its answers."""
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "requests.log")
        server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "web-serve.py"),
                                   site, "--port", str(free_port()), "--log", log],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        url = server.stdout.readline().strip()
        o = webdriver.ChromeOptions()
        o.binary_location = "/usr/bin/chromium"
        for a in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage"]:
            o.add_argument(a)
        d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
        try:
            d.set_script_timeout(60)
            d.get(url)
            d.execute_async_script("""
                const done = arguments[arguments.length - 1];
                navigator.serviceWorker.ready.then(() => done());""")
        finally:
            d.quit()
            server.stdout.close()
            server.terminate()
            server.wait(10)
        with open(log) as f:
            return [json.loads(line) for line in f]


def bare_page(site, folder):
    """The site's page without its scripts and WebAssembly, beside the site:
    the same markup, styles and pictures, and the page's first inline script
    that shows the plans' start texts and sets the first-plan mark."""
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = re.sub(r'<script type="module"[^>]*></script>|<link rel="modulepreload"[^>]*>', "", page)
    page = re.sub(r"<script>\s*// The core compiles.*?</script>", "", page, flags=re.S)
    if "zelcore" in page or 'type="module"' in page:
        raise RuntimeError("the bare page still loads the core")
    os.mkdir(folder)
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    for name in ["style.css", "assets"]:
        os.symlink(os.path.abspath(os.path.join(site, name)), os.path.join(folder, name))


def load_note():
    one, _, _ = os.getloadavg()
    cores = os.cpu_count() or 1
    note = f"load average {one:.1f} on {cores} cores"
    if one > cores * 0.75:
        note += ": the machine is busy with other work, so every time is longer and noisier"
    return note


def main():
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    print(f"before: {load_note()}", flush=True)
    answers = first_visit(site)
    with tempfile.TemporaryDirectory() as tmp:
        served = os.path.join(tmp, "site")
        os.symlink(os.path.abspath(site), served)
        bare_page(site, os.path.join(tmp, "bare"))
        os.mkdir(os.path.join(tmp, "empty"))
        with open(os.path.join(tmp, "empty", "index.html"), "w") as f:
            f.write(EMPTY)
        port = free_port()
        server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "web-serve.py"),
                                   tmp, "--port", str(port)], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        base = server.stdout.readline().strip()
        try:
            plan, ready, bare, empty = [], [], [], []
            def site_visit():
                (p, r), _ = visit(base + "site/", MARKS.replace("ARGUMENT", "true"))
                plan.append(p)
                ready.append(r)

            def bare_visit():
                (b, _), _ = visit(base + "bare/", MARKS.replace("ARGUMENT", "false"))
                bare.append(b)

            # The pages take turns at going first: a visit can slow the next.
            for i in range(runs):
                for page in ([site_visit, bare_visit] if i % 2 == 0 else [bare_visit, site_visit]):
                    page()
                t, _ = visit(base + "empty/", EMPTY_LOAD)
                empty.append(t)
                print(f"  visit {i + 1}: first plan {plan[-1]:.0f}, core ready {ready[-1]:.0f}, "
                      f"bare {bare[-1]:.0f}, empty {empty[-1]:.0f} ms", flush=True)
        finally:
            server.stdout.close()
            server.terminate()
            server.wait(10)

    files = [os.path.join(r, f) for r, _, fs in os.walk(site) for f in fs]
    site_kb = sum(gz(f) for f in files) / 1000
    wire_kb = sum(a["bytes"] for a in answers) / 1000
    full = [a["path"] for a in answers if a["status"] == 200]
    p, r, b, e = (statistics.median(x) for x in (plan, ready, bare, empty))
    print(f"first visit over the wire, the worker's requests included: {wire_kb:.1f} KB "
          f"(budget 200 KB) in {len(answers)} answers: {len(full)} files sent, "
          f"{sum(a['status'] == 304 for a in answers)} not modified, "
          f"{len(full) - len(set(full))} sent twice")
    print(f"  the site: {len(files)} files, {site_kb:.1f} KB as gzip -9")
    print(f"4x slower processor, medians of {runs} cold visits each:")
    print(f"  first plan  {p:5.0f} ms   ({p / b:.2f}x the bare page; budget 1.5)")
    print(f"  core ready  {r:5.0f} ms   ({r / b:.2f}x the bare page)")
    print(f"  bare page   {b:5.0f} ms   (the same page and plans, no WebAssembly, no scripts)")
    print(f"  empty page  {e:5.0f} ms   (load event; first plan {p / e:.2f}x, core ready {r / e:.2f}x)")
    print(f"after: {load_note()}")
    return 0 if wire_kb <= 200 and p / b <= 1.5 else 1


if __name__ == "__main__":
    sys.exit(main())
