#!/usr/bin/python3
"""What the command line must never lose or break in the tanks' file, run
against the built program: saves at the same time, outputs that name the
store, places that cannot be reached, a result stored but not printed, one
rule for every note, messages in words, and reading without writing.

    store_safety_test.py ZELCALC"""

import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

ZELCALC = sys.argv[1]
SETPRIV = shutil.which("setpriv")
NOTE_RULE = "A note holds text, tabs and line breaks only"


def as_nobody():
    """The command prefix that runs a program as an ordinary user, where this
    test runs as root and can drop its rights; None otherwise."""
    if os.geteuid() != 0 or not SETPRIV:
        return None
    return [SETPRIV, "--reuid=65534", "--regid=65534", "--clear-groups"]


class Safety(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.store = os.path.join(self.dir.name, "tanks.db")

    def tearDown(self):
        self.dir.cleanup()

    def run_(self, *args, data=None, prefix=(), cwd=None, stdin=None, stdout=subprocess.PIPE):
        args = [a.replace("{store}", self.store) if isinstance(a, str) else a for a in args]
        done = subprocess.run([*prefix, ZELCALC, *args, "--data", data or self.store],
                              input=stdin, stdout=stdout, stderr=subprocess.PIPE, timeout=60,
                              cwd=cwd)
        out = done.stdout.decode("utf-8", "replace") if done.stdout is not None else ""
        return done.returncode, out, done.stderr.decode("utf-8", "replace")

    def ok(self, *args, **kw):
        status, out, err = self.run_(*args, **kw)
        self.assertEqual(status, 0, f"{args}: {err}")
        return out

    def shown(self, name):
        return json.loads(self.ok("tank", "show", name, "--json"))

    def at_once(self, lines):
        """Starts every command line before waiting for any: their statuses
        and standard errors."""
        procs = [subprocess.Popen([ZELCALC, *line, "--data", self.store], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE) for line in lines]
        return [(p.wait(timeout=60), p.stderr.read().decode()) for p in procs]

    def test_saves_at_once_lose_nothing(self):
        # Two saves of one tank, each giving other fields; then five creates
        # of one new tank. Every field given is stored, every save succeeds.
        pairs = [(["--volume", "250"], ["--no3", "12"]),
                 (["--volume", "250"], ["--variant", "2", "--change", "30"])]
        for round_ in range(8):
            for one, other in pairs:
                with self.subTest(round=round_, one=one, other=other):
                    if os.path.exists(self.store):
                        os.remove(self.store)
                    self.ok("tank", "save", "A")
                    results = self.at_once([["tank", "save", "A", *one],
                                            ["tank", "save", "A", *other]])
                    self.assertEqual([s for s, _ in results], [0, 0], results)
                    t = self.shown("A")
                    self.assertEqual(t["volume"], "250")
                    if "--no3" in other:
                        self.assertEqual(t["no3"], "12")
                    else:
                        self.assertEqual((t["settings"]["variant"], t["settings"]["change"]),
                                         (2, "30"))
        fives = [["--volume", "250"], ["--no3", "12"], ["--femn-fe", "2"], ["--variant", "2"],
                 ["--change", "30"]]
        for round_ in range(3):
            with self.subTest(creates=round_):
                if os.path.exists(self.store):
                    os.remove(self.store)
                results = self.at_once([["tank", "save", "New", *f] for f in fives])
                self.assertEqual([s for s, _ in results], [0] * 5, results)
                self.assertEqual(self.ok("tank", "list"), "New\n")
                t = self.shown("New")
                self.assertEqual((t["volume"], t["no3"], t["femn-fe"], t["settings"]["variant"],
                                  t["settings"]["change"]), ("250", "12", "2", 2, "30"))

    def test_no_output_replaces_the_store(self):
        self.ok("tank", "save", "A")
        self.ok("log", "add", "A", "--no3", "10", "--date", "2026-12-01")
        link = os.path.join(self.dir.name, "link.json")
        os.symlink(self.store, link)
        other_spelling = os.path.join(self.dir.name, ".", "tanks.db")
        journal = self.store + "-journal"
        # Each output option, and other names of the file and its journal.
        rows = [
            (["export", "{store}"], self.store),
            (["export", other_spelling], other_spelling),
            (["export", link], link),
            (["export", journal], journal),
            (["export", "--tank", "A", "{store}"], self.store),
            (["projection", "A", "--svg", "{store}"], self.store),
            (["plan", "--pdf", "{store}"], self.store),
            (["plan", "--tank", "A", "--pdf", "{store}", "--charts"], self.store),
        ]
        for row, output in rows:
            with self.subTest(row):
                status, out, err = self.run_(*row)
                self.assertEqual(status, 1, err)
                self.assertIn(f"'{output}' is the tanks' file ", err)
                self.assertEqual(self.ok("tank", "list"), "A\n")
                self.assertEqual(len(json.loads(self.ok("log", "list", "A", "--json"))), 1)

    def test_a_place_that_cannot_be_reached_is_said(self):
        # A folder on the way that is a file: every command says so, none
        # crashes and none lists nothing as if there were no tanks.
        commands = [["tank", "list"], ["tank", "save", "A"], ["tank", "show", "A"],
                    ["log", "list", "A"], ["export"], ["plan", "--tank", "A"]]
        places = [("/etc/hostname/x.db", ())]
        nobody = as_nobody()
        if nobody:
            # A folder of another user, which this one cannot enter.
            private = os.path.join(self.dir.name, "private")
            os.mkdir(private, 0o700)
            self.ok("tank", "save", "A", data=os.path.join(private, "x.db"))
            os.chmod(self.dir.name, 0o755)
            places.append((os.path.join(private, "x.db"), nobody))
        else:
            print("SKIP a folder of another user: cannot drop root's rights here")
        for place, prefix in places:
            for command in commands:
                with self.subTest(place=place, command=command):
                    status, out, err = self.run_(*command, data=place, prefix=prefix)
                    self.assertEqual((status, out), (1, ""), err)
                    self.assertTrue(err.startswith(f"zelcalc: {place}: cannot be reached\n"), err)
                    self.assertNotIn("terminate", err)

    def test_a_stored_result_says_so_when_it_cannot_be_printed(self):
        self.ok("tank", "save", "A")
        with open("/dev/full", "wb") as full:
            status, _, err = self.run_("log", "add", "A", "--no3", "10", stdout=full)
        self.assertEqual(status, 1)
        self.assertIn("cannot write to standard output", err)
        self.assertIn("stored all the same, as number 1", err)
        self.assertEqual(len(json.loads(self.ok("log", "list", "A", "--json"))), 1)

    def test_a_file_colon_name_is_a_file(self):
        self.ok("tank", "save", "A", data="file:y.db", cwd=self.dir.name)
        self.assertTrue(os.path.isfile(os.path.join(self.dir.name, "file:y.db")))
        self.assertEqual(self.ok("tank", "list", data="file:y.db", cwd=self.dir.name), "A\n")

    def test_one_rule_for_every_note(self):
        self.ok("tank", "save", "A")
        self.ok("log", "add", "A", "--date", "2026-12-01", "--note", "PLACE")
        csv = self.ok("log", "list", "A", "--csv").encode()
        exported = self.ok("export")
        self.ok("log", "delete", "A", "1")
        notes = {"bytes that are not UTF-8": b"a\xc0b", "an escape": b"a\x1b[31mb",
                 "a carriage return": b"a\rb", "a C1 control": "a\u0085b".encode(),
                 "a direction mark": "a\u202eb".encode()}
        other = os.path.join(self.dir.name, "other.db")
        for why, note in notes.items():
            with self.subTest(why):
                # Typed on the line, in a logbook table, in an export file.
                status, _, err = self.run_("log", "add", "A", "--date", "2026-12-01",
                                           "--note", note)
                self.assertEqual(status, 1, err)
                self.assertIn(NOTE_RULE, err)
                status, _, err = self.run_("log", "import", "A", "-",
                                           stdin=csv.replace(b"PLACE", b'"' + note + b'"'))
                self.assertEqual(status, 1, err)
                self.assertIn(NOTE_RULE, err)
                if why != "bytes that are not UTF-8":  # JSON holds none at all
                    text = exported.replace('"PLACE"', json.dumps(note.decode()))
                    status, _, err = self.run_("import", "-", data=other, stdin=text.encode())
                    self.assertEqual(status, 1, err)
                    self.assertIn(NOTE_RULE, err)
        self.assertEqual(self.ok("log", "list", "A"), "")
        # A note stored before the rule is shown, never obeyed.
        self.ok("log", "add", "A", "--date", "2026-12-01", "--note", "x")
        with sqlite3.connect(self.store) as db:
            db.execute("UPDATE log_entries SET note = ?", ("a\x1b[2Jb",))
        db.close()
        listed = self.ok("log", "list", "A")
        self.assertNotIn("\x1b", listed)
        self.assertIn("a\\x1B[2Jb", listed)

    def test_messages_in_words(self):
        # A store another program holds locked: words, then SQLite's own on
        # a second line, and no SQL.
        self.ok("tank", "save", "A")
        holder = sqlite3.connect(self.store, isolation_level=None)
        holder.execute("BEGIN EXCLUSIVE")
        try:
            status, _, err = self.run_("log", "add", "A", "--no3", "10")
        finally:
            holder.execute("ROLLBACK")
            holder.close()
        self.assertEqual(status, 1)
        lines = err.splitlines()
        self.assertEqual(len(lines), 2, err)
        self.assertTrue(lines[0].startswith(f"zelcalc: {self.store}: busy"), err)
        self.assertTrue(lines[1].startswith("  SQLite: "), err)
        for sql in ("INSERT", "BEGIN", "SELECT", "PRAGMA"):
            self.assertNotIn(sql, err)

    def test_reading_writes_nothing_beside_the_file(self):
        nobody = as_nobody()
        if not nobody:
            self.skipTest("cannot drop root's rights here")
        os.chmod(self.dir.name, 0o755)
        folder = os.path.join(self.dir.name, "shared")
        os.mkdir(folder)
        store = os.path.join(folder, "tanks.db")
        self.ok("tank", "save", "A", data=store)
        for i in range(200):
            self.ok("log", "add", "A", "--no3", "10", "--note", "x" * 200, data=store)
        os.chmod(store, 0o644)
        os.chmod(folder, 0o755)
        # Read in a folder this user cannot write: no journal is needed.
        for command in [["tank", "list"], ["tank", "show", "A"], ["log", "list", "A"],
                        ["export"], ["projection", "A"], ["plan", "--tank", "A"]]:
            with self.subTest(command):
                status, _, err = self.run_(*command, data=store, prefix=nobody)
                self.assertEqual(status, 0, err)
        # A save cut off midway leaves its journal; this user cannot finish
        # it there, and is told what to do.
        script = ("import os, sqlite3, sys\n"
                  "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                  "db.execute('PRAGMA cache_size=1')\n"
                  "db.execute('BEGIN IMMEDIATE')\n"
                  "db.execute(\"UPDATE log_entries SET note = 'y' || note\")\n"
                  "os._exit(0)\n")
        subprocess.run([sys.executable, "-c", script, store], check=True)
        self.assertTrue(os.path.exists(store + "-journal"))
        for command in [["tank", "list"], ["export"]]:
            with self.subTest(command, journal=True):
                status, out, err = self.run_(*command, data=store, prefix=nobody)
                self.assertEqual((status, out), (1, ""), err)
                self.assertIn("a journal left by a save that was cut off", err)
                self.assertIn("make the folder writable", err)
                self.assertNotIn("PRAGMA", err)
        # Where it can be finished, the save is undone and all is there.
        self.assertEqual(self.ok("tank", "list", data=store), "A\n")
        self.assertFalse(os.path.exists(store + "-journal"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
