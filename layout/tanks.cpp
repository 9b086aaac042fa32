/*
 * Turns the tanks tab's actions into store calls and into the texts the windows show. TankDesk
 * keeps the open tank's name and two copies of its inputs, each with a revision: saved_ is the
 * tank as the window read it, and stored_ is the tank as the store has it now. start(), refresh()
 * and each action update these copies together, and reload() re-reads the name list and brings
 * stored_ up to date after every change. Store faults are caught and returned as a TankOutcome
 * whose text comes from faultMessage(). write() saves inside one store transaction: it either
 * merges the user's changed fields over the stored tank or returns a question, which answer()
 * later settles.
 */
#include "layout/tanks.h"

#include <algorithm>

#include "calc/plansheet.h"
#include "calc/tankinputs.h"
#include "layout/controls.h"
#include "numrules/errors.h"
#include "storage/exchange.h"

namespace zel::layout {
namespace {

// Wraps a name in guillemets, the quoting every message here uses around file and tank names.
std::u16string quotedName(std::u16string_view name) {
    return u"«" + std::u16string(name) + u"»";
}

// The text messages show for a path: storage's UTF-8 form of it, decoded to UTF-16.
std::u16string fileName(const std::filesystem::path& path) {
    return fromUtf8(storage::utf8Path(path));
}

// The first field whose text a save refuses, said with its caption.
std::optional<std::u16string> refusedField(const TankInputs& current) {
    // Walks kTankFields in order, so the field reported is the earliest one with a problem;
    // kInputCaptions is indexed alongside it, so the two tables must keep the same order.
    for (std::size_t i = 0; i < kTankFields.size(); ++i) {
        const auto problem = inputProblem(kTankFields[i], current.texts[i], current.separator);
        if (!problem) continue;
        // shownCaption drops the caption's trailing tabs, so the quoted name has no layout
        // padding.
        return u"Поле «" + std::u16string(shownCaption(kInputCaptions[i])) + u"»: " +
               fromUtf8(*problem) + u" Аквариум не сохранён.";
    }
    return std::nullopt;
}

// A failed outcome: ok is false, the message is set, and there are no inputs to open and no
// question to ask.
TankOutcome refused(std::u16string message) {
    return {false, std::move(message), std::nullopt, std::nullopt};
}

}  // namespace

// Each listed fault gets its own sentence; Io, and any fault value without a returning case, falls
// through to the generic text at the end, which carries the error's own detail.
std::u16string faultMessage(const storage::StoreError& e, const std::filesystem::path& path) {
    const std::u16string file = quotedName(fileName(path));
    // The detail is used only by BadImport and by the generic text.
    const std::u16string detail = fromUtf8(e.what());
    switch (e.fault()) {
        case storage::Fault::Damaged:
            return u"Файл аквариумов " + file + u" повреждён и не читается.";
        case storage::Fault::Newer:
            return u"Файл аквариумов " + file +
                   u" записан более новой версией программы: его можно только читать. "
                   u"Изменения не сохранены.";
        case storage::Fault::Unreadable:
            return u"Файл аквариумов " + file +
                   u" записан более новой версией программы и не может быть прочитан.";
        case storage::Fault::Locked:
            return u"Файл аквариумов " + file +
                   u" занят другой программой. Изменения не сохранены; попробуйте ещё раз.";
        case storage::Fault::ReadOnly:
            return u"Нет права записи в " + file + u". Изменения не сохранены.";
        case storage::Fault::Full:
            return u"Диск заполнен: " + file + u" не записан. Изменения не сохранены.";
        case storage::Fault::OutOfMemory:
            return u"Не хватает памяти, чтобы прочитать или записать " + file +
                   u". Изменения не сохранены; закройте другие программы и попробуйте ещё раз.";
        // NameTaken and BadName concern the name the user typed, so these two messages leave the
        // file unnamed.
        case storage::Fault::NameTaken:
            return u"Аквариум с таким названием уже есть.";
        case storage::Fault::BadName:
            return u"Название аквариума не может быть пустым или содержать управляющие символы.";
        case storage::Fault::NoTank:
            return u"Этого аквариума больше нет в файле " + file + u".";
        case storage::Fault::NoEntry:
            return u"Этой записи журнала больше нет в файле " + file + u".";
        case storage::Fault::BadImport:
            return u"Файл не импортирован, ничего не изменено: " + detail;
        case storage::Fault::Io:
            break;
    }
    return u"Не удалось прочитать или записать " + file + u": " + detail;
}

// The store is built on the same path, waiting up to busyMs when the file is busy.
TankDesk::TankDesk(std::filesystem::path path, int busyMs)
    : path_(std::move(path)), store_(path_, busyMs) {}

TankOutcome TankDesk::failed(const storage::StoreError& e) const {
    return refused(faultMessage(e, path_));
}

// An Unreadable message with no detail, for actions refused at once because the desk is broken_.
TankOutcome TankDesk::unreadable() const {
    return failed(storage::StoreError(storage::Fault::Unreadable, ""));
}

// Clears the list first, so a broken or path-less desk shows an empty list. Only stored_ and
// storedRevision_ are refreshed; saved_ and revision_ keep what the window read, which is what
// changedElsewhere() compares against. If the open tank has vanished, all three are dropped.
void TankDesk::reload() {
    names_.clear();
    if (broken_ || path_.empty()) return;
    for (const storage::Tank& t : store_.tanks()) names_.push_back(t.name);
    if (open_) {
        if (const auto t = store_.find(*open_))
            stored_ = t->inputs, storedRevision_ = t->revision;
        else
            open_.reset(), saved_.reset(), stored_.reset();  // deleted or renamed elsewhere
    }
}

TankStart TankDesk::start() {
    TankStart s;
    // With no place for a file, the window starts empty and says nothing.
    if (path_.empty()) return s;
    try {
        // A damaged file moved aside at an earlier start, with no file made
        // since: said, so that the empty list is no surprise.
        if (const auto aside = store_.damagedBeside())
            s.problem = u"Файл аквариумов " + quotedName(fileName(path_)) +
                        u" был повреждён и сохранён под именем " + quotedName(fileName(*aside)) +
                        u"; новый файл будет создан при следующем сохранении.";
        // check() opens what is there; with no file there is nothing to check.
        if (store_.exists()) store_.check();
        (void)store_.changed();
        reload();
        // Reopens the last tank. The read copy and the stored copy get the same inputs and
        // revision, so the tank starts neither modified nor changed elsewhere.
        if (const auto last = store_.lastOpened()) {
            const auto t = store_.find(*last);
            open_ = t->name;
            saved_ = stored_ = t->inputs;
            revision_ = storedRevision_ = t->revision;
            s.inputs = t->inputs;
        }
    } catch (const storage::StoreError& e) {
        // Any fault at start leaves the list empty.
        names_.clear();
        // A damaged store is closed before its file is moved aside. If the move fails, the desk is
        // marked broken_, so nothing reads or writes the file again, and the move's own error is
        // appended to the message.
        if (e.fault() == storage::Fault::Damaged) {
            store_.close();
            s.problem = faultMessage(e, path_);
            try {
                const auto aside = storage::moveAside(path_);
                s.problem += u" Он сохранён под именем " + quotedName(fileName(aside)) +
                             u"; новый файл будет создан при следующем сохранении.";
            } catch (const storage::StoreError& moveFailed) {
                broken_ = true;
                s.problem += u" " + fromUtf8(moveFailed.what());
            }
        } else {
            // Only Unreadable breaks the desk; other faults, such as Locked, are reported, and
            // later actions try the store again.
            broken_ = e.fault() == storage::Fault::Unreadable;
            s.problem = faultMessage(e, path_);
        }
    }
    return s;
}

// False when no tank is open; the comparison uses the separator of the current fields.
bool TankDesk::modified(const TankInputs& current) const {
    return saved_ && !sameInputs(*saved_, current, current.separator);
}

// True only while both copies exist and differ.
bool TankDesk::changedElsewhere() const {
    return saved_ && stored_ && !sameInputs(*saved_, *stored_, saved_->separator);
}

std::u16string TankDesk::title(const TankInputs& current) const {
    return windowTitle(open_, modified(current), changedElsewhere());
}

std::u16string TankDesk::status(const TankInputs& current) const {
    std::u16string s = open_ ? u"Открыт аквариум " + quotedName(*open_) +
                                   (modified(current) ? u" (поля изменены, не сохранён)" : u"")
                             : std::u16string(u"Аквариум не открыт: поля не сохраняются.");
    s += u"\nФайл данных: " + (path_.empty() ? u"нет места для файла" : fileName(path_));
    return s;
}

bool TankDesk::refresh(const TankInputs& current, std::optional<TankInputs>* take) {
    // A broken or path-less desk never refreshes and reports no change.
    if (broken_ || path_.empty()) return false;
    try {
        if (!store_.changed()) return false;
        // Counts every change the store reports, even one that leaves the list as it was.
        ++generation_;
        // Copies taken before reload(), so the return value can tell whether anything the tab
        // shows moved.
        const auto names = names_;
        const auto open = open_;
        const auto stored = stored_;
        reload();
        // Saved elsewhere while nothing was typed here: the window follows.
        if (take && changedElsewhere() && !modified(current)) {
            saved_ = stored_;
            revision_ = storedRevision_;
            *take = stored_;
        }
        // True when the list, the open name (for example the tank was deleted elsewhere) or the
        // stored inputs changed.
        return names != names_ || open != open_ || stored != stored_;
    } catch (const storage::StoreError&) {
        // Said when the user next acts on the store.
        return false;
    }
}

TankOutcome TankDesk::open(std::u16string_view name) {
    try {
        const auto t = store_.find(name);
        // A missing tank goes through the same fault path, and so gets the same message, as the
        // store's own NoTank.
        if (!t) throw storage::StoreError(storage::Fault::NoTank, "no tank");
        open_ = t->name;
        saved_ = stored_ = t->inputs;
        revision_ = storedRevision_ = t->revision;
        // Recorded so that the next start() reopens this tank.
        store_.setLastOpened(t->name);
        return {true, {}, t->inputs, std::nullopt};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

namespace {

// A tank's inputs with the fields the user changed (`typed` against `read`,
// what the window read) put over `stored`, in the separator of `typed`.
TankInputs mergedInputs(const TankInputs& read, const TankInputs& typed, const TankInputs& stored) {
    // Example: the window read field A = 1 and B = 2; the user typed B = 3; another program saved
    // A = 9. Only B differs from the base, so the result is the stored copy (A = 9) with B = 3.
    const char16_t sep = typed.separator;
    // All three copies are converted to the typed separator, so texts compare as plain strings.
    const TankInputs base = inputsIn(read, sep);
    TankInputs out = inputsIn(stored, sep);
    for (std::size_t i = 0; i < out.texts.size(); ++i)
        if (typed.texts[i] != base.texts[i]) out.texts[i] = typed.texts[i];
    if (typed.mode != base.mode) out.mode = typed.mode;
    return out;
}

}  // namespace

// A plain save never overwrites without asking.
TankOutcome TankDesk::save(const TankInputs& current) {
    return write(current, false);
}

TankOutcome TankDesk::answer(Answer answer, const TankInputs& current) {
    switch (answer) {
        case Answer::Overwrite:
            return write(current, true);
        case Answer::TakeStored:
            // With no stored copy there is nothing to take: a default outcome, ok and with nothing
            // to open.
            if (!stored_) return {};
            // The read copy moves to the stored one, so the next save compares against what the
            // user now sees.
            saved_ = stored_;
            revision_ = storedRevision_;
            return {true, {}, stored_, std::nullopt};
        // Cancel changes nothing; write() had already updated stored_ when it asked.
        case Answer::Cancel:
            break;
    }
    return {};
}

TankOutcome TankDesk::write(const TankInputs& current, bool over) {
    // Refusals that need no store come first: no open tank, then a field the save refuses.
    if (!open_) return refused(u"Аквариум не открыт.");
    if (auto problem = refusedField(current)) return refused(std::move(*problem));
    try {
        // With no read copy, the current fields count as what was read, so nothing counts as
        // typed.
        const TankInputs read = saved_.value_or(current);
        std::optional<TankInputs> stored;
        std::optional<Question> question;
        // Starts as the whole current form, which is what is written when the tank has to be made
        // again.
        TankInputs written = current;
        // Read, compare and write in one transaction: a save elsewhere
        // between them cannot be lost.
        const storage::Tank now = store_.change(*open_, [&](std::optional<storage::Tank>& tank) {
            if (!tank) {
                // Deleted elsewhere: made again as the fields say.
                tank.emplace();
                tank->name = *open_;
                tank->inputs = current;
                return;
            }
            stored = tank->inputs;
            // Set inside the transaction, so the revision matches the inputs captured just above.
            storedRevision_ = tank->revision;
            // Saved since the window read it, and not to what it read.
            const bool elsewhere =
                tank->revision != revision_ && !sameInputs(read, tank->inputs, current.separator);
            const bool typed = !sameInputs(read, current, current.separator);
            // The user is asked only when both sides changed and this is not an Overwrite answer.
            if (elsewhere && typed && !over) {
                // The question lists what the store changed since the window read the tank.
                question = staleSave(*open_, changedFields(read, tank->inputs, current.separator));
                tank.reset();
                return;
            }
            // Overwrite reaches this line too, so it also writes only the typed fields over the
            // stored tank, keeping another program's changes to the other fields.
            written = mergedInputs(read, current, tank->inputs);
            if (sameInputs(written, tank->inputs, current.separator))
                tank.reset();  // nothing of the user's to write
            else
                tank->inputs = written;
        });
        if (question) {
            stored_ = stored;
            return {false, {}, std::nullopt, std::move(question)};
        }
        // After a write, both copies equal what was written, and both revisions take the new one.
        saved_ = stored_ = written;
        revision_ = storedRevision_ = now.revision;
        reload();
        TankOutcome out;
        // When the merge brought in fields from elsewhere, the window is told to open the merged
        // inputs.
        if (!sameInputs(written, current, current.separator)) out.open = written;
        return out;
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::saveAs(std::u16string_view name, const TankInputs& current) {
    // Checks run in this order: field problems, then a broken store, then no place for the file.
    if (auto problem = refusedField(current)) return refused(std::move(*problem));
    if (broken_) return unreadable();
    if (path_.empty())
        return refused(u"Нет места для файла аквариумов: задайте его параметром --data.");
    try {
        // The store may refuse the name, for example NameTaken or BadName.
        const storage::Tank t = store_.create(name, current);
        open_ = t.name;
        saved_ = stored_ = t.inputs;
        revision_ = storedRevision_ = t.revision;
        store_.setLastOpened(t.name);
        reload();
        // A default outcome: the window keeps its fields, which now match the saved tank.
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::rename(std::u16string_view from, std::u16string_view to) {
    try {
        // The new name as storage::tankName gives it; this is also what the open name becomes.
        const std::u16string name = storage::tankName(to);
        store_.rename(from, name);
        // Renaming the open tank keeps it open under its new name.
        if (open_ == from) open_ = name;
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::remove(std::u16string_view name) {
    try {
        // The removed tank is pushed onto removed_, so undoRemove() restores the most recent
        // removal first.
        removed_.push_back(store_.remove(name));
        // Removing the open tank closes it and drops both copies.
        if (open_ == name) {
            open_.reset();
            saved_.reset();
            stored_.reset();
        }
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::undoRemove() {
    if (removed_.empty()) return refused(u"Нечего возвращать.");
    try {
        store_.restore(removed_.back());
        // Popped only after the restore succeeds, so a failed restore can be tried again.
        removed_.pop_back();
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

// Leaves the open tank and both copies alone, so modified() then reports the fields as changed.
TankOutcome TankDesk::defaults(char16_t separator) {
    return {true, {}, designInputs(separator), std::nullopt};
}

// On a fault the message goes to `problem` when one is given, and the result is empty.
std::optional<std::string> TankDesk::exportText(std::u16string* problem) {
    try {
        return storage::exportTanks(store_.wholeTanks());
    } catch (const storage::StoreError& e) {
        if (problem) *problem = faultMessage(e, path_);
        return std::nullopt;
    }
}

TankOutcome TankDesk::importNames(const std::string& text, std::vector<std::u16string>* existing) {
    try {
        // Reads only: each parsed name is compared with names_ as last reloaded, and nothing is
        // written.
        for (const storage::Tank& t : storage::importTanks(text))
            if (std::find(names_.begin(), names_.end(), t.name) != names_.end())
                existing->push_back(t.name);
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::import(const std::string& text, bool replace) {
    // A broken store refuses imports before the text is parsed.
    if (broken_) return unreadable();
    try {
        store_.import(storage::importTanks(text), replace);
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

// Order matters: the state is reset, then every field gets its start text, then the tank's inputs
// are set over them.
void openInto(Form& form, const TankInputs& inputs) {
    form.s = State{};
    form.step = 0;
    setStartTexts(form);
    setInputs(form, inputs);
}

}  // namespace zel::layout
