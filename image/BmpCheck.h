// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

#include "StoreResult.h"

namespace zarvik {

// What a BMP's headers promise, held against the bytes the file has, before Qt's reader
// decodes it. That reader fills what the file holds and returns success on short data, so
// without this a damaged file would load without a word.
struct BmpCheck {
    StoreResult refusal;  // not ok: refuse the file without decoding it
    QString damage;       // the file may load, but this is wrong with it
};

// Reads the BMP from the device's current position and leaves the device there. A picture
// without pixels passes, for Qt's reader to refuse.
BmpCheck CheckBmp(QIODevice& device, const QString& fileName);

}  // namespace zarvik
