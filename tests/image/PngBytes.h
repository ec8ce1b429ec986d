// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace zarvik::test {

// PNG files made by hand, chunk by chunk, so that a test can state hostile chunks too.
struct PngBytes {
    static QByteArray BigEndian(quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    }

    static quint32 Crc32(const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= static_cast<uchar>(byte);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // A chunk with its length, type, data and checksum.
    static QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
        return BigEndian(static_cast<quint32>(data.size())) + type + data +
               BigEndian(Crc32(type + data));
    }

    // The signature and the IHDR of an 8-bit RGB picture.
    static QByteArray Start(quint32 width, quint32 height) {
        QByteArray header = BigEndian(width) + BigEndian(height);
        header.append(8).append(2).append(3, '\0');
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header);
    }

    // IDAT and IEND for a `width` × `height` 8-bit RGB picture of `value` bytes.
    static QByteArray Rest(quint32 width, quint32 height, char value) {
        QByteArray rows;
        for (quint32 y = 0; y < height; ++y) rows.append('\0').append(QByteArray(3 * width, value));
        // qCompress puts the length before the zlib stream.
        return Chunk("IDAT", qCompress(rows, 9).mid(4)) + Chunk("IEND", {});
    }
};

}  // namespace zarvik::test
