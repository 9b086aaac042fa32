#pragma once
// The one main window. It builds its controls from the layout tables, keeps
// the Form (texts, state, handlers) and carries texts between the two: a
// change of a field's text from outside (typing, paste, drop, undo, an input
// method, the accessibility interface) goes in through Form::edited, writes
// from code come back through the Form's observer with the widget's signals
// blocked, so a change handler runs exactly once per change and always
// inside calc/.
//
// Every event entry point runs its calc/ work through guarded(): a NumError
// ends the handler chain there (nested writes included) and is reported in
// an error box, subject to the ErrorGate; no exception reaches Qt.

#include <QWidget>
#include <filesystem>
#include <functional>

#include "calc/errorgate.h"
#include "calc/form.h"
#include "calc/modes.h"
#include "qt/controls.h"
// --- Info tab links ---
#include "qt/links.h"

class QTimer;
class QLineEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace zel::layout {
class TankDesk;
}

namespace zel::ui {

class LogTab;
class PageControl;
class TankTab;

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    // Shows an error box: caption (the application title) and text.
    using ErrorBox =
        std::function<void(QWidget* parent, const QString& caption, const QString& text)>;

    // No store: the tanks tab lists nothing and saving says there is no
    // place for a file (the tests' windows never touch the user's tanks).
    explicit TForm2(QWidget* parent = nullptr);
    // The tanks kept in `storePath` (zel::storage::defaultStorePath(), or
    // --data FILE): the window opens the tank opened last, if any.
    explicit TForm2(std::filesystem::path storePath, QWidget* parent = nullptr);

    Form& form() { return form_; }
    const Registry& controls() const { return registry_; }
    QLineEdit* edit(Field f) const { return registry_.edit(f); }

    // Tests replace the modal box with a recorder.
    void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }
    ErrorGate& errorGate() { return gate_; }
    // How the decimal separator is read (the user's locale by default).
    void setSeparatorSource(std::function<char16_t()> source);

    // Runs calc/ work for an event; reports a NumError and returns false.
    bool guarded(Origin origin, const std::function<void()>& work);
    // Shows a message in the error box (a failure that is not the
    // formulas', e.g. a tank that could not be saved).
    void showErrorBox(const QString& caption, const QString& text) {
        errorBox_(this, caption, text);
    }
    // The same over a dialog of the window (the logbook's entry editor), so
    // that the box stands over the dialog that caused it.
    void showErrorBox(QWidget* over, const QString& caption, const QString& text) {
        errorBox_(over, caption, text);
    }

    // --- Tanks tab (qt/tanks.cpp) ---
    // The tab, its controls built on first use like the logbook's.
    TankTab& tanks();
    // The store behind it, without the controls.
    layout::TankDesk& tankDesk();
    // --- Logbook tab (qt/logbook.cpp) ---
    // Its controls are built when the tab is first opened (or the logbook
    // is first asked for), so the window opens without them.
    LogTab& logbook();

    // Controls named as in the design.
    QTimer* Timer1 = nullptr;
    PageControl* RzPageControl1 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheet6 = nullptr;
    QWidget* TabSheet7 = nullptr;
    QWidget* TabSheet8 = nullptr;
    QWidget* TabSheet9 = nullptr;
    QWidget* TabSheet10 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* logo = nullptr;
    QRadioButton* RzRadioButton1 = nullptr;
    QRadioButton* RzRadioButton2 = nullptr;
    QRadioButton* RzRadioButton3 = nullptr;

    // Event handlers.
    void Timer1Timer();
    void TabSheet5Show();
    void TabSheet6Show();
    void TabSheet7Show();
    void TabSheet8Show();
    void TabSheet9Show();
    void TabSheet10Show();

    // --- Info tab links (qt/links.cpp) ---
    // Each asks the desktop to open its page; tests replace the opener with a
    // recorder.
    void setUrlOpener(UrlOpener opener);
    void Label8Click();  // Label8 and Label44
    void Label37Click();
    void Label38Click();
    void Label39Click();
    void Label41Click();
    void Label42Click();
    // --- Dosing modes (qt/modes.cpp) ---
    // Each runs when its button becomes selected, never at start and never
    // on a click of the button already selected.
    void RzRadioButton1Click();  // nitrate mode
    void RzRadioButton2Click();  // phosphate mode
    void RzRadioButton3Click();  // separate Macro mode
    // The mode the buttons show.
    DosingMode mode() const;
    // Selects the mode's button and runs its handler, as a click does; also
    // when the button is selected already (a form opened afresh needs the
    // mode's captions again).
    void selectMode(DosingMode mode);

    // --- Keystroke filters and the page-activation refresh (qt/keys.cpp) ---
    // A filter sees each character typed into its field before the field
    // inserts it and may keep it, replace it or discard it (Key = 0). Every
    // filtered field takes the one path of EditKeyPress; Edit1KeyPress ...
    // Edit83KeyPress are its entry points under the design's names.
    void EditKeyPress(Field field, char16_t& Key);
    void Edit1KeyPress(char16_t& Key);
    void Edit2KeyPress(char16_t& Key);
    void Edit3KeyPress(char16_t& Key);
    void Edit4KeyPress(char16_t& Key);
    void Edit5KeyPress(char16_t& Key);
    void Edit71KeyPress(char16_t& Key);
    void Edit72KeyPress(char16_t& Key);
    void Edit73KeyPress(char16_t& Key);
    void Edit74KeyPress(char16_t& Key);
    void Edit76KeyPress(char16_t& Key);
    void Edit77KeyPress(char16_t& Key);
    void Edit79KeyPress(char16_t& Key);
    void Edit80KeyPress(char16_t& Key);
    void Edit82KeyPress(char16_t& Key);
    void Edit83KeyPress(char16_t& Key);
    // Every mouse press over RzPageControl1, before the press does anything
    // else: the reagent amount and both corrective-dose columns.
    void RzPageControl1MouseActivate();

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void findControls();
    void orderHeaderFocus();
    void orderPageFocus();
    void wireDosingModes();
    void wireLinks();
    void wireInputHandlers();
    void placeRadioButtonsLast();
    void buildPage(std::span<const layout::ControlRow> rows);
    void connectEdits();
    // What a page shows when it opens: the single-dose heading or not.
    void applyPageRule(int index);
    void openLink(const char* label);
    // Runs the show handler of the page at `index`.
    void pageShown(int index);
    // What tells a repeated failure from a new one (see ErrorGate).

    Form form_;
    ErrorGate gate_;
    Registry registry_;
    ErrorBox errorBox_;
    std::function<char16_t()> separatorSource_;
    bool shownOnce_ = false;
    // --- Info tab links ---
    UrlOpener urlOpener_ = openInBrowser;
    // --- Tanks tab ---
    TankTab* tanks_ = nullptr;
    // --- Logbook tab ---
    LogTab* logbook_ = nullptr;  // nullptr until the logbook tab is built
};

}  // namespace zel::ui
