/*
 * Gives the window its pictures as pixmaps, taken from pixels decoded at build time when
 * layout::pictureFor has them and otherwise read from the file. applicationIcon builds the icon
 * from them.
 */
#include "qt/pictures.h"

#include "layout/pictures.h"

namespace zel::ui {

QPixmap loadPicture(const QString& source) {
    if (const layout::Picture* p = layout::pictureFor(source.toStdU16String())) {
        // In the format the image reader gives the file, as if read now.
        const QImage rgba(p->rgba, p->width, p->height, p->width * 4, QImage::Format_RGBA8888);
        return QPixmap::fromImage(
            rgba.convertToFormat(p->alphaChannel ? QImage::Format_ARGB32 : QImage::Format_RGB32));
    }
    return QPixmap(source);
}

QIcon applicationIcon() {
    QIcon icon;
    // The 128 px size uses the unsuffixed file; every other size uses its own, so 48 reads
    // ":/assets/zelcalc-48.png".
    for (const int px : {ZEL_WINDOW_ICON_SIZES})
        icon.addPixmap(loadPicture(px == 128 ? QStringLiteral(":/assets/zelcalc.png")
                                             : QStringLiteral(":/assets/zelcalc-%1.png").arg(px)));
    return icon;
}

}  // namespace zel::ui
