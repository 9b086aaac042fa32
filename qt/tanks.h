#pragma once
// The tanks tab: the list of saved tanks and its buttons. What each button
// does to the store, and what is said when it fails, is the desk's
// (layout/tanks.h); this side asks for names, confirmations and files,
// opens a tank into the window and keeps the list, the title and the status
// line in step with the fields.
//
// A tank changes only when the user saves it: typing, opening another tank
// or closing the window never writes. Opening (a tank, or the defaults)
// gives the form a fresh start with the tank's texts, selects its mode and
// runs the pass twice, so the grids show at once what
// `zelcalc plan --tank NAME` prints.

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/tankinputs.h"

class QLabel;
class QPushButton;

namespace zel::layout {
class TankDesk;
struct TankOutcome;
struct Question;
}  // namespace zel::layout

namespace zel::ui {

class PickList;
class TForm2;

class TankTab : public QObject {
    Q_OBJECT
  public:
    TankTab(TForm2& window, std::filesystem::path storePath);
    ~TankTab() override;

    // Asks a tank's name: the prompt and the text to start from; nothing
    // when cancelled.
    using NameDialog = std::function<std::optional<QString>(QWidget* parent, const QString& prompt,
                                                            const QString& text)>;
    // Asks Yes or No; true for Yes.
    using ConfirmBox = std::function<bool(QWidget* parent, const QString& text)>;
    // Asks for the export's file (save) or the import's (open); empty when
    // cancelled.
    using FileDialog = std::function<QString(QWidget* parent, bool save, const QString& suggested)>;
    // Asks the desk's question (layout::Question); the answer's index.
    using QuestionBox = std::function<int(QWidget* parent, const layout::Question& question)>;
    // Tests answer the dialogs.
    void setNameDialog(NameDialog dialog) { nameDialog_ = std::move(dialog); }
    void setQuestionBox(QuestionBox box) { questionBox_ = std::move(box); }
    void setConfirmBox(ConfirmBox box) { confirmBox_ = std::move(box); }
    void setFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }

    layout::TankDesk& desk() { return *desk_; }

    // Reads the store and opens the tank opened last into the fields, before
    // any pass; a damaged file is said once the window is shown (shown()).
    // Until attach() the tab keeps the window's title only.
    void start();
    // Takes the tab's controls, built when it is first opened, and fills them.
    void attach();
    void shown();
    // After each pass of Timer1: the list again when another window changed
    // the store, and the title and status line.
    void tick();

    // The buttons, each as its click.
    void openSelected();  // also a double click or Enter in the list
    void save();
    void saveAs();
    void rename();
    void remove();
    void undoRemove();
    void defaults();
    void exportTanks();
    void importTanks();

    // The tab's controls: nullptr until attach().
    PickList* list = nullptr;
    QLabel* status = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* undoButton = nullptr;
    QPushButton* defaultsButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* importButton = nullptr;

  private:
    TankInputs current() const;
    std::optional<std::u16string> selected() const;
    // Gives the window the inputs as a fresh start, its mode and two passes.
    void openInputs(const TankInputs& inputs);
    // Says a failed action in one box; true when it succeeded.
    bool done(const layout::TankOutcome& outcome);
    void fail(const QString& text);
    // The desk's names, the one layout::listSelection says selected;
    // `byUser` after the user's own action.
    void fillList(bool byUser = false);
    void showState();

    TForm2& window_;
    // Held through a pointer, so that the window's headers stay free of
    // the store's.
    std::unique_ptr<layout::TankDesk> desk_;
    std::u16string startProblem_;
    std::vector<std::u16string> listed_;  // the names the list shows
    NameDialog nameDialog_;
    ConfirmBox confirmBox_;
    FileDialog fileDialog_;
    QuestionBox questionBox_;
};

}  // namespace zel::ui
