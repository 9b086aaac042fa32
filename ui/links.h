#pragma once
// The web pages the info tab opens, and how a label becomes a link.
//
// The addresses are the distributor's to set: they live in this one table.
// The shipped ones are under reserved example domains, so no real site is
// contacted until someone puts the real addresses here.

#include <QUrl>
#include <functional>

class QLabel;

namespace zel::ui {

struct LinkTable {
    // The first forum: its front page, the author's profile and the thread
    // about this calculator.
    const char* firstForum;        // bare address, no path
    const char* authorProfile;     // member.php?u=<member>
    const char* discussionThread;  // showthread.php?t=<thread>
    // The second forum: the author's profile there.
    const char* secondForumProfile;  // forum/index.php?showuser=<member>
    // The fertilizer line's web site, its root.
    const char* lineSite;
};

inline constexpr LinkTable kLinks = {
    "https://www.aquaforum.example",
    "https://www.aquaforum.example/member.php?u=1742",
    "https://www.aquaforum.example/showthread.php?t=30518",
    "https://www.aquaflora.example/forum/index.php?showuser=2311",
    "https://www.zelvanta.example/",
};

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
