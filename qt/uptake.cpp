/*
 * Links the uptake panel's label and its two buttons, found by name in the window's control
 * registry, to the logbook desk. show() fills the label and sets the buttons' states from the
 * desk; apply() and undo() write the desk's texts into the window's line edits, then call show()
 * again with the last nutrient.
 */
#include "qt/uptake.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "layout/logbook.h"
#include "qt/controls.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

QString q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

UptakePanel::UptakePanel(TForm2& window, layout::LogDesk& desk)
    : QObject(&window), window_(window), desk_(desk) {
    const Registry& r = window.controls();
    text = qobject_cast<QLabel*>(r.widget(QString::fromLatin1(layout::kUptakeText)));
    applyButton = qobject_cast<QPushButton*>(r.widget(QString::fromLatin1(layout::kUptakeApply)));
    undoButton = qobject_cast<QPushButton*>(r.widget(QString::fromLatin1(layout::kUptakeUndo)));
    // Sentences, wrapped at word breaks within the panel, from its top.
    if (auto* fit = dynamic_cast<FitLabel*>(text)) fit->setFit(FitLabel::Fit::Design);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(applyButton, &QPushButton::clicked, this, &UptakePanel::apply);
    connect(undoButton, &QPushButton::clicked, this, &UptakePanel::undo);
}

layout::LogDesk::FieldReader UptakePanel::fieldText() const {
    // The reader captures this, so it must not outlive the panel; a field without an edit reads as
    // empty.
    return [this](Field f) {
        const QLineEdit* e = window_.edit(f);
        return e ? e->text().toStdU16String() : std::u16string();
    };
}

void UptakePanel::show(int nutrient) {
    nutrient_ = nutrient;
    // The whole text also as the tip, should a long note not fit.
    text->setText(q(desk_.uptakeText(nutrient)));
    text->setToolTip(text->text());
    text->setEnabled(desk_.tank().has_value());
    applyButton->setEnabled(desk_.canApply(fieldText()));
    // What was applied can be taken back while the window stays open.
    undoButton->setEnabled(desk_.canUndoApply());
}

void UptakePanel::apply() {
    const auto writes = desk_.apply(fieldText());
    // setText is not signal-blocked, so each write raises textChanged and the window runs the
    // field's handler as if typed.
    for (const auto& w : writes)
        if (QLineEdit* e = window_.edit(w.field)) e->setText(q(w.text));
    // Refreshes the buttons, so Undo becomes available right after an apply.
    show(nutrient_);
}

void UptakePanel::undo() {
    for (const auto& w : desk_.undoApply())
        if (QLineEdit* e = window_.edit(w.field)) e->setText(q(w.text));
    show(nutrient_);
}

}  // namespace zel::ui
