#pragma once
// The store's schema and its versions. A file says its schema's version in
// PRAGMA user_version, and in its meta table the oldest version of the
// schema that can still read it: a program that knows an older schema than
// the file's but at least that one opens it read-only; one older still
// refuses it. Nothing is ever downgraded.
//
// Version 1: the tanks (name, the header's five texts, their separator, the
//            dosing mode).
// Version 2: room for the logbook: each tank's settings (the plan variant
//            followed, the weekly water change, the tap water, the wanted
//            bands, the test kits' steps, all as typed with their separator)
//            and its dated entries.
// Version 3: the day each tank's plan last changed.
// Version 4: each tank's revision, one up with every change of the tank.
// Version 5: a dose recorded as given as planned; the bottles.

#include "storage/database.h"

namespace zel::storage {

inline constexpr int kSchemaVersion = 5;
// What a program that knows kSchemaVersion writes as the oldest reader:
// version 2 only adds tables, which a version-1 program never reads, and
// versions 3 and 4 a column each, which an older program never names;
// version 5 a column and a table (an older program, reading only, shows a
// given dose as a dose of no kind).
inline constexpr int kOldestReader = 1;

struct SchemaVersion {
    int version = 0;       // 0: a new, empty file
    int oldestReader = 0;  // the oldest schema that can read it
};

SchemaVersion readVersion(Database& db);
// Brings the file from its version up to `target` (kSchemaVersion unless a
// test asks for an earlier one), all steps in one transaction: a failure
// leaves the file as it was.
void migrate(Database& db, int target = kSchemaVersion);
// The same steps within a transaction the caller holds.
void upgrade(Database& db, int target = kSchemaVersion);

}  // namespace zel::storage
