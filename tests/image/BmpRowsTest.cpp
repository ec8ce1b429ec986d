// SPDX-License-Identifier: GPL-3.0-or-later
// A BMP's rows fetched from its file against the whole decoded picture, and the files left
// to the whole decoder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BmpBytes.h"
#include "BmpRows.h"
#include "PictureDecoder.h"
#include "QtPictures.h"
#include "TestNames.h"

namespace zarvik {
namespace {

using test::BmpBytes;
using test::Grid;
using test::PrintTo;

// The fourth byte of a 32-bit pixel is anything: the working pixels drop it.
unsigned char Fourth(std::size_t x, std::size_t y) { return static_cast<unsigned char>(x ^ y * 5); }

BmpBytes Stored(const Grid& colours, quint16 bits, bool topDown) {
    BmpBytes bmp;
    bmp.width = static_cast<qint32>(colours.front().size());
    bmp.height = static_cast<qint32>(colours.size()) * (topDown ? -1 : 1);
    bmp.bitsPerPixel = bits;
    bmp.pixels = bits == 24 ? BmpBytes::Rows24(colours, topDown)
                            : BmpBytes::Rows32(colours, topDown, Fourth);
    return bmp;
}

struct FileCase {
    std::string name;
    std::function<QByteArray()> file;
    bool fetched;  // its rows are fetched; otherwise the whole decoder gets it
};

class BmpRowsTest : public testing::TestWithParam<FileCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Written(const QByteArray& bytes) {
        QString path = folder.filePath(QStringLiteral("in.bmp"));
        EXPECT_TRUE(test::WriteAll(path, bytes));
        return path;
    }

    QTemporaryDir folder;
};

// Each row as the decoder has it, word for word, asked for in orders that take every band:
// down the picture, back to the top as each level does, and up from the bottom.
void ExpectRowsOf(BmpRows& rows, const QImage& whole) {
    ASSERT_EQ(rows.width(), whole.width());
    ASSERT_EQ(rows.height(), whole.height());
    std::vector<int> order;
    for (int y = 0; y < whole.height(); ++y) order.push_back(y);
    for (int y = 0; y < std::min(whole.height(), 3); ++y) order.push_back(y);
    for (int y = whole.height() - 1; y >= 0; --y) order.push_back(y);
    const auto width = static_cast<std::size_t>(whole.width());
    for (const int y : order) {
        const auto* expected = reinterpret_cast<const std::uint32_t*>(whole.constScanLine(y));
        const std::uint32_t* row = rows.Row(y);
        ASSERT_EQ(std::vector<std::uint32_t>(row, row + width),
                  std::vector<std::uint32_t>(expected, expected + width))
            << "row " << y;
    }
}

TEST_P(BmpRowsTest, FetchesOnlyWhatTheDecoderLoadsWithoutAWord) {
    const FileCase& c = GetParam();
    const QString path = Written(c.file());
    const DecodedPicture whole = PictureDecoder().Load(path, Streams::Refuse, nullptr);
    // A band of one row, of a few, and of the whole picture.
    for (const qint64 bandBytes : {qint64{1}, qint64{300}, BmpRows::kBandBytes}) {
        std::optional<BmpRows> rows = BmpRows::Open(path, PictureDecoder::kMaxPixels, bandBytes);
        ASSERT_EQ(rows.has_value(), c.fetched) << whole.result.message().toStdString();
        if (!rows) continue;
        ASSERT_TRUE(whole.result.ok() && !whole.result.warns())
            << whole.result.message().toStdString();
        ExpectRowsOf(*rows, whole.picture);
    }
}

const std::vector<quint32> kStoredMasks{0xFF0000, 0xFF00, 0xFF};

BmpBytes WithMasks(BmpBytes bmp, quint32 infoSize, std::vector<quint32> masks) {
    bmp.infoSize = infoSize;
    bmp.compression = 3;
    bmp.bitMasks = std::move(masks);
    return bmp;
}

BmpBytes WithInfo(BmpBytes bmp, quint32 infoSize) {
    bmp.infoSize = infoSize;
    return bmp;
}

Grid Noise(int width, int height) { return test::RandomColours(width, height, 9); }

INSTANTIATE_TEST_SUITE_P(
    Files, BmpRowsTest,
    testing::Values(
        // Every padding of a 24-bit row, both orders.
        FileCase{"Rows24Padded0BottomUp", [] { return Stored(Noise(8, 7), 24, false).bytes(); },
                 true},
        FileCase{"Rows24Padded3TopDown", [] { return Stored(Noise(9, 7), 24, true).bytes(); },
                 true},
        FileCase{"Rows24Padded2BottomUp", [] { return Stored(Noise(10, 5), 24, false).bytes(); },
                 true},
        FileCase{"Rows24Padded1TopDown", [] { return Stored(Noise(11, 6), 24, true).bytes(); },
                 true},
        FileCase{"OneRow24", [] { return Stored(Noise(13, 1), 24, false).bytes(); }, true},
        FileCase{"V5Header24", [] { return WithInfo(Stored(Noise(7, 4), 24, true), 124).bytes(); },
                 true},
        FileCase{"Bgrx32BottomUp", [] { return Stored(Noise(9, 7), 32, false).bytes(); }, true},
        FileCase{"Bgrx32TopDown", [] { return Stored(Noise(9, 7), 32, true).bytes(); }, true},
        FileCase{"BitFields32",
                 [] { return WithMasks(Stored(Noise(6, 5), 32, false), 40, kStoredMasks).bytes(); },
                 true},
        FileCase{"V4HeaderWithAlpha32",
                 [] {
                     return WithMasks(Stored(Noise(6, 5), 32, true), 108,
                                      {0xFF0000, 0xFF00, 0xFF, 0xFF000000})
                         .bytes();
                 },
                 true},
        FileCase{"V4HeaderRgb32",
                 [] { return WithInfo(Stored(Noise(6, 5), 32, false), 108).bytes(); }, true},
        // Fields that no reader looks at for the pixels, set to what Qt might complain of.
        FileCase{"OddResolution32",
                 [] {
                     QByteArray bytes = Stored(Noise(6, 5), 32, true).bytes();
                     bytes.replace(38, 8, BmpBytes::Le(qint32{-7}) + BmpBytes::Le(qint32{1 << 30}));
                     return bytes;
                 },
                 true},
        // Left to the whole decoder: damaged, or pixels that Qt does not give as stored.
        FileCase{"CutShort24", [] { return Stored(Noise(9, 7), 24, false).bytes().chopped(1); },
                 false},
        FileCase{"CutShort32", [] { return Stored(Noise(9, 7), 32, true).bytes().chopped(4); },
                 false},
        FileCase{"ZeroMasks32",
                 [] {
                     return WithMasks(Stored(Noise(6, 5), 32, false), 40, {0, 0, 0}).bytes();
                 },
                 false},
        FileCase{"SwappedMasks32",
                 [] {
                     return WithMasks(Stored(Noise(6, 5), 32, false), 40, {0xFF, 0xFF00, 0xFF0000})
                         .bytes();
                 },
                 false},
        FileCase{"OddAlphaMask32",
                 [] {
                     return WithMasks(Stored(Noise(6, 5), 32, false), 108,
                                      {0xFF0000, 0xFF00, 0xFF, 0x0F000000})
                         .bytes();
                 },
                 false},
        FileCase{"MasksRunIntoThePixels32",
                 [] {
                     BmpBytes bmp = WithMasks(Stored(Noise(6, 5), 32, false), 40, {});
                     bmp.pixels.prepend(BmpBytes::Le(quint32{0xFF0000}));
                     return bmp.bytes();
                 },
                 false},
        FileCase{"Os2Header24", [] { return WithInfo(Stored(Noise(6, 5), 24, false), 64).bytes(); },
                 false},
        FileCase{"Header52Bytes32",
                 [] { return WithInfo(Stored(Noise(6, 5), 32, false), 52).bytes(); }, false},
        FileCase{"SixteenBits",
                 [] {
                     BmpBytes bmp;
                     bmp.width = 2;
                     bmp.height = 2;
                     bmp.bitsPerPixel = 16;
                     bmp.pixels = QByteArray(8, '\x35');
                     return bmp.bytes();
                 },
                 false},
        FileCase{"NotABmp", [] { return test::NoiseFile("png"); }, false}),
    test::ByName());

// A file that shrinks after it was opened: the rows it still holds are read, and the others
// are said to be unreadable as a load says it.
TEST(BmpRowsFileTest, RowsGoneSinceTheOpenAreSaidUnreadable) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("in.bmp"));
    ASSERT_TRUE(test::WriteAll(path, Stored(Noise(10, 40), 24, true).bytes()));
    std::optional<BmpRows> rows = BmpRows::Open(path, PictureDecoder::kMaxPixels, 32);
    ASSERT_TRUE(rows.has_value());
    ASSERT_TRUE(QFile::resize(path, 54 + 32 * 10));
    EXPECT_NE(rows->Row(0), nullptr);
    try {
        rows->Row(39);
        ADD_FAILURE() << "a row past the file's end was read";
    } catch (const UnreadableRows& unreadable) {
        EXPECT_FALSE(unreadable.result.ok());
        EXPECT_EQ(unreadable.result.message().toStdString(),
                  "Cannot load \"" + path.toStdString() +
                      "\": reading the file failed (it became shorter while it was read).");
    }
}

// Only files are read a few rows at a time: a folder, a missing file and standard input are
// the whole decoder's, which says what is wrong with them.
TEST(BmpRowsFileTest, OpensOnlyNamedFiles) {
    QTemporaryDir folder;
    EXPECT_FALSE(BmpRows::Open(folder.path()).has_value());
    EXPECT_FALSE(BmpRows::Open(folder.filePath(QStringLiteral("missing.bmp"))).has_value());
    EXPECT_FALSE(BmpRows::Open(FileName::StandardInput()).has_value());
}

}  // namespace
}  // namespace zarvik
