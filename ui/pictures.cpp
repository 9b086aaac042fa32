/*
 * Turns a picture source into a pixmap: a baked-in image whose source matches exactly, else a file
 * load.
 */
#include "ui/pictures.h"

namespace zel::ui {

QPixmap loadPicture(const QString& source) {
    for (const BakedPicture& p : bakedPictures)
        if (source == QLatin1String(p.source))
            return QPixmap::fromImage(QImage(p.bits, p.width, p.height, p.bytesPerLine, p.format));
    return QPixmap(source);
}

}  // namespace zel::ui
