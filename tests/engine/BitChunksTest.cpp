#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BitChunks.h"
#include "BitString.h"

namespace zarvik {
namespace {

// Bits put into pixels and taken out again in runs of any length and spacing must follow
// the bit string of the bytes, whatever the level and however runs fall on byte
// boundaries; the other bits of each pixel word must stay.
TEST(BitChunksTest, PutAndTakeAgreeWithTheBitStringsInAnyRuns) {
    std::mt19937 rng(77);
    for (int level = 1; level <= 24; ++level) {
        for (int round = 0; round < 20; ++round) {
            std::string bytes(1 + rng() % 300, '\0');
            for (char& c : bytes) c = static_cast<char>(rng());
            std::string bits;
            for (const char c : bytes) bits += GetBinary(8, static_cast<unsigned char>(c));
            const std::size_t pixels = (bits.size() + level - 1) / level + rng() % 5;
            bits.resize(pixels * level, '0');  // zeros after the end
            const std::ptrdiff_t step = 1 + static_cast<std::ptrdiff_t>(rng() % 3);
            std::vector<std::uint32_t> words(pixels * step);
            for (auto& word : words) word = static_cast<std::uint32_t>(rng());
            const std::vector<std::uint32_t> before = words;
            const std::uint32_t low = (1u << level) - 1;

            ChunkCutter cutter(bytes, level);
            for (std::size_t done = 0; done < pixels;) {
                const std::size_t run = std::min<std::size_t>(1 + rng() % 70, pixels - done);
                cutter.Put(words.data() + done * step, step, static_cast<std::int64_t>(run));
                done += run;
            }
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (i % step != 0) {
                    ASSERT_EQ(words[i], before[i]) << "level " << level << " word " << i;
                    continue;
                }
                const std::size_t chunk = i / step;
                const auto expected =
                    static_cast<std::uint32_t>(GetLong(bits.substr(chunk * level, level)));
                ASSERT_EQ(words[i] & low, expected) << "level " << level << " pixel " << chunk;
                ASSERT_EQ(words[i] & ~low, before[i] & ~low)
                    << "level " << level << " pixel " << chunk;
            }

            ChunkJoiner joiner(level);
            std::string joined;
            std::vector<unsigned char> out(pixels * 3 + 4);
            for (std::size_t done = 0; done < pixels;) {
                const std::size_t run = std::min<std::size_t>(1 + rng() % 70, pixels - done);
                const std::size_t made = joiner.Take(words.data() + done * step, step,
                                                     static_cast<std::int64_t>(run), out.data());
                joined.append(reinterpret_cast<const char*>(out.data()), made);
                done += run;
            }
            ASSERT_EQ(joined.substr(0, bytes.size()), bytes) << "level " << level;
            const std::size_t totalBits = pixels * level;
            ASSERT_EQ(joined.size(), totalBits / 8);
            EXPECT_EQ(joiner.pendingBits(), static_cast<int>(totalBits % 8));
        }
    }
}

// The embedder appends the payload just ahead of the cutter: bytes that join between two
// Puts must land where they would have from the whole string at once.
TEST(BitChunksTest, BytesAppendedBetweenPutsJoinTheStream) {
    std::mt19937 rng(78);
    for (int level = 1; level <= 24; ++level) {
        std::string bytes(3000 + rng() % 3000, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        const std::size_t pixels = (bytes.size() * 8 + level - 1) / level;
        const std::ptrdiff_t step = 1 + static_cast<std::ptrdiff_t>(rng() % 2);
        std::vector<std::uint32_t> whole(pixels * step);
        for (auto& word : whole) word = static_cast<std::uint32_t>(rng());
        std::vector<std::uint32_t> grown = whole;
        ChunkCutter(bytes, level).Put(whole.data(), step, static_cast<std::int64_t>(pixels));

        std::string stream;
        ChunkCutter cutter(stream, level);
        for (std::size_t done = 0; done < pixels;) {
            const std::size_t run = std::min<std::size_t>(1 + rng() % 1500, pixels - done);
            // Exactly the bytes the run needs, or a few more.
            const std::size_t needed = ((done + run) * level + 7) / 8 + rng() % 3 * (rng() % 20);
            if (needed > stream.size()) stream.append(bytes, stream.size(), needed - stream.size());
            cutter.Put(grown.data() + done * step, step, static_cast<std::int64_t>(run));
            done += run;
        }
        ASSERT_EQ(grown, whole) << "level " << level;
    }
}

}  // namespace
}  // namespace zarvik
