#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Raster.h"
#include "TestPicture.h"

namespace zarvik {
namespace {

TEST(RasterTest, ReadsNoColourAndWritesNothingOutsideTheGrid) {
    test::Picture picture = test::Picture::Random(3, 2, 1);
    const std::vector<std::uint32_t> before = picture.words;
    Raster raster = picture.raster();
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-5, 9}}) {
        EXPECT_EQ(raster.ReadPixel(x, y), kNoColour) << x << "," << y;
        raster.WritePixel(x, y, 0x123456);
    }
    EXPECT_EQ(picture.words, before);
}

TEST(RasterTest, WritesExactlyTheValueAndKeepsTheOwnersTopByte) {
    test::Picture picture(2, 2);
    Raster raster = picture.raster();
    for (const ColourValue v : {0, 1, 0xFFFFFF, 0x00A7B3}) {
        raster.WritePixel(1, 1, v);
        EXPECT_EQ(raster.ReadPixel(1, 1), v);
        EXPECT_EQ(picture.words[3] >> 24, 0xFFu);
    }
    raster.WritePixel(0, 1, 7);
    raster.WritePixel(0, 1, 9);
    EXPECT_EQ(raster.ReadPixel(0, 1), 9);
    EXPECT_EQ(raster.ReadPixel(0, 0), 0);
}

TEST(RasterTest, HonoursPaddedRows) {
    std::vector<std::uint32_t> words(3 * 4, 0);
    Raster raster(words.data(), 3, 3, 4);
    raster.WritePixel(0, 2, 0xABCDEF);
    EXPECT_EQ(words[8], 0xABCDEFu);
    EXPECT_EQ(raster.ReadPixel(0, 2), 0xABCDEF);
}

TEST(RasterTest, RefusesImpossibleGeometry) {
    std::uint32_t word = 0;
    EXPECT_THROW(Raster(&word, -1, 1), std::invalid_argument);
    EXPECT_THROW(Raster(&word, 2, 1, 1), std::invalid_argument);
    EXPECT_THROW(Raster(nullptr, 1, 1), std::invalid_argument);
    EXPECT_NO_THROW(Raster(nullptr, 0, 0));
}

}  // namespace
}  // namespace zarvik
