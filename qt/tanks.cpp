/*
 * Connects the window's tank tab to layout::TankDesk, which keeps the saved tanks and decides
 * every operation; this class asks the user, reports results and keeps the list and buttons
 * current. The dialogs are called through members initialised with askName, askYesNo, askFile and
 * askQuestion. Each button action calls the desk and passes its outcome to done, which answers the
 * desk's questions, reports problems and opens inputs. The action then refills the list and calls
 * showState for the title, status and buttons. attach must run before the list, status and buttons
 * are used; the constructor already ties the inputs and mode buttons to showState.
 */
#include "qt/tanks.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "layout/tanks.h"
#include "qt/controls.h"
#include "qt/exports.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

// Takes the size explicitly, so the view needs no terminating null.
QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

std::optional<QString> askName(QWidget* parent, const QString& prompt, const QString& text) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(q(layout::kTanksCaption));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    // The prompt quotes a name the user typed: shown as it is, never as markup.
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(text);
    // Cancel gives nothing, which differs from an accepted empty name.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

bool askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, q(layout::kTanksCaption), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // With No as the default, pressing Enter never confirms.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Returns the index of the answer clicked; the last answer takes the reject role, so Escape picks
// it. With three answers, clicking the second gives 1, and closing without any click gives 2.
int askQuestion(QWidget* parent, const layout::Question& question) {
    QMessageBox box(QMessageBox::Question, q(question.caption), q(question.text),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> buttons;
    for (std::size_t i = 0; i < question.answers.size(); ++i)
        buttons.push_back(box.addButton(q(question.answers[i]), i + 1 == question.answers.size()
                                                                    ? QMessageBox::RejectRole
                                                                    : QMessageBox::AcceptRole));
    box.exec();
    const auto at = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return at == buttons.end() ? int(buttons.size()) - 1 : int(at - buttons.begin());
}

QString askFile(QWidget* parent, bool save, const QString& suggested) {
    const QString filter = q(layout::kExchangeFilterName);
    return save
               ? QFileDialog::getSaveFileName(parent, q(layout::kExportCaption), suggested, filter)
               : QFileDialog::getOpenFileName(parent, q(layout::kImportCaption), suggested, filter);
}

// An import file is a few kilobytes; anything near this is not one.
constexpr qint64 kLargestImport = 64 * 1024 * 1024;

// Known errno values become Russian phrases; any other shows its number.
QString readFailure(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("такого файла нет");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет прав на чтение");
        case EISDIR:
            return QStringLiteral("это папка, а не файл");
        case EFBIG:
            return QStringLiteral("файл слишком велик для файла аквариумов");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        default:
            return QStringLiteral("ошибка чтения (код %1)").arg(error);
    }
}

// The whole file, or why not:
//   readWhole("/tmp/none.json", &why) -> nothing, why "Не удалось прочитать «/tmp/none.json»:
//   такого файла нет"
std::optional<std::string> readWhole(const QString& path, QString* why) {
    // Encoded as the file system expects, for the POSIX open below.
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [&](int error) {
        *why = QStringLiteral("Не удалось прочитать «%1»: %2").arg(path, readFailure(error));
        return std::nullopt;
    };
    // O_CLOEXEC keeps the descriptor from child processes; O_NOCTTY stops a terminal device from
    // becoming the controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failed(errno);
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal is retried, not reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved first, because close may change it.
            const int error = errno;
            ::close(fd);
            return failed(error);
        }
        if (n == 0) break;
        text.append(buf, std::size_t(n));
        // Checked after each chunk, which also works for pipes whose size is unknown: reading
        // stops at most one buffer past the limit.
        if (qint64(text.size()) > kLargestImport) {
            ::close(fd);
            return failed(EFBIG);
        }
    }
    ::close(fd);
    return text;
}

}  // namespace

// Parented to the window, so Qt deletes it with the window.
TankTab::TankTab(TForm2& window, std::filesystem::path storePath)
    : QObject(&window),
      window_(window),
      desk_(std::make_unique<layout::TankDesk>(std::move(storePath))),
      nameDialog_(askName),
      confirmBox_(askYesNo),
      fileDialog_(askFile),
      questionBox_(askQuestion) {
    setObjectName(QStringLiteral("TankTab"));
    // The title follows every change of what a save would keep: the five
    // inputs and the mode (after their own handlers, connected earlier).
    for (Field f : kTankFields)
        connect(window.edit(f), &QLineEdit::textChanged, this, &TankTab::showState);
    for (QRadioButton* b : {window.RzRadioButton1, window.RzRadioButton2, window.RzRadioButton3})
        connect(b, &QRadioButton::toggled, this, &TankTab::showState);
}

TankTab::~TankTab() = default;

// Safe to call more than once: once the list is found, later calls return at once.
void TankTab::attach() {
    if (list) return;
    const Registry& r = window_.controls();
    const auto control = [&r](const char* name) { return r.widget(QString::fromLatin1(name)); };
    list = qobject_cast<PickList*>(control(layout::kTankList));
    status = qobject_cast<QLabel*>(control(layout::kTankStatus));
    // Each button with its action, as layout/tanks.h names them.
    struct Button {
        const char* name;
        // Pointers to the member fields and slots, so one loop finds, stores and connects every
        // button.
        QPushButton* TankTab::*button;
        void (TankTab::*action)();
    };
    const Button buttons[] = {
        {layout::kTankOpen, &TankTab::openButton, &TankTab::openSelected},
        {layout::kTankSave, &TankTab::saveButton, &TankTab::save},
        {layout::kTankSaveAs, &TankTab::saveAsButton, &TankTab::saveAs},
        {layout::kTankRename, &TankTab::renameButton, &TankTab::rename},
        {layout::kTankDelete, &TankTab::deleteButton, &TankTab::remove},
        {layout::kTankUndo, &TankTab::undoButton, &TankTab::undoRemove},
        {layout::kTankDefaults, &TankTab::defaultsButton, &TankTab::defaults},
        {layout::kTankExport, &TankTab::exportButton, &TankTab::exportTanks},
        {layout::kTankImport, &TankTab::importButton, &TankTab::importTanks},
    };
    for (const Button& b : buttons) {
        // Stores the button found by name into its member, which showState enables later.
        this->*b.button = qobject_cast<QPushButton*>(control(b.name));
        connect(this->*b.button, &QPushButton::clicked, this, b.action);
    }

    // The status line names the file: it keeps the design's size and wraps.
    if (auto* fit = dynamic_cast<FitLabel*>(status)) fit->setFit(FitLabel::Fit::Design);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Choosing an item in the list opens it as the Open button does.
    connect(list, &PickList::chosen, this, &TankTab::openSelected);
    connect(list, &QListWidget::itemSelectionChanged, this, &TankTab::showState);
    fillList();
    showState();
}

void TankTab::start() {
    const layout::TankStart s = desk_->start();
    // A start problem waits for shown(), since no window is on screen to carry the box yet.
    startProblem_ = s.problem;
    if (s.inputs) {
        layout::openInto(window_.form(), *s.inputs);
        window_.selectMode(s.inputs->mode);
    }
    fillList();
    showState();
}

void TankTab::shown() {
    if (startProblem_.empty()) return;
    // Once the window stands, so that the box has it to stand over.
    QTimer::singleShot(0, this, [this, text = q(startProblem_)] { fail(text); });
    startProblem_.clear();
}

void TankTab::tick() {
    std::optional<TankInputs> take;
    // refresh reports whether the stored names changed and fills take when the fields should
    // follow a save made elsewhere.
    if (desk_->refresh(current(), &take)) fillList();
    // Saved elsewhere while nothing was typed here: the fields follow.
    if (take) openInputs(*take);
    showState();
}

TankInputs TankTab::current() const {
    return inputsOf(window_.form(), window_.mode());
}

std::optional<std::u16string> TankTab::selected() const {
    if (!list) return std::nullopt;
    const QListWidgetItem* item = list->currentItem();
    // A current item that is not selected counts as no selection.
    if (!item || !item->isSelected()) return std::nullopt;
    // The name comes from UserRole, set by fillList, not from the item's shown text.
    return item->data(Qt::UserRole).toString().toStdU16String();
}

void TankTab::openInputs(const TankInputs& inputs) {
    layout::openInto(window_.form(), inputs);
    window_.selectMode(inputs.mode);
    // The first pass fills the doses, the second the rises that read them.
    window_.Timer1Timer();
    window_.Timer1Timer();
    showState();
}

bool TankTab::done(const layout::TankOutcome& outcome) {
    if (outcome.question) {
        const int answer = questionBox_(&window_, *outcome.question);
        // The desk's reply to an answer may ask again; each question is answered in turn, and the
        // last outcome's ok is returned.
        return done(desk_->answer(layout::Answer(answer), current()));
    }
    if (!outcome.ok) fail(q(outcome.problem));
    // Inputs open only on success.
    if (outcome.ok && outcome.open) openInputs(*outcome.open);
    return outcome.ok;
}

void TankTab::fail(const QString& text) {
    window_.showErrorBox(q(layout::kTanksCaption), text);
}

void TankTab::openSelected() {
    const auto name = selected();
    if (!name) return;
    done(desk_->open(*name));
    fillList();
    showState();
}

void TankTab::save() {
    // With no tank open, Save asks for a name as Save As does.
    if (!desk_->openName()) {
        saveAs();
        return;
    }
    done(desk_->save(current()));
    fillList();
    showState();
}

void TankTab::saveAs() {
    const auto name = nameDialog_(&window_, q(layout::kAskNewName), QString());
    if (!name) return;
    done(desk_->saveAs(name->toStdU16String(), current()));
    fillList(true);
    showState();
}

void TankTab::rename() {
    const auto from = selected();
    if (!from) return;
    const auto to = nameDialog_(&window_, q(layout::askRename(*from)), q(*from));
    if (!to) return;
    done(desk_->rename(*from, to->toStdU16String()));
    fillList(true);
    showState();
}

void TankTab::remove() {
    const auto name = selected();
    if (!name || !confirmBox_(&window_, q(layout::confirmDelete(*name)))) return;
    done(desk_->remove(*name));
    fillList();
    showState();
}

void TankTab::undoRemove() {
    done(desk_->undoRemove());
    fillList(true);
    showState();
}

void TankTab::defaults() {
    // The form's separator goes to the desk; only an outcome that opens inputs updates the fields
    // and state here.
    done(desk_->defaults(window_.form().separator()));
}

void TankTab::exportTanks() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = fileDialog_(&window_, true, QDir(folder).filePath(q(layout::kExportFileName)));
    if (path.isEmpty()) return;
    // A name without a suffix gains ".json": "plans" becomes "plans.json", while "t.txt" stays as
    // it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".json");
    std::u16string problem;
    const std::optional<std::string> text = desk_->exportText(&problem);
    if (!text) {
        fail(q(problem));
        return;
    }
    // Whole or not at all: a failure leaves an earlier export as it was.
    if (const auto failure = saveWhole(path, QByteArray::fromStdString(*text)))
        fail(cannotSave(path, *failure));
}

void TankTab::importTanks() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = fileDialog_(&window_, false, folder);
    if (path.isEmpty()) return;
    QString why;
    const std::optional<std::string> text = readWhole(path, &why);
    if (!text) {
        fail(why);
        return;
    }
    std::vector<std::u16string> existing;
    // The first pass only lists the file's names already in the store. A failure stops the import
    // here, and so does a desk question whose final outcome fails.
    if (!done(desk_->importNames(*text, &existing))) return;
    // Names in use: replace them all, or import nothing.
    if (!existing.empty() && !confirmBox_(&window_, q(layout::confirmReplace(existing)))) return;
    // Tells the desk whether replacing the existing names was confirmed.
    done(desk_->import(*text, !existing.empty()));
    fillList();
    showState();
}

void TankTab::fillList(bool byUser) {
    if (!list) return;
    // Worked out before listed_ is replaced and the list cleared, because it compares the old
    // names with the new and reads the current selection.
    const auto select =
        layout::listSelection(listed_, desk_->names(), selected(), desk_->openName(), byUser);
    listed_ = desk_->names();
    // Blocks itemSelectionChanged, which would otherwise call showState on every clear and
    // setCurrentItem.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::u16string& name : desk_->names()) {
        auto* item = new QListWidgetItem(q(name), list);
        item->setData(Qt::UserRole, q(name));
        if (select == name) list->setCurrentItem(item);
    }
}

void TankTab::showState() {
    const TankInputs now = current();
    // The title follows even before attach; the rest needs the tab's controls.
    window_.setWindowTitle(q(desk_->title(now)));
    if (!list) return;
    status->setText(q(desk_->status(now)));
    const bool picked = selected().has_value();
    // Open, Rename and Delete act on the selected name; Undo follows the desk's canUndo.
    for (QPushButton* b : {openButton, renameButton, deleteButton}) b->setEnabled(picked);
    undoButton->setEnabled(desk_->canUndo());
}

}  // namespace zel::ui
