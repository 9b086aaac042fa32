#include "qt/pictures.h"

namespace zel::ui {

QPixmap loadPicture(const QString& source) {
    for (const BakedPicture& p : bakedPictures)
        if (source == QLatin1String(p.source))
            return QPixmap::fromImage(QImage(p.bits, p.width, p.height, p.bytesPerLine, p.format));
    return QPixmap(source);
}

QIcon applicationIcon() {
    QIcon icon(loadPicture(QStringLiteral(":/assets/zelcalc.png")));
    for (const int px : {ZEL_ICON_SIZES})
        if (px != 128)
            icon.addFile(QStringLiteral(":/assets/zelcalc-%1.png").arg(px), QSize(px, px));
    return icon;
}

}  // namespace zel::ui
