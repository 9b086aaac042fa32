# SQLite for the Windows build: Debian's own sqlite3 (the release the Linux
# program links, with Debian's patches) compiled with MinGW-w64 into a static
# library, under the name FindSQLite3 gives it on Linux, SQLite::SQLite3.
# tools/fetch-sqlite-source.sh fetches the source package into a cache outside
# the tree and makes the amalgamation; tools/windows-check.sh passes its folder:
#   -DZEL_SQLITE_SOURCE=$(tools/fetch-sqlite-source.sh)
# Included once, wherever the first library that needs it asks.
include_guard(GLOBAL)
enable_language(C)

set(ZEL_SQLITE_SOURCE "" CACHE PATH
    "Folder holding SQLite's amalgamation (sqlite3.c, sqlite3.h), as tools/fetch-sqlite-source.sh prints it")
if(NOT EXISTS "${ZEL_SQLITE_SOURCE}/sqlite3.c" OR NOT EXISTS "${ZEL_SQLITE_SOURCE}/sqlite3.h")
  message(FATAL_ERROR
    "ZEL_SQLITE_SOURCE ('${ZEL_SQLITE_SOURCE}') holds no sqlite3.c and sqlite3.h. "
    "The Windows build compiles Debian's sqlite3: run tools/fetch-sqlite-source.sh and pass "
    "the folder it prints, -DZEL_SQLITE_SOURCE=$(tools/fetch-sqlite-source.sh) "
    "(tools/windows-check.sh does both).")
endif()

add_library(zel_sqlite3 STATIC ${ZEL_SQLITE_SOURCE}/sqlite3.c)
add_library(SQLite::SQLite3 ALIAS zel_sqlite3)
target_include_directories(zel_sqlite3 SYSTEM PUBLIC ${ZEL_SQLITE_SOURCE})
# The switches of Debian's build (debian/rules) that change what SQL and which
# functions a program sees, so that a database or a statement that works on
# Linux works here: the full-text and R*Tree tables, the statistics and
# statement tables, soundex() and the math functions, UPDATE and DELETE with
# LIMIT (its grammar is made in, by the fetch script), rowid in views, LIKE
# that never matches a blob, URI file names, the column metadata, unlock
# notification, session and pre-update hooks, secure delete, and its limits.
# Left out: what changes neither (SQLITE_OMIT_LOOKASIDE, a memory tuning;
# SQLITE_ENABLE_JSON1 and SQLITE_ENABLE_LOAD_EXTENSION, the defaults already).
target_compile_definitions(zel_sqlite3 PRIVATE
  SQLITE_THREADSAFE=1
  SQLITE_SECURE_DELETE
  SQLITE_ENABLE_COLUMN_METADATA
  SQLITE_ENABLE_FTS3 SQLITE_ENABLE_FTS3_PARENTHESIS SQLITE_ENABLE_FTS3_TOKENIZER=1
  SQLITE_ENABLE_FTS4 SQLITE_ENABLE_FTS5
  SQLITE_ENABLE_RTREE=1
  SQLITE_SOUNDEX=1
  SQLITE_ENABLE_MATH_FUNCTIONS
  SQLITE_ENABLE_UNLOCK_NOTIFY
  SQLITE_ENABLE_DBSTAT_VTAB
  SQLITE_ENABLE_STMTVTAB
  SQLITE_ALLOW_ROWID_IN_VIEW
  SQLITE_ENABLE_UPDATE_DELETE_LIMIT=1
  SQLITE_LIKE_DOESNT_MATCH_BLOBS
  SQLITE_USE_URI=1
  SQLITE_MAX_SCHEMA_RETRY=25
  SQLITE_ENABLE_PREUPDATE_HOOK
  SQLITE_ENABLE_SESSION
  SQLITE_MAX_VARIABLE_NUMBER=250000)
# SQLite's own code, not ours: none of its warnings, and Debian's aliasing rule.
target_compile_options(zel_sqlite3 PRIVATE -w -fno-strict-aliasing)
