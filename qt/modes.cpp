// The dosing-mode radio buttons: captions, enabled targets and visible Macro
// rows of both plans follow the selected mode. Nothing is recomputed; the
// rows that appear show what the pass last wrote into them.

#include "calc/modes.h"

#include <QLineEdit>
#include <QRadioButton>

#include "qt/window.h"

namespace zel::ui {
namespace {

void applyMode(TForm2& w, DosingMode mode) {
    const ModeView view = modeView(mode);
    w.guarded(Origin::User, [&] { writeModeCaptions(w.form(), view); });
    for (const FieldSwitch& s : view.enabled) w.edit(s.field)->setEnabled(s.on);
    for (const FieldSwitch& s : view.shown) w.edit(s.field)->setVisible(s.on);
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

DosingMode TForm2::mode() const {
    if (RzRadioButton2->isChecked()) return DosingMode::Phosphate;
    if (RzRadioButton3->isChecked()) return DosingMode::SeparateMacro;
    return DosingMode::Nitrate;
}

void TForm2::selectMode(DosingMode mode) {
    QRadioButton* const buttons[] = {RzRadioButton1, RzRadioButton2, RzRadioButton3};
    QRadioButton* button = buttons[static_cast<int>(mode)];
    if (button->isChecked())
        applyMode(*this, mode);
    else
        button->setChecked(true);  // its handler runs on toggled
}

void TForm2::wireDosingModes() {
    // toggled(true) comes only when a button becomes selected; the design's
    // selection of RzRadioButton1 is made before this connection exists.
    const std::pair<QRadioButton*, void (TForm2::*)()> buttons[] = {
        {RzRadioButton1, &TForm2::RzRadioButton1Click},
        {RzRadioButton2, &TForm2::RzRadioButton2Click},
        {RzRadioButton3, &TForm2::RzRadioButton3Click},
    };
    for (auto [button, handler] : buttons) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool selected) {
            if (selected) (this->*handler)();
        });
    }
}

}  // namespace zel::ui
