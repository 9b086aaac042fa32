#pragma once
// The window's pictures. Their files (assets/, built into the program as
// resources) are decoded at build time by tools/bake_pictures, so the window
// shows them without loading a JPEG decoder (a megabyte of memory and a few
// milliseconds at every start).

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <span>

namespace zel::ui {

// The picture of a resource path: its build-time pixels, or the file read
// now when it was not decoded at build time.
QPixmap loadPicture(const QString& source);

// The application icon at every size of the icon theme (ZEL_ICON_SIZES): the
// 128 px picture from its build-time pixels, every other size from its file
// (":/assets/zelcalc-16.png"), read only when the desktop first asks for it.
QIcon applicationIcon();

}  // namespace zel::ui
