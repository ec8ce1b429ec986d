// SPDX-License-Identifier: GPL-3.0-or-later
// Level 24's shuffles on each vector path, and the switch that turns them off.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ThreeByteShuffle.h"

namespace zarvik {
namespace {

// ctest runs the engine tests again with ZARVIK_VECTORS=baseline, so that the general path
// is tried on a processor that has the shuffles. That run proves nothing unless the switch
// really turns them off; and where they run, the pixels they do must be right.
TEST(ThreeByteShuffleTest, TheSwitchDecidesWhetherTheShufflesRun) {
    const char* setting = std::getenv("ZARVIK_VECTORS");
    if (setting != nullptr && std::string_view(setting) == "baseline") {
        EXPECT_FALSE(UsesSsse3());
    }

    constexpr std::int64_t kPixels = 64;
    std::vector<unsigned char> bytes(kPixels * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 5);
    const auto available = static_cast<std::int64_t>(bytes.size());
    const auto carried = [&](std::int64_t pixel) {
        const unsigned char* b = bytes.data() + pixel * 3;
        return 0xAB000000u | std::uint32_t{b[0]} << 16 | std::uint32_t{b[1]} << 8 | b[2];
    };

    std::vector<std::uint32_t> words(kPixels, 0xABCDEF12u);
    const std::int64_t put = PutThreeBytes(bytes.data(), available, words.data(), kPixels);
    EXPECT_EQ(put > 0, UsesSsse3());
    for (std::int64_t i = 0; i < put; ++i) ASSERT_EQ(words[i], carried(i)) << "pixel " << i;

    // Whatever the words held before: they are fresh memory to this one.
    std::vector<std::uint32_t> made(kPixels, 0x12345678u);
    const std::int64_t madeCount =
        MakeThreeByteWords(bytes.data(), available, made.data(), kPixels, 0xFF000000u);
    EXPECT_EQ(madeCount > 0, UsesSsse3());
    for (std::int64_t i = 0; i < madeCount; ++i)
        ASSERT_EQ(made[i], (carried(i) & 0xFFFFFFu) | 0xFF000000u) << "pixel " << i;
    for (std::int64_t i = madeCount; i < kPixels; ++i) ASSERT_EQ(made[i], 0x12345678u);

    for (std::int64_t i = 0; i < kPixels; ++i) words[i] = carried(i);
    std::vector<unsigned char> out(bytes.size() + 4, 0);
    const std::int64_t taken = TakeThreeBytes(words.data(), kPixels, out.data());
    EXPECT_EQ(taken > 0, UsesSsse3());
    for (std::int64_t i = 0; i < taken * 3; ++i) ASSERT_EQ(out[i], bytes[i]) << "byte " << i;
}

}  // namespace
}  // namespace zarvik
