#pragma once
// Beside the logbook's chart in the Win32 window: what the open tank
// consumes of the nutrient charted, the suggested weekly targets and their
// notes, and the buttons that put the suggestion into the header's fields
// and take it back. The texts and what applying writes are the desk's
// (layout/logbook.h); this side sets each field's text as typing would (its
// EN_CHANGE runs the design's handler, and the title marks the tank
// changed). Nothing here saves.

#include <windows.h>

#include "layout/logbook.h"

namespace zel::win {

class TForm2;

class UptakePanel {
  public:
    UptakePanel(TForm2& window, layout::LogDesk& desk);

    // The text of nutrient 0 (NO3), 1 (PO4) or 2 (Fe), and the buttons'
    // states, as the desk has them now.
    void show(int nutrient);
    // A click of one of its buttons; true when it was one.
    bool command(HWND from, int code);

    void apply();
    void undo();

  private:
    layout::LogDesk::FieldReader fieldText() const;
    void write(const std::vector<layout::LogDesk::FieldText>& writes);

    TForm2& window_;
    layout::LogDesk& desk_;
    HWND text_ = nullptr, apply_ = nullptr, undo_ = nullptr;
    int nutrient_ = 0;
};

}  // namespace zel::win
