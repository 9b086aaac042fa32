/*
 * Implements the logbook tab and its entry editor as the Qt side of layout::LogView. The LogTab
 * constructor looks up every widget by name in the window's registry, sends button clicks and
 * table selections to the presenter, and filters the tab's typed fields through layout::logKey.
 * The presenter then calls back through the show* methods, which rewrite the table, settings
 * fields, chart and enabled states. Adding or editing an entry runs an EntryDialog whose Save
 * hands the entry to the presenter's store. Removing an entry happens only after a yes to the
 * confirmation box.
 */
#include "qt/logbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <tuple>

#include "layout/logbook.h"
#include "layout/logview.h"
#include "numrules/errors.h"
#include "qt/accessibility.h"
#include "qt/keys.h"
#include "qt/platform.h"
#include "qt/tanks.h"
#include "qt/uptake.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

// Builds a QString from the view's UTF-16 code units, using its length, so the view needs no
// terminating zero.
QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

std::u16string u(const QLineEdit* e) {
    return e->text().toStdU16String();
}

// The box shows plain text, so the message is never read as markup. No is the default button, so a
// bare Enter answers no.
bool askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, q(layout::kLogCaption), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The tab's and the editor's filtered fields take what is typed, pasted,
// dropped or brought back by undo through layout::logKey, as the window's
// own decimal fields take their keys through their rules.
void followLogKeys(const Registry& r, std::span<const layout::ControlRow> rows,
                   const std::function<char16_t()>& separator) {
    // Only Edit rows whose name layout::logKeyFiltered accepts get a rule; other rows keep Qt's
    // plain editing.
    for (const layout::ControlRow& row : rows) {
        if (row.kind != layout::Kind::Edit || !layout::logKeyFiltered(row.name)) continue;
        followKeyRules(r.get<QLineEdit>(QString::fromLatin1(row.name)),
                       [name = row.name, separator](std::u16string_view text, char16_t typed) {
                           return layout::logKey(name, text, typed, separator());
                       });
    }
}

}  // namespace

EntryDialog::EntryDialog(QWidget* parent, const QString& caption, const LogEntry& entry,
                         char16_t separator, std::function<bool(const LogEntry&)> accept)
    : QDialog(parent), id_(entry.id), separator_(separator) {
    setObjectName(QString::fromLatin1(layout::kEntryDialog));
    setWindowTitle(caption);
    setFixedSize(layout::kEntryDialogWidth, layout::kEntryDialogHeight);
    registry_.add(objectName(), this);
    buildWidgets(layout::entryRows(), registry_);
    nameByLabels(registry_, layout::kLogNamedBy);
    // This must come after buildWidgets, because the rule is attached to fields looked up in the
    // registry.
    followLogKeys(registry_, layout::entryRows(), [separator] { return separator; });

    // The fields are filled from entryIn's result for this separator, not from `entry` as it came
    // in.
    const LogEntry shown = entryIn(entry, separator);
    field(layout::kEntryDate)->setText(QString::fromStdString(shown.date));
    for (std::size_t t = 0; t < kTests; ++t)
        field(layout::kEntryTests[t])->setText(q(shown.tests[t]));
    field(layout::kEntryChange)->setText(q(shown.change));
    registry_.get<QComboBox>(layout::kEntryProduct)
        ->setCurrentIndex(layout::productItem(shown.product));
    registry_.get<QCheckBox>(layout::kEntrySkipped)->setChecked(shown.skipped);
    field(layout::kEntryExtra)->setText(q(shown.extraMl));
    field(layout::kEntryNote)->setText(q(shown.note));

    auto* ok = registry_.get<QPushButton>(layout::kEntryOk);
    ok->setDefault(true);
    // QDialog::accept runs only when `accept` takes the entry. A refused entry leaves the dialog
    // open with what the user typed.
    connect(ok, &QPushButton::clicked, this, [this, accept = std::move(accept)] {
        if (accept(this->entry())) QDialog::accept();
    });
    connect(registry_.get<QPushButton>(layout::kEntryCancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

QLineEdit* EntryDialog::field(const char* name) const {
    return registry_.get<QLineEdit>(QString::fromLatin1(name));
}

LogEntry EntryDialog::entry() const {
    LogEntry e;
    e.id = id_;
    e.separator = separator_;
    e.date = field(layout::kEntryDate)->text().toStdString();
    for (std::size_t t = 0; t < kTests; ++t) e.tests[t] = u(field(layout::kEntryTests[t]));
    e.change = u(field(layout::kEntryChange));
    // This maps back through productOfItem, the reverse of the productItem mapping used when the
    // combo box was filled.
    e.product =
        layout::productOfItem(registry_.get<QComboBox>(layout::kEntryProduct)->currentIndex());
    e.skipped = registry_.get<QCheckBox>(layout::kEntrySkipped)->isChecked();
    e.extraMl = u(field(layout::kEntryExtra));
    e.note = u(field(layout::kEntryNote));
    return e;
}

// By default the editor runs modally and counts as accepted on QDialog::Accepted; tests replace
// this with setEntryRun.
LogTab::LogTab(TForm2& window, layout::TankDesk& tanks)
    : QObject(&window),
      window_(window),
      desk_(std::make_unique<layout::LogDesk>(tanks)),
      entryRun_([](EntryDialog& d) { return d.exec() == QDialog::Accepted; }),
      confirmBox_(askYesNo),
      today_(localToday) {
    setObjectName(QStringLiteral("LogTab"));
    const Registry& r = window.controls();
    const auto control = [&r](const char* name) { return r.widget(QString::fromLatin1(name)); };
    // If a named widget is not of the cast type, its pointer stays null.
    status = qobject_cast<QLabel*>(control(layout::kLogStatus));
    table = qobject_cast<PickTable*>(control(layout::kLogTable));
    chart = dynamic_cast<ChartView*>(control(layout::kLogChart));
    chartPick = qobject_cast<QComboBox*>(control(layout::kLogChartPick));
    variant = qobject_cast<QComboBox*>(control(layout::kSetVariant));
    change = qobject_cast<QLineEdit*>(control(layout::kSetChange));
    changeDay = qobject_cast<QComboBox*>(control(layout::kSetChangeDay));
    for (std::size_t n = 0; n < kNutrients; ++n) {
        tap[n] = qobject_cast<QLineEdit*>(control(layout::kSetTap[n]));
        band[n] = qobject_cast<QLineEdit*>(control(layout::kSetBand[n]));
    }
    // Each button reports its click to the presenter, with the entry of the
    // row selected where it acts on one.
    using Click = void (*)(LogTab&);
    // Each tuple holds the control's name, the LogTab member that receives its pointer, and the
    // presenter call made on a click.
    const std::tuple<const char*, QPushButton * LogTab::*, Click> buttons[] = {
        {layout::kLogAdd, &LogTab::addButton, [](LogTab& t) { t.presenter().add(); }},
        {layout::kLogEdit, &LogTab::editButton,
         [](LogTab& t) { t.presenter().edit(t.selectedId()); }},
        {layout::kLogDelete, &LogTab::deleteButton,
         [](LogTab& t) { t.presenter().askRemove(t.selectedId()); }},
        {layout::kLogUndo, &LogTab::undoButton, [](LogTab& t) { t.presenter().undo(); }},
        {layout::kSetSave, &LogTab::saveButton,
         [](LogTab& t) { t.presenter().saveSettings(t.typedSettings()); }},
    };
    for (const auto& [name, button, click] : buttons) {
        this->*button = qobject_cast<QPushButton*>(control(name));
        // The click is a captureless function pointer, so capturing it by value costs nothing.
        connect(this->*button, &QPushButton::clicked, this, [this, click] { click(*this); });
    }
    // Every control but the status line waits for a tank.
    for (const layout::ControlRow& row : layout::logRows())
        if (row.kind != layout::Kind::Page && row.name != std::string_view(layout::kLogStatus))
            controls_.push_back(control(row.name));

    const auto& columns = layout::logColumns();
    table->setColumnCount(int(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        table->setHorizontalHeaderItem(int(c), new QTableWidgetItem(q(columns[c].heading)));
        table->setColumnWidth(int(c), columns[c].width);
    }
    // The status label uses the design fit only when the registry built it as a FitLabel.
    if (auto* fit = dynamic_cast<FitLabel*>(status)) fit->setFit(FitLabel::Fit::Design);

    followLogKeys(r, layout::logRows(), [this] { return separator(); });
    // A row that is chosen opens that row's entry in the editor.
    connect(table, &PickTable::chosen, this, [this] { presenter_->edit(selectedId()); });
    connect(table, &QTableWidget::itemSelectionChanged, this,
            [this] { presenter_->select(selectedId()); });
    connect(chartPick, &QComboBox::currentIndexChanged, this,
            [this](int index) { presenter_->pickChart(index); });
    // The presenter is built last, once desk_ and every widget pointer it may be shown through
    // have been set.
    uptake_ = new UptakePanel(window, *desk_);
    presenter_ =
        std::make_unique<layout::LogPresenter>(*desk_, static_cast<layout::LogView&>(*this));
}

// The destructor is defined here so that unique_ptr can destroy LogDesk and LogPresenter, which
// the header only forward-declares.
LogTab::~LogTab() = default;

char16_t LogTab::separator() const {
    return window_.form().separator();
}

// A current row alone is not enough. After clearSelection, currentRow can still be, say, 2 while
// no row is selected, and this returns 0.
std::int64_t LogTab::selectedId() const {
    const int row = table->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : table->item(row, 0);
    if (!item || !table->selectionModel()->isRowSelected(row, QModelIndex())) return 0;
    return item->data(Qt::UserRole).toLongLong();
}

TankSettings LogTab::typedSettings() const {
    TankSettings s;
    s.separator = separator();
    // Variants count from 1 while combo indices count from 0: variant 1 is index 0. showSettings
    // makes the reverse shift.
    s.variant = variant->currentIndex() + 1;
    s.changePercent = u(change);
    s.changeDay = changeDay->currentIndex();
    for (std::size_t n = 0; n < kNutrients; ++n) {
        s.tap[n] = u(tap[n]);
        s.band[n] = u(band[n]);
    }
    return s;
}

void LogTab::showRows(const std::vector<layout::LogRow>& rows, std::int64_t select) {
    // The blocker keeps clearContents, clearSelection and selectRow from emitting
    // itemSelectionChanged, so rebuilding the table never reports a selection to the presenter.
    const QSignalBlocker block(table);
    const auto& columns = layout::logColumns();
    table->clearContents();
    table->setRowCount(int(rows.size()));
    table->clearSelection();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t c = 0; c < rows[i].cells.size(); ++c) {
            auto* item = new QTableWidgetItem(q(rows[i].cells[c]));
            // Number columns are right-aligned and the others left-aligned, both centred
            // vertically.
            item->setTextAlignment((columns[c].number ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            // The entry the row shows: what a click on it means.
            if (c == 0) item->setData(Qt::UserRole, qlonglong(rows[i].id));
            table->setItem(int(i), int(c), item);
        }
        // A `select` of 0 selects no row, matching selectedId's 0 for none.
        if (select && rows[i].id == select) table->selectRow(int(i));
    }
}

void LogTab::showSettings(const TankSettings& s) {
    variant->setCurrentIndex(s.variant - 1);
    change->setText(q(s.changePercent));
    changeDay->setCurrentIndex(s.changeDay);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        tap[n]->setText(q(s.tap[n]));
        band[n]->setText(q(s.band[n]));
    }
}

void LogTab::showChart(const Chart& shown) {
    chart->setChart(shown);
}

void LogTab::showState(const layout::LogState& s) {
    status->setText(q(s.status));
    // Edit and Delete are set after the loop, so being picked decides them even though they are
    // also in controls_.
    for (QWidget* w : controls_) w->setEnabled(s.open);
    editButton->setEnabled(s.picked);
    deleteButton->setEnabled(s.picked);
    undoButton->setEnabled(s.canUndo);
}

void LogTab::showUptake(int nutrient) {
    uptake_->show(nutrient);
}

void LogTab::showError(const std::u16string& text) {
    // Over the entry editor while it is open.
    QWidget* over = QApplication::activeModalWidget();
    window_.showErrorBox(over ? over : &window_, q(layout::kLogCaption), q(text));
}

void LogTab::openEditor(const std::u16string& caption, const LogEntry& entry) {
    // The dialog lives on the stack for the length of one run; Save sends the entry through
    // presenter_->store.
    EntryDialog dialog(&window_, q(caption), entry, separator(),
                       [this](const LogEntry& e) { return presenter_->store(e); });
    entryRun_(dialog);
}

void LogTab::confirmRemove(std::int64_t id, const std::u16string& text) {
    // The entry is removed only when the box answers yes; a no leaves the logbook unchanged.
    if (confirmBox_(&window_, q(text))) presenter_->remove(id);
}

}  // namespace zel::ui
