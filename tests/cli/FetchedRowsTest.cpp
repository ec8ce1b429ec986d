// SPDX-License-Identifier: GPL-3.0-or-later
// read and capacity of BMPs whose rows are fetched as the walk reaches them, held byte for
// byte to the same commands over the whole decoded picture.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BmpBytes.h"
#include "BmpRows.h"
#include "CliFixture.h"
#include "Embedder.h"
#include "EngineState.h"
#include "ExactCapacity.h"
#include "QtPictures.h"
#include "StepSequence.h"
#include "TestNames.h"

namespace zarvik {
namespace {

using test::BmpBytes;
using test::Grid;

// How a picture is stored: depth, order of the rows, info header, compression and masks.
struct Form {
    quint16 bits = 24;
    bool topDown = false;
    quint32 infoSize = 40;
    quint32 compression = 0;
    std::vector<quint32> masks;
};

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Seeded noise with `text` hidden at `level` on the password's walk, as hide writes it; no
// text leaves the noise as it is.
Grid Hidden(int width, int height, const std::string& password, const std::string& text, int level,
            unsigned seed = 3) {
    Grid grid = test::RandomColours(width, height, seed);
    if (text.empty()) return grid;
    std::vector<std::uint32_t> words;
    for (const auto& row : grid)
        for (const ColourValue v : row) words.push_back(v | kOpaque);
    EngineState state;
    const ApplyReport applied =
        Embed(Raster(words.data(), width, height), text, StepSequence(password), level, state);
    EXPECT_EQ(applied.end, ApplyEnd::AllApplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid[y][x] = static_cast<ColourValue>(words[y * width + x] & ~kOpaque);
    return grid;
}

// A text that fills the walk to its last whole character at `level`.
std::string Filling(int width, int height, const std::string& password, int level) {
    const std::int64_t visited = *VisitedPixels(width, height, StepSequence(password), {});
    std::string text;
    for (std::int64_t i = 0; i < ExactMaxChars(visited, level); ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

QByteArray FileOf(const Grid& grid, const Form& form) {
    BmpBytes bmp;
    bmp.width = static_cast<qint32>(grid.front().size());
    bmp.height = static_cast<qint32>(grid.size()) * (form.topDown ? -1 : 1);
    bmp.bitsPerPixel = form.bits;
    bmp.infoSize = form.infoSize;
    bmp.compression = form.compression;
    bmp.bitMasks = form.masks;
    // The fourth byte of a 32-bit pixel is anything: the working pixels have no use for it.
    bmp.pixels = form.bits == 24
                     ? BmpBytes::Rows24(grid, form.topDown)
                     : BmpBytes::Rows32(grid, form.topDown, [](std::size_t x, std::size_t y) {
                           return static_cast<unsigned char>(x * 7 + y * 3);
                       });
    return bmp.bytes();
}

Grid TopRows(Grid grid, std::size_t rows) {
    grid.resize(rows);
    return grid;
}

const std::vector<quint32> kStoredMasks{0xFF0000, 0xFF00, 0xFF};
const Form k24{};
const Form k24TopDown{24, true, 40, 0, {}};
const Form k32{32, false, 40, 0, {}};
const Form k32TopDownBitFields{32, true, 40, 3, kStoredMasks};
const Form k32V4Alpha{32, false, 108, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
const Form k32V5TopDown{32, true, 124, 0, {}};

struct FetchCase {
    std::string name;
    std::function<QByteArray()> file;
    std::string password;
    bool fetched;  // its rows are fetched; otherwise it goes to the whole decoder
    int status;    // of a plain read
};
using test::PrintTo;

class FetchedRowsTest : public test::CliTest, public testing::WithParamInterface<FetchCase> {};

TEST_P(FetchedRowsTest, SaysWhatTheWholePictureSays) {
    const FetchCase& c = GetParam();
    const QString path = MakeFile(QStringLiteral("in.bmp"), c.file());
    EXPECT_EQ(BmpRows::Open(path).has_value(), c.fetched);
    const QString pw = QString::fromStdString(c.password);
    const std::vector<QStringList> runs = {
        {QStringLiteral("read"), path, QStringLiteral("-p"), pw},
        {QStringLiteral("read"), path, QStringLiteral("-p"), pw, QStringLiteral("--json"),
         QStringLiteral("--explain")},
        {QStringLiteral("read"), path, QStringLiteral("-p"), pw, QStringLiteral("--show-all"),
         QStringLiteral("--raw"), QStringLiteral("--explain")},
        {QStringLiteral("capacity"), path, QStringLiteral("-p"), pw, QStringLiteral("--json")},
        {QStringLiteral("capacity"), path, QStringLiteral("-p"), pw, QStringLiteral("-l"),
         QStringLiteral("7")},
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const test::CliRun fetched = test::RunCli(arguments);
        const test::CliRun whole =
            test::RunProgramIn(QStringLiteral(ZARVIK_CLI_WHOLE), {}, arguments);
        EXPECT_EQ(fetched.status, whole.status);
        EXPECT_EQ(fetched.out, whole.out);
        EXPECT_EQ(fetched.err, whole.err);
        if (arguments.size() == 4 && arguments.first() == QLatin1String("read")) {
            EXPECT_EQ(fetched.status, c.status) << fetched.errText().toStdString();
        }
    }
}

// A BMP whose pixels start at `offset`, inside its headers.
QByteArray PixelsFrom(quint32 offset) {
    BmpBytes bmp;
    bmp.width = 5;
    bmp.height = 4;
    bmp.dataOffset = offset;
    bmp.pixels = BmpBytes::Rows24(Hidden(5, 4, "A", "", 1), false);
    return bmp.bytes();
}

QByteArray ClaimingTooMany() {
    BmpBytes bmp;
    bmp.width = 100'000;
    bmp.height = 100'000;
    bmp.pixels = QByteArray(300, '\x11');
    return bmp.bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FetchedRowsTest,
    testing::Values(
        // Rows padded by one byte and by two.
        FetchCase{"Padded24BottomUp",
                  [] { return FileOf(Hidden(37, 29, "K7", "A short message", 3), k24); }, "K7",
                  true, 0},
        FetchCase{"Padded24TopDown",
                  [] { return FileOf(Hidden(38, 23, "B", "Read from the top", 1), k24TopDown); },
                  "B", true, 0},
        FetchCase{
            "Level24",
            [] { return FileOf(Hidden(40, 20, "ZZ", "every bit of every channel", 24), k24); },
            "ZZ", true, 0},
        FetchCase{"Bgrx32BottomUp",
                  [] { return FileOf(Hidden(33, 17, "Q3", "four bytes a pixel", 5), k32); }, "Q3",
                  true, 0},
        FetchCase{
            "Bgrx32TopDownBitFields",
            [] { return FileOf(Hidden(30, 19, "MN", "masks as stored", 8), k32TopDownBitFields); },
            "MN", true, 0},
        FetchCase{"V4HeaderWithAlphaMask32",
                  [] { return FileOf(Hidden(31, 16, "B", "alpha is dropped", 2), k32V4Alpha); },
                  "B", true, 0},
        FetchCase{"V5Header32TopDown",
                  [] { return FileOf(Hidden(29, 18, "V5", "a later header", 12), k32V5TopDown); },
                  "V5", true, 0},
        // The walk read to its very end, the message's marker in the last pixels.
        FetchCase{"MessageSpanningThePicture24",
                  [] { return FileOf(Hidden(41, 13, "AB", Filling(41, 13, "AB", 1), 1), k24); },
                  "AB", true, 0},
        FetchCase{"MessageSpanningThePicture32TopDown",
                  [] {
                      return FileOf(Hidden(27, 11, "C", Filling(27, 11, "C", 4), 4),
                                    k32TopDownBitFields);
                  },
                  "C", true, 0},
        // Every stride 1 in a column five pixels wide: a block of the walk spans many rows.
        FetchCase{"NarrowColumn24",
                  [] {
                      return FileOf(Hidden(5, 400, "A", std::string(70, 'n') + " narrow", 2),
                                    k24TopDown);
                  },
                  "A", true, 0},
        FetchCase{"NoMessageAtAnyLevel24", [] { return FileOf(Hidden(36, 22, "K7", "", 1), k24); },
                  "K7", true, 1},
        FetchCase{"NoMessageAtAnyLevel32", [] { return FileOf(Hidden(36, 22, "K7", "", 1), k32); },
                  "K7", true, 1},
        // The bottom rows cut away, the text's end with them.
        FetchCase{"IncompleteMessage24",
                  [] {
                      const Grid hidden = Hidden(40, 40, "D", Filling(40, 40, "D", 1), 1);
                      return FileOf(TopRows(hidden, 20), k24);
                  },
                  "D", true, 3},
        FetchCase{"ControlCharactersWarned24",
                  [] { return FileOf(Hidden(45, 12, "WQ", "typed\x01not", 6), k24TopDown); }, "WQ",
                  true, 0},
        // Damaged or unusual files go to the whole decoder, which says what it always said.
        FetchCase{
            "Truncated24",
            [] { return FileOf(Hidden(37, 29, "K7", "A short message", 3), k24).chopped(10); },
            "K7", false, 2},
        FetchCase{"Truncated32TopDown",
                  [] {
                      return FileOf(Hidden(30, 19, "MN", "masks as stored", 8), k32TopDownBitFields)
                          .chopped(1);
                  },
                  "MN", false, 2},
        FetchCase{"ZeroMasks32",
                  [] {
                      return FileOf(Hidden(30, 19, "MN", "masks as stored", 8),
                                    Form{32, false, 40, 3, {0, 0, 0}});
                  },
                  "MN", false, 1},
        FetchCase{"SwappedMasks32",
                  [] {
                      return FileOf(Hidden(30, 19, "MN", "masks as stored", 8),
                                    Form{32, false, 40, 3, {0xFF, 0xFF00, 0xFF0000}});
                  },
                  "MN", false, 1},
        FetchCase{"ClaimsTooManyPixels24", ClaimingTooMany, "A", false, 2},
        FetchCase{"PixelsInsideTheHeaders24", [] { return PixelsFrom(20); }, "A", false, 2}),
    test::ByName());

}  // namespace
}  // namespace zarvik
