#pragma once
// The web pages the info tab opens: fixed addresses, the only ones either
// window ever hands to the desktop.
//
// The addresses are the distributor's to set: they live in this one table.
// The shipped ones are under reserved example domains, so no real site is
// contacted until someone puts the real addresses here.

#include <string_view>

namespace zel::layout {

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

// The host of one of the addresses above, which Label41 and Label42 show:
// hostOf("https://www.aquaforum.example/member.php?u=1") -> "www.aquaforum.example".
constexpr std::string_view hostOf(std::string_view address) {
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos)
        address.remove_prefix(scheme + 3);
    return address.substr(0, address.find_first_of("/?#:"));
}
static_assert(hostOf(kLinks.secondForumProfile) == "www.aquaflora.example");

// The link labels of the info tab and the page each opens; a forum's label
// shows the host of its address as its caption.
struct LinkLabel {
    const char* label;
    const char* address;
    bool showsHost = false;
};
inline constexpr LinkLabel kLinkLabels[] = {
    {"Label8", kLinks.discussionThread},  // "Мини FAQ по калькулятору"
    {"Label37", kLinks.authorProfile},
    {"Label38", kLinks.lineSite},
    {"Label39", kLinks.authorProfile},
    {"Label41", kLinks.firstForum, true},
    {"Label42", kLinks.secondForumProfile, true},
    {"Label44", kLinks.discussionThread},  // "Обсуждение калькулятора"
};

// The page a link label opens: linkAddress("Label44") -> kLinks.discussionThread;
// nullptr for a label that is no link.
constexpr const char* linkAddress(std::string_view label) {
    for (const LinkLabel& link : kLinkLabels)
        if (label == link.label) return link.address;
    return nullptr;
}
static_assert(linkAddress("Label39") == kLinks.authorProfile && !linkAddress("Label4"));

}  // namespace zel::layout
