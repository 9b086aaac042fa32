#pragma once
// How a label becomes a link and hands its page to the desktop. Which labels
// are links and the page each opens are in layout/links.h, shared with the
// Win32 window.

#include <QUrl>
#include <functional>

#include "layout/links.h"

class QLabel;

namespace zel::ui {

// Hands an address to the desktop, which opens it in the default browser;
// returns at once and shows nothing of its own when that fails.
using UrlOpener = std::function<void(const QUrl&)>;
void openInBrowser(const QUrl& url);

// Turns a label into a link: pointing-hand cursor, no focus, and `click` runs
// on a left click (press and release over the label, as a double click gives
// two).
void makeLink(QLabel* label, std::function<void()> click);

}  // namespace zel::ui
