// SQLite as the Windows programs link it (cmake/WindowsSQLite.cmake): Debian's
// 3.40.1 compiled with MinGW-w64, run under Wine. A database file in the
// temporary folder, its name in Cyrillic (UTF-8 to SQLite, UTF-16 to Windows),
// is written with a rollback journal and full syncs, closed, opened again by
// that name and read back; then the switches of Debian's build answer as the
// Linux program's SQLite does. Prints "N passed, N failed".

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

int passed = 0, failed = 0;

void check(bool ok, const std::string& what, const std::string& got = {}) {
    ok ? ++passed : ++failed;
    if (!ok) std::printf("FAIL %s%s%s\n", what.c_str(), got.empty() ? "" : ": got ", got.c_str());
}

// The first column of the first row that `sql` gives, as text: "" for no row,
// "NULL", or "error: " and SQLite's message.
std::string answer(sqlite3* db, const std::string& sql, const char* parameter = nullptr) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(db);
    if (parameter) sqlite3_bind_text(st, 1, parameter, -1, SQLITE_TRANSIENT);
    std::string out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "NULL";
    } else if (rc != SQLITE_DONE) {
        out = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return out;
}

std::string utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Texts of a tank as a user types them, and their length in characters
// (SQLite's length(), which must read them as UTF-8): Cyrillic, ё, a subscript
// digit, a character beyond the first 64K (a surrogate pair in UTF-16).
struct Text {
    const char* text;
    int characters;
};
const Text kTexts[] = {
    {"Аквариум на 120 л", 17},
    {"Ёмкость: ZEL Fe+Mn, по Fe", 25},
    {"K₂SO₄ — калий 🌿", 15},
};

// What Debian's build answers, each statement on one connection in turn.
struct Answer {
    const char* sql;
    const char* expected;
};
const Answer kDebianBuild[] = {
    {"CREATE TABLE t(x)", ""},
    {"INSERT INTO t VALUES (1), (2), (3)", ""},
    {"DELETE FROM t ORDER BY x DESC LIMIT 1", ""},  // the grammar made with LIMIT
    {"SELECT group_concat(x) FROM t", "1,2"},
    {"CREATE VIEW v AS SELECT x FROM t", ""},
    {"SELECT count(rowid) FROM v", "0"},  // rowid in views (NULL in this one)
    {"SELECT 'x' LIKE x'78'", "0"},       // LIKE never matches a blob
    {"SELECT soundex('Robert')", "R163"},
    {"SELECT sqrt(16)", "4.0"},
    {"CREATE VIRTUAL TABLE f3 USING fts3(body)", ""},
    {"CREATE VIRTUAL TABLE f4 USING fts4(body)", ""},
    {"CREATE VIRTUAL TABLE f5 USING fts5(body)", ""},
    {"CREATE VIRTUAL TABLE r USING rtree(id, x0, x1)", ""},
    {"SELECT count(*) > 0 FROM dbstat", "1"},
    {"SELECT count(*) > 0 FROM sqlite_stmt", "1"},
    {"PRAGMA secure_delete", "1"},
    {"SELECT sqlite_compileoption_used('THREADSAFE=1')", "1"},
    {"SELECT sqlite_compileoption_used('ENABLE_COLUMN_METADATA')", "1"},
    {"SELECT sqlite_compileoption_used('ENABLE_UNLOCK_NOTIFY')", "1"},
    {"SELECT sqlite_compileoption_used('ENABLE_FTS3_TOKENIZER')", "1"},
    {"SELECT sqlite_compileoption_used('ENABLE_PREUPDATE_HOOK')", "1"},
    {"SELECT sqlite_compileoption_used('ENABLE_SESSION')", "1"},
    {"SELECT sqlite_compileoption_used('USE_URI')", "1"},
    {"SELECT sqlite_compileoption_used('MAX_SCHEMA_RETRY=25')", "1"},
};

void roundTrip(const fs::path& file) {
    std::error_code ec;
    const fs::path journal = fs::path(file).concat("-journal");
    fs::remove(file, ec);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    check(rc == SQLITE_OK, "create " + utf8(file), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    check(answer(db, "PRAGMA journal_mode=DELETE") == "delete", "journal_mode=DELETE",
          answer(db, "PRAGMA journal_mode"));
    answer(db, "PRAGMA synchronous=FULL");
    check(answer(db, "PRAGMA synchronous") == "2", "synchronous=FULL",
          answer(db, "PRAGMA synchronous"));
    check(answer(db, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT NOT NULL)").empty(),
          "create table", sqlite3_errmsg(db));
    for (const Text& t : kTexts)
        check(answer(db, "INSERT INTO notes(body) VALUES (?)", t.text).empty(),
              std::string("insert ") + t.text, sqlite3_errmsg(db));
    sqlite3_close(db);

    // The file under its UTF-16 name, the journal gone with each commit.
    check(fs::is_regular_file(file, ec), "the file is there by its name");
    check(!fs::exists(journal, ec), "no journal left after the commits");

    db = nullptr;
    rc = sqlite3_open_v2(utf8(file).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    check(rc == SQLITE_OK, "open again", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    int id = 0;
    for (const Text& t : kTexts) {
        const std::string where = " FROM notes WHERE id = " + std::to_string(++id);
        const std::string body = answer(db, "SELECT body" + where);
        check(body == t.text, std::string("read back ") + t.text, body);
        const std::string length = answer(db, "SELECT length(body)" + where);
        check(length == std::to_string(t.characters), std::string("length of ") + t.text, length);
    }
    sqlite3_close(db);

    fs::remove(file, ec);
    check(!fs::exists(file, ec), "the file deleted");
}

}  // namespace

int main() {
    check(std::strcmp(sqlite3_libversion(), "3.40.1") == 0, "sqlite3_libversion() is 3.40.1",
          sqlite3_libversion());
    check(std::strcmp(sqlite3_sourceid(), SQLITE_SOURCE_ID) == 0, "library and header agree",
          sqlite3_sourceid());

    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec);
    check(!ec, "a temporary folder", ec.message());
    roundTrip(dir / u8"zelcalc-проверка.db");

    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    for (const Answer& a : kDebianBuild) {
        const std::string got = answer(db, a.sql);
        check(got == a.expected, a.sql, got.empty() ? "no row" : got);
    }
    check(sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) == 250000, "250000 parameters");
    sqlite3_close(db);

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
