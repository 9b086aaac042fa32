#include "qt/logbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "layout/logbook.h"
#include "numrules/errors.h"
#include "qt/accessibility.h"
#include "qt/keys.h"
#include "qt/tanks.h"
#include "qt/uptake.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

std::u16string u(const QLineEdit* e) {
    return e->text().toStdU16String();
}

Date localToday() {
    const QDate d = QDate::currentDate();
    using namespace std::chrono;
    return sys_days(
        year_month_day(year(d.year()), month(unsigned(d.month())), day(unsigned(d.day()))));
}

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
    followLogKeys(registry_, layout::entryRows(), [separator] { return separator; });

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
    e.product =
        layout::productOfItem(registry_.get<QComboBox>(layout::kEntryProduct)->currentIndex());
    e.skipped = registry_.get<QCheckBox>(layout::kEntrySkipped)->isChecked();
    e.extraMl = u(field(layout::kEntryExtra));
    e.note = u(field(layout::kEntryNote));
    return e;
}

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
    struct Button {
        const char* name;
        QPushButton* LogTab::*button;
        void (LogTab::*action)();
    };
    const Button buttons[] = {
        {layout::kLogAdd, &LogTab::addButton, &LogTab::addEntry},
        {layout::kLogEdit, &LogTab::editButton, &LogTab::editEntry},
        {layout::kLogDelete, &LogTab::deleteButton, &LogTab::removeEntry},
        {layout::kLogUndo, &LogTab::undoButton, &LogTab::undoRemove},
        {layout::kSetSave, &LogTab::saveButton, &LogTab::saveSettings},
    };
    for (const Button& b : buttons) {
        this->*b.button = qobject_cast<QPushButton*>(control(b.name));
        connect(this->*b.button, &QPushButton::clicked, this, b.action);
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
    if (auto* fit = dynamic_cast<FitLabel*>(status)) fit->setFit(FitLabel::Fit::Design);

    followLogKeys(r, layout::logRows(), [this] { return separator(); });
    connect(table, &PickTable::chosen, this, &LogTab::editEntry);
    connect(table, &QTableWidget::itemSelectionChanged, this, &LogTab::showState);
    connect(chartPick, &QComboBox::currentIndexChanged, this, &LogTab::showChart);
    uptake_ = new UptakePanel(window, *desk_);
}

LogTab::~LogTab() = default;

char16_t LogTab::separator() const {
    return window_.form().separator();
}

void LogTab::refresh() {
    const std::int64_t keep = selected() ? selected()->id : 0;
    followed_ = window_.tankDesk().openName();
    done(desk_->reload(separator(), today_()));
    fillTable(keep);
    fillSettings();
    showChart();
    showState();
}

std::optional<TankCharts> LogTab::printedCharts() {
    // A desk of its own: the tab keeps what it shows, and the page takes
    // what another window may have logged since.
    layout::LogDesk fresh(window_.tankDesk());
    if (!done(fresh.reload(separator(), today_())) || !fresh.tank()) return std::nullopt;
    TankCharts out{*fresh.tank(), {}};
    for (std::size_t n = 0; n < kNutrients; ++n) out.charts[n] = fresh.chart(int(n));
    return out;
}

void LogTab::tick() {
    if (followed_ != window_.tankDesk().openName()) refresh();
    // The header may have been typed into since: whether there is anything
    // to apply.
    uptake_->show(std::max(0, chartPick->currentIndex()));
}

bool LogTab::done(const layout::TankOutcome& outcome) {
    if (outcome.ok) return true;
    // Over the entry editor while it is open.
    QWidget* over = QApplication::activeModalWidget();
    window_.showErrorBox(over ? over : &window_, q(layout::kLogCaption), q(outcome.problem));
    return false;
}

const LogEntry* LogTab::selected() const {
    const int row = table->currentRow();
    const auto& entries = desk_->entries();
    if (row < 0 || std::size_t(row) >= entries.size() ||
        !table->selectionModel()->isRowSelected(row, QModelIndex()))
        return nullptr;
    return &entries[std::size_t(row)];
}

void LogTab::edit(const QString& caption, const LogEntry& entry, bool fresh) {
    EntryDialog dialog(&window_, caption, entry, separator(), [this, fresh](const LogEntry& e) {
        return done(fresh ? desk_->add(e) : desk_->update(e));
    });
    const std::int64_t keep = entry.id;
    if (!entryRun_(dialog)) return;
    fillTable(keep);
    showChart();
    showState();
}

void LogTab::addEntry() {
    if (!desk_->tank()) return;
    edit(q(layout::kNewEntryCaption), desk_->newEntry(), true);
}

void LogTab::editEntry() {
    if (const LogEntry* e = selected()) edit(q(layout::kEditEntryCaption), *e, false);
}

void LogTab::removeEntry() {
    const LogEntry* e = selected();
    if (!e || !confirmBox_(&window_, q(layout::confirmDeleteEntry(*e)))) return;
    done(desk_->remove(e->id));
    fillTable(0);
    showChart();
    showState();
}

void LogTab::undoRemove() {
    done(desk_->undoRemove());
    fillTable(0);
    showChart();
    showState();
}

void LogTab::saveSettings() {
    TankSettings s;
    s.separator = separator();
    s.variant = variant->currentIndex() + 1;
    s.changePercent = u(change);
    s.changeDay = changeDay->currentIndex();
    for (std::size_t n = 0; n < kNutrients; ++n) {
        s.tap[n] = u(tap[n]);
        s.band[n] = u(band[n]);
    }
    // A refusal leaves the fields as typed, for the user to mend.
    if (!done(desk_->saveSettings(s))) return;
    fillSettings();
    showChart();
    showState();
}

void LogTab::fillTable(std::int64_t select) {
    const QSignalBlocker block(table);
    const auto& entries = desk_->entries();
    const auto& columns = layout::logColumns();
    table->clearContents();
    table->setRowCount(int(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto cells = layout::logCells(entries[i], separator());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(q(cells[c]));
            item->setTextAlignment((columns[c].number ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            table->setItem(int(i), int(c), item);
        }
        if (select && entries[i].id == select) table->selectRow(int(i));
    }
}

void LogTab::fillSettings() {
    const TankSettings& s = desk_->settings();
    variant->setCurrentIndex(s.variant - 1);
    change->setText(q(s.changePercent));
    changeDay->setCurrentIndex(s.changeDay);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        tap[n]->setText(q(s.tap[n]));
        band[n]->setText(q(s.band[n]));
    }
}

void LogTab::showChart() {
    const int nutrient = std::max(0, chartPick->currentIndex());
    if (desk_->tank())
        chart->setChart(desk_->chart(nutrient));
    else
        chart->setChart({});
    uptake_->show(nutrient);
}

void LogTab::showState() {
    status->setText(q(desk_->status()));
    const bool open = desk_->tank().has_value();
    for (QWidget* w : controls_) w->setEnabled(open);
    const bool picked = open && selected();
    editButton->setEnabled(picked);
    deleteButton->setEnabled(picked);
    undoButton->setEnabled(open && desk_->canUndo());
    uptake_->show(std::max(0, chartPick->currentIndex()));
}

}  // namespace zel::ui
