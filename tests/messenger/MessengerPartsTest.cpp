// SPDX-License-Identifier: GPL-3.0-or-later
// The messenger mode's parts on their own: the code, the frame, the lattice, resizing,
// and what a picture of a size carries.
#include <gtest/gtest.h>

// libfec's header declares C functions without saying so.
extern "C" {
#include <fec.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "Carrier.h"
#include "Channels.h"
#include "Coding.h"
#include "Frame.h"
#include "Jpeg.h"
#include "Lattice.h"
#include "Messenger.h"
#include "Resample.h"
#include "TestNames.h"
#include "TestPictures.h"
#include "seal/SealTesting.h"

namespace zarvik::messenger {
namespace {

// A key of one repeated byte, so Key(1) and Key(2) are two different keys that any test can make
// again.
seal::SecureBytes Key(std::uint8_t fill) {
    seal::SecureBytes key(seal::kKeyBytes);
    std::fill(key.data(), key.data() + key.size(), fill);
    return key;
}

// Gives repeatable bytes that step by 37 and wrap at 256: seed 3 starts 3, 40, 77. As 37 is odd,
// no value recurs within 256 bytes.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 37);
    return bytes;
}

// Bytes zstd cannot shrink.
std::string Noise(std::size_t size) {
    std::string bytes(size, '\0');
    // The fixed start gives the same bytes on each run, and the state is meant to wrap at 32 bits.
    // The top byte is taken because the low bits of such a generator repeat after short cycles.
    std::uint32_t state = 99;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Soft values for coded bits: `sure` for a 0, -`sure` for a 1.
std::vector<float> Soft(const std::vector<std::uint8_t>& bits, std::size_t first, float sure) {
    // `first` is where the codeword starts in `bits`, which must hold kCodewordBits values from
    // there on.
    std::vector<float> soft(kCodewordBits);
    for (std::size_t i = 0; i < kCodewordBits; ++i) soft[i] = bits[first + i] ? -sure : sure;
    return soft;
}

// Checks the encoder against an independent one: the coded bits are packed back into bytes, then
// their tail is compared with the parity libfec computes for the same data.
TEST(MessengerCode, AtTheHighestRateParityIsTheCcsdsCodes) {
    const std::vector<std::uint8_t> frame = Pattern(kDataBytesPerCodeword, 3);
    const std::vector<std::uint8_t> bits = CodedBits(frame, kDataBytesPerCodeword);
    ASSERT_EQ(bits.size(), kCodewordBits);
    std::array<unsigned char, kCodewordBytes> coded{};
    for (std::size_t i = 0; i < kCodewordBytes; ++i)
        for (std::size_t b = 0; b < 8; ++b)
            coded[i] = static_cast<unsigned char>(coded[i] << 1 | bits[i * 8 + b]);
    // The code is systematic: the frame stands unchanged at the front of the codeword.
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), coded.begin()));
    std::array<unsigned char, 32> parity{};
    std::vector<unsigned char> data(frame.begin(), frame.end());
    // encode_rs_8 takes 223 data bytes and writes 32 parity bytes when its padding argument is 0,
    // as here. It wants a non-const pointer, hence the copy of the frame.
    encode_rs_8(data.data(), parity.data(), 0);
    EXPECT_TRUE(std::equal(parity.begin(), parity.end(), coded.begin() + kDataBytesPerCodeword));
}

TEST(MessengerCode, RefusesARateNotTheFramesAndAFrameNotOfWholeBlocks) {
    // 200 bytes are one whole block at a rate of 200, so the rate alone is at fault. In the next
    // line the rate is good, but 300 bytes do not divide into blocks of 223. The decoder is given
    // 31, which lies below 47, the lowest rate a frame takes.
    EXPECT_THROW((void)CodedBits(Pattern(200, 1), 200), std::invalid_argument);
    EXPECT_THROW((void)CodedBits(Pattern(300, 1), kDataBytesPerCodeword), std::invalid_argument);
    EXPECT_THROW((void)DecodeCodeword(std::vector<float>(kCodewordBits), 31),
                 std::invalid_argument);
}

// One pattern of damage to a codeword. Sure and unsure errors are counted apart because a decoder
// can treat weak bytes as erasures, and an erasure uses up one parity byte where an error at an
// unknown place uses two.
struct DamageRow {
    const char* name;
    std::size_t dataBytes;  // the rate
    int sureErrors;         // bytes wrong and confidently so
    int unsureErrors;       // bytes wrong with a weak soft value
    bool corrected;
};

class CodewordDamage : public testing::TestWithParam<DamageRow> {};

// Every bit starts with a confidence of 5, then chosen bytes get bits of the wrong sign, strong or
// weak, and the decoder has to work out the frame from signs and strengths together.
TEST_P(CodewordDamage, CorrectsWhatTheCodeCanAndNeverHandsBackOtherBytes) {
    const std::size_t dataBytes = GetParam().dataBytes;
    const std::vector<std::uint8_t> frame = Pattern(dataBytes, 11);
    const std::vector<std::uint8_t> bits = CodedBits(frame, dataBytes);
    std::vector<float> soft = Soft(bits, 0, 5.0f);
    // Bytes 0, 7, 14, ... around the codeword: 7 and 255 share no factor, so all differ.
    int byte = 0;
    // Turns bits 0, 3 and 6 of each chosen byte to the wrong sign, which makes the byte wrong
    // while its other bits stay confident. `byte` is kept between calls, so the second call goes
    // on where the first stopped: after four sure errors at 0, 7, 14 and 21, the unsure ones begin
    // at 28.
    auto spoil = [&](int count, float sure) {
        for (int n = 0; n < count; ++n, byte = (byte + 7) % static_cast<int>(kCodewordBytes))
            for (int b = 0; b < 8; b += 3)
                soft[static_cast<std::size_t>(byte * 8 + b)] =
                    bits[static_cast<std::size_t>(byte * 8 + b)] ? sure : -sure;
    };
    spoil(GetParam().sureErrors, 5.0f);
    // At 0.1 against 5 elsewhere, these bits are wrong but visibly weak, which is the hint the
    // decoder needs to pick out their bytes.
    spoil(GetParam().unsureErrors, 0.1f);
    const std::optional<std::vector<std::uint8_t>> decoded = DecodeCodeword(soft, dataBytes);
    if (GetParam().corrected) {
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, frame);
    } else {
        EXPECT_TRUE(!decoded || *decoded != frame);
    }
}

// The limits follow from the parity, 255 less the data bytes. Rate 223 has 32 parity bytes and
// corrects 16 sure errors, rate 143 has 112 and corrects 56, rate 47 has 208 and corrects 104; one
// more fails in each case. With weak bytes as erasures, 4 sure and 20 unsure need 2 * 4 + 20 = 28
// of 32 and pass, while 40 unsure are more than 32 and fail.
INSTANTIATE_TEST_SUITE_P(Damage, CodewordDamage,
                         testing::Values(DamageRow{"clean", 223, 0, 0, true},
                                         DamageRow{"sixteenSure", 223, 16, 0, true},
                                         DamageRow{"seventeenSure", 223, 17, 0, false},
                                         DamageRow{"twentyFourUnsure", 223, 0, 24, true},
                                         DamageRow{"fourSureTwentyUnsure", 223, 4, 20, true},
                                         DamageRow{"fortyUnsure", 223, 0, 40, false},
                                         DamageRow{"rate143FiftySixSure", 143, 56, 0, true},
                                         DamageRow{"rate143FiftySevenSure", 143, 57, 0, false},
                                         DamageRow{"rate143HundredUnsure", 143, 0, 100, true},
                                         DamageRow{"rate47HundredFourSure", 47, 104, 0, true},
                                         DamageRow{"rate47HundredFiveSure", 47, 105, 0, false}),
                         zarvik::test::ByName{});

// The sizes sit on the edges: a single byte, the most that one block holds, one byte more, and a
// body of several blocks.
TEST(MessengerFrame, FillsWholeDataBlocksAndOpensOnlyUnderItsKey) {
    seal::test::ReplayRandom random(std::vector<std::uint8_t>(24, 0x33));
    for (std::size_t bodyBytes : {1u, 182u, 183u, 500u}) {
        const std::vector<std::uint8_t> body = Pattern(bodyBytes, 1);
        // Each body gets a source of its own, so each frame draws its nonce from the start of the
        // same bytes.
        seal::test::ReplayRandom nonce(std::vector<std::uint8_t>(24, 0x33));
        const std::vector<std::uint8_t> frame = SealFrame(body, Key(1), nonce);
        EXPECT_EQ(frame.size(), ShapeFor(bodyBytes).bytes());
        // The 1 is the padding byte that a frame has at the least, even when the body would fill
        // the block exactly.
        EXPECT_LE(bodyBytes + kFrameOverhead + 1, frame.size());
        EXPECT_EQ(OpenFrame(frame, Key(1)), body) << bodyBytes;
        EXPECT_FALSE(OpenFrame(frame, Key(2)));
        std::vector<std::uint8_t> changed = frame;
        // One flipped bit in the middle must be enough for the frame to be refused as a whole.
        changed[frame.size() / 2] ^= 1;
        EXPECT_FALSE(OpenFrame(changed, Key(1)));
    }
    // 182 bytes and a padding byte fill one block; 183 need two.
    EXPECT_EQ(CodewordsFor(182), 1u);
    EXPECT_EQ(CodewordsFor(183), 2u);
}

// A body size and the shape expected for it, written as the number of codewords and then the data
// bytes in each.
struct ShapeRow {
    const char* name;
    std::size_t bodyBytes;
    FrameShape shape;
};

class MessengerFrameShape : public testing::TestWithParam<ShapeRow> {};

// The frame keeps the fewest blocks of the highest rate, and turns their padding to parity.
TEST_P(MessengerFrameShape, TakesTheFewestBlocksAndTheLowestRateThatHoldsTheFrame) {
    // The block count must agree with CodewordsFor, and the rate must be among those DataBytesFor
    // lists: a reader that knows only the block count would not find the frame at any other rate.
    const FrameShape shape = ShapeFor(GetParam().bodyBytes);
    EXPECT_EQ(shape, GetParam().shape);
    EXPECT_EQ(shape.codewords, CodewordsFor(GetParam().bodyBytes));
    const std::vector<std::size_t> rates = DataBytesFor(shape.codewords);
    EXPECT_NE(std::ranges::find(rates, shape.dataBytes), rates.end());
}

// A frame is the body plus 41 bytes, 40 of overhead and at least one of padding. A body of 6 makes
// 47 and fits the lowest rate, 7 makes 48 and moves up to 63. 183 makes 224, one more than a block
// of 223, so it takes two blocks of 112 or more, and the next rate is 127. 257 makes 298, or 149
// for each of two blocks, hence 159.
INSTANTIATE_TEST_SUITE_P(Shapes, MessengerFrameShape,
                         testing::Values(ShapeRow{"one", 1, {1, 47}},
                                         ShapeRow{"fiveLeftForPadding", 6, {1, 47}},
                                         ShapeRow{"sevenTakeTheNextRate", 7, {1, 63}},
                                         ShapeRow{"aFullHighRateBlock", 182, {1, 223}},
                                         ShapeRow{"twoBlocks", 183, {2, 127}},
                                         ShapeRow{"twoHundredFiftySeven", 257, {2, 159}},
                                         ShapeRow{"fourteenFullBlocks", 14 * 223 - 41, {14, 223}}),
                         zarvik::test::ByName{});

// One block can have any rate from 47 to 223 in steps of 16, which makes 12. Two blocks start at
// 127, because two of 111 hold 222 bytes and one block of 223 would do. With 14 blocks even 207 is
// too low: 14 * 207 = 2898 fits into 13 * 223 = 2899.
TEST(MessengerFrameShape, ReadersTryEveryRateABlockCountCanHaveAndNoOther) {
    EXPECT_EQ(DataBytesFor(1).size(), 12u);
    EXPECT_EQ(DataBytesFor(2), (std::vector<std::size_t>{127, 143, 159, 175, 191, 207, 223}));
    EXPECT_EQ(DataBytesFor(14), (std::vector<std::size_t>{223}));
    // Goes past 3081, the largest body that 14 blocks hold, so a count of 15 is covered too.
    for (std::size_t body = 1; body < 3200; ++body) {
        const FrameShape shape = ShapeFor(body);
        const std::vector<std::size_t> rates = DataBytesFor(shape.codewords);
        ASSERT_NE(std::ranges::find(rates, shape.dataBytes), rates.end()) << body;
    }
}

// Takes one coefficient through the writer's steps: find the lattice point for the bit, choose the
// JPEG index nearest to serving it, then put the resulting value through each channel's chain of
// quantisers and see whether the bit still reads.
TEST(MessengerLattice, EveryChosenValueReadsAsItsBitThroughEveryChannel) {
    std::vector<Chain> chains;
    for (const Channel& channel : CheckedChannels()) {
        Chain chain;
        // `length` is both the next free place in `steps` and the final count, so the steps stay
        // in the order in which the channel applies its qualities.
        for (int quality : channel.qualities)
            chain.steps[static_cast<std::size_t>(chain.length++)] = jpeg::LumaTable(quality)[1];
        chains.push_back(chain);
    }
    // The first lattice step belongs with entry 1 of the luma table, the same entry the chains are
    // built from; mixing entries would test a coefficient that does not exist.
    const float step = kLatticeStep[0];
    const std::uint16_t quant = jpeg::LumaTable(kQuality)[1];
    int kept = 0, total = 0;
    for (float original = -200; original <= 200; original += 3.7f)
        for (int bit = 0; bit < 2; ++bit)
            for (float dither : {0.0f, 0.31f, 0.77f}) {
                // The point lies at most one step from the original and reads at full strength: +1
                // for a 0, -1 for a 1, the same signs that Soft uses.
                const float target = NearestPoint(original, bit, step, dither);
                EXPECT_NEAR(SoftBit(target, step, dither), bit ? -1.0f : 1.0f, 1e-3f);
                EXPECT_LE(std::fabs(target - original), step);
                // ChooseIndex gives a quantiser index, and times `quant` it is the value a decoder
                // sees. It can miss the target, since only multiples of `quant` can be stored, so
                // the margin must be positive even before a channel touches it.
                const float value =
                    static_cast<float>(ChooseIndex(original, target, step, quant, chains, 2.5f)) *
                    quant;
                EXPECT_GT(Margin(value, target, step), 0) << original;
                for (const Chain& chain : chains) {
                    ++total;
                    if (Margin(Requantised(value, chain), target, step) > 0) ++kept;
                }
            }
    // On the model alone, every re-quantisation keeps the bit.
    EXPECT_EQ(kept, total);
}

// The writer's crop check cuts what a 1 % crop from the top-left cuts, then re-encodes.
TEST(MessengerChannels, TheCropCutsAHundredthFromTheTopLeft) {
    // A hundredth of 800 by 600 is 8 columns and 6 rows, which leaves 792 by 594.
    const Rgb picture = test::PhotoLike(800, 600, 4);
    const std::vector<std::uint8_t> jpegBytes = jpeg::Encode(picture, kQuality);
    const std::optional<Rgb> passed =
        jpeg::Decode(PassThrough(jpegBytes, {"a 1 % crop then q75", {75}, true}));
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->width, 792);
    EXPECT_EQ(passed->height, 594);
    // Pixel (x, y) of the passed picture is (x + 8, y + 6) of the picture, give or take the
    // re-encodes' error; a cut elsewhere would be far off.
    auto difference = [&](int dx, int dy) {
        double sum = 0;
        for (int y = 0; y < passed->height - 8; ++y)
            for (int x = 0; x < passed->width - 8; ++x)
                sum +=
                    std::abs(int{passed->pixel(x, y)[1]} - int{picture.pixel(x + dx, y + dy)[1]});
        return sum / ((passed->width - 8) * (passed->height - 8));
    };
    EXPECT_LT(difference(8, 6), 4);
    // With the two offsets swapped the match must be at least twice as bad, which shows that the
    // small difference comes from the right cut and not from a picture that looks alike
    // everywhere.
    EXPECT_GT(difference(6, 8), 2 * difference(8, 6));
}

// Halving averages each 2 by 2 square per colour: on the left 10, 30, 50 and 70 give 40, and on
// the right 0, 0, 100 and 200 give 75.
TEST(MessengerResize, AveragesAreasDownAndKeepsFlatPicturesFlat) {
    Rgb picture{4, 2, {10, 20, 30, 30, 40, 50, 0,   0,   0,   0,   0,   0,
                       50, 60, 70, 70, 80, 90, 100, 100, 100, 200, 200, 200}};
    const Rgb half = Resized(picture, 2, 1);
    EXPECT_EQ(half.bytes, (std::vector<std::uint8_t>{40, 50, 60, 75, 75, 75}));
    Plane flat{7, 5, std::vector<float>(35, 93.0f)};
    // Smaller, larger and unchanged: weights that did not add up to one would shift the flat value
    // in at least one of these.
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{11, 9}, std::pair{7, 5}}) {
        const Plane resized = Resized(flat, w, h);
        for (float v : resized.values) EXPECT_NEAR(v, 93.0f, 1e-3f);
    }
    // The short side follows in proportion: 3000 * 1280 / 4000 = 960, and 1000 * 1600 / 3000 =
    // 533.3, which becomes 533. A picture already below the long side is not enlarged.
    EXPECT_EQ(FitLongSide(4000, 3000, 1280), (Size{1280, 960}));
    EXPECT_EQ(FitLongSide(1000, 3000, 1600), (Size{533, 1600}));
    EXPECT_EQ(FitLongSide(800, 600, 1280), (Size{800, 600}));
}

TEST(MessengerCapacity, FollowsFromTheWrittenSize) {
    // 1280 by 960: 160 by 120 blocks, 172,800 slots, 14 codewords of six copies.
    EXPECT_EQ(Capacity(4000, 3000), 14 * kDataBytesPerCodeword - kFrameOverhead - 1 - 1);
    // Both are written at 1280 by 960, so the source's extra pixels add no room.
    EXPECT_EQ(Capacity(4000, 3000), Capacity(1280, 960));
    EXPECT_GT(Capacity(4000, 3000, {1600}), Capacity(4000, 3000));
    EXPECT_GT(Capacity(4000, 3000, {2048}), Capacity(4000, 3000, {1600}));
    EXPECT_EQ(Capacity(800, 600, {2048}), Capacity(800, 600));
    // A file's name takes its own bytes and one more from the room: 5 + 1 = 6.
    EXPECT_EQ(Capacity(4000, 3000, {}, seal::ContentKind::File, 5), Capacity(4000, 3000) - 6);
    // 64 by 64 has 64 blocks of nine slots, 576 in all, fewer than the 2040 bits of a single
    // codeword.
    EXPECT_EQ(Capacity(64, 64), 0u);
    EXPECT_EQ(Capacity(0, 100), 0u);
}

// Each row breaks one rule, and the refusal must name its kind, carry a message for the user and
// hand back no JPEG. The low key cost keeps the many writes quick.
TEST(MessengerWrite, RefusesWhatItCannotCarry) {
    constexpr seal::CostParams kTestCost{1, 3};
    const test::OwnedRaster picture(test::PhotoLike(480, 360));
    seal::test::ReplayRandom random(std::vector<std::uint8_t>(24, 0));
    const std::size_t most = Capacity(480, 360);
    ASSERT_GT(most, 0u);
    struct Row {
        const char* name;
        seal::Content content;
        std::string passphrase;
        Options options;
        MessengerProblem::Kind kind;
    };
    // The long file is noise so that compression cannot bring it back under the limit. "\xC3"
    // opens a two-byte UTF-8 character that never ends, and "\xFF" occurs in no UTF-8 text.
    const Row rows[] = {
        {"one byte too many",
         seal::Content::File("f", Noise(most + 1)),
         "pass",
         {},
         MessengerProblem::Kind::TooLong},
        {"a long side not offered",
         seal::Content::Text("hi"),
         "pass",
         {1000},
         MessengerProblem::Kind::BadSize},
        {"a passphrase not UTF-8",
         seal::Content::Text("hi"),
         "\xC3",
         {},
         MessengerProblem::Kind::BadContent},
        {"a text not UTF-8",
         seal::Content::Text("\xFF"),
         "pass",
         {},
         MessengerProblem::Kind::BadContent},
    };
    for (const Row& row : rows) {
        const WriteResult written =
            Write(picture.view(), row.content, row.passphrase, row.options, kTestCost, random);
        EXPECT_EQ(written.problem.kind(), row.kind) << row.name;
        EXPECT_FALSE(written.problem.message().empty()) << row.name;
        EXPECT_TRUE(written.jpeg.empty()) << row.name;
    }
    // A smooth picture of a good size: no block hides a change, so nothing fits.
    Rgb smooth{1280, 720, std::vector<std::uint8_t>(std::size_t{1280} * 720 * 3)};
    for (int y = 0; y < smooth.height; ++y)
        for (int x = 0; x < smooth.width; ++x)
            std::fill_n(smooth.pixel(x, y), 3, static_cast<std::uint8_t>(40 + x / 8 + y / 9));
    const WriteResult flat = Write(test::OwnedRaster(smooth).view(), seal::Content::Text("hi"),
                                   "pass", {}, kTestCost, random);
    // The size alone would give room, so the refusal is about length and its message names the
    // room the picture really has.
    EXPECT_EQ(flat.problem.kind(), MessengerProblem::Kind::TooLong);
    EXPECT_NE(flat.problem.message().find("at most 0 bytes"), std::string::npos)
        << flat.problem.message();

    // Here the picture itself is too small for a codeword, so the kind is BadSize even for a text
    // of two bytes.
    const test::OwnedRaster tiny(test::PhotoLike(40, 30));
    EXPECT_EQ(
        Write(tiny.view(), seal::Content::Text("hi"), "pass", {}, kTestCost, random).problem.kind(),
        MessengerProblem::Kind::BadSize);
}

// The counterpart of the refusal above: a body that fills the stated room to the last byte must be
// written and read back unchanged. A capacity stated even one byte too high would show up here.
TEST(MessengerWrite, AFileOfExactlyTheCapacityReadsBack) {
    constexpr seal::CostParams kTestCost{1, 3};
    const test::OwnedRaster picture(test::PhotoLike(480, 360, 9));
    // The last argument is the length of the name "f", which has to match the file made below or
    // the limit is not hit exactly.
    const std::size_t most = Capacity(480, 360, {}, seal::ContentKind::File, 1);
    const seal::Content file = seal::Content::File("f", Noise(most));
    seal::test::ReplayRandom random(std::vector<std::uint8_t>(24, 9));
    const WriteResult written = Write(picture.view(), file, "pass", {}, kTestCost, random);
    ASSERT_TRUE(written.ok()) << written.problem.message();
    const ReadResult read = Read(written.jpeg, "pass", kTestCost);
    ASSERT_TRUE(read.ok()) << read.problem.message();
    EXPECT_EQ(read.content, file);
}

}  // namespace
}  // namespace zarvik::messenger
