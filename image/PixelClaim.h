// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

namespace zarvik {

// The most pixels that a compressed file of `fileBytes` bytes can describe, in the formats
// whose compression has a known best ratio; none for the others. A header that claims more
// is lying, and decoding it would cost the memory of the claim: a file of a few bytes could
// take gigabytes. `head` is the file's first bytes, enough for its header.
//
// The best ratios: deflate (PNG) turns at most 1,032 bytes out of each byte it reads, a
// length-258 match coded in two bits; LZW (GIF) gives the n-th code of a stream at most n
// pixels, and at most 4,096 once its table is full at 12-bit codes.
std::optional<qint64> MostPixelsIn(const QByteArray& format, const QByteArray& head,
                                   qint64 fileBytes);

}  // namespace zarvik
