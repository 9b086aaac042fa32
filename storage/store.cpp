#include "storage/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "numrules/errors.h"
#include "storage/schema.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zel::storage {
namespace {

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
           c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// A place whose folders cannot be entered, or one of which is a file.
StoreError unreachable(const std::filesystem::path& path, std::error_code ec) {
    return StoreError(ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted
                          ? Fault::ReadOnly
                          : Fault::Io,
                      utf8Path(path) + ": cannot be reached\n" + ec.message());
}

// The device and inode of a file; nothing where there is none (or the
// system has no such numbers).
std::optional<std::pair<std::uint64_t, std::uint64_t>> fileIdentity(
    const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::pair{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
#endif
}

StoreError newer(const std::filesystem::path& path) {
    return StoreError(Fault::Newer, utf8Path(path) +
                                        ": written by a newer zelcalc; it can be read "
                                        "but not changed here");
}

// A save's transaction: the write lock taken at once, and the file's schema
// read again under it, so that a newer program that upgraded the file
// since it was opened is never written over, and an older file is brought
// up to date in the same transaction as the save.
class WriteTransaction {
  public:
    explicit WriteTransaction(Database& db) : t_(db) {
        const int version = readVersion(db).version;
        if (version > kSchemaVersion) throw newer(db.path());
        if (version < kSchemaVersion) upgrade(db);
    }
    void commit() { t_.commit(); }

  private:
    Transaction t_;
};

// Makes the folder and any missing folder above it, readable by the user
// alone where the system knows such modes.
void makeFolder(const std::filesystem::path& folder) {
    std::error_code there;
    if (folder.empty() || std::filesystem::exists(folder, there)) return;
    if (there) throw unreachable(folder, there);
    makeFolder(folder.parent_path());
    std::error_code ec;
#ifdef _WIN32
    std::filesystem::create_directory(folder, ec);
#else
    if (::mkdir(folder.c_str(), 0700) != 0) ec.assign(errno, std::generic_category());
#endif
    if (ec && !std::filesystem::is_directory(folder))
        throw StoreError(
            ec == std::errc::permission_denied || ec == std::errc::read_only_file_system
                ? Fault::ReadOnly
            : ec == std::errc::no_space_on_device ? Fault::Full
                                                  : Fault::Io,
            utf8Path(folder) + ": cannot make the folder: " + ec.message());
}

std::string isoStamp(std::chrono::sys_seconds t) {
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd(day);
    const std::chrono::hh_mm_ss hms(t - day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    return buf;
}

constexpr const char* kTankColumns =
    "name, volume, no3, po4, micro_fe, femn_fe, separator, mode, created, updated, revision";

Tank readTank(const Statement& s) {
    Tank t;
    t.name = fromUtf8(s.text(0));
    for (int i = 0; i < 5; ++i) t.inputs.texts[std::size_t(i)] = fromUtf8(s.text(1 + i));
    const std::u16string sep = fromUtf8(s.text(6));
    t.inputs.separator = sep.size() == 1 ? sep[0] : u',';
    t.inputs.mode = modeFromKey(s.text(7)).value_or(DosingMode::Nitrate);
    t.created = s.text(8);
    t.updated = s.text(9);
    return t;
}

void bindTank(Statement& s, const Tank& t) {
    s.bind(1, toUtf8(t.name));
    for (int i = 0; i < 5; ++i) s.bind(2 + i, toUtf8(t.inputs.texts[std::size_t(i)]));
    s.bind(7, toUtf8(std::u16string(1, t.inputs.separator)));
    s.bind(8, modeKey(t.inputs.mode));
    s.bind(9, t.created);
    s.bind(10, t.updated);
}

// The new tank's id.
std::int64_t insertTank(Database& db, const Tank& t) {
    Statement s(db, std::string("INSERT INTO tanks(") + kTankColumns +
                        ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindTank(s, t);
    s.bind(11, std::max<std::int64_t>(t.revision, 1));
    s.run();
    return db.lastInsertId();
}

bool hasTanksTable(Database& db) {
    Statement s(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'tanks'");
    return s.step();
}

std::string quotedName(std::u16string_view name) {
    return "'" + toUtf8(name) + "'";
}

bool hasTable(Database& db, const char* name) {
    Statement s(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
    s.bind(1, name);
    return s.step();
}

bool hasColumn(Database& db, const char* table, const char* column) {
    Statement s(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    s.bind(1, table).bind(2, column);
    return s.step();
}

std::tm localTime(std::time_t t) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return local;
}

// The local calendar day of a moment.
std::string localDay(std::chrono::sys_seconds when) {
    const std::tm local = localTime(std::chrono::system_clock::to_time_t(when));
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string separatorText(char16_t c) {
    return toUtf8(std::u16string(1, c));
}

char16_t separatorOf(const std::string& text, char16_t otherwise) {
    const std::u16string sep = fromUtf8(text);
    return sep.size() == 1 ? sep[0] : otherwise;
}

// An empty text is kept as NULL: "not tested" reads plainly in the file.
void bindText(Statement& s, int index, std::u16string_view text) {
    if (text.empty())
        s.bindNull(index);
    else
        s.bind(index, toUtf8(text));
}

// A tank and its settings in one row, the tank's id last. A file of schema 1
// (read before the first save migrates it) has no settings table: its tanks
// read with the defaults.
constexpr const char* kSettingsColumns =
    "s.variant, s.change_percent, s.change_day, s.tap_no3, s.tap_po4, s.tap_fe, s.band_no3, "
    "s.band_po4, s.band_fe, s.step_no3, s.step_po4, s.step_fe, s.separator";
constexpr int kSettingsCount = 14;  // with the plan's day, when the file has it

std::string tankQuery(Database& db, std::string_view where) {
    const bool settings = hasTable(db, "tank_settings");
    std::string sql =
        "SELECT t.name, t.volume, t.no3, t.po4, t.micro_fe, t.femn_fe, t.separator, t.mode, "
        "t.created, t.updated, ";
    if (settings) {
        sql += kSettingsColumns;
        // A file of schema 2, read before the first save migrates it.
        sql += hasColumn(db, "tank_settings", "plan_since") ? ", s.plan_since" : ", ''";
    } else {
        for (int i = 0; i < kSettingsCount; ++i) sql += "NULL, ";
        sql.resize(sql.size() - 2);
    }
    sql += ", t.id";
    // A file older than the revisions, read before the first save migrates it.
    sql += hasColumn(db, "tanks", "revision") ? ", t.revision" : ", 1";
    sql += " FROM tanks t";
    if (settings) sql += " LEFT JOIN tank_settings s ON s.tank_id = t.id";
    sql += where;
    return sql;
}

// The settings from `first` on; NULLs (no row) give the defaults typed
// under the tank's separator. A day the program does not know reads as the
// default one.
TankSettings readSettings(const Statement& s, int first, char16_t tankSeparator) {
    TankSettings t;
    t.separator = tankSeparator;
    if (s.isNull(first)) return t;
    t.variant = int(s.integer(first));
    t.changePercent = fromUtf8(s.text(first + 1));
    t.changeDay = weekdayFromKey(s.text(first + 2)).value_or(t.changeDay);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        t.tap[n] = fromUtf8(s.text(first + 3 + int(n)));
        t.band[n] = fromUtf8(s.text(first + 6 + int(n)));
        t.step[n] = fromUtf8(s.text(first + 9 + int(n)));
    }
    t.separator = separatorOf(s.text(first + 12), tankSeparator);
    t.planSince = s.text(first + 13);
    return t;
}

// Every tank by name, or the one of that name; each with its id.
std::vector<std::pair<std::int64_t, Tank>> readTanks(
    Database& db, std::optional<std::u16string_view> name = std::nullopt) {
    std::vector<std::pair<std::int64_t, Tank>> out;
    if (!hasTanksTable(db)) return out;
    Statement s(db, tankQuery(db, name ? " WHERE t.name = ?" : " ORDER BY t.name"));
    if (name) s.bind(1, toUtf8(*name));
    while (s.step()) {
        Tank t = readTank(s);
        t.settings = readSettings(s, 10, t.inputs.separator);
        t.revision = s.integer(11 + kSettingsCount);
        out.emplace_back(s.integer(10 + kSettingsCount), std::move(t));
    }
    return out;
}

void writeSettings(Database& db, std::int64_t tankId, const TankSettings& t) {
    Statement s(db,
                "INSERT OR REPLACE INTO tank_settings(tank_id, variant, change_percent, "
                "change_day, tap_no3, tap_po4, tap_fe, band_no3, band_po4, band_fe, step_no3, "
                "step_po4, step_fe, separator, plan_since) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, tankId).bind(2, std::int64_t(t.variant)).bind(3, toUtf8(t.changePercent));
    // The store takes what it is given; a day out of the week is kept as
    // none, which reads as the default.
    s.bind(4, t.changeDay >= 0 && t.changeDay < 7 ? kWeekdayKeys[std::size_t(t.changeDay)] : "");
    for (std::size_t n = 0; n < kNutrients; ++n) {
        s.bind(5 + int(n), toUtf8(t.tap[n]));
        s.bind(8 + int(n), toUtf8(t.band[n]));
        s.bind(11 + int(n), toUtf8(t.step[n]));
    }
    s.bind(14, separatorText(t.separator));
    s.bind(15, validDate(t.planSince) ? t.planSince : std::string());
    s.run();
}

constexpr const char* kEntryColumns =
    "id, date, no3, po4, fe, k, gh, kh, change_percent, product, skipped, extra_ml, note, "
    "separator, given";

LogEntry readEntry(const Statement& s) {
    LogEntry e;
    e.id = s.integer(0);
    e.date = s.text(1);
    for (std::size_t i = 0; i < kTests; ++i) e.tests[i] = fromUtf8(s.text(2 + int(i)));
    e.change = fromUtf8(s.text(8));
    if (!s.isNull(9)) e.product = productFromKey(s.text(9));
    e.skipped = s.integer(10) != 0;
    e.extraMl = fromUtf8(s.text(11));
    e.note = fromUtf8(s.text(12));
    e.separator = separatorOf(s.text(13), u',');
    e.given = s.integer(14) != 0;
    return e;
}

// Binds the entry's values from `first` on, in kEntryColumns' order after
// the id.
void bindEntry(Statement& s, int first, const LogEntry& e) {
    s.bind(first, e.date);
    for (std::size_t i = 0; i < kTests; ++i) bindText(s, first + 1 + int(i), e.tests[i]);
    bindText(s, first + 7, e.change);
    if (e.product)
        s.bind(first + 8, productKey(*e.product));
    else
        s.bindNull(first + 8);
    s.bind(first + 9, std::int64_t(e.skipped));
    bindText(s, first + 10, e.extraMl);
    bindText(s, first + 11, e.note);
    s.bind(first + 12, separatorText(e.separator));
    s.bind(first + 13, std::int64_t(e.given));
}

std::vector<LogEntry> readEntries(Database& db, std::int64_t tankId, std::string_view from = {},
                                  std::string_view to = {}) {
    std::vector<LogEntry> out;
    if (!hasTable(db, "log_entries")) return out;
    // A file of an older schema, read without being written, has no given
    // doses.
    std::string columns = kEntryColumns;
    if (!hasColumn(db, "log_entries", "given"))
        columns.replace(columns.rfind("given"), std::string::npos, "0");
    Statement s(db, "SELECT " + columns +
                        " FROM log_entries WHERE tank_id = ?1 AND (?2 = '' OR date >= ?2) AND "
                        "(?3 = '' OR date <= ?3) ORDER BY date, id");
    s.bind(1, tankId).bind(2, from).bind(3, to);
    while (s.step()) out.push_back(readEntry(s));
    return out;
}

// Entry ids are never given twice, not even those of entries removed since
// (SQLite would hand out the highest one again): an entry put back by an
// undo always finds its id free. The highest id ever given is kept in meta.
std::int64_t highestEntryId(Database& db) {
    Statement s(
        db,
        "SELECT max(coalesce((SELECT CAST(value AS INTEGER) FROM meta "
        "WHERE key = 'last_entry_id'), 0), coalesce((SELECT max(id) FROM log_entries), 0))");
    return s.step() ? s.integer(0) : 0;
}

// Inserts the entry under its own id when `keepId` (and it has one), else
// under a new one, which it returns.
std::int64_t insertEntry(Database& db, std::int64_t tankId, const LogEntry& e, bool keepId) {
    const std::int64_t highest = highestEntryId(db);
    const std::int64_t id = keepId && e.id > 0 ? e.id : highest + 1;
    Statement s(db, std::string("INSERT INTO log_entries(") + kEntryColumns +
                        ", tank_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, id);
    bindEntry(s, 2, e);
    s.bind(16, tankId);
    s.run();
    if (id > highest) {
        Statement mark(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('last_entry_id', ?)");
        mark.bind(1, std::to_string(id)).run();
    }
    return id;
}

// The tank's settings, and its logbook with each entry under its own id
// (`keepIds`) or a new one.
void writeWhole(Database& db, std::int64_t tankId, const Tank& tank, bool keepIds) {
    writeSettings(db, tankId, tank.settings);
    for (const LogEntry& e : tank.log) insertEntry(db, tankId, e, keepIds);
}

// The id of the tank of that name: NoTank.
std::int64_t tankId(Database& db, std::u16string_view name) {
    if (hasTanksTable(db)) {
        Statement s(db, "SELECT id FROM tanks WHERE name = ?");
        s.bind(1, toUtf8(name));
        if (s.step()) return s.integer(0);
    }
    throw noTank(name);
}

std::string noEntry(std::u16string_view tank, std::int64_t id) {
    return "no logbook entry " + std::to_string(id) + " in tank " + quotedName(tank);
}

}  // namespace

StoreError noTank(std::u16string_view name) {
    return StoreError(Fault::NoTank, "no tank named " + quotedName(name));
}

StoreError nameTaken(std::u16string_view name) {
    return StoreError(Fault::NameTaken, "a tank named " + quotedName(name) + " exists already");
}

std::u16string tankName(std::u16string_view typed) {
    std::size_t from = 0, to = typed.size();
    while (from < to && isSpace(typed[from])) ++from;
    while (to > from && isSpace(typed[to - 1])) --to;
    std::u16string name(typed.substr(from, to - from));
    if (name.empty()) throw StoreError(Fault::BadName, "a tank's name cannot be empty");
    for (char16_t c : name)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            throw StoreError(Fault::BadName, "a tank's name cannot hold control characters");
    if (!isUtf8(toUtf8(name)))
        throw StoreError(Fault::BadName, "a tank's name cannot hold half a character");
    return name;
}

Store::Store(std::filesystem::path path, int busyMs, Use use)
    : path_(std::move(path)), busyMs_(busyMs), use_(use) {}

bool Store::exists() const {
    std::error_code ec;
    const bool there = std::filesystem::exists(path_, ec);
    if (ec) throw unreachable(path_, ec);
    // Not there: but where a folder on the way is a file, it never can be.
    if (!there)
        for (std::filesystem::path up = path_.parent_path(); !up.empty(); up = up.parent_path()) {
            const auto st = std::filesystem::status(up, ec);
            if (std::filesystem::exists(st)) {
                if (!std::filesystem::is_directory(st))
                    throw unreachable(path_, std::make_error_code(std::errc::not_a_directory));
                break;
            }
            if (up == up.parent_path()) break;
        }
    return there;
}

bool Store::opened() {
    if (db_ && fileIdentity(path_) != identity_) db_.reset();
    return db_.has_value();
}

void Store::check() {
    if (opened() || exists()) (void)reader();
}

bool Store::readOnly() {
    if (!opened() && exists()) check();
    return readOnly_;
}

std::optional<std::filesystem::path> Store::damagedBeside() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    if (!ec && size > 0) return std::nullopt;
    const std::u8string prefix = path_.filename().u8string() + u8".damaged-";
    const std::filesystem::path folder =
        path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path();
    std::optional<std::filesystem::path> newest;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::u8string name = it->path().filename().u8string();
        if (!name.starts_with(prefix) || name.ends_with(u8"-journal")) continue;
        if (!newest || name > newest->filename().u8string()) newest = it->path();
    }
    return newest;
}

Database& Store::reader() {
    if (opened()) return *db_;
    if (use_ == Use::Read) {
        try {
            return open(Database::Access::ReadOnly);
        } catch (const StoreError& e) {
            // A journal left by a save cut off must be played back before the
            // file can be read: done where the folder can be written, said
            // as the first failure where it cannot.
            std::filesystem::path journal = path_;
            journal += "-journal";
            std::error_code ec;
            if (e.fault() != Fault::ReadOnly || !std::filesystem::exists(journal, ec)) throw;
            try {
                return open(Database::Access::ReadWrite);
            } catch (const StoreError&) {
                throw e;
            }
        }
    }
    return open(Database::Access::ReadWrite);
}

Database& Store::open(Database::Access access) {
    Database db = Database::open(path_, access, busyMs_);
    // A failure to read is said as itself; only what says the file is bad
    // is Damaged (a file that is not SQLite's, pages cut off, a failed
    // integrity check).
    const SchemaVersion v = readVersion(db);
    Statement s(db, "PRAGMA integrity_check");
    const bool ok = s.step() && s.text(0) == "ok";
    // A page the check could not read for a fault of the disk or of memory
    // says nothing of the file: that fault is raised as itself.
    if (!ok) {
        const std::string said = s.text(0);
        const std::string::size_type at = said.find("error code=");
        const int code = at == std::string::npos ? 0 : std::atoi(said.c_str() + at + 11);
        if (code != 0 && (code & 0xFF) != SQLITE_CORRUPT && (code & 0xFF) != SQLITE_NOTADB &&
            code != SQLITE_IOERR_SHORT_READ)
            db.fail(code);
    }
    if (!ok)
        throw StoreError(
            Fault::Damaged,
            utf8Path(path_) + ": damaged: it fails its integrity check\nSQLite: " + s.text(0));
    if (v.oldestReader > kSchemaVersion)
        throw StoreError(Fault::Unreadable,
                         utf8Path(path_) + ": written by a newer zelcalc (schema " +
                             std::to_string(v.version) + ", this one reads up to " +
                             std::to_string(kSchemaVersion) + ")");
    readOnly_ = v.version > kSchemaVersion;
    db_.emplace(std::move(db));
    identity_ = fileIdentity(path_);
    return *db_;
}

Database& Store::writer() {
    if (use_ == Use::Read) throw std::logic_error("a store opened for reading saves nothing");
    if (!opened() && !exists()) {
        makeFolder(path_.parent_path());
        Database::open(path_, Database::Access::Create, busyMs_);  // made, then opened and checked
    }
    Database& db = reader();
    if (readOnly_) throw newer(path_);
    // A file of an older schema is brought up to date when first opened
    // for writing, so that every later read sees one schema.
    if (readVersion(db).version < kSchemaVersion) migrate(db);
    return db;
}

std::chrono::sys_seconds Store::clock() const {
    return now_ ? now_()
                : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::string Store::stamp() const {
    return isoStamp(clock());
}

std::vector<Tank> Store::tanks() {
    std::vector<Tank> out;
    if (!opened() && !exists()) return out;
    for (auto& [id, tank] : readTanks(reader())) out.push_back(std::move(tank));
    return out;
}

std::optional<Tank> Store::find(std::u16string_view name) {
    if (!opened() && !exists()) return std::nullopt;
    auto found = readTanks(reader(), name);
    if (found.empty()) return std::nullopt;
    return std::move(found[0].second);
}

std::vector<Tank> Store::wholeTanks() {
    std::vector<Tank> out;
    if (!opened() && !exists()) return out;
    Database& db = reader();
    // One read transaction, so that another program's save cannot fall
    // between the tanks and their logbooks.
    ReadTransaction t(db);
    for (auto& [id, tank] : readTanks(db)) {
        tank.log = readEntries(db, id);
        out.push_back(std::move(tank));
    }
    return out;
}

Tank Store::change(std::u16string_view name,
                   const std::function<void(std::optional<Tank>& tank)>& edit) {
    return write(name, edit, false);
}

Tank Store::write(std::u16string_view name,
                  const std::function<void(std::optional<Tank>& tank)>& edit, bool settingsSaved) {
    Database& db = writer();
    WriteTransaction t(db);
    auto found = readTanks(db, name);
    std::optional<Tank> tank;
    std::int64_t id = 0;
    if (!found.empty()) {
        id = found[0].first;
        tank = std::move(found[0].second);
    }
    const std::optional<Tank> before = tank;
    edit(tank);
    if (!tank) return before.value_or(Tank{});
    Tank& after = *tank;
    after.log.clear();
    after.updated = stamp();

    if (!before) {
        after.name = tankName(after.name);
        if (!readTanks(db, after.name).empty()) throw nameTaken(after.name);
        after.created = after.updated;
        after.revision = 1;
        after.settings.planSince.clear();
        const std::int64_t newId = insertTank(db, after);
        // A tank without settings reads the defaults under its own
        // separator; the first settings saved describe the tank.
        TankSettings none;
        none.separator = after.inputs.separator;
        if (settingsSaved || after.settings != none)
            writeSettings(db, newId, after.settings);
        else
            after.settings = none;
        t.commit();
        return after;
    }

    if (after.name != before->name) {
        after.name = tankName(after.name);
        if (after.name != before->name) {
            if (!readTanks(db, after.name).empty()) throw nameTaken(after.name);
            Statement last(db, "UPDATE meta SET value = ? WHERE key = 'last_opened' AND value = ?");
            last.bind(1, toUtf8(after.name)).bind(2, toUtf8(before->name)).run();
        }
    }
    after.created = before->created;
    after.revision = before->revision + 1;
    // Other texts, another mode or another variant than the one saved are
    // another plan from today: what the tank consumes is read from the
    // tests since.
    after.settings.planSince = before->settings.planSince;
    Statement saved(db, "SELECT variant FROM tank_settings WHERE tank_id = ?");
    saved.bind(1, id);
    const bool hasSettings = saved.step();
    const bool otherVariant = hasSettings && saved.integer(0) != after.settings.variant;
    const bool otherInputs = !sameInputs(before->inputs, after.inputs, after.inputs.separator) ||
                             before->inputs.mode != after.inputs.mode;
    if (otherInputs || otherVariant) after.settings.planSince = localDay(clock());
    if (hasSettings || settingsSaved || after.settings != before->settings)
        writeSettings(db, id, after.settings);
    Statement s(db,
                "UPDATE tanks SET name = ?1, volume = ?2, no3 = ?3, po4 = ?4, micro_fe = ?5, "
                "femn_fe = ?6, separator = ?7, mode = ?8, updated = ?10, revision = ?11 "
                "WHERE id = ?12");
    bindTank(s, after);
    s.bind(11, after.revision).bind(12, id).run();
    t.commit();
    return after;
}

Tank Store::create(std::u16string_view typed, const TankInputs& inputs) {
    const std::u16string name = tankName(typed);
    return change(name, [&](std::optional<Tank>& tank) {
        if (tank) throw nameTaken(name);
        tank.emplace();
        tank->name = name;
        tank->inputs = inputs;
        tank->settings.separator = inputs.separator;  // as a tank without settings reads
    });
}

Tank Store::update(std::u16string_view name, const TankInputs& inputs) {
    return change(name, [&](std::optional<Tank>& tank) {
        if (!tank) throw noTank(name);
        tank->inputs = inputs;
    });
}

void Store::rename(std::u16string_view from, std::u16string_view typed) {
    const std::u16string to = tankName(typed);
    change(from, [&](std::optional<Tank>& tank) {
        if (!tank) throw noTank(from);
        if (to == from)
            tank.reset();  // its own name: nothing to change
        else
            tank->name = to;
    });
}

Tank Store::remove(std::u16string_view name) {
    Database& db = writer();
    WriteTransaction t(db);
    auto found = readTanks(db, name);
    if (found.empty()) throw noTank(name);
    auto& [id, tank] = found[0];
    tank.log = readEntries(db, id);
    // Its settings and logbook go with it (ON DELETE CASCADE).
    Statement s(db, "DELETE FROM tanks WHERE id = ?");
    s.bind(1, id).run();
    t.commit();
    return std::move(tank);
}

void Store::restore(const Tank& tank) {
    Database& db = writer();
    WriteTransaction t(db);
    if (!readTanks(db, tank.name).empty()) throw nameTaken(tank.name);
    writeWhole(db, insertTank(db, tank), tank, true);
    t.commit();
}

void Store::import(const std::vector<Tank>& tanks, bool replace) {
    Database& db = writer();
    WriteTransaction t(db);
    for (const Tank& tank : tanks) {
        const auto found = readTanks(db, tank.name);
        std::int64_t id = 0;
        if (!found.empty()) {
            if (!replace)
                throw StoreError(Fault::NameTaken, "a tank named " + quotedName(tank.name) +
                                                       " exists already (--replace replaces it)");
            id = found[0].first;
            Statement s(db,
                        "UPDATE tanks SET volume = ?2, no3 = ?3, po4 = ?4, micro_fe = ?5, "
                        "femn_fe = ?6, separator = ?7, mode = ?8, created = ?9, updated = ?10, "
                        "revision = revision + 1 WHERE name = ?1");
            bindTank(s, tank);
            s.run();
            Statement log(db, "DELETE FROM log_entries WHERE tank_id = ?");
            log.bind(1, id).run();
        } else {
            id = insertTank(db, tank);
        }
        // The file's entries are new to this store: each gets an id here.
        writeWhole(db, id, tank, false);
    }
    t.commit();
}

TankSettings Store::settings(std::u16string_view tank) {
    std::optional<Tank> t = find(tank);
    if (!t) throw noTank(tank);
    return t->settings;
}

void Store::setSettings(std::u16string_view tank, const TankSettings& settings) {
    write(
        tank,
        [&](std::optional<Tank>& t) {
            if (!t) throw noTank(tank);
            t->settings = settings;
        },
        true);
}

std::vector<LogEntry> Store::log(std::u16string_view tank, std::string_view from,
                                 std::string_view to) {
    if (!opened() && !exists()) throw noTank(tank);
    Database& db = reader();
    ReadTransaction t(db);
    return readEntries(db, tankId(db, tank), from, to);
}

LogEntry Store::addEntry(std::u16string_view tank, const LogEntry& entry) {
    return addEntries(tank, {entry}).front();
}

std::vector<LogEntry> Store::addEntries(std::u16string_view tank,
                                        const std::vector<LogEntry>& entries) {
    Database& db = writer();
    WriteTransaction t(db);
    const std::int64_t id = tankId(db, tank);
    std::vector<LogEntry> added = entries;
    for (LogEntry& e : added) e.id = insertEntry(db, id, e, false);
    t.commit();
    return added;
}

std::vector<LogEntry> Store::addEntries(
    std::u16string_view tank, const std::function<std::vector<LogEntry>(const Tank&)>& decide) {
    Database& db = writer();
    WriteTransaction t(db);
    auto found = readTanks(db, tank);
    if (found.empty()) throw noTank(tank);
    auto& [id, whole] = found[0];
    whole.log = readEntries(db, id);
    std::vector<LogEntry> added = decide(whole);
    for (LogEntry& e : added) e.id = insertEntry(db, id, e, false);
    t.commit();
    return added;
}

void Store::updateEntry(std::u16string_view tank, const LogEntry& entry) {
    Database& db = writer();
    WriteTransaction t(db);
    const std::int64_t id = tankId(db, tank);
    Statement s(db,
                "UPDATE log_entries SET date = ?1, no3 = ?2, po4 = ?3, fe = ?4, k = ?5, gh = ?6, "
                "kh = ?7, change_percent = ?8, product = ?9, skipped = ?10, extra_ml = ?11, "
                "note = ?12, separator = ?13, given = ?14 WHERE id = ?15 AND tank_id = ?16");
    bindEntry(s, 1, entry);
    s.bind(15, entry.id).bind(16, id).run();
    if (db.changes() == 0) throw StoreError(Fault::NoEntry, noEntry(tank, entry.id));
    t.commit();
}

LogEntry Store::removeEntry(std::u16string_view tank, std::int64_t entryId) {
    Database& db = writer();
    WriteTransaction t(db);
    const std::int64_t id = tankId(db, tank);
    Statement s(db, std::string("SELECT ") + kEntryColumns +
                        " FROM log_entries WHERE id = ? AND tank_id = ?");
    s.bind(1, entryId).bind(2, id);
    if (!s.step()) throw StoreError(Fault::NoEntry, noEntry(tank, entryId));
    LogEntry entry = readEntry(s);
    Statement d(db, "DELETE FROM log_entries WHERE id = ?");
    d.bind(1, entryId).run();
    t.commit();
    return entry;
}

void Store::restoreEntry(std::u16string_view tank, const LogEntry& entry) {
    Database& db = writer();
    WriteTransaction t(db);
    insertEntry(db, tankId(db, tank), entry, true);
    t.commit();
}

std::vector<Bottle> Store::bottles() {
    std::vector<Bottle> out;
    if (!opened() && !exists()) return out;
    Database& db = reader();
    ReadTransaction t(db);
    if (!hasTable(db, "bottles")) return out;
    Statement s(db, "SELECT product, ml, opened, separator FROM bottles");
    while (s.step()) {
        const auto product = productFromKey(s.text(0));
        if (!product) continue;  // a product a newer program knows
        out.push_back(
            Bottle{*product, fromUtf8(s.text(1)), s.text(2), separatorOf(s.text(3), u',')});
    }
    std::sort(out.begin(), out.end(),
              [](const Bottle& a, const Bottle& b) { return a.product < b.product; });
    return out;
}

void Store::openBottle(const Bottle& bottle) {
    if (const auto problem = bottleProblem(bottle))
        throw std::invalid_argument("a bottle refused: " + problem->message);
    Database& db = writer();
    WriteTransaction t(db);
    Statement s(db,
                "INSERT OR REPLACE INTO bottles(product, ml, opened, separator) "
                "VALUES(?, ?, ?, ?)");
    s.bind(1, productKey(bottle.product))
        .bind(2, toUtf8(bottle.ml))
        .bind(3, bottle.opened)
        .bind(4, separatorText(bottle.separator));
    s.run();
    t.commit();
}

std::optional<std::u16string> Store::lastOpened() {
    if (!opened() && !exists()) return std::nullopt;
    Database& db = reader();
    if (!hasTanksTable(db)) return std::nullopt;
    Statement s(db, "SELECT value FROM meta WHERE key = 'last_opened'");
    if (!s.step()) return std::nullopt;
    std::u16string name = fromUtf8(s.text(0));
    if (!find(name)) return std::nullopt;
    return name;
}

void Store::setLastOpened(std::u16string_view name) {
    try {
        if (!exists() || readOnly()) return;
        Database& db = reader();
        if (!hasTanksTable(db)) return;
        Statement s(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('last_opened', ?)");
        s.bind(1, toUtf8(name)).run();
    } catch (const StoreError&) {
        // Which tank opens next time is not worth a message.
    }
}

bool Store::changed() {
    const bool there = exists();
    const bool replaced = db_ && !opened();
    if (dataVersion_ < 0 || there != existed_ || replaced) {
        existed_ = there;
        if (!there) db_.reset();
        dataVersion_ = 0;
        if (db_) {
            Statement s(*db_, "PRAGMA data_version");
            if (s.step()) dataVersion_ = s.integer(0);
        }
        return true;
    }
    if (!db_) return false;
    Statement s(*db_, "PRAGMA data_version");
    const std::int64_t v = s.step() ? s.integer(0) : 0;
    const bool differs = v != dataVersion_;
    dataVersion_ = v;
    return differs;
}

std::filesystem::path moveAside(const std::filesystem::path& file) {
    const std::tm local = localTime(std::time(nullptr));
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".damaged-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        std::filesystem::path journal = aside;
        journal += "-journal";
        if (!std::filesystem::exists(aside) && !std::filesystem::exists(journal)) break;
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) throw StoreError(Fault::Io, utf8Path(file) + ": cannot move it aside: " + ec.message());
    std::filesystem::path journal = file, journalAside = aside;
    journal += "-journal";
    journalAside += "-journal";
    if (std::filesystem::exists(journal)) std::filesystem::rename(journal, journalAside, ec);
    return aside;
}

}  // namespace zel::storage
