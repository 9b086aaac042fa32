#pragma once
// The user's tanks in one database file. A Store names its file and opens
// it only when there is something to read or write: with no file, reading
// finds no tanks and writes nothing anywhere; the first save makes the file
// (and its folder). Everything it says goes through StoreError's faults.
//
//   Store s("/home/me/.local/share/zelcalc/zelcalc.db");
//   s.tanks()                         -> {}   (no file: none made)
//   s.create(u"Нано", designInputs(u','));   // the file is made now
//   s.find(u"Нано")->inputs.texts[0]  -> u"100"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/bottles.h"
#include "calc/logbook.h"
#include "calc/tankinputs.h"
#include "storage/database.h"

namespace zel::storage {

struct Tank {
    std::u16string name;
    TankInputs inputs;
    std::string created;  // ISO 8601 in UTC, 2026-12-14T09:30:00Z
    std::string updated;
    // One up with every change of the tank (its inputs, mode, settings or
    // name; not its logbook), 1 when it is made: a face that compares it
    // with the one it last read knows whether another program saved since.
    std::int64_t revision = 0;
    // The tank's settings (the defaults when none were saved), and its
    // logbook by date: the logbook only where a tank is taken whole
    // (remove(), wholeTanks()), empty in tanks() and find().
    TankSettings settings;
    std::vector<LogEntry> log;

    friend bool operator==(const Tank&, const Tank&) = default;
};

// The faults of a tank that is not there and of a name in use, in the
// words every face says them.
StoreError noTank(std::u16string_view name);
StoreError nameTaken(std::u16string_view name);

// A tank's name as kept: blanks at both ends trimmed (any Unicode space).
// Raises BadName for an empty name or one with a control character.
std::u16string tankName(std::u16string_view typed);

class Store {
  public:
    enum class Use {
        ReadWrite,  // reads, and saves
        Read,       // reads only: the file is opened read-only and no journal
                    // is ever written beside it; a save is a program error
    };
    // busyMs: how long a save waits for another program's save to end.
    explicit Store(std::filesystem::path path, int busyMs = 5000, Use use = Use::ReadWrite);

    const std::filesystem::path& path() const { return path_; }
    // Whether the file exists now. Raises ReadOnly (no permission) or Io
    // (a folder on the way that is a file) when its place cannot be
    // reached: that is not a missing file.
    bool exists() const;
    // Opens the file if it exists (never makes it; no file is no fault),
    // checking that it is a sound database of a schema this program reads:
    // raises Damaged (not a database, cut short, or failing its integrity
    // check: the only fault that says the file itself is bad) or
    // Unreadable. A newer schema opens read-only. A failure to read (Io,
    // OutOfMemory, ReadOnly, Locked) is raised as itself: the file may be
    // sound, and nothing may move it aside. A file replaced on disk since
    // (a backup put back) is opened again by the next read or save.
    void check();
    // The newest FILE.damaged-* that moveAside() left beside the file,
    // when the file itself is missing or empty: what a start says once.
    std::optional<std::filesystem::path> damagedBeside() const;
    // Whether saving is refused because a newer program wrote the file.
    bool readOnly();

    // Every tank, by name.
    std::vector<Tank> tanks();
    std::optional<Tank> find(std::u16string_view name);

    // Each raises StoreError; a failed change leaves the file as it was.

    // Reads, edits and writes the tank of that name in one transaction that
    // holds the write lock throughout, so that no other save can fall
    // between the read and the write. `edit` gets the tank as stored (its
    // logbook left out), or nothing when there is none, and leaves:
    // - nothing: nothing is written (and the tank as stored is returned,
    //   or an empty Tank when there is none);
    // - a tank where there was none: it is made under its own name (as
    //   tankName() keeps it; NameTaken when that name is in use);
    // - a tank where there was one: its name, inputs and settings are
    //   written whole, its revision goes one up and it is marked updated.
    // The day of the plan is the store's: whatever `edit` leaves there, it
    // becomes today when the inputs, the mode or the variant change. An
    // exception from `edit` writes nothing and passes through as it was.
    // Returns the tank as stored.
    Tank change(std::u16string_view name,
                const std::function<void(std::optional<Tank>& tank)>& edit);
    // A new tank: NameTaken when the name exists.
    Tank create(std::u16string_view name, const TankInputs& inputs);
    // New inputs for a tank: NoTank when there is none of that name.
    Tank update(std::u16string_view name, const TankInputs& inputs);
    // NoTank, NameTaken (renaming to its own name changes nothing).
    void rename(std::u16string_view from, std::u16string_view to);
    // Removes the tank and returns it whole (settings and logbook), for
    // restore().
    Tank remove(std::u16string_view name);
    // Puts back a removed tank as it was, its settings and logbook (entries
    // keep their ids) with it: NameTaken when its name is in use.
    void restore(const Tank& tank);
    // Adds the tanks with their settings and logbooks (all or nothing):
    // NameTaken for a name in use unless `replace`, which then overwrites
    // that tank, its settings and its logbook.
    void import(const std::vector<Tank>& tanks, bool replace);
    // Every tank whole, by name, for an export.
    std::vector<Tank> wholeTanks();

    // A tank's settings: NoTank. Saving them also marks the tank updated.
    TankSettings settings(std::u16string_view tank);
    void setSettings(std::u16string_view tank, const TankSettings& settings);

    // A tank's logbook by date, then in the order the entries were added;
    // `from` and `to` (YYYY-MM-DD, either may be empty) bound the dates,
    // both included. NoTank.
    std::vector<LogEntry> log(std::u16string_view tank, std::string_view from = {},
                              std::string_view to = {});
    // Adds an entry and returns it with its new id. NoTank.
    LogEntry addEntry(std::u16string_view tank, const LogEntry& entry);
    // Replaces the entry of that id: NoTank, NoEntry (no such entry in that tank).
    void updateEntry(std::u16string_view tank, const LogEntry& entry);
    // Removes the entry and returns it, for restoreEntry(). NoTank, NoEntry.
    LogEntry removeEntry(std::u16string_view tank, std::int64_t id);
    // Puts a removed entry back with its id, which no entry added meanwhile
    // has taken: an id is never given twice. NoTank.
    void restoreEntry(std::u16string_view tank, const LogEntry& entry);
    // Adds the entries (all or nothing) and returns them with their ids. NoTank.
    std::vector<LogEntry> addEntries(std::u16string_view tank,
                                     const std::vector<LogEntry>& entries);

    // The bottles, one of each product for all tanks, in the products'
    // order; none before the first is opened.
    std::vector<Bottle> bottles();
    // A new bottle of its product, replacing the one there was. A bottle
    // bottleProblem() refuses is a program error (std::invalid_argument):
    // the faces check it first.
    void openBottle(const Bottle& bottle);

    // Adds the entries `decide` returns for the tank as stored, its
    // logbook with it, in one transaction that holds the write lock from
    // the read to the write (the day's doses recorded given against the
    // logbook as it is, not as it was a moment before). Returns them with
    // their ids. NoTank; an exception from `decide` writes nothing.
    std::vector<LogEntry> addEntries(
        std::u16string_view tank, const std::function<std::vector<LogEntry>(const Tank&)>& decide);

    // The tank the user opened last, when it still exists; remembering it
    // writes only to an existing file and ignores a failure.
    std::optional<std::u16string> lastOpened();
    void setLastOpened(std::u16string_view name);

    // Whether another connection changed the file since the last call (a
    // file made or removed counts); the first call says true.
    bool changed();

    // For tests: the clock of the tanks' time stamps.
    void setClock(std::chrono::sys_seconds (*now)()) { now_ = now; }
    // Closes the file (another test may then replace it).
    void close() { db_.reset(); }

  private:
    // change(); `settingsSaved` writes the settings even where they are
    // the defaults a tank without any reads.
    Tank write(std::u16string_view name, const std::function<void(std::optional<Tank>& tank)>& edit,
               bool settingsSaved);
    Database& reader();
    Database& open(Database::Access access);
    Database& writer();
    // Whether the file is open, after closing it when it was replaced on disk.
    bool opened();
    std::chrono::sys_seconds clock() const;
    std::string stamp() const;

    std::filesystem::path path_;
    int busyMs_;
    Use use_;
    std::optional<Database> db_;
    // The open file's device and inode, to tell a file replaced on disk.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> identity_;
    bool readOnly_ = false;
    std::int64_t dataVersion_ = -1;
    bool existed_ = false;
    std::chrono::sys_seconds (*now_)() = nullptr;
};

// Moves a damaged file aside as FILE.damaged-YYYYMMDD-HHMMSS (local time;
// a second file in the same second gets -2, -3, ...), its journal beside it,
// and returns its new name. Never deletes or overwrites anything. Raises Io.
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace zel::storage
