// SPDX-License-Identifier: GPL-3.0-or-later
// The one fast pass gives exactly the counts of the definitions, value by value: every row
// length around the vector blocks, padded rows, values at the ends of the range, several
// threads; and each prefix's histogram is that of the first pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PixelCounts.h"
#include "SmoothPicture.h"

namespace zarvik::detect {
namespace {

using test::MemoryPicture;

struct Shape {
    int width;
    int height;
};

class FastPassTest : public testing::TestWithParam<Shape> {};

TEST_P(FastPassTest, AgreesWithThePlainCounts) {
    const auto [width, height] = GetParam();
    MemoryPicture random = MemoryPicture::Random(width, height, static_cast<std::uint32_t>(width));
    MemoryPicture smooth = test::SmoothPicture(width, height, 4);
    // Mostly 0 and 255: the flips leave the range there.
    MemoryPicture extremes = MemoryPicture::Random(width, height, 9);
    for (auto& word : extremes.words) word = (word & 0x01010101u) * 0xFF | 0xFF000000u;
    for (MemoryPicture* picture : {&random, &smooth, &extremes}) {
        const PixelCounts fast = CountPixels(picture->raster(), 7);
        const PixelCounts plain = CountPixelsPlain(picture->raster(), 7);
        EXPECT_EQ(fast, plain);
        EXPECT_EQ(fast.channels[0].spa.pairs, std::int64_t{height} * (width - 1));
        EXPECT_EQ(fast.channels[2].rs.groups, std::int64_t{height} * (width / 4));
    }
}

// Blocks (64, 32 or 16 pixels by the vector path) have one pixel after them, or end the
// row; rows of 1 to 3 pixels have no group.
INSTANTIATE_TEST_SUITE_P(Widths, FastPassTest,
                         testing::Values(Shape{1, 5}, Shape{3, 4}, Shape{4, 3}, Shape{16, 3},
                                         Shape{17, 2}, Shape{31, 3}, Shape{32, 2}, Shape{33, 3},
                                         Shape{63, 3}, Shape{64, 3}, Shape{65, 2}, Shape{66, 2},
                                         Shape{129, 4}, Shape{192, 2}, Shape{97, 2}, Shape{257, 9},
                                         Shape{320, 240}),
                         [](const auto& row) {
                             return std::to_string(row.param.width) + "x" +
                                    std::to_string(row.param.height);
                         });

// Rows that lie apart in memory, as in a picture whose rows are padded.
TEST(FastPassTest, PaddedRows) {
    MemoryPicture padded = MemoryPicture::Random(80, 7, 3);
    const Raster raster(padded.words.data(), 70, 7, 80);
    EXPECT_EQ(CountPixels(raster, 3), CountPixelsPlain(raster, 3));
}

// Bands of rows counted by several threads add up to the same counts, and each prefix sees
// the bands before it; a large picture is split so by itself.
TEST(FastPassTest, BandsOfSeveralThreadsAddUp) {
    MemoryPicture picture = test::SmoothPicture(300, 211, 12);
    test::ReplaceLowBits(picture, 0.3, 5);
    const PixelCounts plain = CountPixelsPlain(picture.raster(), 100);
    for (unsigned threads : {2u, 3u, 4u})
        EXPECT_EQ(CountPixels(picture.raster(), 100, threads), plain);
    MemoryPicture large = MemoryPicture::Random(2100, 2100, 1);
    EXPECT_EQ(CountPixels(large.raster(), 100), CountPixels(large.raster(), 100, 1));
}

// Long runs between snapshots are counted with paired keys, short ones directly: the same
// histograms, prefixes ending inside rows and after an odd number of pixels.
TEST(PrefixTest, PairedKeysCountAsDirectCounts) {
    MemoryPicture picture = MemoryPicture::Random(1201, 1001, 6);
    const PixelCounts paired = CountPixels(picture.raster(), 3, 1);
    const PixelCounts direct = CountPixels(picture.raster(), 30, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(paired.prefixes[i], direct.prefixes[10 * i + 9]) << i;
    EXPECT_EQ(paired.channels, direct.channels);
}

TEST(PrefixTest, EachPrefixCountsItsFirstPixels) {
    MemoryPicture picture =
        MemoryPicture::Random(13, 11, 8);  // 143 pixels: prefixes end inside rows
    const PixelCounts counts = CountPixels(picture.raster(), 10);
    ASSERT_EQ(counts.prefixes.size(), 10u);
    for (int i = 1; i <= 10; ++i) {
        const std::int64_t end = PrefixEnd(143, i, 10);
        EXPECT_EQ(end, 143 * i / 10);
        std::array<Histogram, 3> expected{};
        for (std::int64_t k = 0; k < end; ++k)
            for (int ch = 0; ch < 3; ++ch) ++expected[ch][(picture.words[k] >> (8 * ch)) & 0xFF];
        EXPECT_EQ(counts.prefixes[i - 1], expected) << "prefix " << i;
    }
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(counts.channels[ch].histogram, counts.prefixes[9][ch]);
}

// A picture smaller than the number of prefixes: the first prefixes hold no pixel.
TEST(PrefixTest, EmptyPrefixesOfATinyPicture) {
    MemoryPicture picture = MemoryPicture::Random(2, 2, 1);
    const PixelCounts counts = CountPixels(picture.raster(), 10);
    EXPECT_EQ(counts.prefixes[1], (std::array<Histogram, 3>{}));
    EXPECT_EQ(counts.prefixes[9][0], counts.channels[0].histogram);
    EXPECT_EQ(CountPixels(Raster(), 4).prefixes.size(), 4u);
}

}  // namespace
}  // namespace zarvik::detect

namespace zarvik::detect {
namespace {

using test::MemoryPicture;

// Bands of five rows, so that a small picture has several.
constexpr int kRows = 5;

// The rows a change falls in, and what the counts of the changed picture must be: bands
// counted again where the change lies, at the top, across a band's edge, at the bottom,
// over everything; an empty range and one past the picture change nothing that is counted.
struct ChangedRows {
    const char* name;
    int first;
    int end;
};

class RecountRowsTest : public testing::TestWithParam<ChangedRows> {};

TEST_P(RecountRowsTest, GivesTheCountsOfTheChangedPicture) {
    const auto [name, first, end] = GetParam();
    MemoryPicture picture = test::SmoothPicture(97, 31, 3);
    BandedCounts counts = CountBands(picture.raster(), 10, true, 0, kRows);
    ASSERT_EQ(counts.bands.size(), 7u);
    std::mt19937 random(static_cast<std::uint32_t>(first * 31 + end));
    // Low bits changed at random, and a few new colours.
    for (int y = std::max(first, 0); y < std::min(end, 31); ++y)
        for (int x = 0; x < 97; ++x)
            picture.words[static_cast<std::size_t>(y) * 97 + x] ^=
                random() % 4 == 0 ? 0x010001u : 0u;
    RecountRows(counts, picture.raster(), first, end);
    EXPECT_EQ(counts, CountBands(picture.raster(), 10, true, 1, kRows));
    EXPECT_EQ(counts.Total(), CountPixelsPlain(picture.raster(), 10));
    EXPECT_EQ(counts.applicability(), ApplicabilityOf(picture.raster()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecountRowsTest,
    testing::Values(ChangedRows{"FirstRow", 0, 1}, ChangedRows{"AcrossABandsEdge", 4, 6},
                    ChangedRows{"LastRows", 29, 31}, ChangedRows{"Everything", 0, 31},
                    ChangedRows{"PastTheEnd", 28, 40}, ChangedRows{"Nothing", 12, 12}),
    [](const auto& row) { return std::string(row.param.name); });

// However many threads count the bands, and however they are cut, they add up to the counts
// of the one pass.
TEST(BandedCountsTest, AddUpToTheWholePicturesCounts) {
    MemoryPicture picture = test::SmoothPicture(130, 47, 8);
    test::ReplaceLowBits(picture, 0.4, 2);
    const PixelCounts plain = CountPixelsPlain(picture.raster(), 100);
    const BandedCounts one = CountBands(picture.raster(), 100, true, 1, kRows);
    for (unsigned threads : {2u, 3u, 4u})
        EXPECT_EQ(CountBands(picture.raster(), 100, true, threads, kRows), one);
    for (int rows : {1, 7, 47, 0}) {
        EXPECT_EQ(CountBands(picture.raster(), 100, false, 0, rows).Total(), plain) << rows;
    }
    EXPECT_EQ(one.Total(), plain);
}

}  // namespace
}  // namespace zarvik::detect
