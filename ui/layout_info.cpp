// The info tab: what the calculator is, whom it comes from, the no-warranty
// notice, two pictures and seven link labels. It computes nothing.

#include <QLabel>

#include "ui/layout.h"
#include "ui/links.h"
#include "ui/tform2.h"

namespace zel::ui {
namespace {

// The link labels and their click handlers; Label8 and Label44 share one.
const struct {
    const char* label;
    void (TForm2::*click)();
} kLinkLabels[] = {
    {"Label8", &TForm2::Label8Click},   {"Label37", &TForm2::Label37Click},
    {"Label38", &TForm2::Label38Click}, {"Label39", &TForm2::Label39Click},
    {"Label41", &TForm2::Label41Click}, {"Label42", &TForm2::Label42Click},
    {"Label44", &TForm2::Label8Click},
};

}  // namespace

std::span<const WidgetSpec> infoLayout() {
    return layout::infoRows();
}

void wireInfo(TForm2& window) {
    const Registry& controls = window.controls();
    const auto label = [&](const char* name) {
        return controls.get<QLabel>(QString::fromLatin1(name));
    };

    label("Label41")->setText(hostCaption(kLinks.firstForum));
    label("Label42")->setText(hostCaption(kLinks.secondForumProfile));

    // Labels fit their captions exactly (so a link reacts over its text
    // only); the height stays one 13-pixel row per line.
    for (const WidgetSpec& row : infoLayout())
        if (auto* l = dynamic_cast<FitLabel*>(label(row.name))) l->setFit(FitLabel::Fit::Caption);

    for (const auto& link : kLinkLabels) {
        const auto click = link.click;
        makeLink(label(link.label), [&window, click] { (window.*click)(); });
    }
}

}  // namespace zel::ui
