#!/usr/bin/env python3
"""Start-up of the calculator window against a bare Qt window, as a user sees it.

    startup_bench.py BUILD_DIR [RUNS] [REPETITIONS]

Each repetition starts the real program (BUILD_DIR/app/zelcalc, a new user's
empty data folder, the Russian locale) and the bare window with as many fields
(BUILD_DIR/bench/bare_window_bench) in turn, RUNS times each, on an X server of
its own, and bench/frame_launch times each start from the command to the first
frame drawn. A repetition prints the fastest and the median of both, their
ratios and the peak memory, with the load average and the processor time other
programs took meanwhile: a repetition marked busy is the machine's, not a
result. The last lines say whether every quiet repetition meets the targets.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile

RATIO_TARGET = 1.10
MEMORY_TARGET = 1.10
# Other programs' share of one core above which a repetition is not quiet.
BUSY_SHARE = 0.10


def machine_jiffies():
    """Busy and total jiffies of all processors, from /proc/stat."""
    with open("/proc/stat") as f:
        fields = [int(v) for v in f.readline().split()[1:]]
    idle = fields[3] + fields[4]
    return sum(fields) - idle


def process_jiffies(pid):
    with open(f"/proc/{pid}/stat") as f:
        after = f.read().rsplit(")", 1)[1].split()
    return int(after[11]) + int(after[12])


def own_jiffies(xserver):
    t = os.times()
    tick = os.sysconf("SC_CLK_TCK")
    return (t.user + t.system + t.children_user + t.children_system) * tick + process_jiffies(
        xserver.pid)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def start_x_server():
    """An Xvfb on a display number it picks itself; returns (process, display)."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("startup_bench: Xvfb did not start")
    return server, ":" + display


def one_start(launcher, program, env):
    out = subprocess.run([launcher, program], env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"startup_bench: {program}: {out.stderr.strip()}")
    frame, mapped, rss = out.stdout.split()
    return float(frame), float(mapped), int(rss)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    launcher = os.path.join(build, "bench", "frame_launch")
    programs = {"zelcalc": os.path.join(build, "app", "zelcalc"),
                "bare": os.path.join(build, "bench", "bare_window_bench")}

    server, display = start_x_server()
    home = tempfile.mkdtemp(prefix="zel-startup-")
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "WAYLAND", "XDG_"))}
    env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "LANG": "ru_RU.UTF-8",
                "LC_ALL": "ru_RU.UTF-8", "HOME": home,
                "XDG_DATA_HOME": os.path.join(home, "data"),
                "XDG_CONFIG_HOME": os.path.join(home, "config"),
                "XDG_CACHE_HOME": os.path.join(home, "cache"),
                "XDG_RUNTIME_DIR": home})
    print(f"start-up to the first frame, {runs} starts of each per repetition, "
          f"{os.cpu_count()} processors")
    print("rep  zelcalc fastest/median ms  bare fastest/median ms  ratio fastest/median  "
          "peak KiB zelcalc/bare  load   others")
    results = []
    try:
        # A first start of each warms the file cache and the fonts' cache.
        for path in programs.values():
            one_start(launcher, path, env)
        for rep in range(1, repetitions + 1):
            load = load_average()
            busy0, own0 = machine_jiffies(), own_jiffies(server)
            wall0 = os.times().elapsed
            frames = {name: [] for name in programs}
            memory = {name: [] for name in programs}
            for i in range(runs):
                # Turn about, so neither always follows the other.
                order = list(programs) if i % 2 == 0 else list(reversed(programs))
                for name in order:
                    frame, _, rss = one_start(launcher, programs[name], env)
                    frames[name].append(frame / 1000)
                    memory[name].append(rss)
            others = machine_jiffies() - busy0 - (own_jiffies(server) - own0)
            share = max(0.0, others / os.sysconf("SC_CLK_TCK") / (os.times().elapsed - wall0))
            z, b = frames["zelcalc"], frames["bare"]
            fast = min(z) / min(b)
            median = statistics.median(z) / statistics.median(b)
            rss = statistics.median(memory["zelcalc"]) / statistics.median(memory["bare"])
            busy = share > BUSY_SHARE
            results.append((median, rss, busy))
            print(f"{rep:>3}  {min(z):7.1f} / {statistics.median(z):6.1f}"
                  f"        {min(b):7.1f} / {statistics.median(b):6.1f}"
                  f"       {fast:5.3f} / {median:5.3f}"
                  f"        {statistics.median(memory['zelcalc']):6.0f} / "
                  f"{statistics.median(memory['bare']):6.0f} = {rss:5.3f}"
                  f"  {load}  {share:4.0%} of a core{'  BUSY: not a result' if busy else ''}")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)

    quiet = [r for r in results if not r[2]]
    if not quiet:
        print("no quiet repetition: the machine was busy throughout, run again when it is idle")
        return 1
    worst = max(r[0] for r in quiet)
    worst_rss = max(r[1] for r in quiet)
    print(f"median ratio, worst quiet repetition {worst:.3f}: target <= {RATIO_TARGET:.2f} "
          f"{'met' if worst <= RATIO_TARGET else 'NOT met'}")
    print(f"peak memory ratio, worst quiet repetition {worst_rss:.3f}: target <= "
          f"{MEMORY_TARGET:.2f} {'met' if worst_rss <= MEMORY_TARGET else 'NOT met'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
