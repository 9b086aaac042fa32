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

// The window's icon at each of its sizes (ZEL_WINDOW_ICON_SIZES, up to
// 128 px), each from its build-time pixels. The window hands every size to
// the desktop as it opens, so reading the PNG files here would decode them
// all (and look for image format plugins) before the first frame.
QIcon applicationIcon();

}  // namespace zel::ui
