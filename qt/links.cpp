#include "qt/links.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>

#include "qt/window.h"

namespace zel::ui {
namespace {

QUrl url(const char* address) {
    return QUrl(QString::fromLatin1(address), QUrl::StrictMode);
}

// A label's click: the left button pressed over it and released over it.
// A double click counts as a second press, so it opens the page twice.
class LinkClick : public QObject {
  public:
    LinkClick(QLabel* label, std::function<void()> click)
        : QObject(label), label_(label), click_(std::move(click)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) pressed_ = true;
                return false;
            case QEvent::MouseButtonRelease: {
                const auto* me = static_cast<QMouseEvent*>(e);
                if (me->button() != Qt::LeftButton || !pressed_) return false;
                pressed_ = false;
                if (label_->rect().contains(me->position().toPoint())) click_();
                return true;
            }
            default:
                return false;
        }
    }

  private:
    QLabel* label_;
    std::function<void()> click_;
    bool pressed_ = false;
};

}  // namespace

void openInBrowser(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

void makeLink(QLabel* label, std::function<void()> click) {
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::NoFocus);
    label->installEventFilter(new LinkClick(label, std::move(click)));
}

void TForm2::setUrlOpener(UrlOpener opener) {
    urlOpener_ = std::move(opener);
}

// Each link label's caption and click: a forum's label shows its host, and
// every click opens the label's page.
void TForm2::wireLinks() {
    for (const layout::LinkLabel& link : layout::kLinkLabels) {
        auto* label = registry_.get<QLabel>(QString::fromLatin1(link.label));
        if (link.showsHost) {
            const std::string_view host = layout::hostOf(link.address);
            label->setText(QString::fromLatin1(host.data(), qsizetype(host.size())));
        }
        const char* name = link.label;
        makeLink(label, [this, name] { openLink(name); });
    }
}

void TForm2::openLink(const char* label) {
    urlOpener_(url(layout::linkAddress(label)));
}

// Label8 ("Мини FAQ по калькулятору") and Label44 ("Обсуждение калькулятора").
void TForm2::Label8Click() {
    openLink("Label8");
}
void TForm2::Label37Click() {
    openLink("Label37");
}
void TForm2::Label38Click() {
    openLink("Label38");
}
void TForm2::Label39Click() {
    openLink("Label39");
}
void TForm2::Label41Click() {
    openLink("Label41");
}
void TForm2::Label42Click() {
    openLink("Label42");
}

}  // namespace zel::ui
