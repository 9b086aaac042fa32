#include "layout/tanks.h"

#include <algorithm>

#include "calc/plansheet.h"
#include "calc/tankinputs.h"
#include "layout/controls.h"
#include "numrules/errors.h"
#include "storage/exchange.h"

namespace zel::layout {
namespace {

std::u16string quotedName(std::u16string_view name) {
    return u"«" + std::u16string(name) + u"»";
}

std::u16string fileName(const std::filesystem::path& path) {
    return fromUtf8(storage::utf8Path(path));
}

// The first field whose text a save refuses, said with its caption.
std::optional<std::u16string> refusedField(const TankInputs& current) {
    for (std::size_t i = 0; i < kTankFields.size(); ++i) {
        const auto problem = inputProblem(kTankFields[i], current.texts[i], current.separator);
        if (!problem) continue;
        const std::u16string_view caption = kInputCaptions[i];
        return u"Поле «" + std::u16string(caption.substr(0, caption.find(u'\t'))) + u"»: " +
               fromUtf8(*problem) + u" Аквариум не сохранён.";
    }
    return std::nullopt;
}

TankOutcome refused(std::u16string message) {
    return {false, std::move(message), std::nullopt};
}

}  // namespace

std::u16string faultMessage(const storage::StoreError& e, const std::filesystem::path& path) {
    const std::u16string file = quotedName(fileName(path));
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

TankDesk::TankDesk(std::filesystem::path path, int busyMs)
    : path_(std::move(path)), store_(path_, busyMs) {}

TankOutcome TankDesk::failed(const storage::StoreError& e) const {
    return refused(faultMessage(e, path_));
}

TankOutcome TankDesk::unreadable() const {
    return failed(storage::StoreError(storage::Fault::Unreadable, ""));
}

void TankDesk::reload() {
    names_.clear();
    if (broken_ || path_.empty()) return;
    for (const storage::Tank& t : store_.tanks()) names_.push_back(t.name);
    if (open_) {
        if (const auto t = store_.find(*open_))
            saved_ = t->inputs;
        else
            open_.reset(), saved_.reset();  // deleted or renamed elsewhere
    }
}

TankStart TankDesk::start() {
    TankStart s;
    if (path_.empty()) return s;
    try {
        // check() opens what is there; with no file there is nothing to check.
        if (store_.exists()) store_.check();
        (void)store_.changed();
        reload();
        if (const auto last = store_.lastOpened()) {
            const auto t = store_.find(*last);
            open_ = t->name;
            saved_ = t->inputs;
            s.inputs = t->inputs;
        }
    } catch (const storage::StoreError& e) {
        names_.clear();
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
            broken_ = e.fault() == storage::Fault::Unreadable;
            s.problem = faultMessage(e, path_);
        }
    }
    return s;
}

bool TankDesk::modified(const TankInputs& current) const {
    return saved_ && !sameInputs(*saved_, current, current.separator);
}

std::u16string TankDesk::title(const TankInputs& current) const {
    return windowTitle(open_, modified(current));
}

std::u16string TankDesk::status(const TankInputs& current) const {
    std::u16string s = open_ ? u"Открыт аквариум " + quotedName(*open_) +
                                   (modified(current) ? u" (поля изменены, не сохранён)" : u"")
                             : std::u16string(u"Аквариум не открыт: поля не сохраняются.");
    s += u"\nФайл данных: " + (path_.empty() ? u"нет места для файла" : fileName(path_));
    return s;
}

bool TankDesk::refresh() {
    if (broken_ || path_.empty()) return false;
    try {
        if (!store_.changed()) return false;
        const auto names = names_;
        const auto open = open_;
        const auto saved = saved_;
        reload();
        return names != names_ || open != open_ || saved != saved_;
    } catch (const storage::StoreError&) {
        // Said when the user next acts on the store.
        return false;
    }
}

TankOutcome TankDesk::open(std::u16string_view name) {
    try {
        const auto t = store_.find(name);
        if (!t) throw storage::StoreError(storage::Fault::NoTank, "no tank");
        open_ = t->name;
        saved_ = t->inputs;
        store_.setLastOpened(t->name);
        return {true, {}, t->inputs};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::save(const TankInputs& current) {
    if (!open_) return refused(u"Аквариум не открыт.");
    if (auto problem = refusedField(current)) return refused(std::move(*problem));
    try {
        if (!store_.find(*open_)) return saveAs(*open_, current);
        saved_ = store_.update(*open_, current).inputs;
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::saveAs(std::u16string_view name, const TankInputs& current) {
    if (auto problem = refusedField(current)) return refused(std::move(*problem));
    if (broken_) return unreadable();
    if (path_.empty())
        return refused(u"Нет места для файла аквариумов: задайте его параметром --data.");
    try {
        const storage::Tank t = store_.create(name, current);
        open_ = t.name;
        saved_ = t.inputs;
        store_.setLastOpened(t.name);
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::rename(std::u16string_view from, std::u16string_view to) {
    try {
        const std::u16string name = storage::tankName(to);
        store_.rename(from, name);
        if (open_ == from) open_ = name;
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::remove(std::u16string_view name) {
    try {
        removed_.push_back(store_.remove(name));
        if (open_ == name) {
            open_.reset();
            saved_.reset();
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
        removed_.pop_back();
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::defaults(char16_t separator) {
    return {true, {}, designInputs(separator)};
}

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
        for (const storage::Tank& t : storage::importTanks(text))
            if (std::find(names_.begin(), names_.end(), t.name) != names_.end())
                existing->push_back(t.name);
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

TankOutcome TankDesk::import(const std::string& text, bool replace) {
    if (broken_) return unreadable();
    try {
        store_.import(storage::importTanks(text), replace);
        reload();
        return {};
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
}

void openInto(Form& form, const TankInputs& inputs) {
    form.s = State{};
    form.step = 0;
    setStartTexts(form);
    setInputs(form, inputs);
}

}  // namespace zel::layout
