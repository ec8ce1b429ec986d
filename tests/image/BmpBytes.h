// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QtEndian>
#include <optional>
#include <vector>

#include "ColourValue.h"

namespace zarvik::test {

// BMP files made by hand, so that a test can state every header field, hostile ones too.
struct BmpBytes {
    qint32 width = 1;
    qint32 height = 1;  // negative: rows stored from the top down
    quint16 bitsPerPixel = 24;
    quint32 compression = 0;
    quint32 infoSize = 40;
    quint16 planes = 1;
    std::vector<QRgb> palette;           // written as blue, green, red, 0
    std::vector<quint32> bitMasks;       // red, green, blue (and alpha) masks for BI_BITFIELDS:
                                         // inside an info header of 108 bytes or more, after
                                         // a shorter one
    std::optional<quint32> dataOffset;   // default: right after headers, masks and palette;
                                         // the bytes up to it are the test's to add
    std::optional<quint32> coloursUsed;  // default: the palette's length
    QByteArray pixels;                   // the pixel data exactly as it follows

    QByteArray bytes() const {
        QByteArray info(static_cast<qsizetype>(infoSize), '\0');
        auto* i = reinterpret_cast<uchar*>(info.data());
        if (infoSize >= 40) {
            qToLittleEndian(infoSize, i);
            qToLittleEndian(width, i + 4);
            qToLittleEndian(height, i + 8);
            qToLittleEndian(planes, i + 12);
            qToLittleEndian(bitsPerPixel, i + 14);
            qToLittleEndian(compression, i + 16);
            qToLittleEndian(coloursUsed.value_or(static_cast<quint32>(palette.size())), i + 32);
        } else if (infoSize == 12) {  // the OS/2 header: 16-bit sizes, 3-byte colours
            qToLittleEndian(infoSize, i);
            qToLittleEndian(static_cast<quint16>(width), i + 4);
            qToLittleEndian(static_cast<quint16>(height), i + 6);
            qToLittleEndian(planes, i + 8);
            qToLittleEndian(bitsPerPixel, i + 10);
        }
        QByteArray extras;
        if (infoSize >= 108) {
            for (std::size_t m = 0; m < bitMasks.size(); ++m)
                qToLittleEndian(bitMasks[m], i + 40 + 4 * m);
        } else {
            for (const quint32 mask : bitMasks) extras.append(Le(mask));
        }
        for (const QRgb c : palette) {
            extras.append(static_cast<char>(qBlue(c)));
            extras.append(static_cast<char>(qGreen(c)));
            extras.append(static_cast<char>(qRed(c)));
            if (infoSize != 12) extras.append('\0');
        }
        const auto offset =
            dataOffset.value_or(static_cast<quint32>(14 + info.size() + extras.size()));
        QByteArray file = "BM";
        file.append(Le(static_cast<quint32>(offset + pixels.size())));
        file.append(Le(quint32{0}));
        file.append(Le(offset));
        file.append(info);
        file.append(extras);
        file.append(pixels);
        return file;
    }

    // 24-bit pixel data for rows given top row first, stored in the order the height asks.
    static QByteArray Rows24(const std::vector<std::vector<ColourValue>>& topFirst, bool topDown) {
        QByteArray data;
        for (std::size_t r = 0; r < topFirst.size(); ++r) {
            const auto& row = topFirst[topDown ? r : topFirst.size() - 1 - r];
            for (const ColourValue v : row) {
                data.append(static_cast<char>(v >> 16));
                data.append(static_cast<char>(v >> 8));
                data.append(static_cast<char>(v));
            }
            while (data.size() % 4 != 0) data.append('\0');
        }
        return data;
    }

    // 32-bit pixel data likewise: blue, green, red and `fourth(x, y)`.
    template <typename Fourth>
    static QByteArray Rows32(const std::vector<std::vector<ColourValue>>& topFirst, bool topDown,
                             Fourth fourth) {
        QByteArray data;
        for (std::size_t r = 0; r < topFirst.size(); ++r) {
            const std::size_t y = topDown ? r : topFirst.size() - 1 - r;
            for (std::size_t x = 0; x < topFirst[y].size(); ++x) {
                const ColourValue v = topFirst[y][x];
                data.append(static_cast<char>(v >> 16));
                data.append(static_cast<char>(v >> 8));
                data.append(static_cast<char>(v));
                data.append(static_cast<char>(fourth(x, y)));
            }
        }
        return data;
    }

    template <typename T>
    static QByteArray Le(T value) {
        QByteArray b(sizeof(T), '\0');
        qToLittleEndian(value, b.data());
        return b;
    }
};

}  // namespace zarvik::test
