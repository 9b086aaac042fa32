#include "qt/window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <string_view>

#include "calc/handlers.h"
#include "calc/pass.h"
#include "layout/controls.h"
#include "numrules/errors.h"
#include "qt/accessibility.h"
#include "qt/pagecontrol.h"
#include "qt/platform.h"
// --- Plan tabs: copy, print, calendar ---
#include "qt/exports.h"
// --- Tanks tab ---
#include "qt/tanks.h"
// --- Logbook tab ---
#include "layout/logbook.h"
#include "qt/logbook.h"

namespace zel::ui {
namespace {

void showCriticalBox(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // The message quotes what the user typed or pasted: shown as it is,
    // never read as markup ("<b>5</b>", "<img src=...>").
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

TForm2::TForm2(QWidget* parent) : TForm2(std::filesystem::path(), parent) {}

TForm2::TForm2(std::filesystem::path storePath, QWidget* parent)
    : QWidget(parent),
      form_(systemDecimalSeparator()),
      errorBox_(showCriticalBox),
      separatorSource_(systemDecimalSeparator) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromUtf16(layout::kCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setAutoFillBackground(true);
    setPalette(windowPalette(palette()));
    setFont(tahoma(11));

    installHandlers(form_);
    registry_.add(QStringLiteral("TForm2"), this);
    // The tanks tab's controls come last among the window's rows and wait,
    // with the logbook's, for their tab to be opened (tanks()).
    const std::span<const layout::ControlRow> rows = layout::windowRows();
    const std::span<const layout::ControlRow> beforeTanks =
        rows.first(rows.size() - layout::tankRows().size());
    Q_ASSERT(std::string_view(rows[beforeTanks.size()].name) == layout::tankRows()[0].name);
    buildWidgets(beforeTanks, registry_);
    // The open tank's logbook: a page after the tanks tab, its controls built
    // from their own rows when it is first opened (logbook()).
    buildWidgets(layout::logRows().first(1), registry_);
    findControls();
    orderHeaderFocus();
    orderPageFocus();
    wireDosingModes();
    wireLinks();
    wireInputHandlers();
    placeRadioButtonsLast();
    connectEdits();
    nameFieldsForAccessibility(*this);
    // A dosing mode renames the Macro rows, and with them their cells.
    for (QRadioButton* r : {RzRadioButton1, RzRadioButton2, RzRadioButton3})
        connect(r, &QRadioButton::toggled, this, [this] { nameFieldsForAccessibility(*this); });
    // --- Tanks tab ---
    // The tank opened last comes into the fields before the first pass.
    tanks_ = new TankTab(*this, std::move(storePath));
    tanks_->start();
    // --- Plan tabs: copy, print (with the open tank's charts), calendar ---
    wirePlanExport(*this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TForm2::findControls() {
    logo = registry_.get<QLabel>(QStringLiteral("logo"));
    Image1 = registry_.get<QLabel>(QStringLiteral("Image1"));
    GroupBox3 = registry_.get<QGroupBox>(QStringLiteral("GroupBox3"));
    RzRadioButton1 = registry_.get<QRadioButton>(QStringLiteral("RzRadioButton1"));
    RzRadioButton2 = registry_.get<QRadioButton>(QStringLiteral("RzRadioButton2"));
    RzRadioButton3 = registry_.get<QRadioButton>(QStringLiteral("RzRadioButton3"));
    RzRadioButton1->setChecked(true);
    RzPageControl1 = registry_.get<PageControl>(QStringLiteral("RzPageControl1"));
    TabSheet5 = registry_.widget(QStringLiteral("TabSheet5"));
    TabSheet6 = registry_.widget(QStringLiteral("TabSheet6"));
    TabSheet7 = registry_.widget(QStringLiteral("TabSheet7"));
    TabSheet8 = registry_.widget(QStringLiteral("TabSheet8"));
    TabSheet9 = registry_.widget(QStringLiteral("TabSheet9"));
    TabSheet10 = registry_.widget(QString::fromLatin1(layout::kLogPage));
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &TForm2::pageShown);
}

void TForm2::orderHeaderFocus() {
    // Tab order of the window's own controls; the radio buttons come after
    // the pages' controls (placeRadioButtonsLast).
    std::vector<QWidget*> order;
    for (Field f : layout::kHeaderFocusOrder) order.push_back(edit(f));
    order.push_back(GroupBox3);
    order.push_back(RzPageControl1);
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    GroupBox3->setFocusPolicy(Qt::NoFocus);
}

void TForm2::orderPageFocus() {
    // Inside each grid, then across the other-calculations tab.
    for (const std::vector<int>& order : layout::planFocusOrders())
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            setTabOrder(edit(Field(order[i])), edit(Field(order[i + 1])));
    QWidget* previous = nullptr;
    for (Field f : layout::kCalculatorFocusOrder) {
        QWidget* e = edit(f);
        if (!e) continue;
        if (previous) setTabOrder(previous, e);
        previous = e;
    }
}

void TForm2::placeRadioButtonsLast() {
    // Tab runs Edit1 to Edit5, the tab row, the open page's controls in their
    // own order, then the selected mode button, and back to Edit1. The pages
    // order their controls once built, so the buttons follow the last control
    // of the last page in the chain (a hidden page's controls are skipped).
    QWidget* const tabRow = RzPageControl1->tabBar();
    QWidget* last = tabRow;
    for (QWidget* w = tabRow->nextInFocusChain(); w != RzPageControl1; w = w->nextInFocusChain())
        if (RzPageControl1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) last = w;
    for (QWidget* button : {RzRadioButton1, RzRadioButton2, RzRadioButton3}) {
        setTabOrder(last, button);
        last = button;
    }
}

void TForm2::connectEdits() {
    form_.setObserver([this](Field f, const std::u16string& text) {
        QLineEdit* e = edit(f);
        if (!e) return;
        const QString q = QString::fromStdU16String(text);
        if (e->text() == q) return;  // the user's own edit: keep caret and undo
        const QSignalBlocker block(e);
        e->setText(q);
    });
    layout::setStartTexts(form_);
    for (int f = 1; f < kFieldCount; ++f) {
        QLineEdit* e = registry_.edit(f);
        if (!e) continue;
        // Every change of the shown text, whatever made it: keys, paste, drop,
        // undo, an input method, or the accessibility interface (a screen
        // reader's edit commands, voice control, UI automation), which sets
        // the text without a user edit. The window's own writes come with the
        // signals blocked and have run their handler already.
        connect(e, &QLineEdit::textChanged, this, [this, f](const QString& text) {
            guarded(Origin::User,
                    [&] { form_.edited(static_cast<Field>(f), text.toStdU16String()); });
        });
    }
}

bool TForm2::guarded(Origin origin, const std::function<void()>& work) {
    return runGuarded(form_, gate_, origin, work, [this](const std::u16string& text) {
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        errorBox_(this, applicationTitle(QCoreApplication::applicationFilePath()),
                  QString::fromStdU16String(text));
    });
}

void TForm2::setSeparatorSource(std::function<char16_t()> source) {
    separatorSource_ = std::move(source);
    form_.setSeparator(separatorSource_());
}

void TForm2::Timer1Timer() {
    guarded(Origin::Tick, [this] { zel::Timer1Timer(form_); });
    // Another window may have changed the tanks.
    tanks_->tick();
    if (logbook_) logbook_->presenter().tick();
}

// The single-dose heading shows on the pages whose rows say so.
void TForm2::applyPageRule(int index) {
    const bool heading = layout::pageRows()[std::size_t(index)].heading;
    for (const char* name : layout::kHeadingControls)
        registry_.widget(QString::fromLatin1(name))->setVisible(heading);
}

void TForm2::TabSheet5Show() {
    applyPageRule(0);
}
void TForm2::TabSheet6Show() {
    applyPageRule(1);
}
void TForm2::TabSheet7Show() {
    applyPageRule(2);
}
void TForm2::TabSheet8Show() {
    applyPageRule(3);
}
void TForm2::TabSheet9Show() {
    applyPageRule(4);
    tanks();
}

void TForm2::TabSheet10Show() {
    for (const char* name : layout::kHeadingControls)
        registry_.widget(QString::fromLatin1(name))->setVisible(layout::logRows()[0].heading);
    // What another window or the tanks tab changed since (a tab just built
    // has read it already).
    if (logbook_)
        logbook_->presenter().refresh();
    else
        logbook();
}

// A page's controls built after the window: shown (a widget made inside a
// window already shown stays hidden until told), named for assistive tools,
// and placed before the mode buttons in the Tab order.
void TForm2::buildPage(std::span<const layout::ControlRow> rows) {
    buildWidgets(rows, registry_);
    for (const layout::ControlRow& row : rows)
        if (!row.hidden) registry_.widget(QString::fromLatin1(row.name))->show();
    nameFieldsForAccessibility(*this);
    placeRadioButtonsLast();
}

TankTab& TForm2::tanks() {
    if (!tanks_->list) {
        buildPage(layout::tankRows());
        tanks_->attach();
    }
    return *tanks_;
}

layout::TankDesk& TForm2::tankDesk() {
    return tanks_->desk();
}

LogTab& TForm2::logbook() {
    if (logbook_) return *logbook_;
    // The tab's controls (two dozen widgets, a table and a chart) are not in
    // the first frame: built on first use, they keep the window's start-up
    // near a bare window's.
    buildPage(layout::logRows().subspan(1));
    logbook_ = new LogTab(*this, tanks_->desk());
    logbook_->presenter().refresh();
    return *logbook_;
}

void TForm2::pageShown(int index) {
    switch (index) {
        case 0:
            TabSheet5Show();
            break;
        case 1:
            TabSheet6Show();
            break;
        case 2:
            TabSheet7Show();
            break;
        case 3:
            TabSheet8Show();
            break;
        case 4:
            TabSheet9Show();
            break;
        case 5:
            TabSheet10Show();
            break;
    }
}

void TForm2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shownOnce_ || e->spontaneous()) return;
    shownOnce_ = true;
    pageShown(RzPageControl1->currentIndex());
    edit(Edit1)->setFocus(Qt::ActiveWindowFocusReason);
    // A damaged tanks file is said once, over the window.
    tanks_->shown();
}

void TForm2::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LocaleChange) form_.setSeparator(separatorSource_());
    QWidget::changeEvent(e);
}

}  // namespace zel::ui
