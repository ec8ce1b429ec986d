// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels' bit chunks against the payload's bit strings.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "BitChunks.h"
#include "BitString.h"

namespace zarvik {
namespace {

// Bits put into pixels and taken out again in runs of any length and spacing must follow
// the bit string of the bytes, whatever the level and however runs fall on byte
// boundaries; the other bits of each pixel word must stay. Every other round the cutter
// also copies the bytes, to a place of any alignment: after each run the copy must hold
// every byte begun, and nothing beyond the bytes may be written. The plain paths, given the
// same runs, must give the same words, copies and bytes as the fast ones. The later rounds
// take long runs, which the cutter copies from a piece at a time and by whole lines.
TEST(BitChunksTest, PutAndTakeAgreeWithTheBitStringsInAnyRuns) {
    std::mt19937 rng(77);
    for (int level = 1; level <= 24; ++level) {
        for (int round = 0; round < 20; ++round) {
            const bool longRuns = round >= 10;
            std::string bytes(1 + rng() % (longRuns ? 5000 : 600), '\0');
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

            const bool copying = round % 2 == 1;
            std::string copyArea(bytes.size() + 32, '#');
            std::string plainCopyArea = copyArea;
            const std::size_t copyAt = rng() % 16;
            ChunkCutter cutter(bytes, level, copying ? copyArea.data() + copyAt : nullptr);
            ChunkCutter plain(bytes, level, copying ? plainCopyArea.data() + copyAt : nullptr);
            std::vector<std::uint32_t> plainWords = words;
            for (std::size_t done = 0; done < pixels;) {
                const std::size_t run =
                    std::min<std::size_t>(1 + rng() % (longRuns ? 1500 : 150), pixels - done);
                cutter.Put(words.data() + done * step, step, static_cast<std::int64_t>(run));
                plain.PutPlain(plainWords.data() + done * step, step,
                               static_cast<std::int64_t>(run));
                done += run;
                if (!copying) continue;
                const std::size_t begun = std::min(bytes.size(), (done * level + 7) / 8);
                ASSERT_EQ(cutter.copied(), begun) << "level " << level;
                ASSERT_EQ(copyArea.substr(copyAt, begun), bytes.substr(0, begun))
                    << "level " << level;
            }
            ASSERT_EQ(words, plainWords) << "level " << level << " step " << step;
            ASSERT_EQ(copyArea, plainCopyArea) << "level " << level;
            if (copying) {
                ASSERT_EQ(copyArea.substr(0, copyAt), std::string(copyAt, '#'));
                ASSERT_EQ(copyArea.substr(copyAt + bytes.size()), std::string(32 - copyAt, '#'));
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

            // `out` holds just what Take asks for, so that a store past it is found (under
            // the sanitizers).
            ChunkJoiner joiner(level);
            ChunkJoiner plainJoiner(level);
            std::string joined;
            std::string plainJoined;
            for (std::size_t done = 0; done < pixels;) {
                const std::size_t run =
                    std::min<std::size_t>(1 + rng() % (longRuns ? 1500 : 150), pixels - done);
                const auto n = static_cast<std::int64_t>(run);
                std::vector<unsigned char> out(run * level / 8 + 4);
                std::size_t made = joiner.Take(words.data() + done * step, step, n, out.data());
                joined.append(reinterpret_cast<const char*>(out.data()), made);
                made = plainJoiner.TakePlain(words.data() + done * step, step, n, out.data());
                plainJoined.append(reinterpret_cast<const char*>(out.data()), made);
                done += run;
            }
            ASSERT_EQ(joined.substr(0, bytes.size()), bytes) << "level " << level;
            ASSERT_EQ(joined, plainJoined) << "level " << level << " step " << step;
            const std::size_t totalBits = pixels * level;
            ASSERT_EQ(joined.size(), totalBits / 8);
            EXPECT_EQ(joiner.pendingBits(), static_cast<int>(totalBits % 8));
            EXPECT_EQ(joiner.pendingValue(), plainJoiner.pendingValue());
        }
    }
}

// Cut gives each chunk as a whole word, and at level 1 CutBits gives the chunks packed, bit
// for bit as the bytes hold them: both in runs of any length, so that the bytes' bit
// position and the packed output's fall anywhere against byte boundaries, and past the
// end of the bytes (zero bits). Packed bits outside each run must stay as they were.
TEST(BitChunksTest, CutAndCutBitsGiveThePutChunks) {
    std::mt19937 rng(78);
    for (int level = 1; level <= 24; ++level) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(testing::Message() << "level " << level << " round " << round);
            std::string bytes(1 + rng() % 300, '\0');
            for (char& c : bytes) c = static_cast<char>(rng());
            const std::size_t pixels = (bytes.size() * 8 + level - 1) / level + rng() % 20;
            std::vector<std::uint32_t> put(pixels);
            ChunkCutter(bytes, level).Put(put.data(), 1, static_cast<std::int64_t>(pixels));

            std::vector<std::uint32_t> cut(pixels, 0xDEADBEEFu);
            ChunkCutter wholes(bytes, level);
            for (std::size_t done = 0; done < pixels;) {
                const std::size_t run = std::min<std::size_t>(1 + rng() % 90, pixels - done);
                wholes.Cut(cut.data() + done, static_cast<std::int64_t>(run));
                done += run;
            }
            ASSERT_EQ(cut, put);
            if (level != 1) continue;

            ChunkCutter packed(bytes, level);
            for (std::size_t done = 0; done < pixels;) {
                const std::size_t run = std::min<std::size_t>(1 + rng() % 90, pixels - done);
                const std::size_t at = rng() % 16;
                std::vector<unsigned char> bits((at + run + 7) / 8 + 1);
                for (auto& b : bits) b = static_cast<unsigned char>(rng());
                const std::vector<unsigned char> before = bits;
                packed.CutBits(bits.data(), static_cast<std::int64_t>(at),
                               static_cast<std::int64_t>(run));
                for (std::size_t k = 0; k < bits.size() * 8; ++k) {
                    const bool got = (bits[k / 8] >> (7 - k % 8)) & 1;
                    const bool inRun = k >= at && k < at + run;
                    const bool expected =
                        inRun ? put[done + k - at] != 0 : ((before[k / 8] >> (7 - k % 8)) & 1) != 0;
                    ASSERT_EQ(got, expected) << "bit " << k << " of a run from " << at;
                }
                done += run;
            }
        }
    }
    unsigned char bits[4] = {};
    EXPECT_THROW(ChunkCutter("ab", 2).CutBits(bits, 0, 8), std::logic_error)
        << "packed bits carry one chunk a bit, which only level 1 has";
}

}  // namespace
}  // namespace zarvik
