#pragma once
// Beside the logbook's chart: what the open tank consumes of the nutrient
// charted, the suggested weekly targets and their notes, and the two
// buttons that put the suggestion into the header's fields and take it back.
// The texts and what applying writes are the desk's (layout/logbook.h);
// this side writes each text into its field as typing would, so the
// design's own handlers follow and the tanks tab sees the fields differ
// from the saved tank. Nothing here saves.

#include <QObject>

class QLabel;
class QPushButton;

#include "layout/logbook.h"

namespace zel::ui {

class TForm2;

class UptakePanel : public QObject {
  public:
    UptakePanel(TForm2& window, layout::LogDesk& desk);

    // The text of nutrient 0 (NO3), 1 (PO4) or 2 (Fe), and the buttons'
    // states, as the desk has them now.
    void show(int nutrient);

    // The buttons, each as its click.
    void apply();
    void undo();

    QLabel* text = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* undoButton = nullptr;

  private:
    layout::LogDesk::FieldReader fieldText() const;
    TForm2& window_;
    layout::LogDesk& desk_;
    int nutrient_ = 0;
};

}  // namespace zel::ui
