// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes each picture file named on the command line and prints one line for each: how the
// load ended and a digest of the pixels. Run under different heap fillers
// (MALLOC_PERTURB_), the lines must agree: a decoder that leaves a pixel unwritten shows the
// filler there.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <cstdio>

#include "PictureDecoder.h"

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) return 2;
        const zarvik::DecodedPicture decoded =
            zarvik::PictureDecoder().Decode(file, file.fileName());
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (int y = 0; y < decoded.picture.height(); ++y) {
            digest.addData(QByteArrayView(decoded.picture.constScanLine(y),
                                          qsizetype{decoded.picture.width()} * 4));
        }
        std::printf("%s %d %d %s\n", argv[i], static_cast<int>(decoded.result.kind()),
                    decoded.result.warns() ? 1 : 0, digest.result().toHex().constData());
    }
    return 0;
}
