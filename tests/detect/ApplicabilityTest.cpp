// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the detectors cannot judge get no verdict: too few pixels, or few colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Analysis.h"
#include "MemoryPicture.h"
#include "SmoothPicture.h"
#include "TestNames.h"

namespace zarvik::detect {
namespace {

using test::MemoryPicture;
using zarvik::test::PrintTo;

MemoryPicture Checkerboard(int size) {
    MemoryPicture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            p.words[static_cast<std::size_t>(y) * size + x] =
                (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    return p;
}

// A picture of `colours` colours scattered at random, the lowest bits random too: noisy,
// as a detector would see a message, but a palette.
MemoryPicture Palette(int colours) {
    MemoryPicture p = MemoryPicture::Random(128, 128, 9);
    for (std::size_t i = 0; i < p.words.size(); ++i)
        p.words[i] = 0xFF000000u | ((p.words[i] % static_cast<std::uint32_t>(colours)) * 0x010305u);
    return p;
}

struct Row {
    const char* name;
    MemoryPicture picture;
    Applicability expected;
};

class ApplicabilityTest : public testing::TestWithParam<Row> {};

// The picture's colours band by band, `rows` a band.
std::vector<BandColours> Bands(MemoryPicture& picture, int rows) {
    std::vector<BandColours> bands;
    for (int y = 0; y < picture.height; y += rows)
        bands.push_back(ColoursOf(picture.raster(), y, std::min(y + rows, picture.height)));
    return bands;
}

std::int64_t Pixels(const MemoryPicture& picture) {
    return std::int64_t{picture.width} * picture.height;
}

TEST_P(ApplicabilityTest, SaysWhetherTheDetectorsApply) {
    MemoryPicture picture = GetParam().picture;
    EXPECT_EQ(ApplicabilityOf(picture.raster()), GetParam().expected);
    // From the colours of bands of rows, as the kept counts judge it.
    for (const int rows : {1, 7, 1000})
        EXPECT_EQ(ApplicabilityOf(Pixels(picture), Bands(picture, rows)), GetParam().expected)
            << rows << " rows a band";
    const PictureAnalysis analysis = Analyse(picture.raster());
    EXPECT_EQ(analysis.applicability, GetParam().expected);
    switch (GetParam().expected) {
        case Applicability::TooFewPixels:
            EXPECT_EQ(analysis.Verdict(), kTooFewPixelsWords);
            EXPECT_FALSE(analysis.flagged);
            break;
        case Applicability::Palette:
            EXPECT_EQ(analysis.Verdict(), kPaletteWords);
            EXPECT_FALSE(analysis.flagged);
            break;
        case Applicability::Applies:
            EXPECT_TRUE(analysis.Verdict() == kFlaggedWords ||
                        analysis.Verdict() == kNotFlaggedWords);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ApplicabilityTest,
    testing::Values(
        Row{"TwoByOne", MemoryPicture::Random(2, 1, 1), Applicability::TooFewPixels},
        Row{"JustTooSmall", detect::test::SmoothPicture(63, 64, 1), Applicability::TooFewPixels},
        Row{"Checkerboard", Checkerboard(128), Applicability::Palette},
        Row{"TwoColours", Palette(2), Applicability::Palette},
        Row{"SeventeenColours", Palette(17), Applicability::Palette},
        Row{"FullPalette", Palette(256), Applicability::Palette},
        Row{"OneColourMore", Palette(257), Applicability::Applies},
        Row{"Photograph", detect::test::SmoothPicture(64, 64, 1), Applicability::Applies}),
    zarvik::test::ByName{});

// Each half has a palette of its own: together they have too many colours, or the same ones.
TEST(BandColoursTest, BandsOfFewColoursTogether) {
    MemoryPicture apart = Palette(200);
    MemoryPicture same = Palette(200);
    for (std::size_t i = apart.words.size() / 2; i < apart.words.size(); ++i)
        apart.words[i] += 0x400000u;
    EXPECT_EQ(ApplicabilityOf(Pixels(apart), Bands(apart, 64)), Applicability::Applies);
    EXPECT_EQ(ApplicabilityOf(Pixels(same), Bands(same, 64)), Applicability::Palette);
    // 256 colours in the rows' whole blocks of 16 pixels, and one more past the last.
    MemoryPicture edge(130, 64, 0xFF000000u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            edge.words[static_cast<std::size_t>(y) * 130 + x] |= (y * 128 + x) % 256 * 0x010305u;
    EXPECT_EQ(ApplicabilityOf(Pixels(edge), Bands(edge, 1)), Applicability::Palette);
    edge.words[10 * 130 + 129] = 0xFF123456u;
    EXPECT_EQ(ApplicabilityOf(Pixels(edge), Bands(edge, 1)), Applicability::Applies);
    EXPECT_EQ(ApplicabilityOf(edge.raster()), Applicability::Applies);
}

}  // namespace
}  // namespace zarvik::detect
