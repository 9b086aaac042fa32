// The dosing-mode radio buttons: captions, enabled targets and visible Macro
// rows of both plans follow the selected mode. Nothing is recomputed; the
// rows that appear show what the pass last wrote into them.

#include <QLineEdit>
#include <QRadioButton>

#include "calc/modes.h"
#include "ui/layout.h"
#include "ui/tform2.h"

namespace zel::ui {
namespace {

void applyMode(TForm2& w, DosingMode mode) {
    const ModeSettings& m = modeSettings(mode);
    // The captions go through the form so that its texts and the widgets agree.
    w.guarded(Origin::User, [&] {
        for (Field f : kMacroNo3Captions) w.form().write(f, m.no3Caption);
        for (Field f : kMacroPo4Captions) w.form().write(f, m.po4Caption);
    });
    w.edit(Edit2)->setEnabled(m.edit2Enabled);
    w.edit(Edit3)->setEnabled(m.edit3Enabled);
    for (Field f : kMacroNo3Rows) w.edit(f)->setVisible(m.showNo3Rows);
    for (Field f : kMacroPo4Rows) w.edit(f)->setVisible(m.showPo4Rows);
}

}  // namespace

void TForm2::RzRadioButton1Click() {
    applyMode(*this, DosingMode::Nitrate);
}
void TForm2::RzRadioButton2Click() {
    applyMode(*this, DosingMode::Phosphate);
}
void TForm2::RzRadioButton3Click() {
    applyMode(*this, DosingMode::SeparateMacro);
}

void wireDosingModes(TForm2& w) {
    // toggled(true) comes only when a button becomes selected; the design's
    // selection of RzRadioButton1 is made before this connection exists.
    const std::pair<QRadioButton*, void (TForm2::*)()> buttons[] = {
        {w.RzRadioButton1, &TForm2::RzRadioButton1Click},
        {w.RzRadioButton2, &TForm2::RzRadioButton2Click},
        {w.RzRadioButton3, &TForm2::RzRadioButton3Click},
    };
    for (auto [button, handler] : buttons) {
        QObject::connect(button, &QRadioButton::toggled, &w, [&w, handler](bool selected) {
            if (selected) (w.*handler)();
        });
    }
}

}  // namespace zel::ui
