// The store on temporary files, in plain C++ so that the Windows build runs
// the same checks under Wine: the JSON reader, the tanks, their settings and
// logbooks, the schema's migrations, the faults a file can have, two
// programs saving at once, one killed midway through a save (not on
// Windows), and the export file. Prints every failure and closes with "N
// passed, N failed".
//
//   store_test                      the checks
//   store_test --save FILE PREFIX N  (used by the checks) saves N tanks
//   store_test --log FILE PREFIX N   (used by the checks) adds N entries to
//                                    the tank "Нано", each noted PREFIX1 ..

#include "storage/store.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "calc/json.h"
#include "numrules/errors.h"
#include "storage/exchange.h"
#include "storage/schema.h"

#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

using namespace zel;
using namespace zel::storage;
namespace fs = std::filesystem;

namespace {

// Counted by check() in every test function. main prints both counts and exits with 1 when any
// check failed. The local `passed` inside changes() is a separate flag that hides this one there.
int passed = 0, failed = 0;

// A success is only counted. A failure is counted and its description printed at once, flushed so
// it comes out before a forked child or a spawned writer prints, and before an abrupt end of the
// run.
void check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL %s\n", what.c_str());
    std::fflush(stdout);
}

// The fault a step raises, or nothing; its message goes to `message`.
std::optional<Fault> faultOf(const std::function<void()>& step, std::string* message = nullptr) {
    try {
        step();
    } catch (const StoreError& e) {
        if (message) *message = e.what();
        return e.fault();
    }
    return std::nullopt;
}

std::string faultName(std::optional<Fault> f) {
    // The names are indexed by the Fault's integer value, so they must follow the enum's order.
    // The static_assert ties the count to BadImport being the last value, so a fault added after
    // it stops the build until a name is added here.
    if (!f) return "none";
    constexpr const char* kNames[] = {"Damaged",   "Newer",   "Unreadable",  "Locked", "ReadOnly",
                                      "Full",      "Io",      "OutOfMemory", "NoTank", "NoEntry",
                                      "NameTaken", "BadName", "BadImport"};
    static_assert(std::size(kNames) == std::size_t(Fault::BadImport) + 1);
    return kNames[int(*f)];
}

void expectFault(std::optional<Fault> want, const std::function<void()>& step,
                 const std::string& what) {
    // The failure line carries both names and the error's own text, e.g. "create twice: NameTaken
    // expected, got none", so a wrong fault and a missing one read differently. A `want` of
    // std::nullopt checks that the step throws no StoreError.
    std::string message;
    const auto got = faultOf(step, &message);
    check(got == want, what + ": " + faultName(want) + " expected, got " + faultName(got) +
                           (message.empty() ? "" : " (" + message + ")"));
}

std::string readFile(const fs::path& p) {
    // Binary mode, so the bytes compare exactly with what writeFile put there, as the damaged-file
    // and never-downgraded checks need.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    // Truncating means a shorter text replaces a longer file whole. injectedFaults relies on this
    // to put the sound copy back before every run.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under the system's temporary folder, removed at the end.
struct Folder {
    fs::path path;
    // The random suffix comes from the seed set in main from the time and the program's path, so
    // two runs at once do not share a folder. Anything left under the name is removed first, so
    // each test starts empty.
    explicit Folder(const std::string& name) {
        path = fs::temp_directory_path() /
               ("zelcalc-store-test-" + name + "-" + std::to_string(std::rand()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Owner permissions are put back before removal, since faults() changes this folder's mode.
    // The error_code overloads keep the destructor from throwing when removal fails.
    ~Folder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

// The design's inputs under a comma, with only the volume (texts[0]) and the dosing mode changed.
// Most tests need no more than this to tell tanks apart.
TankInputs inputs(std::u16string volume, DosingMode mode = DosingMode::Nitrate) {
    TankInputs t = designInputs(u',');
    t.texts[0] = std::move(volume);
    t.mode = mode;
    return t;
}

// A fixed moment, so every stamp the store writes is known beforehand. tanks() expects `created`
// at 09:30:00 UTC, written in ISO 8601 form with a trailing Z.
std::chrono::sys_seconds fixedClock() {
    return std::chrono::sys_days(std::chrono::year(2026) / 12 / 14) + std::chrono::hours(9) +
           std::chrono::minutes(30);
}

// A clock a test moves on by hand.
std::chrono::sys_seconds handClock_ = fixedClock();
// Handed to Store::setClock in place of fixedClock. Each call reads handClock_ as it stands, so a
// test that adds an hour to handClock_ gets the next stamp an hour later without setting the clock
// again.
std::chrono::sys_seconds handClock() {
    return handClock_;
}

void jsonReader() {
    const std::string text =
        R"({"a":[1,-2.5E-3,true,false,null],"b":"\u041d\u0430\u043d\u043e \"q\"\n","c":{}})";
    const Json j = Json::parse(text);
    check(j.dump() == R"({"a":[1,-2.5E-3,true,false,null],"b":"Нано \"q\"\u000a","c":{}})",
          "json: parsed and written again");
    check(j.find("b")->text() == "Нано \"q\"\n", "json: escapes read");
    // pretty() indents by two spaces per level and keeps an empty array on one line. The export
    // blocks compared in exchange() depend on this layout.
    check(Json::parse("[]").pretty() == "[]" &&
              Json::parse(R"({"x":[1]})").pretty() == "{\n  \"x\": [\n    1\n  ]\n}",
          "json: pretty");
    // Each refused with its place.
    const std::pair<const char*, const char*> bad[] = {
        {"", "empty"},
        {"{\"a\":1,\"a\":2}", "a repeated name"},
        {"[1,]", "a trailing comma"},
        {"01", "a leading zero"},
        {"\"\xC0\"", "bytes that are not UTF-8"},
        {"\"\\ud800\"", "a lone surrogate"},
        {"[1] x", "text after the value"},
        {"\"a\nb\"", "a raw newline in a string"},
        {"1.", "a number without its fraction"},
    };
    // Each text must throw JsonError. A text that parses counts as a failure, and any other
    // exception ends the whole run.
    for (const auto& [t, why] : bad) {
        bool refused = false;
        try {
            (void)Json::parse(t);
        } catch (const JsonError&) {
            refused = true;
        }
        check(refused, std::string("json: refused ") + why);
    }
    // 200 nested empty arrays, well formed apart from their depth. The reader must refuse them by
    // a limit on nesting rather than descend through all of them.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    bool refused = false;
    try {
        (void)Json::parse(deep);
    } catch (const JsonError&) {
        refused = true;
    }
    check(refused, "json: nesting 200 deep refused");
}

void tanks() {
    Folder dir("tanks");
    // The path runs through two folders that do not exist yet, so the test can see that reading
    // makes neither and the first create makes both.
    const fs::path file = dir.path / "sub" / "zelcalc" / "zelcalc.db";
    Store s(file);
    s.setClock(fixedClock);
    // Reading an absent store finds nothing and makes nothing.
    expectFault(
        std::nullopt, [&] { s.check(); }, "absent store: no fault");
    // With no file, every read answers empty rather than throwing.
    check(s.tanks().empty() && !s.find(u"Нано") && !s.lastOpened(), "absent store: no tanks");
    check(!fs::exists(dir.path / "sub"), "absent store: nothing made by reading");

    // Leading blanks and a trailing no-break space are both trimmed, so trimming covers U+00A0 as
    // well as ASCII blanks.
    const Tank nano = s.create(u"  Нано 60 л\u00A0", inputs(u"60"));
    check(nano.name == u"Нано 60 л", "create: name trimmed");
    check(nano.created == "2026-12-14T09:30:00Z", "create: time stamp in UTC, ISO 8601");
    check(fs::exists(file), "create: the file is made");
#ifndef _WIN32
    struct stat st {};
    ::stat(file.parent_path().c_str(), &st);
    // Only the permission bits are compared: 0700 means the folder the store made is open to its
    // owner and nobody else.
    check((st.st_mode & 0777) == 0700, "create: the folder is the user's alone");
#endif
    s.create(u"Большой", inputs(u"240", DosingMode::SeparateMacro));
    const auto all = s.tanks();
    // Listed by name, not by creation: "Большой" was made second and comes first, since Б sorts
    // before Н.
    check(all.size() == 2 && all[0].name == u"Большой" && all[1].name == u"Нано 60 л",
          "list: by name");
    check(s.find(u"Большой")->inputs.mode == DosingMode::SeparateMacro &&
              s.find(u"Большой")->inputs.texts[0] == u"240",
          "find: inputs and mode as saved");

    expectFault(
        Fault::NameTaken, [&] { s.create(u"Нано 60 л", inputs(u"1")); }, "create twice");
    expectFault(
        Fault::BadName, [&] { s.create(u" \t ", inputs(u"1")); }, "blank name");
    expectFault(
        Fault::BadName, [&] { s.create(u"a\nb", inputs(u"1")); }, "control character");
    expectFault(
        Fault::NoTank, [&] { s.update(u"Нет", inputs(u"1")); }, "update of no tank");

    TankInputs changed = inputs(u"65", DosingMode::Phosphate);
    // The third input changes along with volume and mode, so the check shows update replaces every
    // member, not just the volume.
    changed.texts[2] = u"1,25";
    s.update(u"Нано 60 л", changed);
    check(s.find(u"Нано 60 л")->inputs == changed, "update: inputs replaced");

    expectFault(
        Fault::NameTaken, [&] { s.rename(u"Нано 60 л", u"Большой"); }, "rename onto another");
    // Marked as last opened so the rename can be seen to carry the mark to the new name.
    s.setLastOpened(u"Нано 60 л");
    s.rename(u"Нано 60 л", u"Нано");
    check(s.find(u"Нано") && !s.find(u"Нано 60 л"), "rename");
    check(s.lastOpened() == u"Нано", "rename: the last opened follows");

    // remove returns the tank whole and also clears the last-opened mark. Restoring that value
    // must make find return an equal tank, stamps included.
    const Tank gone = s.remove(u"Нано");
    check(!s.find(u"Нано") && !s.lastOpened(), "remove");
    s.restore(gone);
    check(s.find(u"Нано") == gone, "restore: the tank as it was");
}

// An entry with only a date, an NO3 reading and a note. Its id stays unset until the store gives
// one.
LogEntry entry(std::string date, std::u16string no3, std::u16string note = {}) {
    LogEntry e;
    e.date = std::move(date);
    e.tests[kTestNo3] = std::move(no3);
    e.note = std::move(note);
    return e;
}

// Settings typed under a full stop, every member away from its default.
TankSettings fullSettings() {
    // The expected value in settings(), logbook() and exchange(). changeDay 0 is exported as
    // "mon". Variant 2 and the full stop set it apart from the defaults, which are variant 1 and
    // Sunday.
    TankSettings t;
    t.variant = 2;
    t.changePercent = u"30.5";
    t.changeDay = 0;
    t.tap = {u"5", u"0.1", u""};
    t.band = {u"10-20", u"0.5-1.5", u"0.05-0.1"};
    t.step = {u"5", u"0.25", u"0.1"};
    t.separator = u'.';
    return t;
}

// A record the file holds whole: every member of an entry set somewhere.
std::vector<LogEntry> fullLog() {
    // The entries are added in this order but read back as tests, skipped, extra, change: sorted
    // by date, with the two entries of one date kept in the order added. The note holds a quote
    // and a newline so the export's escaping is exercised.
    LogEntry tests = entry("2026-12-01", u"12,5");
    tests.tests = {u"12,5", u"0,8", u"0,05", u"10", u"6", u"4"};
    LogEntry change = entry("2026-12-03", u"", u"подмена \"50\"\nи чистка");
    change.change = u"50";
    LogEntry skipped = entry("2026-12-02", u"");
    skipped.product = Product::Micro;
    skipped.skipped = true;
    LogEntry extra = entry("2026-12-02", u"");
    extra.product = Product::MacroPK;
    extra.extraMl = u"2.5";
    extra.separator = u'.';
    return {tests, change, skipped, extra};
}

std::vector<std::int64_t> ids(const std::vector<LogEntry>& log) {
    // Only the ids, in the list's order, so an order check does not depend on every member of each
    // entry.
    std::vector<std::int64_t> out;
    for (const LogEntry& e : log) out.push_back(e.id);
    return out;
}

// Makes each insert of an entry whose note is "refuse" fail, as a full disk
// or a lost lock would midway through a save.
void refuseNotedEntries(const fs::path& file) {
    // Opened apart from any Store. The trigger aborts only an insert noted "refuse", so a batch
    // fails after its earlier rows went in, and the test can see they were rolled back. The
    // callers close their store before calling this.
    Database db = Database::open(file, Database::Access::ReadWrite);
    db.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON log_entries WHEN NEW.note = 'refuse' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

void settings() {
    Folder dir("settings");
    const fs::path file = dir.path / "zelcalc.db";
    Store s(file);
    s.setClock(fixedClock);
    // Before the file exists, a tank's settings cannot be read: the result is NoTank, not empty
    // defaults.
    expectFault(
        Fault::NoTank, [&] { (void)s.settings(u"Нано"); }, "settings: no file");
    s.create(u"Нано", inputsIn(inputs(u"60"), u'.'));

    // Never saved: the defaults, typed under the tank's separator.
    TankSettings defaults;
    // The defaults follow the tank's separator, set by inputsIn, so an untouched tank here reads
    // back with '.'.
    defaults.separator = u'.';
    check(s.settings(u"Нано") == defaults && s.find(u"Нано")->settings == defaults,
          "settings: none saved reads as the defaults");

    // One hour on, so the tank's updated stamp reads 10:30 and can be told apart from its creation
    // at 09:30.
    handClock_ = fixedClock() + std::chrono::hours(1);
    s.setClock(handClock);
    s.setSettings(u"Нано", fullSettings());
    check(s.settings(u"Нано") == fullSettings(), "settings: saved and read back");
    check(s.tanks()[0].settings == fullSettings() && s.tanks()[0].log.empty(),
          "settings: the list carries them, not the logbook");
    check(s.find(u"Нано")->updated == "2026-12-14T10:30:00Z", "settings: the tank marked updated");

    // Each weekday by its key, and the variant, kept as given.
    for (int day = 0; day < 7; ++day) {
        // All seven days 0..6 in turn, with variants 1 and 2 alternating (day 3 gives variant 2).
        // Each must come back unchanged.
        TankSettings t = fullSettings();
        t.changeDay = day;
        t.variant = 1 + day % 2;
        s.setSettings(u"Нано", t);
        // planSince is set by the store, not the caller, so the expected value takes whatever the
        // store wrote before the comparison.
        t.planSince = s.settings(u"Нано").planSince;  // the store's own: planDay()
        check(s.settings(u"Нано") == t,
              "settings: day " + std::string(kWeekdayKeys[std::size_t(day)]));
    }
    expectFault(
        Fault::NoTank, [&] { s.setSettings(u"Нет", fullSettings()); }, "settings: no tank");

    // A day left empty in the file is the default one.
    s.close();
    // The empty day is written straight into the table behind the store, which was closed first.
    Database::open(file, Database::Access::ReadWrite)
        .exec("UPDATE tank_settings SET change_day = ''");
    // 6 is Sunday, the default day.
    check(s.settings(u"Нано").changeDay == 6, "settings: an empty day reads as Sunday");

    // A save the schema refuses changes nothing, the time stamp included.
    const Tank before = *s.find(u"Нано");
    // The clock moves on so that, had the refused save touched the tank, its updated stamp would
    // differ.
    handClock_ += std::chrono::hours(1);
    TankSettings bad = fullSettings();
    bad.variant = 3;
    // Variant 3 is refused by the schema, not by the store's own checks, and the failed statement
    // surfaces as Io.
    expectFault(
        Fault::Io, [&] { s.setSettings(u"Нано", bad); }, "settings: variant 3 refused");
    check(s.find(u"Нано") == before, "settings: a refused save leaves the tank as it was");
}

// change(): the read, the edit and the write in one transaction, and the
// revision a face compares with what it last read.
void changes() {
    Folder dir("change");
    const fs::path file = dir.path / "zelcalc.db";
    Store s(file);
    handClock_ = fixedClock();
    s.setClock(handClock);

    // Nothing there and nothing left: nothing made, not even the file's tanks.
    const Tank none = s.change(u"A", [](std::optional<Tank>& t) { check(!t, "change: none yet"); });
    // When the edit leaves the optional empty, change writes nothing and returns a default Tank
    // with an empty name.
    check(none.name.empty() && !s.find(u"A"), "change: nothing left, nothing made");

    // Emplacing a tank inside the edit creates it. The name is trimmed on the way in, as create
    // does.
    const Tank made = s.change(u"A", [](std::optional<Tank>& t) {
        t.emplace();
        t->name = u" A ";
        t->inputs = inputs(u"100");
    });
    check(made.name == u"A" && made.revision == 1 && *s.find(u"A") == made,
          "change: a tank made under its trimmed name, revision 1");

    // Each change of the tank one up; its logbook is not the tank's.
    handClock_ += std::chrono::hours(1);
    // Changing the inputs raises the revision from 1 to 2, stamps `updated` an hour later, and
    // moves planSince to the clock's day.
    const Tank bigger = s.change(u"A", [](std::optional<Tank>& t) { t->inputs.texts[0] = u"250"; });
    check(bigger.revision == 2 && bigger.updated == "2026-12-14T10:30:00Z" &&
              bigger.settings.planSince == "2026-12-14" && *s.find(u"A") == bigger,
          "change: inputs written, revision up, updated stamped, plan day moved");
    s.setSettings(u"A", fullSettings());
    s.rename(u"A", u"B");
    s.update(u"B", inputs(u"250"));
    // Counting on from 2: the settings make 3, the rename 4 and the update 5.
    check(s.find(u"B")->revision == 5, "change: settings, rename and update each one up");
    LogEntry tested;
    tested.date = "2026-12-14";
    tested.tests[kTestNo3] = u"10";
    // An entry belongs to the logbook, not the tank, so the revision stays 5. A rename to the
    // tank's own name changes nothing, so it stays 5 as well.
    s.addEntry(u"B", tested);
    s.rename(u"B", u"B");
    check(s.find(u"B")->revision == 5, "change: an entry and a rename to its own name: none");

    // An edit that leaves nothing writes nothing; one that throws passes
    // through as it was, the tank untouched.
    const Tank before = *s.find(u"B");
    // Resetting an existing tank does not delete it. change writes nothing and returns the tank as
    // it was read.
    check(s.change(u"B", [](std::optional<Tank>& t) { t.reset(); }) == before &&
              *s.find(u"B") == before,
          "change: nothing left, nothing written");
    struct Mine {};
    bool passed = false;
    try {
        // The edit changes its copy and then throws its own type. change must let Mine through
        // unconverted (faultOf would not catch it) and must drop the copy's change.
        s.change(u"B", [](std::optional<Tank>& t) {
            t->inputs.texts[0] = u"1";
            throw Mine{};
        });
    } catch (const Mine&) {
        passed = true;
    }
    check(passed && *s.find(u"B") == before, "change: a throwing edit rolls back");
    expectFault(
        Fault::NameTaken,
        [&] {
            // A new tank given a name already in use fails as NameTaken, as create does.
            s.change(u"C", [](std::optional<Tank>& t) {
                t.emplace();
                t->name = u"B";
            });
        },
        "change: a new tank under a name in use");

    // The write lock is held from the read to the write: another program's
    // save waits for it (here: gives up), never falls between.
    std::optional<Fault> other;
    s.change(u"B", [&](std::optional<Tank>& t) {
        // A second store on the same file with a short wait. While this edit runs, the second
        // store's update must fail as Locked, which shows the lock is taken before the edit is
        // called and kept until the write.
        Store second(file, 50);
        other = faultOf([&] { second.update(u"B", inputs(u"7")); });
        t->inputs.texts[0] = u"8";
    });
    check(other == Fault::Locked && s.find(u"B")->inputs.texts[0] == u"8",
          "change: another save cannot fall between the read and the write");
}

// A file system that fails once where a test says: the Nth read, write,
// sync or lock of any file SQLite opens through it fails with the code the
// test gives, as a disk, a full disk or too little memory would.
namespace faulty {

// kOps is the count of operations. It sizes `calls` and bounds the operation loop in
// injectedFaults.
enum Op { Read, Write, Sync, Lock, kOps };
// Counted for every operation on every file SQLite opens through the shim, journal files included.
int calls[kOps];  // so far, per operation
int failAt = 0;   // fail the failAt-th call of failOp; 0: never
Op failOp = Read;
int failWith = SQLITE_IOERR;
sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs;

struct File {
    // SQLite allocates szOsFile bytes per open file. The shim's header comes first, with `base` at
    // offset zero so a sqlite3_file* can be cast to File*. The real file system's own object fills
    // the rest, starting at file + 1.
    sqlite3_file base;
    sqlite3_file* real;  // right after this struct
};

// Every call raises its own operation's counter, and only the failAt-th call of failOp fails. For
// example, failAt 3 with Write fails the third write alone. failAt 0 never matches, since the
// counter is at least 1 after the increment.
bool fails(Op op) {
    return ++calls[op] == failAt && op == failOp;
}

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// The calls that are never injected pass straight to the real file's methods.
int xClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (fails(Read)) return failWith;
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (fails(Write)) return failWith;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (fails(Sync)) return failWith;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int xLock(sqlite3_file* f, int level) {
    // A generic I/O error becomes SQLITE_IOERR_LOCK, the extended code SQLite uses for a failed
    // lock. Other codes are returned as armed.
    if (fails(Lock)) return failWith == SQLITE_IOERR ? SQLITE_IOERR_LOCK : failWith;
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Version 1 of the methods: no shared memory (the store keeps a rollback
// journal) and no memory mapping.
const sqlite3_io_methods kMethods = [] {
    // Zero-initialised, so every member that iVersion 1 leaves out stays null. The immediately
    // invoked lambda builds the table once, before main runs.
    sqlite3_io_methods m{};
    m.iVersion = 1;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    return m;
}();

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Cleared first: if the real open fails without setting its own methods, SQLite sees a null
    // pMethods and does not call xClose on this file. The shim's methods are installed only when
    // the real file got methods, so close always reaches a real object.
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

// Put in front of the system's file system for the life of the object.
struct Installed {
    Installed() {
        // Copies the system's default file system, so every member except xOpen and the size goes
        // straight to it.
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.iVersion = 1;  // no xSetSystemCall and friends: not wrapped
        // Room for the shim's header plus the real file object, which xOpen places right after it.
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.zName = "faulty";
        vfs.pNext = nullptr;
        vfs.xOpen = xOpen;
        // Registered as the default, so every Store and Database opened while this object lives
        // goes through the shim without naming it.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~Installed() {
        // Disarmed before unregistering, so no failure is left pending after the test.
        failAt = 0;
        sqlite3_vfs_unregister(&vfs);
    }
};

void arm(Op op, int at, int code) {
    // The counters are reset so `at` counts from the next operation. Arming Read with at 0 keeps
    // counting without failing; injectedFaults uses this both to measure a clean save and to
    // disarm.
    for (int& c : calls) c = 0;
    failOp = op;
    failAt = at;
    failWith = code;
}

}  // namespace faulty

// Every read, write, sync and lock of a save failing in turn, as a disk
// error, a full disk or too little memory: the save is stored whole or not
// at all, a sound file is never called damaged (which would move it aside),
// and the fault says what it was.
void injectedFaults() {
    Folder dir("inject");
    const fs::path file = dir.path / "zelcalc.db";
    {
        Store s(file);
        // 31 tanks, so the file spans several pages and a save touches more than one. The file is
        // built before the shim is installed, so setting it up cannot be hit by an injected
        // failure.
        s.create(u"A", inputs(u"100"));
        for (int i = 0; i < 30; ++i) s.create(u"B" + fromUtf8(std::to_string(i)), inputs(u"1"));
        s.close();
    }
    // The file as it stands before any save. Each run starts again from these bytes.
    const std::string sound = readFile(file);
    faulty::Installed installed;
    // What a save is: the tank's volume and its variant together.
    const auto save = [&] {
        // A fresh store for each save, so its opening reads and locks are counted and injected
        // too, not only the change's own.
        Store s(file, 100);
        s.check();
        s.change(u"A", [](std::optional<Tank>& t) {
            t->inputs.texts[0] = u"250";
            t->settings.variant = 2;
        });
    };
    // How many of each a save makes when nothing fails.
    faulty::arm(faulty::Read, 0, SQLITE_OK);
    // With nothing armed, the counts after this save say how many of each operation a save makes.
    // If it makes 5 writes, for example, the write loop runs 5 times for each code.
    save();
    int clean[faulty::kOps];
    std::copy(std::begin(faulty::calls), std::end(faulty::calls), clean);
    // Each SQLite code paired with the Fault the store must report for it.
    const struct {
        int code;
        const char* name;
        Fault fault;
    } kCodes[] = {{SQLITE_IOERR, "I/O error", Fault::Io},
                  {SQLITE_FULL, "disk full", Fault::Full},
                  {SQLITE_IOERR_NOMEM, "no memory", Fault::OutOfMemory}};
    const char* kOpNames[] = {"read", "write", "sync", "lock"};
    int runs = 0;
    for (int op = 0; op < faulty::kOps; ++op) {
        for (const auto& code : kCodes) {
            // Each call a clean save makes is failed once, at every position in turn, for 4
            // operations × 3 codes × that operation's count.
            for (int at = 1; at <= clean[op]; ++at) {
                // Puts back the sound bytes, since the clean save or the previous run may already
                // have written the new values.
                writeFile(file, sound);
                faulty::arm(faulty::Op(op), at, code.code);
                const std::string tag = std::string("injected ") + code.name + " at " +
                                        kOpNames[op] + " " + std::to_string(at);
                std::string message;
                const std::optional<Fault> f = faultOf(save, &message);
                // Disarmed before the checks, so the store opened to look at the result reads
                // without failures.
                faulty::arm(faulty::Read, 0, SQLITE_OK);
                ++runs;
                check(f != Fault::Damaged, tag + ": not called damaged (" + message + ")");
                check(message.find("INSERT") == std::string::npos &&
                          message.find("UPDATE") == std::string::npos &&
                          message.find("BEGIN") == std::string::npos,
                      tag + ": said without SQL (" + message + ")");
                Store after(file);
                const std::optional<Tank> a = after.find(u"A");
                const bool none = a && a->inputs.texts[0] == u"100" && a->settings.variant == 1;
                const bool all = a && a->inputs.texts[0] == u"250" && a->settings.variant == 2;
                // With a fault, tank A must be either wholly as before (volume 100, variant 1) or
                // wholly saved. Without one, it must be wholly saved. The count of 31 shows no
                // tank went missing.
                check(after.tanks().size() == 31 && (f ? none || all : all),
                      tag + ": all of the save or none");
            }
        }
    }
    // More than 20 runs shows the clean counts were not all zero, so the loops tested something.
    check(runs > 20, "injected faults: a save reads, writes, syncs and locks");
}

// The file under a store that stays open: replaced by a backup, upgraded by
// a newer program, moved aside; and a place that cannot be reached.
void openings() {
    Folder dir("openings");
    const fs::path file = dir.path / "zelcalc.db";
    Store s(file);
#ifndef _WIN32
    s.create(u"A", inputs(u"100"));
    {
        Store backup(dir.path / "backup.db");
        backup.create(u"B", inputs(u"1"));
    }
    // The backup is renamed over the open store's file. The store must then read and write the new
    // file rather than the one it first opened.
    fs::rename(dir.path / "backup.db", file);
    check(s.tanks().size() == 1 && s.tanks()[0].name == u"B", "replaced: the new file is read");
    s.update(u"B", inputs(u"2"));
    check(Store(file).find(u"B")->inputs.texts[0] == u"2", "replaced: saved into the new file");
#else
    // Windows keeps a file that a program holds open from being replaced.
    s.create(u"B", inputs(u"2"));
#endif

    // user_version is set past the current schema, behind the open store. Its next save must fail
    // as Newer rather than write over the newer layout.
    Database::open(file, Database::Access::ReadWrite)
        .exec("PRAGMA user_version=" + std::to_string(kSchemaVersion + 1));
    expectFault(
        Fault::Newer, [&] { s.update(u"B", inputs(u"3")); },
        "upgraded by a newer program since it was opened: not written over");
    check(Store(file).find(u"B")->inputs.texts[0] == u"2", "upgraded meanwhile: the tank kept");

    const fs::path other = dir.path / "other.db";
    Store t(other);
    // other.db does not exist yet, so damagedBeside has nothing to report.
    check(!t.damagedBeside(), "damaged beside: none");
    writeFile(other, "not a database at all, not at all");
    // Unreadable bytes are not enough. Only once the file has gone aside, with nothing or an empty
    // file left in its place, does damagedBeside report the aside copy.
    check(!t.damagedBeside(), "damaged beside: none while the file has bytes");
    const fs::path aside = moveAside(other);
    check(t.damagedBeside() == aside, "damaged beside: the file moved aside, said");
    writeFile(other, "");
    check(t.damagedBeside() == aside, "damaged beside: said beside an empty file too");
    t.create(u"C", inputs(u"1"));
    // Once tanks are saved into the new file, the aside copy is no longer reported.
    check(!t.damagedBeside(), "damaged beside: not once the file holds tanks");

#ifndef _WIN32
    // A folder on the way that is a file is no missing store: said.
    writeFile(dir.path / "plain", "x");
    // The path runs through the plain file "plain", so its folder can never be made. Both reading
    // and saving must say Io rather than treat the store as absent.
    Store unreachable(dir.path / "plain" / "zelcalc.db");
    expectFault(
        Fault::Io, [&] { (void)unreachable.tanks(); }, "unreachable: reading says so");
    expectFault(
        Fault::Io, [&] { unreachable.create(u"A", inputs(u"1")); }, "unreachable: saving says so");
#endif
}

void logbook() {
    Folder dir("logbook");
    const fs::path file = dir.path / "zelcalc.db";
    Store s(file);
    s.setClock(fixedClock);
    // Before the file exists, the logbook of any name fails as NoTank.
    expectFault(
        Fault::NoTank, [&] { (void)s.log(u"Нано"); }, "log: no file");
    s.create(u"Нано", inputs(u"60"));
    s.create(u"Риф", inputs(u"250"));
    check(s.log(u"Нано").empty(), "log: a new tank's is empty");

    // Added out of date order; read by date, then in the order added.
    const LogEntry late = s.addEntry(u"Нано", entry("2026-12-10", u"20"));
    const std::vector<LogEntry> added = s.addEntries(u"Нано", fullLog());
    s.addEntry(u"Риф", entry("2026-12-05", u"1"));
    // Ids are positive and rise with each add, inside a batch too.
    check(late.id > 0 && added.size() == 4 && added[0].id > late.id && added[3].id > added[2].id,
          "log: ids given");
    LogEntry withId = fullLog()[1];
    withId.id = added[1].id;
    check(added[1] == withId, "log: the entries as given, with their ids");
    const std::vector<LogEntry> all = s.log(u"Нано");
    check(ids(all) == std::vector{added[0].id, added[2].id, added[3].id, added[1].id, late.id},
          "log: by date, then in the order added");
    check(all[1] == added[2] && all[2] == added[3], "log: every member read back");

    const struct {
        // Both ends are inclusive, and an empty string leaves that end open. For example, "from
        // only" gives the change entry and `late`, the only entries dated from the change entry's
        // day on.
        const char* name;
        std::string from, to;
        std::vector<std::int64_t> want;
    } ranges[] = {
        {"both ends included", "2026-12-02", "2026-12-03", {added[2].id, added[3].id, added[1].id}},
        {"from only", "2026-12-03", "", {added[1].id, late.id}},
        {"to only", "", "2026-12-01", {added[0].id}},
        {"one day", "2026-12-10", "2026-12-10", {late.id}},
        {"none in range", "2027-01-01", "", {}},
    };
    for (const auto& r : ranges)
        check(ids(s.log(u"Нано", r.from, r.to)) == r.want, std::string("log range: ") + r.name);

    LogEntry edited = late;
    edited.tests[kTestNo3].clear();
    // The NO3 reading is cleared and the date moved before every other entry, so the replaced
    // entry must now come first.
    edited.date = "2026-11-30";
    edited.note = u"тест не делал";
    s.updateEntry(u"Нано", edited);
    check(s.log(u"Нано").front() == edited, "log: an entry replaced, its date too");

    // removeEntry returns the entry as it was. Restoring it must bring it back under its old id,
    // so a one-day range returns exactly it.
    const LogEntry removed = s.removeEntry(u"Нано", added[1].id);
    check(removed == added[1] && s.log(u"Нано").size() == 4, "log: an entry removed");
    s.restoreEntry(u"Нано", removed);
    check(s.log(u"Нано", "2026-12-03", "2026-12-03") == std::vector{removed},
          "log: a removed entry put back with its id");
    // The newest entry removed and another added: the new one takes another
    // id, so the removed one can still be put back.
    const LogEntry newest =
        s.removeEntry(u"Нано", s.addEntry(u"Нано", entry("2026-12-20", u"9")).id);
    // Added after the newest entry was removed. It must not take that id, or restoring the removed
    // entry would clash with it.
    const LogEntry meanwhile = s.addEntry(u"Нано", entry("2026-12-21", u"8"));
    expectFault(
        std::nullopt, [&] { s.restoreEntry(u"Нано", newest); },
        "log: the newest entry put back after another was added");
    check(
        meanwhile.id != newest.id && s.log(u"Нано", "2026-12-20") == std::vector{newest, meanwhile},
        "log: a removed entry's id is not given again");

    const LogEntry other = s.log(u"Риф")[0];
    // 999 exists nowhere, and other.id belongs to Риф. Both must say NoEntry, and Риф's entry must
    // stay as it was.
    const std::pair<const char*, std::function<void()>> missing[] = {
        {"update of no entry",
         [&] {
             LogEntry e = edited;
             e.id = 999;
             s.updateEntry(u"Нано", e);
         }},
        {"update of another tank's entry", [&] { s.updateEntry(u"Нано", other); }},
        {"removal of no entry", [&] { s.removeEntry(u"Нано", 999); }},
        {"removal of another tank's entry", [&] { s.removeEntry(u"Нано", other.id); }},
    };
    for (const auto& [name, step] : missing)
        expectFault(Fault::NoEntry, step, std::string("log: ") + name);
    check(s.log(u"Риф") == std::vector{other}, "log: the other tank's entry untouched");
    // Every logbook operation on an unknown tank says NoTank, whatever its other argument.
    const std::pair<const char*, std::function<void()>> noTank[] = {
        {"list", [&] { (void)s.log(u"Нет"); }},
        {"add", [&] { s.addEntry(u"Нет", late); }},
        {"add several", [&] { s.addEntries(u"Нет", fullLog()); }},
        {"update", [&] { s.updateEntry(u"Нет", late); }},
        {"remove", [&] { s.removeEntry(u"Нет", late.id); }},
        {"restore", [&] { s.restoreEntry(u"Нет", removed); }},
    };
    for (const auto& [name, step] : noTank)
        expectFault(Fault::NoTank, step, std::string("log: ") + name + " of no tank");

    // Several entries are kept all or none: the second refused, the first
    // is not kept either.
    const std::vector<LogEntry> before = s.log(u"Нано");
    // Closed before the trigger goes in behind it.
    s.close();
    refuseNotedEntries(file);
    // The first entry inserts and the trigger aborts the second. The whole batch must be undone,
    // so the logbook equals `before`.
    expectFault(
        Fault::Io,
        [&] {
            s.addEntries(u"Нано", {entry("2026-12-21", u"1"), entry("2026-12-22", u"", u"refuse")});
        },
        "log: several entries, one refused");
    check(s.log(u"Нано") == before, "log: none of them kept");

    // A tank removed whole and put back, settings and logbook with it.
    s.setSettings(u"Нано", fullSettings());
    const Tank gone = s.remove(u"Нано");
    check(gone.settings == fullSettings() && gone.log == before, "remove: the tank whole");
    {
        // Opened read-only beside the store. It counts rows of log_entries and tank_settings whose
        // tank no longer exists; 0 means the removal took them with the tank.
        Database probe = Database::open(file, Database::Access::ReadOnly);
        Statement left(probe,
                       "SELECT (SELECT count(*) FROM log_entries WHERE tank_id NOT IN "
                       "(SELECT id FROM tanks)) + (SELECT count(*) FROM tank_settings "
                       "WHERE tank_id NOT IN (SELECT id FROM tanks))");
        check(left.step() && left.integer(0) == 0, "remove: nothing of it left behind");
    }
    s.restore(gone);
    // restore puts back settings and entries, and the entries keep their ids, since the comparison
    // includes ids.
    check(s.settings(u"Нано") == fullSettings() && s.log(u"Нано") == before,
          "restore: settings and logbook, entries under their ids");
    const std::vector<Tank> whole = s.wholeTanks();
    // wholeTanks comes in name order (Нано before Риф), each tank with its settings and logbook.
    check(whole.size() == 2 && whole[0].name == u"Нано" && whole[0] == gone &&
              whole[1].log == std::vector{other},
          "whole tanks: each with its settings and logbook");

    // An import that replaces a tank replaces its logbook; one refused
    // midway keeps everything as it was.
    Tank incoming = gone;
    // A one-entry logbook and default settings replace what Нано had.
    incoming.log = {entry("2025-01-01", u"7")};
    incoming.settings = TankSettings{};
    s.import({incoming}, true);
    const std::vector<LogEntry> replaced = s.log(u"Нано");
    check(replaced.size() == 1 && replaced[0].tests[kTestNo3] == u"7" &&
              s.settings(u"Нано") == TankSettings{},
          "import --replace: the logbook and settings replaced");
    Tank refused = incoming;
    refused.log = {entry("2025-02-01", u"8"), entry("2025-02-02", u"", u"refuse")};
    // `fresh` comes first and has a new name. `refused` aborts on its second entry, so the whole
    // import must roll back: no Новый, and Нано keeps its one-entry logbook.
    Tank fresh = refused;
    fresh.name = u"Новый";
    expectFault(
        Fault::Io,
        [&] {
            s.import({fresh, refused}, true);
        },
        "import: one entry refused");
    check(!s.find(u"Новый") && s.log(u"Нано") == replaced, "import: refused whole");
}

void migrations() {
    // A file of each earlier schema version opens, keeps its tanks and is
    // brought to the current version by the first save.
    for (int from = 0; from < kSchemaVersion; ++from) {
        Folder dir("migrate" + std::to_string(from));
        const fs::path file = dir.path / "old.db";
        {
            // Built with the schema's own migrate, stopped at version `from`.
            Database db = Database::open(file, Database::Access::Create);
            migrate(db, from);
            // A tank row goes in only from version 1 on; a file at version 0 is expected to hold
            // none.
            if (from >= 1)
                db.exec(
                    "INSERT INTO tanks(name, volume, no3, po4, micro_fe, femn_fe, separator, "
                    "mode, created, updated) VALUES('Old', '80', '8', '0,6', '0,1', '0,1', ',', "
                    "'phosphate', '2025-01-01T00:00:00Z', '2025-01-01T00:00:00Z')");
        }
        const std::string tag = "from version " + std::to_string(from);
        Store s(file);
        // size_t(from >= 1) is 1 or 0, the tanks the old file holds.
        check(s.tanks().size() == std::size_t(from >= 1), tag + ": read before any write");
        // Opened read-only and kept open, so the version can be read again after the save.
        Database probe = Database::open(file, Database::Access::ReadOnly);
        check(readVersion(probe).version == from, tag + ": reading writes nothing");
        s.create(u"New", inputs(u"10"));
        const SchemaVersion v = readVersion(probe);
        // The first save, not the first read, brings both the version and the oldest reader up to
        // date.
        check(v.version == kSchemaVersion && v.oldestReader == kOldestReader,
              tag + ": migrated on the first save");
        // The old row reads with its phosphate mode and starts at revision 1.
        check(s.tanks().size() == std::size_t(from >= 1) + 1 &&
                  (from == 0 || (s.find(u"Old")->inputs.mode == DosingMode::Phosphate &&
                                 s.find(u"Old")->revision == 1)),
              tag + ": tanks kept, at revision 1");
    }
}

void faults() {
    Folder dir("faults");
    // A sound file of 61 tanks, large enough that the cuts and the overwrite below fall inside it.
    const std::string design = [&] {
        Store good(dir.path / "good.db");
        good.create(u"A", inputs(u"100"));
        for (int i = 0; i < 60; ++i)
            good.create(u"Filler " + fromUtf8(std::to_string(i)), inputs(u"1"));
        good.close();
        return readFile(dir.path / "good.db");
    }();

    // A file that is not a database, one cut off, one whose pages were
    // overwritten: reading says it is damaged, and nothing changes it.
    const std::pair<std::string, std::string> damaged[] = {
        {"not SQLite", "zelcalc tanks\n" + std::string(5000, 'x')},
        {"cut off inside the header", design.substr(0, 60)},
        {"cut off after the first page", design.substr(0, 4096 + 100)},
        {"a page overwritten",
         design.substr(0, 8192) + std::string(4096, '\x5A') + design.substr(12288)},
    };
    // 60 bytes ends inside SQLite's 100-byte header. The second cut keeps the first 4096 bytes
    // plus 100. The overwrite replaces bytes 8192..12287, the third 4096-byte stretch, with one
    // repeated byte.
    for (const auto& [name, bytes] : damaged) {
        const fs::path file = dir.path / "damaged.db";
        writeFile(file, bytes);
        Store s(file);
        expectFault(
            Fault::Damaged, [&] { (void)s.tanks(); }, "damaged, " + name + ": reading");
        expectFault(
            Fault::Damaged, [&] { s.create(u"B", inputs(u"1")); }, "damaged, " + name + ": saving");
        // The store reports Damaged but does not move the file itself: its bytes must be exactly
        // as written.
        check(readFile(file) == bytes, "damaged, " + name + ": the file is untouched");
        const fs::path aside = moveAside(file);
        // The copy lands in the same folder, under the file's name followed by ".damaged-".
        check(!fs::exists(file) && readFile(aside) == bytes &&
                  aside.filename().string().starts_with("damaged.db.damaged-"),
              "damaged, " + name + ": moved aside whole");
        writeFile(file, bytes);
        // A second move of a fresh copy must pick another name and leave the first copy as it was.
        const fs::path second = moveAside(file);
        check(second != aside && readFile(aside) == bytes,
              "damaged, " + name + ": a second move keeps the first");
        fs::remove(aside);
        fs::remove(second);
    }

    // Written by a newer program: read-only when it can still be read.
    for (const auto& [oldest, fault] : {std::pair{kSchemaVersion, Fault::Newer},
                                        std::pair{kSchemaVersion + 1, Fault::Unreadable}}) {
        const fs::path file = dir.path / ("newer" + std::to_string(oldest) + ".db");
        {
            Store s(file);
            s.create(u"A", inputs(u"100"));
            s.close();
            Database db = Database::open(file, Database::Access::ReadWrite);
            // user_version goes past the current schema and meta records the oldest version that
            // may still read the file. When that is the current version, the file reads read-only,
            // and saving or deleting says Newer. When it is above, nothing reads and the fault is
            // Unreadable.
            db.exec("PRAGMA user_version=" + std::to_string(kSchemaVersion + 1));
            db.exec("UPDATE meta SET value = '" + std::to_string(oldest) +
                    "' WHERE key = 'oldest_reader'");
        }
        const std::string before = readFile(file);
        Store s(file);
        const std::string tag = "newer schema, oldest reader " + std::to_string(oldest);
        if (fault == Fault::Newer) {
            check(s.tanks().size() == 1 && s.readOnly(), tag + ": read-only");
            expectFault(
                Fault::Newer, [&] { s.create(u"B", inputs(u"1")); }, tag + ": saving");
            expectFault(
                Fault::Newer, [&] { s.remove(u"A"); }, tag + ": deleting");
        } else {
            expectFault(
                Fault::Unreadable, [&] { (void)s.tanks(); }, tag + ": reading");
        }
        s.close();
        // Neither case may write anything, so the bytes equal those before.
        check(readFile(file) == before, tag + ": never downgraded");
    }

    // Locked by another program past the timeout: the save fails, the
    // tanks stay as they were.
    {
        const fs::path file = dir.path / "locked.db";
        // A store that waits only briefly for a lock. The exclusive transaction below is held well
        // past that wait.
        Store s(file, 100);
        s.create(u"A", inputs(u"100"));
        Database other = Database::open(file, Database::Access::ReadWrite);
        other.exec("BEGIN EXCLUSIVE");
        expectFault(
            Fault::Locked, [&] { s.update(u"A", inputs(u"5")); }, "locked: saving");
        other.exec("ROLLBACK");
        check(s.find(u"A")->inputs.texts[0] == u"100", "locked: the tank as it was");
    }

#ifndef _WIN32
    // A folder the user cannot write (as root: a child process that is not).
    {
        const fs::path folder = dir.path / "readonly";
        Store(folder / "zelcalc.db").create(u"A", inputs(u"100"));
        // The folder is readable and traversable by all but writable by nobody, so no new file can
        // be made beside the database.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(folder / "zelcalc.db", fs::perms(0644));
        // The parent gets 0755 so an unprivileged user can reach the folder.
        fs::permissions(dir.path, fs::perms(0755));
        const pid_t child = fork();
        if (child == 0) {
            // Root ignores permissions, so under root the child first drops to uid 65534. It exits
            // with 3 when it cannot.
            if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
            Store s(folder / "zelcalc.db");
            const auto f = faultOf([&] { s.update(u"A", inputs(u"5")); });
            // The result goes back as the exit status. _exit skips destructors, so the child's
            // copy of the Folder does not remove the parent's files.
            _exit(f == Fault::ReadOnly && s.find(u"A")->inputs.texts[0] == u"100" ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
              "read-only folder: the save fails as read-only, the tank stays");
        // Folder's destructor resets only its own top folder's permissions, so this sub-folder
        // must be made writable again before it can be removed.
        fs::permissions(folder, fs::perms::owner_all);
    }

    // A full disk: a small tmpfs (root only; said as skipped otherwise).
    {
        const fs::path mount = dir.path / "full";
        fs::create_directories(mount);
        const std::string cmd =
            "mount -t tmpfs -o size=256k tmpfs '" + mount.string() + "' 2>/dev/null";
        // Skipped unless running as root and the 256 KiB tmpfs mounts.
        if (geteuid() != 0 || std::system(cmd.c_str()) != 0) {
            std::printf("SKIP full disk: no tmpfs can be mounted here\n");
        } else {
            const fs::path file = mount / "zelcalc.db";
            Store s(file);
            s.create(u"A", inputs(u"100"));
            // 400 KiB does not fit on the 256 KiB mount. writeFile's write stops when space runs
            // out, leaving next to no room.
            writeFile(mount / "filler", std::string(400 * 1024, 'f'));  // fills what is left
            // Names of 3000 characters make each tank row large, so a create soon needs new pages.
            // Up to 50 tries are made, stopping at the first fault.
            const std::u16string longName(3000, u'Я');
            std::optional<Fault> f;
            for (int i = 0; i < 50 && !f; ++i)
                f = faultOf(
                    [&] { s.create(longName + fromUtf8(std::to_string(i)), inputs(u"1")); });
            check(f == Fault::Full, "full disk: the save fails as full, got " + faultName(f));
            s.close();
            // Reopened to show that nothing saved before the full disk was lost.
            Store again(file);
            check(again.tanks().size() >= 1 && again.find(u"A")->inputs.texts[0] == u"100",
                  "full disk: the saved tanks stay");
            again.close();
            std::system(("umount '" + mount.string() + "'").c_str());
        }
    }
#endif
}

// Runs `self MODE FILE A n` and `self MODE FILE B n` at once and waits for
// both; 0 when both did all they were asked.
int twoAtOnce(const char* self, const char* mode, const fs::path& file, int n) {
#ifdef _WIN32
    // Both writers started at once and each waited for (cmd's `start` has
    // no way to wait for what it started). The C library joins the
    // arguments with blanks, so those that may hold one are quoted.
    const std::string quotedSelf = "\"" + std::string(self) + "\"",
                      quotedFile = "\"" + file.string() + "\"", count = std::to_string(n);
    int rc = 0;
    intptr_t writers[2];
    for (int i = 0; i < 2; ++i) {
        const char* args[] = {quotedSelf.c_str(), mode,          quotedFile.c_str(),
                              i ? "B" : "A",      count.c_str(), nullptr};
        // _P_NOWAIT returns a process handle, or -1, without waiting, so the two writers run
        // together.
        writers[i] = _spawnv(_P_NOWAIT, self, args);
    }
    for (intptr_t w : writers) {
        int status = -1;
        // The result is 1 if either writer could not start, could not be waited for, or exited
        // with anything but 0.
        if (w == -1 || _cwait(&status, w, 0) == -1 || status != 0) rc = 1;
    }
    return rc;
#else
    // The status of each: the one in the background's from `wait`.
    const std::string one = "'" + std::string(self) + "' " + mode + " '" + file.string() + "' ";
    // With n 40 the line reads "'self' --save 'file' A 40 & 'self' --save 'file' B 40; b=$?; wait
    // $! && exit $b". A runs in the background and B in the foreground. B's status is kept, then
    // `wait` takes A's, so the shell exits non-zero if either one failed.
    const std::string cmd = one + "A " + std::to_string(n) + " & " + one + "B " +
                            std::to_string(n) + "; b=$?; wait $! && exit $b";
    // std::system returns the shell's wait status, which is zero only when the shell exited with
    // 0.
    return std::system(cmd.c_str());
#endif
}

// Two programs saving at once, tanks or entries of one tank's logbook:
// every save is kept.
void concurrentSaves(const char* self) {
    Folder dir("concurrent");
    const fs::path file = dir.path / "zelcalc.db";
    // 40 each, 80 in all.
    const int n = 40;
    int rc = twoAtOnce(self, "--save", file, n);
    Store s(file);
    const auto all = s.tanks();
    // Every name from A0..A39 and B0..B39 must be there, so no save was lost between the two
    // programs.
    check(rc == 0 && all.size() == std::size_t(2 * n),
          "two programs saving: " + std::to_string(all.size()) + " of " + std::to_string(2 * n) +
              " tanks kept");

    // The tank both --log writers add to. The store is closed so the two writers are the only
    // programs on the file.
    s.create(u"Нано", inputs(u"60"));
    s.close();
    rc = twoAtOnce(self, "--log", file, n);
    std::set<std::u16string> notes;
    for (const LogEntry& e : s.log(u"Нано")) notes.insert(e.note);
    // The notes A1..A40 and B1..B40 are all distinct, so a set of 80 that holds both ends shows
    // every entry was kept.
    check(rc == 0 && notes.size() == std::size_t(2 * n) && notes.contains(u"A1") &&
              notes.contains(u"B" + fromUtf8(std::to_string(n))),
          "two programs adding entries: " + std::to_string(notes.size()) + " of " +
              std::to_string(2 * n) + " kept");
}

#ifndef _WIN32
// A program killed midway through adding entries, its transaction begun
// and its journal on the disk: the file opens with the entries it had,
// none of the unfinished save's, and takes new ones.
void killedMidSave() {
    Folder dir("killed");
    const fs::path file = dir.path / "zelcalc.db";
    // SQLite's rollback journal is named after the database with "-journal" appended. A non-empty
    // journal marks a save under way.
    fs::path journal = file;
    journal += "-journal";
    Store s(file);
    s.create(u"Нано", inputs(u"60"));
    s.addEntries(u"Нано", fullLog());
    const std::vector<LogEntry> before = s.log(u"Нано");
    s.close();
    {
        // Adding an entry noted "stall" counts a billion rows first, inside
        // the save's transaction.
        Database db = Database::open(file, Database::Access::ReadWrite);
        // A table of 1000 rows, 1..1000.
        db.exec(
            "CREATE TABLE spin AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
            "FROM c WHERE x < 1000) SELECT x FROM c");
        // The trigger counts three copies of the table crossed, 1000³ = a billion rows. The
        // child's second insert therefore stalls inside the transaction after its first entry is
        // written.
        db.exec(
            "CREATE TRIGGER stall BEFORE INSERT ON log_entries WHEN NEW.note = 'stall' "
            "BEGIN SELECT count(*) FROM spin a, spin b, spin c; END");
    }
    // The child adds two entries. Reaching _exit(0) would mean the stall ended before the kill,
    // and the WIFSIGNALED check would then fail.
    const pid_t child = fork();
    if (child == 0) {
        Store w(file);
        w.addEntries(u"Нано", {entry("2026-12-20", u"5"), entry("2026-12-21", u"", u"stall")});
        _exit(0);
    }
    bool midway = false;
    // Polls for a non-empty journal up to 1000 times, 10 ms apart.
    for (int i = 0; i < 1000 && !midway; ++i) {
        std::error_code ec;
        midway = fs::file_size(journal, ec) > 0 && !ec;
        if (!midway) usleep(10000);
    }
    // SIGKILL gives the child no chance to roll back, so the journal stays on the disk.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    check(midway && WIFSIGNALED(status), "killed midway: killed with its save under way");

    Store again(file);
    // The store opened afterwards must show the earlier entries only: neither of the killed save's
    // entries, not even the one already inserted.
    check(again.log(u"Нано") == before, "killed midway: the earlier entries, none of the save's");
    again.addEntry(u"Нано", entry("2026-12-22", u"7"));
    // After a new save the journal is gone, so the interrupted save no longer lies in the way.
    check(again.log(u"Нано").size() == before.size() + 1 && !fs::exists(journal),
          "killed midway: the file takes new entries");
}
#endif

int saveMany(const fs::path& file, const std::string& prefix, int n) {
    // Run as a child of twoAtOnce's --save mode. The long wait lets each writer outlast the
    // other's locks. Names run from prefix0 to prefix(n-1). The first StoreError is printed to
    // stderr and gives exit status 1.
    Store s(file, 20000);
    for (int i = 0; i < n; ++i) {
        try {
            s.create(fromUtf8(prefix + std::to_string(i)), inputs(u"100"));
        } catch (const StoreError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}

int logMany(const fs::path& file, const std::string& prefix, int n) {
    // Run as a child of twoAtOnce's --log mode. It adds to "Нано", which the caller made first.
    // Notes run from prefix1 to prefixN, all on one date, so only the notes tell the entries
    // apart.
    Store s(file, 20000);
    for (int i = 1; i <= n; ++i) {
        try {
            s.addEntry(u"Нано", entry("2026-12-01", u"", fromUtf8(prefix + std::to_string(i))));
        } catch (const StoreError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}

void exchange() {
    Folder dir("exchange");
    Store s(dir.path / "a.db");
    s.setClock(fixedClock);
    // The third text is written under a full stop, so the export must keep each tank's own
    // separator.
    TankInputs dot = inputsIn(inputs(u"60"), u'.');
    dot.texts[2] = u"0.65";
    // A name with quotes, to exercise escaping in the export.
    s.create(u"Нано \"ночь\"", dot);
    s.create(u"Big", inputs(u"240", DosingMode::Phosphate));
    s.setSettings(u"Нано \"ночь\"", fullSettings());
    s.addEntries(u"Нано \"ночь\"", fullLog());
    // Updating Big's inputs moves its plan day to the clock's day. The export and the import must
    // both keep it, as checked further down.
    s.update(u"Big", inputs(u"250", DosingMode::Phosphate));  // another plan from today
    const std::string first = exportTanks(s.wholeTanks());
    check(
        first.find("\"format\": \"zelcalc-tanks\"") != std::string::npos && first.ends_with("}\n"),
        "export: the format named, a newline at the end");
    // Members as the file's description shows them: every setting, and
    // only what an entry holds.
    const std::string settingsBlock = R"(
      "settings": {
        "variant": 2,
        "change": "30.5",
        "change-day": "mon",
        "tap-no3": "5",
        "tap-po4": "0.1",
        "tap-fe": "",
        "band-no3": "10-20",
        "band-po4": "0.5-1.5",
        "band-fe": "0.05-0.1",
        "step-no3": "5",
        "step-po4": "0.25",
        "step-fe": "0.1",
        "separator": ".",
        "plan-since": ""
      },
      "log": [)";
    // Three of the four entries, in date order, at the depth the log array sits at. Only members
    // an entry holds appear: the skipped entry has no test, and the extra one keeps its full stop.
    const std::string entryBlocks = R"(
        {
          "date": "2026-12-02",
          "product": "micro",
          "skipped": true,
          "separator": ","
        },
        {
          "date": "2026-12-02",
          "product": "macro-pk",
          "extra": "2.5",
          "separator": "."
        },
        {
          "date": "2026-12-03",
          "change": "50",
          "note": "подмена \"50\"\u000aи чистка",
          "separator": ","
        }
      ])";
    check(first.find(settingsBlock) != std::string::npos, "export: the settings");
    check(first.find(entryBlocks) != std::string::npos, "export: the logbook by date");
    // Big was never given settings, yet its export holds variant 1 and an empty log.
    check(first.find("\"settings\": {\n        \"variant\": 1,") != std::string::npos &&
              first.find("\"log\": []") != std::string::npos,
          "export: a tank with no settings and no logbook");

    Store empty(dir.path / "b.db");
    // Imported into an empty store without replacing. The second export must match the first byte
    // for byte, so stamps, ids and order all survive the round trip.
    empty.import(importTanks(first), false);
    check(exportTanks(empty.wholeTanks()) == first, "export, import, export: the same bytes");
    check(first.find("\"plan-since\": \"2026-12-14\"") != std::string::npos &&
              empty.find(u"Big")->settings.planSince == "2026-12-14",
          "export, import: the day the plan last changed kept");
    // Without replacing, every name is already taken.
    expectFault(
        Fault::NameTaken, [&] { empty.import(importTanks(first), false); },
        "import over existing names");
    empty.import(importTanks(first), true);
    check(exportTanks(empty.wholeTanks()) == first, "import --replace overwrites, logbook too");

    // A file of the first version: tanks only.
    const std::string good =
        R"({"format":"zelcalc-tanks","version":1,"tanks":[)"
        R"({"name":"A","volume":"100","no3":"8","po4":"0,6","micro-fe":"0,1",)"
        R"("femn-fe":"0,1","separator":",","mode":"nitrate",)"
        R"("created":"2026-01-01T00:00:00Z","updated":"2026-01-01T00:00:00Z"}]})";
    // A version 1 file holds tanks only. They read with default settings and an empty logbook.
    const std::vector<Tank> old = importTanks(good);
    check(old.size() == 1 && old[0].settings == TankSettings{} && old[0].log.empty(),
          "import: a version 1 file, with the default settings and no logbook");
    // The same tank as this version writes it, with a logbook.
    const std::string settings2 =
        R"(,"settings":{"variant":1,"change":"30","change-day":"sun","tap-no3":"",)"
        R"("tap-po4":"","tap-fe":"","band-no3":"10-20","band-po4":"","band-fe":"",)"
        R"("step-no3":"","step-po4":"","step-fe":"","separator":","})";
    // Two entries, the second a skipped micro dose, so both an entry with a test and one without
    // are read.
    const std::string log2 =
        R"(,"log":[{"date":"2026-12-01","no3":"12,5","separator":","},)"
        R"({"date":"2026-12-02","product":"micro","skipped":true,"separator":","}])";
    // Replaces the first occurrence of `from`. Each use in the table below names a text that
    // occurs in the base file.
    auto in = [&](const std::string& text, const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Version 1 becomes 2 and the members are put before the closing "}]}", so they land inside
    // the last tank's object.
    auto version2 = [&](const std::string& members) {
        return in(in(good, "\"version\":1", "\"version\":2"), "}]}", members + "}]}");
    };
    const std::string good2 = version2(settings2 + log2);
    const std::vector<Tank> read2 = importTanks(good2);
    // A version 2 file has no plan-since member, so planSince reads empty.
    check(read2.size() == 1 && read2[0].settings.band[0] == u"10-20" &&
              read2[0].settings.changePercent == u"30" && read2[0].log.size() == 2 &&
              read2[0].log[0].tests[kTestNo3] == u"12,5" &&
              read2[0].log[1].product == Product::Micro && read2[0].log[1].skipped &&
              read2[0].settings.planSince.empty(),
          "import: a hand-written version 2 file, with no day of the plan");

    // Refused whole, with what and where.
    auto with = [&](const std::string& from, const std::string& to) { return in(good, from, to); };
    auto with2 = [&](const std::string& from, const std::string& to) {
        return in(good2, from, to);
    };
    // Each text must fail as BadImport with a message that contains the expected part, which names
    // the member's path, e.g. tanks[0].log[1].product. For example, plan-since is not a member in
    // version 2, and in version 3 it must be a date.
    const std::pair<std::string, std::string> bad[] = {
        {"{not json", "not JSON"},
        {R"({"format":"other","version":1,"tanks":[]})", "not a zelcalc tanks file"},
        {with("\"version\":1", "\"version\":4"),
         "version: made by a newer zelcalc (format version 4; this one reads up to 3)"},
        {with2("\"separator\":\",\"}", "\"separator\":\",\",\"plan-since\":\"\"}"),
         "tanks[0].settings.plan-since: not a member"},
        {in(with2("\"separator\":\",\"}", "\"separator\":\",\",\"plan-since\":\"14.12\"}"),
            "\"version\":2", "\"version\":3"),
         "tanks[0].settings.plan-since: a date"},
        {with("\"po4\":\"0,6\"", "\"po4\":\"1a\""), "tanks[0].po4: '1a' is not a valid"},
        {with("\"volume\":\"100\"", "\"volume\":\"2,5\""), "tanks[0].volume: '2,5' holds ','"},
        {with("\"mode\":\"nitrate\"", "\"mode\":\"NO3\""), "tanks[0].mode:"},
        {with("\"name\":\"A\"", "\"name\":\" \""), "tanks[0].name:"},
        {with("\"separator\":\",\"", "\"separator\":\"5\""), "tanks[0].separator:"},
        {with("\"created\":\"2026-01-01T00:00:00Z\"", "\"created\":\"2026-02-30T00:00:00Z\""),
         "tanks[0].created:"},
        {with("\"mode\"", "\"colour\":\"red\",\"mode\""), "tanks[0].colour: not a member"},
        {with("]}", R"(,{"name":"A","volume":"1","no3":"8","po4":"0,6","micro-fe":"0,1",)"
                    R"("femn-fe":"0,1","separator":",","mode":"nitrate",)"
                    R"("created":"2026-01-01T00:00:00Z","updated":"2026-01-01T00:00:00Z"}]})"),
         "tanks[1].name: 'A' is named twice"},
        {with("\"mode\"", "\"log\":[],\"mode\""),
         "tanks[0].log: not a member of a format version 1 file"},
        {with2(",\"log\":[", ",\"logbook\":["), "tanks[0].logbook: not a member"},
        {with2("\"12,5\"", "\"1a\""), "tanks[0].log[0].no3: '1a' is not a valid"},
        {with2("\"date\":\"2026-12-01\"", "\"date\":\"2026-02-30\""),
         "tanks[0].log[0].date: '2026-02-30' is not a date that exists"},
        {with2("\"no3\":\"12,5\"", "\"change\":\"120\""),
         "tanks[0].log[0].change: '120' is not a percentage from 0 to 100."},
        {with2("\"no3\":\"12,5\",", ""), "tanks[0].log[0]: The entry holds no test"},
        {with2("\"micro\"", "\"iron\""),
         "tanks[0].log[1].product: macro, macro-nk, macro-pk, femn, antistress or micro expected"},
        {with2("\"skipped\":true", "\"skipped\":\"yes\""),
         "tanks[0].log[1].skipped: true or false"},
        {with2("\"skipped\":true", "\"skipped\":true,\"extra\":\"2\""),
         "tanks[0].log[1].extra: A dose that departs from the plan is either skipped"},
        {with2("\"no3\":\"12,5\"", "\"no3\":\"12,5\",\"by\":\"me\""),
         "tanks[0].log[0].by: not a member"},
        {with2("\"separator\":\",\"}]", "\"separator\":\"\"}]"), "tanks[0].log[1].separator:"},
        {with2("\"log\":[", "\"log\":[1,"), "tanks[0].log[0]: an entry in braces expected"},
        {with2("\"10-20\"", "\"20-10\""),
         "tanks[0].settings.band-no3: The band's low end 20 is above its high end 10."},
        {with2("\"sun\"", "\"sunday\""), "tanks[0].settings.change-day: The day of the water"},
        {with2("\"variant\":1", "\"variant\":3"), "tanks[0].settings.variant: The plan variant"},
        {with2("\"variant\":1", "\"variant\":\"1\""),
         "tanks[0].settings.variant: The plan variant"},
        {with2("\"change\":\"30\"", "\"change\":\"30%\""), "tanks[0].settings.change:"},
        {with2(",\"step-fe\":\"\"", ""), "tanks[0].settings: \"step-fe\" is missing"},
        {with2("\"step-fe\"", "\"colour\":\"red\",\"step-fe\""),
         "tanks[0].settings.colour: not a member"},
        {version2(settings2), "tanks[0]: \"log\" is missing"},
        {version2(log2), "tanks[0]: \"settings\" is missing"},
    };
    for (const auto& [text, want] : bad) {
        std::string message;
        const auto f = faultOf([&] { (void)importTanks(text); }, &message);
        check(f == Fault::BadImport && message.find(want) != std::string::npos,
              "import refused: " + want + " expected, got \"" + message + "\"");
    }
}

}  // namespace

// A dose given as planned, through the file, the export and an older
// file read before any save; the bottles, one of each product.
void givenAndBottles() {
    Folder dir("given");
    Store s(dir.path / "a.db");
    s.setClock(fixedClock);
    s.create(u"Нано", inputs(u"60"));
    LogEntry given;
    given.date = "2026-12-15";
    given.product = Product::Micro;
    given.given = true;
    // An entry with no test, marked as given: a dose given as planned.
    const LogEntry added = s.addEntry(u"Нано", given);
    check(s.log(u"Нано").at(0).given && !s.log(u"Нано")[0].skipped, "given: read back");
    LogEntry skipped = added;
    skipped.given = false;
    skipped.skipped = true;
    // Replaced by the same entry skipped and not given, so an update writes every member, the
    // given mark included.
    s.updateEntry(u"Нано", skipped);
    check(s.log(u"Нано").at(0) == skipped, "given: an update clears it");
    // The given mark is put back before the export.
    s.updateEntry(u"Нано", added);
    const std::string file = exportTanks(s.wholeTanks());
    check(file.find("\"given\": true") != std::string::npos, "given: exported");
    const std::vector<Tank> back = importTanks(file);
    check(back.size() == 1 && back[0].log.size() == 1 && back[0].log[0].given,
          "given: imported back");
    check(file.find("bottle") == std::string::npos, "bottles: not exported");

    check(s.bottles().empty(), "bottles: none at first");
    s.openBottle(Bottle{Product::Micro, u"250", "2026-12-01", u','});
    s.openBottle(Bottle{Product::Macro, u"500", "2026-12-01", u','});
    const Bottle fresh{Product::Micro, u"0.5", "2026-12-14", u'.'};
    // Three bottles opened, the last a second Micro. One per product is listed, Macro before
    // Micro, with the newest Micro in place.
    s.openBottle(fresh);
    const std::vector<Bottle> bottles = s.bottles();
    check(bottles.size() == 2 && bottles[0].product == Product::Macro && bottles[1] == fresh,
          "bottles: a new one replaces its product's, in the products' order");
    bool refused = false;
    try {
        // A bottle of "0" throws std::invalid_argument, not a StoreError, and the list stays as it
        // was.
        s.openBottle(Bottle{Product::Micro, u"0", "2026-12-14", u','});
    } catch (const std::invalid_argument&) {
        refused = true;
    }
    check(refused && s.bottles()[1] == fresh, "bottles: an empty one refused, nothing written");

    // A version-4 file read only: its entries are neither given nor lost.
    const fs::path old = dir.path / "old.db";
    {
        Database db = Database::open(old, Database::Access::Create);
        // A file at schema version 4 holding one skipped entry.
        migrate(db, 4);
        db.exec(
            "INSERT INTO tanks(name, volume, no3, po4, micro_fe, femn_fe, separator, mode, "
            "created, updated) VALUES('Old', '80', '8', '0,6', '0,1', '0,1', ',', 'nitrate', "
            "'2025-01-01T00:00:00Z', '2025-01-01T00:00:00Z');"
            "INSERT INTO log_entries(tank_id, date, product, skipped, separator) "
            "VALUES(1, '2025-01-02', 'micro', 1, ',')");
    }
    // Opened for reading only, with a long wait. The entry reads skipped and not given, and there
    // are no bottles.
    Store reading(old, 5000, Store::Use::Read);
    const std::vector<LogEntry> oldLog = reading.log(u"Old");
    check(oldLog.size() == 1 && oldLog[0].skipped && !oldLog[0].given && reading.bottles().empty(),
          "given: a version-4 file read without a save");
}

int main(int argc, char** argv) {
    // The child modes come first. twoAtOnce runs this same program with five arguments, and such a
    // run does no checks of its own.
    if (argc == 5 && std::string(argv[1]) == "--save")
        return saveMany(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 5 && std::string(argv[1]) == "--log")
        return logMany(argv[2], argv[3], std::atoi(argv[4]));
    // Seeds std::rand from the time and the program's path, which Folder uses to name its
    // temporary folders.
    std::srand(unsigned(std::time(nullptr)) ^ unsigned(std::hash<std::string>{}(argv[0])));
    jsonReader();
    tanks();
    settings();
    changes();
    logbook();
    migrations();
    faults();
    injectedFaults();
    openings();
    // argv[0] lets twoAtOnce start this same program as its two writers.
    concurrentSaves(argv[0]);
#ifndef _WIN32
    killedMidSave();
#endif
    exchange();
    givenAndBottles();
    std::printf("%d passed, %d failed\n", passed, failed);
    // Exit status 1 when any check failed.
    return failed ? 1 : 0;
}
