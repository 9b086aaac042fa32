#include "storage/database.h"

#include <sqlite3.h>

#include <utility>

namespace zel::storage {

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

namespace {

// Extended result codes are on from open onward, so the low byte is taken to get the primary code,
// e.g. SQLITE_BUSY_SNAPSHOT masks to SQLITE_BUSY and reads as Locked. The short read is tested
// before the mask, because its primary code is SQLITE_IOERR and would otherwise fall to Io.
Fault faultOf(int rc) {
    // Pages cut off at the end of the file: the file is short, not the disk.
    if (rc == SQLITE_IOERR_SHORT_READ) return Fault::Damaged;
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Fault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Fault::Locked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return Fault::ReadOnly;
        case SQLITE_FULL:
            return Fault::Full;
        case SQLITE_NOMEM:
            return Fault::OutOfMemory;
        default:
            return Fault::Io;
    }
}

// What failed, in words.
std::string_view words(int rc) {
    // Tested before faultOf, whose mask would turn this extended code into plain SQLITE_READONLY
    // and give only the generic read-only words.
    if (rc == SQLITE_READONLY_ROLLBACK)
        return "a journal left by a save that was cut off lies beside it, and this folder "
               "cannot be written to finish it: make the folder writable (or copy the file and "
               "its -journal to one that is) and run zelcalc again";
    switch (faultOf(rc)) {
        case Fault::Damaged:
            return "damaged: not a sound database";
        case Fault::Locked:
            return "busy: another program is saving to it; try again";
        case Fault::ReadOnly:
            return "cannot be written (no permission, or a read-only place)";
        case Fault::Full:
            return "the disk is full; nothing was saved";
        case Fault::OutOfMemory:
            return "too little memory to read or write it";
        default:
            return "cannot be read or written";
    }
}

}  // namespace

Database Database::open(const std::filesystem::path& path, Access access, int busyMs) {
    const std::string name = utf8Path(path);
    std::error_code ec;
    // With error_code, exists does not throw. A set code means the path's status could not be
    // learned, which is told apart from a plain missing file. Create skips the check because
    // SQLite makes the file.
    if (access != Access::Create && !std::filesystem::exists(path, ec))
        throw StoreError(
            ec ? Fault::ReadOnly : Fault::Io,
            name + ": " + (ec ? "cannot be reached: " + ec.message() : "no such file"));
    int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (access == Access::Create) flags |= SQLITE_OPEN_CREATE;
    // A name is a file's, never a URI: "file:y.db" is the file of that name
    // in the current folder, whatever SQLite was built to take.
    const std::string file = name.starts_with("file:") ? "./" + name : name;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Built before rc is checked: SQLite can hand back a handle even when opening fails, and db's
    // destructor then closes it when fail throws.
    Database db(raw, path, access == Access::ReadOnly);
    if (rc != SQLITE_OK) {
        // SQLite leaves the handle null only when it could not allocate one, and fail would have
        // no connection to ask for a message.
        if (!raw) throw StoreError(Fault::OutOfMemory, name + ": too little memory to open it");
        db.fail(rc);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyMs);
    db.exec("PRAGMA foreign_keys=ON");
    if (access != Access::ReadOnly) {
        // Reading the journal mode reads the file's header: a file that is
        // not a database fails here, before anything is written to it.
        db.exec("PRAGMA journal_mode=DELETE");
    }
    db.exec("PRAGMA synchronous=FULL");
    return db;
}

// The moved-from object is left holding null, and closing null is a no-op in SQLite, so both
// destructors may run.
Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      readOnly_(other.readOnly_) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // Closes this object's own connection before taking the other's, so it is not leaked.
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        readOnly_ = other.readOnly_;
    }
    return *this;
}

Database::~Database() {
    sqlite3_close_v2(db_);
}

void Database::fail(int rc, std::string_view what) const {
    // The connection's message is more specific to the call that failed. Without a connection,
    // only the generic text for rc is available.
    const char* detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    throw StoreError(faultOf(rc), utf8Path(path_) + ": " +
                                      std::string(what.empty() ? words(rc) : what) +
                                      "\nSQLite: " + detail);
}

void Database::exec(std::string_view sql) {
    char* message = nullptr;
    // Copied because sqlite3_exec needs a terminated string and a string_view need not end in one.
    const std::string s(sql);
    const int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &message);
    // The message is dropped, and fail reads the same error from the connection. Freeing null does
    // nothing.
    sqlite3_free(message);
    if (rc != SQLITE_OK) fail(rc);
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(const Database& db, std::string_view sql) : db_(db) {
    // The length is passed, so the view needs no terminator. Only the first statement in sql is
    // prepared, and any text after it is ignored.
    const int rc = sqlite3_prepare_v2(db.handle(), sql.data(), int(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) db.fail(rc);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::string_view utf8) {
    // An empty view may point nowhere, which SQLite would bind as NULL.
    const int rc = sqlite3_bind_text(stmt_, index, utf8.data() ? utf8.data() : "", int(utf8.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

Statement& Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) db_.fail(rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Reset before throwing so that the statement can be stepped again after the error.
    sqlite3_reset(stmt_);
    db_.fail(rc);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Bindings go back to NULL, so the next use must bind every parameter again.
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    if (!p) return {};
    return std::string(reinterpret_cast<const char*>(p),
                       std::size_t(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Errors are ignored because a destructor must not throw, which exec would. done_ is set only
    // once COMMIT has succeeded, so a failed commit is rolled back here too.
    if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec("COMMIT");
    done_ = true;
}

ReadTransaction::ReadTransaction(Database& db) : db_(db) {
    // A plain BEGIN is deferred: the read lock is taken at the first read, and no write lock at
    // all.
    db_.exec("BEGIN");
}

ReadTransaction::~ReadTransaction() {
    // Nothing was written, so nothing can be lost.
    sqlite3_exec(db_.handle(), "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace zel::storage
