#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BitChunks.h"
#include "BitString.h"

namespace zarvik {
namespace {

// Chunks cut and joined in pieces of any size must give the bit string of the bytes,
// whatever the level and however the pieces fall on byte boundaries.
TEST(BitChunksTest, CutAndJoinAgreeWithTheBitStringsInAnyPieces) {
    std::mt19937 rng(77);
    for (int level = 1; level <= 24; ++level) {
        for (int round = 0; round < 20; ++round) {
            std::string bytes(1 + rng() % 300, '\0');
            for (char& c : bytes) c = static_cast<char>(rng());
            std::string bits;
            for (const char c : bytes) bits += GetBinary(8, static_cast<unsigned char>(c));
            const std::size_t chunkCount = (bits.size() + level - 1) / level + rng() % 5;
            bits.resize(chunkCount * level, '0');  // zeros after the end

            ChunkCutter cutter(bytes, level);
            std::vector<std::uint32_t> chunks(chunkCount);
            for (std::size_t done = 0; done < chunkCount;) {
                const std::size_t piece = std::min<std::size_t>(1 + rng() % 70, chunkCount - done);
                cutter.Cut(chunks.data() + done, static_cast<std::int64_t>(piece));
                done += piece;
            }
            for (std::size_t i = 0; i < chunkCount; ++i)
                ASSERT_EQ(chunks[i],
                          static_cast<std::uint32_t>(GetLong(bits.substr(i * level, level))))
                    << "level " << level << " chunk " << i;

            ChunkJoiner joiner(level);
            std::string joined;
            std::vector<unsigned char> out(chunkCount * 3 + 4);
            for (std::size_t done = 0; done < chunkCount;) {
                const std::size_t piece = std::min<std::size_t>(1 + rng() % 70, chunkCount - done);
                const std::size_t made =
                    joiner.Join(chunks.data() + done, static_cast<std::int64_t>(piece), out.data());
                joined.append(reinterpret_cast<const char*>(out.data()), made);
                done += piece;
            }
            ASSERT_EQ(joined.substr(0, bytes.size()), bytes) << "level " << level;
            const std::size_t totalBits = chunkCount * level;
            ASSERT_EQ(joined.size(), totalBits / 8);
            EXPECT_EQ(joiner.pendingBits(), static_cast<int>(totalBits % 8));
        }
    }
}

}  // namespace
}  // namespace zarvik
