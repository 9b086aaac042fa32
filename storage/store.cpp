#include "storage/store.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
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
           c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
           c == 0xFEFF;
}

// Makes the folder and any missing folder above it, readable by the user
// alone where the system knows such modes.
void makeFolder(const std::filesystem::path& folder) {
    if (folder.empty() || std::filesystem::exists(folder)) return;
    makeFolder(folder.parent_path());
    std::error_code ec;
#ifdef _WIN32
    std::filesystem::create_directory(folder, ec);
#else
    if (::mkdir(folder.c_str(), 0700) != 0) ec.assign(errno, std::generic_category());
#endif
    if (ec && !std::filesystem::is_directory(folder))
        throw StoreError(ec == std::errc::permission_denied || ec == std::errc::read_only_file_system
                             ? Fault::ReadOnly
                             : ec == std::errc::no_space_on_device ? Fault::Full : Fault::Io,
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
    "name, volume, no3, po4, micro_fe, femn_fe, separator, mode, created, updated";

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

void insertTank(Database& db, const Tank& t) {
    Statement s(db, std::string("INSERT INTO tanks(") + kTankColumns +
                        ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindTank(s, t);
    s.run();
}

bool hasTanksTable(Database& db) {
    Statement s(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'tanks'");
    return s.step();
}

std::string quotedName(std::u16string_view name) {
    return "'" + toUtf8(name) + "'";
}

}  // namespace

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

Store::Store(std::filesystem::path path, int busyMs) : path_(std::move(path)), busyMs_(busyMs) {}

bool Store::exists() const {
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

void Store::check() {
    if (db_ || exists()) (void)reader();
}

bool Store::readOnly() {
    if (!db_ && exists()) check();
    return readOnly_;
}

Database& Store::reader() {
    if (db_) return *db_;
    Database db = Database::open(path_, Database::Access::ReadWrite, busyMs_);
    SchemaVersion v;
    try {
        v = readVersion(db);
        Statement s(db, "PRAGMA integrity_check");
        if (!s.step() || s.text(0) != "ok")
            throw StoreError(Fault::Damaged,
                             utf8Path(path_) + ": failed its integrity check: " + s.text(0));
    } catch (const StoreError& e) {
        // A file that is not SQLite's, or whose pages are cut off, fails as
        // damaged even where SQLite names it an I/O error.
        if (e.fault() == Fault::Locked) throw;
        throw StoreError(Fault::Damaged, e.what());
    }
    if (v.oldestReader > kSchemaVersion)
        throw StoreError(Fault::Unreadable,
                         utf8Path(path_) + ": written by a newer zelcalc (schema " +
                             std::to_string(v.version) + ", this one reads up to " +
                             std::to_string(kSchemaVersion) + ")");
    readOnly_ = v.version > kSchemaVersion;
    db_.emplace(std::move(db));
    return *db_;
}

Database& Store::writer() {
    if (!db_ && !exists()) {
        makeFolder(path_.parent_path());
        Database::open(path_, Database::Access::Create, busyMs_);  // made, then opened and checked
    }
    Database& db = reader();
    if (readOnly_)
        throw StoreError(Fault::Newer, utf8Path(path_) +
                                           ": written by a newer zelcalc; it can be read "
                                           "but not changed here");
    if (readVersion(db).version < kSchemaVersion) migrate(db);
    return db;
}

std::string Store::stamp() const {
    return isoStamp(now_ ? now_()
                         : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

std::vector<Tank> Store::tanks() {
    std::vector<Tank> out;
    if (!db_ && !exists()) return out;
    Database& db = reader();
    if (!hasTanksTable(db)) return out;
    Statement s(db, std::string("SELECT ") + kTankColumns + " FROM tanks ORDER BY name");
    while (s.step()) out.push_back(readTank(s));
    return out;
}

std::optional<Tank> Store::find(std::u16string_view name) {
    if (!db_ && !exists()) return std::nullopt;
    Database& db = reader();
    if (!hasTanksTable(db)) return std::nullopt;
    Statement s(db, std::string("SELECT ") + kTankColumns + " FROM tanks WHERE name = ?");
    s.bind(1, toUtf8(name));
    if (!s.step()) return std::nullopt;
    return readTank(s);
}

Tank Store::create(std::u16string_view typed, const TankInputs& inputs) {
    const std::u16string name = tankName(typed);
    Database& db = writer();
    Transaction t(db);
    if (find(name)) throw StoreError(Fault::NameTaken, "a tank named " + quotedName(name) + " exists already");
    Tank tank{name, inputs, stamp(), stamp()};
    insertTank(db, tank);
    t.commit();
    return tank;
}

Tank Store::update(std::u16string_view name, const TankInputs& inputs) {
    Database& db = writer();
    Transaction t(db);
    std::optional<Tank> tank = find(name);
    if (!tank) throw StoreError(Fault::NoTank, "no tank named " + quotedName(name));
    tank->inputs = inputs;
    tank->updated = stamp();
    Statement s(db,
                "UPDATE tanks SET volume = ?2, no3 = ?3, po4 = ?4, micro_fe = ?5, femn_fe = ?6, "
                "separator = ?7, mode = ?8, updated = ?10 WHERE name = ?1");
    bindTank(s, *tank);
    s.run();
    t.commit();
    return *tank;
}

void Store::rename(std::u16string_view from, std::u16string_view typed) {
    const std::u16string to = tankName(typed);
    Database& db = writer();
    Transaction t(db);
    if (!find(from)) throw StoreError(Fault::NoTank, "no tank named " + quotedName(from));
    if (to == from) return;
    if (find(to)) throw StoreError(Fault::NameTaken, "a tank named " + quotedName(to) + " exists already");
    Statement s(db, "UPDATE tanks SET name = ? WHERE name = ?");
    s.bind(1, toUtf8(to)).bind(2, toUtf8(from)).run();
    Statement last(db, "UPDATE meta SET value = ? WHERE key = 'last_opened' AND value = ?");
    last.bind(1, toUtf8(to)).bind(2, toUtf8(from)).run();
    t.commit();
}

Tank Store::remove(std::u16string_view name) {
    Database& db = writer();
    Transaction t(db);
    std::optional<Tank> tank = find(name);
    if (!tank) throw StoreError(Fault::NoTank, "no tank named " + quotedName(name));
    Statement s(db, "DELETE FROM tanks WHERE name = ?");
    s.bind(1, toUtf8(name)).run();
    t.commit();
    return *tank;
}

void Store::restore(const Tank& tank) {
    Database& db = writer();
    Transaction t(db);
    if (find(tank.name))
        throw StoreError(Fault::NameTaken, "a tank named " + quotedName(tank.name) + " exists already");
    insertTank(db, tank);
    t.commit();
}

void Store::import(const std::vector<Tank>& tanks, bool replace) {
    Database& db = writer();
    Transaction t(db);
    for (const Tank& tank : tanks) {
        if (find(tank.name)) {
            if (!replace)
                throw StoreError(Fault::NameTaken,
                                 "a tank named " + quotedName(tank.name) +
                                     " exists already (--replace overwrites it)");
            Statement s(db,
                        "UPDATE tanks SET volume = ?2, no3 = ?3, po4 = ?4, micro_fe = ?5, "
                        "femn_fe = ?6, separator = ?7, mode = ?8, created = ?9, updated = ?10 "
                        "WHERE name = ?1");
            bindTank(s, tank);
            s.run();
        } else {
            insertTank(db, tank);
        }
    }
    t.commit();
}

std::optional<std::u16string> Store::lastOpened() {
    if (!db_ && !exists()) return std::nullopt;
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
    if (dataVersion_ < 0 || there != existed_) {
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
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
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
