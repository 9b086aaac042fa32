#pragma once
// The web pages the info tab opens, and how a label becomes a link.
// The addresses themselves are in layout/links.h, shared with the Win32 window.

#include <QUrl>
#include <functional>

#include "layout/links.h"

class QLabel;

namespace zel::ui {

using layout::kLinks;
using layout::LinkTable;

// The caption of a forum's link label: the host of its address,
// "https://www.aquaforum.example/..." -> "www.aquaforum.example".
QString hostCaption(const char* address);

// Hands an address to the desktop, which opens it in the default browser;
// returns at once and shows nothing of its own when that fails.
using UrlOpener = std::function<void(const QUrl&)>;
void openInBrowser(const QUrl& url);

// Turns a label into a link: pointing-hand cursor, no focus, and `click` runs
// on a left click (press and release over the label, as a double click gives
// two).
void makeLink(QLabel* label, std::function<void()> click);

}  // namespace zel::ui
