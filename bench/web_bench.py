#!/usr/bin/python3
"""The web page's first load: what it transfers, and how long its first plan
takes against a bare page, in chromium with the processor slowed 4x.

    bench/web_bench.py SITE [runs]

Transfer: every file the page fetches on a first visit (its own requests and
the worker's copy of the whole site), counted as gzip -9 sends them; budget
200 KB. Time: navigation start to the first plan on the page (the mark
'zel-first-plan') and to the load event of a bare page (one heading, one
paragraph) from the same server, each the median of `runs` cold visits in
turn; budget 1.5 times the bare page.
"""
import gzip
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BARE = ('<!doctype html><html lang="ru"><head><meta charset="utf-8">'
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


def main():
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    with tempfile.TemporaryDirectory() as tmp:
        # The bare page beside the site, from the same server.
        served = os.path.join(tmp, "site")
        os.symlink(os.path.abspath(site), served)
        bare_dir = os.path.join(tmp, "bare")
        os.mkdir(bare_dir)
        with open(os.path.join(bare_dir, "index.html"), "w") as f:
            f.write(BARE)
        port = free_port()
        server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools", "web-serve.py"),
                                   tmp, "--port", str(port)], stdout=subprocess.PIPE, text=True)
        base = server.stdout.readline().strip()
        try:
            page, bare, fetched = [], [], set()
            for _ in range(runs):
                t, names = visit(base + "site/", """
                    const m = performance.getEntriesByName('zel-first-plan')[0];
                    return m ? m.startTime : 0;""")
                page.append(t)
                fetched.update(n.split("/site/", 1)[1] for n in names if "/site/" in n)
                t, _ = visit(base + "bare/", """
                    const n = performance.getEntriesByType('navigation')[0];
                    return n && n.loadEventEnd ? n.loadEventEnd : 0;""")
                bare.append(t)
        finally:
            server.stdout.close()
            server.terminate()
            server.wait(10)

    files = sorted(os.path.relpath(os.path.join(r, f), site)
                   for r, _, fs in os.walk(site) for f in fs)
    own = ["index.html"] + sorted(f for f in fetched if f in files)
    own_kb = sum(gz(os.path.join(site, f)) for f in set(own)) / 1000
    all_kb = sum(gz(os.path.join(site, f)) for f in files) / 1000
    p, b = statistics.median(page), statistics.median(bare)
    print(f"first load, the page's own requests ({len(set(own))} files): {own_kb:.1f} KB gzip")
    print(f"first load with the worker's copy of the site ({len(files)} files): "
          f"{all_kb:.1f} KB gzip (budget 200 KB)")
    print(f"first plan, 4x slower processor: median {p:.0f} ms over {runs} cold visits")
    print(f"bare page load, 4x slower processor: median {b:.0f} ms")
    print(f"ratio: {p / b:.2f} (budget 1.5)")
    return 0 if all_kb <= 200 and p / b <= 1.5 else 1


if __name__ == "__main__":
    sys.exit(main())
