// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "BmpLayout.h"
#include "FileName.h"
#include "InputFile.h"
#include "PictureDecoder.h"
#include "RowSource.h"
#include "StoreResult.h"

namespace zarvik {

// Rows of a picture file that could not be fetched when the walk came to them: the file
// changed, or the disk failed, since it was opened. `result` says so as a load would.
class UnreadableRows : public std::runtime_error {
  public:
    explicit UnreadableRows(StoreResult why)
        : std::runtime_error("the picture's rows could not be read"), result(std::move(why)) {}
    StoreResult result;
};

// The rows of an uncompressed BMP of 24 or 32 bits a pixel, read from its file as they are
// asked for, as working pixels: a read whose message ends in the first rows of a picture of
// hundreds of megapixels reads those rows only. A band of rows is read at a time, and the
// band at the top is kept apart, since every level of a read starts there.
//
// Only a file that PictureDecoder would load as it is, without a word, is opened so: the
// same headers, limits and damage checks decide, so that every other file (another format or
// depth, a damaged or cut one, a stream) goes to the whole decoder, which refuses it or warns
// exactly as it always does.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class BmpRows final : public RowSource {
  public:
    // None for every file whose rows are not fetched so; the caller decodes it whole.
    // `bandBytes` are the file's bytes read at once (at least a row), which the tests make
    // small.
    static std::optional<BmpRows> Open(const FileName& name,
                                       qint64 maxPixels = PictureDecoder::kMaxPixels,
                                       qint64 bandBytes = kBandBytes);

    int width() const override { return static_cast<int>(layout_.width); }
    int height() const override { return static_cast<int>(layout_.height); }
    // Throws UnreadableRows when the file no longer holds the row.
    const std::uint32_t* Row(int y) override;

    // A few rows of a wide picture, many of a narrow one.
    static constexpr qint64 kBandBytes = qint64{256} << 10;
    // The most bytes a stored row may take for its file to be read so: two bands of rows,
    // each of at least one row, are held as working pixels.
    static constexpr qint64 kWidestRowBytes = qint64{4} << 20;

  private:
    struct Band {
        int first = 0;
        int count = 0;  // 0 until read
        std::vector<std::uint32_t> words;
        bool holds(int y) const { return y >= first && y < first + count; }
    };

    BmpRows(InputFile file, QString shown, const BmpLayout& layout, qint64 bandBytes);
    void Fetch(Band& band, int first);

    InputFile file_;
    QString shown_;
    BmpLayout layout_;
    int bandRows_ = 1;
    Band top_;
    Band moving_;
    std::vector<unsigned char> stored_;
};

}  // namespace zarvik
