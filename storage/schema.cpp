#include "storage/schema.h"

#include <string>

namespace zel::storage {
namespace {

// Each step brings a file from the version before it to its own.
constexpr const char* kSteps[] = {
    // 1: tanks. Texts as typed; dates as ISO 8601 text in UTC.
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE tanks("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL UNIQUE,"
    "  volume TEXT NOT NULL, no3 TEXT NOT NULL, po4 TEXT NOT NULL,"
    "  micro_fe TEXT NOT NULL, femn_fe TEXT NOT NULL,"
    "  separator TEXT NOT NULL,"
    "  mode TEXT NOT NULL CHECK(mode IN ('nitrate', 'phosphate', 'separate')),"
    "  created TEXT NOT NULL, updated TEXT NOT NULL);",
    // 2: each tank's settings and logbook; both go with their tank.
    "CREATE TABLE tank_settings("
    "  tank_id INTEGER PRIMARY KEY REFERENCES tanks(id) ON DELETE CASCADE,"
    "  variant INTEGER NOT NULL DEFAULT 1 CHECK(variant IN (1, 2)),"
    "  change_percent TEXT NOT NULL DEFAULT '', change_day TEXT NOT NULL DEFAULT '',"
    "  tap_no3 TEXT NOT NULL DEFAULT '', tap_po4 TEXT NOT NULL DEFAULT '',"
    "  tap_fe TEXT NOT NULL DEFAULT '',"
    "  band_no3 TEXT NOT NULL DEFAULT '', band_po4 TEXT NOT NULL DEFAULT '',"
    "  band_fe TEXT NOT NULL DEFAULT '',"
    "  step_no3 TEXT NOT NULL DEFAULT '', step_po4 TEXT NOT NULL DEFAULT '',"
    "  step_fe TEXT NOT NULL DEFAULT '',"
    "  separator TEXT NOT NULL DEFAULT ',');"
    "CREATE TABLE log_entries("
    "  id INTEGER PRIMARY KEY,"
    "  tank_id INTEGER NOT NULL REFERENCES tanks(id) ON DELETE CASCADE,"
    "  date TEXT NOT NULL,"
    "  no3 TEXT, po4 TEXT, fe TEXT, k TEXT, gh TEXT, kh TEXT,"
    "  change_percent TEXT,"
    "  product TEXT, skipped INTEGER, extra_ml TEXT,"
    "  note TEXT,"
    "  separator TEXT NOT NULL);"
    "CREATE INDEX log_by_date ON log_entries(tank_id, date);",
    // 3: the day each tank's plan last changed.
    "ALTER TABLE tank_settings ADD COLUMN plan_since TEXT NOT NULL DEFAULT '';",
    // 4: each tank's revision; the tanks there are start at 1.
    "ALTER TABLE tanks ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;",
    // 5: a planned dose recorded as given; the bottles, one of each product
    // for all tanks, replaced when a new one is opened.
    "ALTER TABLE log_entries ADD COLUMN given INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE bottles("
    "  product TEXT PRIMARY KEY,"
    "  ml TEXT NOT NULL, opened TEXT NOT NULL, separator TEXT NOT NULL);",
};
static_assert(std::size(kSteps) == kSchemaVersion);

int pragmaInt(Database& db, const char* sql) {
    Statement s(db, sql);
    return s.step() ? int(s.integer(0)) : 0;
}

}  // namespace

SchemaVersion readVersion(Database& db) {
    SchemaVersion v;
    v.version = pragmaInt(db, "PRAGMA user_version");
    v.oldestReader = v.version;
    Statement table(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'meta'");
    if (table.step()) {
        Statement s(db, "SELECT value FROM meta WHERE key = 'oldest_reader'");
        if (s.step()) {
            const std::string text = s.text(0);
            if (text.empty() || text.size() > 9 ||
                text.find_first_not_of("0123456789") != std::string::npos)
                throw StoreError(Fault::Damaged,
                                 utf8Path(db.path()) + ": meta holds no schema version");
            v.oldestReader = std::stoi(text);
        }
    }
    return v;
}

void migrate(Database& db, int target) {
    Transaction t(db);
    upgrade(db, target);
    t.commit();
}

void upgrade(Database& db, int target) {
    const int from = readVersion(db).version;
    for (int v = from; v < target; ++v) db.exec(kSteps[v]);
    if (from < target) {
        Statement s(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('oldest_reader', ?)");
        s.bind(1, std::to_string(target == kSchemaVersion ? kOldestReader : 1)).run();
        db.exec("PRAGMA user_version=" + std::to_string(target));
    }
}

}  // namespace zel::storage
