#include "PictureDamage.h"

#include <array>
#include <optional>

#include "BmpHeader.h"

namespace zarvik::picture_damage {

QString OutsideColourTable(const QImage& decoded) {
    if (decoded.format() != QImage::Format_Indexed8) return {};
    const int colours = decoded.colorCount();
    for (int y = 0; y < decoded.height(); ++y) {
        const uchar* row = decoded.constScanLine(y);
        for (int x = 0; x < decoded.width(); ++x) {
            if (row[x] >= colours) {
                return QStringLiteral("pixels use colour %1 of a table of %2")
                    .arg(row[x])
                    .arg(colours);
            }
        }
    }
    return {};
}

QString InFileBytes(const QByteArray& format, const QByteArray& head, const QByteArray& tail) {
    if (format == "gif" && !tail.endsWith(';')) return QStringLiteral("the file is cut short");
    if (format != "bmp") return {};
    const std::optional<BmpHeader> header = BmpHeader::Parse(head);
    if (header && header->colourMasks && *header->colourMasks == std::array<quint32, 3>{})
        return QStringLiteral("its colour masks are all zero");
    return {};
}

}  // namespace zarvik::picture_damage
