#include "PictureDamage.h"

#include <QtEndian>
#include <algorithm>
#include <array>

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
    constexpr int kBitFields = 3;  // BI_BITFIELDS: the colours are taken through masks
    constexpr int kMasksEnd = 54 + 12;
    if (format != "bmp" || head.size() < kMasksEnd) return {};
    // A copy of fixed size: the compiler can see that every read below lies inside it.
    std::array<char, kMasksEnd> bytes{};
    std::copy_n(head.constData(), kMasksEnd, bytes.begin());
    const auto word = [&](int at) { return qFromLittleEndian<quint32>(bytes.data() + at); };
    if (word(30) == kBitFields && word(54) == 0 && word(58) == 0 && word(62) == 0)
        return QStringLiteral("its colour masks are all zero");
    return {};
}

}  // namespace zarvik::picture_damage
