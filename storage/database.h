#pragma once
// The SQLite C API behind small types: a Database (one connection and how
// it was opened), a Statement (a prepared statement, bound by index,
// stepped, reset; finalized when it goes), a Transaction (begun when made,
// rolled back unless committed) and a ReadTransaction (one moment of the
// file for several reads). Every failure is a StoreError that says what
// kind of fault it was, so that a window and the command line can each say
// it in their own words: its text is the file, what failed in words and, on
// a second line, SQLite's own words; never the SQL. No toolkit in here.
//
//   Database db = Database::open("tanks.db", Database::Access::Create);
//   Transaction t(db);
//   Statement s(db, "INSERT INTO meta(key, value) VALUES(?, ?)");
//   s.bind(1, "k").bind(2, "v").run();
//   t.commit();

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zel::storage {

enum class Fault {
    Damaged,      // not a database, cut off, or failing its integrity check
    Newer,        // written by a newer program: read only here
    Unreadable,   // written by a program so new that this one cannot read it
    Locked,       // another program held it past the busy timeout
    ReadOnly,     // the file or its folder cannot be written
    Full,         // the disk is full
    Io,           // any other failure to read or write the file
    OutOfMemory,  // too little memory to read or write it
    NoTank,       // no tank of that name
    NoEntry,      // no logbook entry of that id in that tank
    NameTaken,    // a tank of that name exists already
    BadName,      // empty, or holding a control character
    BadImport,    // an import file that is not the format, or holds a bad value
};

class StoreError : public std::runtime_error {
  public:
    StoreError(Fault fault, const std::string& what) : std::runtime_error(what), fault_(fault) {}
    Fault fault() const { return fault_; }

  private:
    Fault fault_;
};

class Database {
  public:
    enum class Access {
        ReadOnly,   // the file must exist; nothing is written
        ReadWrite,  // the file must exist
        Create,     // made when missing
    };

    // Opens with foreign keys on, a busy timeout of `busyMs`, the rollback
    // journal deleted after each transaction and a full sync at each commit.
    // Raises StoreError (Io when a ReadOnly or ReadWrite file is missing).
    static Database open(const std::filesystem::path& path, Access access, int busyMs = 5000);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Runs statements that return nothing.
    void exec(std::string_view sql);
    std::int64_t lastInsertId() const;
    // Rows changed by the last statement.
    int changes() const;
    bool readOnly() const { return readOnly_; }
    const std::filesystem::path& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // The fault behind SQLite's result code `rc`: the file, what failed in
    // words (the fault's own when `what` is empty) and SQLite's message on
    // a second line.
    [[noreturn]] void fail(int rc, std::string_view what = {}) const;

  private:
    Database(sqlite3* db, std::filesystem::path path, bool readOnly)
        : db_(db), path_(std::move(path)), readOnly_(readOnly) {}
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    bool readOnly_ = false;
};

class Statement {
  public:
    Statement(const Database& db, std::string_view sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1, as in the SQL's "?".
    Statement& bind(int index, std::string_view utf8);
    Statement& bind(int index, std::int64_t value);
    Statement& bindNull(int index);
    // The next row: true while there is one.
    bool step();
    // Steps to the end, for a statement that returns no rows.
    void run();
    void reset();

    // Columns count from 0. A NULL reads as "" or 0.
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

  private:
    const Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Transaction {
  public:
    // BEGIN IMMEDIATE: the write lock is taken at once, so two programs that
    // save at the same time wait for each other instead of failing midway.
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

  private:
    Database& db_;
    bool done_ = false;
};

// A read that sees the file as one moment: what another program saves
// meanwhile comes after it. Also on a file this program only reads.
class ReadTransaction {
  public:
    explicit ReadTransaction(Database& db);
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    ~ReadTransaction();

  private:
    Database& db_;
};

// A file name as SQLite and the messages take it: UTF-8.
std::string utf8Path(const std::filesystem::path& path);

}  // namespace zel::storage
