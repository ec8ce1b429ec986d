// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures for messengers through simulated channels: each reads back exactly, or is
// refused; never a wrong message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ChannelSimulator.h"
#include "Jpeg.h"
#include "Masking.h"
#include "Messenger.h"
#include "Resample.h"
#include "TestNames.h"
#include "TestPictures.h"

namespace zarvik::messenger {
namespace {

using test::CropTopLeft;
using test::Reencode;
using test::ResizeLong;
using test::SimChannel;
using zarvik::test::PrintTo;

// The cost goes into the keys, so reading has to use the same one as writing. A low cost keeps the
// suite quick.
constexpr seal::CostParams kTestCost{1, 3};
// Holds letters outside ASCII, so every round trip also takes a passphrase of multi-byte UTF-8
// through key derivation.
constexpr std::string_view kPassphrase = "Привет, correct horse";

// A text that zstd cannot shrink much: words drawn from a fixed generator.
std::string Text(std::size_t bytes) {
    static constexpr const char* kWords[] = {"ветер ", "river ",   "stone ", "ночь ",  "lantern ",
                                             "крыло ", "orchard ", "tide ",  "ember ", "mosaic "};
    std::string text;
    std::uint32_t state = 7;
    // Overshoots the size and is cut back afterwards. The word is picked by the state's upper
    // bits, as the lowest bits of such a generator repeat quickly, and the number after it keeps
    // the text from repeating.
    while (text.size() < bytes) {
        state = state * 1103515245u + 12345u;
        text += kWords[(state >> 16) % 10];
        text += std::to_string(state % 997);
    }
    // The cut can fall inside a two-byte letter, and broken UTF-8 would be refused by the writer.
    // Continuation bytes are dropped from the end, then the lead byte they belonged to. A whole
    // letter at the end goes too, so the text can be up to two bytes shorter than asked.
    text.resize(bytes);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    return text;
}

// Random source for the nonce that any test may share.
class CountingRandom final : public seal::RandomSource {
  public:
    // Fills with 1, 2, 3 and so on, wrapping after 255, and carries on from call to call. A new
    // instance starts at 1 again, so each test that makes its own gets the same nonce whatever ran
    // before it.
    void Fill(std::span<std::uint8_t> out) override {
        for (std::uint8_t& byte : out) byte = next_++;
    }

  private:
    std::uint8_t next_ = 1;
};

// Keeps the content beside the result, since tests compare what they read with what was put in.
struct Written {
    seal::Content content;
    WriteResult result;
};

// Makes no check of its own: a failed write is returned like any other, and the tests assert
// result.ok() before they use the JPEG.
Written WriteLandscape(std::size_t textBytes) {
    const test::OwnedRaster picture(test::PhotoLike(1600, 900));
    Written w{seal::Content::Text(Text(textBytes)), {}};
    CountingRandom random;
    w.result = Write(picture.view(), w.content, kPassphrase, {}, kTestCost, random);
    return w;
}

// One picture at the default long side for the whole suite: writing is the dear part.
const Written& Landscape() {
    // Written at the first call and shared read-only from then on. A test that wants to damage the
    // picture has to copy the bytes first.
    static const Written kWritten = WriteLandscape(1100);
    return kWritten;
}

// A resize to an unknown size blurs what the reader sees: it promises less there.
const Written& ShortLandscape() {
    static const Written kWritten = WriteLandscape(250);
    return kWritten;
}

// Reads with the suite's cost, so a caller can vary the passphrase but not fall out of step with
// the writer's keys.
ReadResult ReadBack(const std::vector<std::uint8_t>& jpeg,
                    std::string_view passphrase = kPassphrase) {
    return Read(jpeg, passphrase, kTestCost);
}

// The source is 1600 by 900 and the default long side 1280, so the written height is 900 * 1280 /
// 1600 = 720.
TEST(MessengerWrite, WritesABaselineHalfChromaJpegAtTheChannelsSize) {
    const Written& w = Landscape();
    ASSERT_TRUE(w.result.ok()) << w.result.problem.message();
    EXPECT_EQ(w.result.facts.width, 1280);
    EXPECT_EQ(w.result.facts.height, 720);
    const std::optional<jpeg::Luma> luma = jpeg::ReadLuma(w.result.jpeg);
    ASSERT_TRUE(luma);
    EXPECT_EQ(luma->width, 1280);
    EXPECT_EQ(luma->height, 720);
    EXPECT_EQ(luma->quant, jpeg::LumaTable(kQuality));
    // SOF0 (baseline) and luminance sampled 2 by 2 against chroma's 1 by 1.
    const std::vector<std::uint8_t>& bytes = w.result.jpeg;
    // From the marker on, the segment holds two marker bytes, two of length, one of precision and
    // two each of height and width, so the component count is at offset 9. Each component then
    // takes three bytes: identifier, sampling, table. That puts Y's sampling at 11 and Cb's at 14.
    constexpr std::uint8_t kSof0[] = {0xFF, 0xC0};
    const auto sof = std::search(bytes.begin(), bytes.end(), std::begin(kSof0), std::end(kSof0));
    ASSERT_NE(sof, bytes.end());
    const std::size_t at = static_cast<std::size_t>(sof - bytes.begin());
    EXPECT_EQ(bytes[at + 9], 3);      // components
    EXPECT_EQ(bytes[at + 11], 0x22);  // Y: 2 by 2
    EXPECT_EQ(bytes[at + 14], 0x11);  // Cb: 1 by 1
    // The writer's own report must say that the message survives each channel it tried.
    for (const ChannelCheck& check : w.result.facts.checks)
        EXPECT_TRUE(check.survives) << check.name;
    // The sky is left as a plain JPEG has it.
    EXPECT_LT(w.result.facts.writtenBlocks, 0.8);
}

// A channel and the message sent through it: `shortMessage` picks the 250-byte text in place of
// the 1100-byte one.
struct ChannelRow {
    const char* name;
    SimChannel channel;
    bool shortMessage = false;
};

class SurvivingChannel : public testing::TestWithParam<ChannelRow> {};

// A surviving channel must give back the whole content, kind and bytes, not just something that
// opens.
TEST_P(SurvivingChannel, ReadsBackBitExact) {
    const Written& w = GetParam().shortMessage ? ShortLandscape() : Landscape();
    ASSERT_TRUE(w.result.ok());
    const ReadResult read = ReadBack(test::Pass(w.result.jpeg, GetParam().channel));
    ASSERT_TRUE(read.ok()) << read.problem.message();
    EXPECT_EQ(read.content, w.content);
}

// For the rows whose channel re-encodes with chroma at full resolution.
const jpeg::Chroma kFull = jpeg::Chroma::Full;

// The crops shift the 8 by 8 block grid in different ways: 13 by 7 moves it off by 5 and 7, 8 by 0
// drops one whole column of blocks and leaves the grid in place, and 37 by 40 is off by 5 across
// while dropping five whole rows of blocks. The closing `true` of the last two rows selects the
// short message, as those resizes are not undone before reading.
INSTANTIATE_TEST_SUITE_P(
    Channels, SurvivingChannel,
    testing::Values(
        ChannelRow{"q60", {"", {Reencode{60}}}}, ChannelRow{"q62", {"", {Reencode{62}}}},
        ChannelRow{"q70", {"", {Reencode{70}}}}, ChannelRow{"q75", {"", {Reencode{75}}}},
        ChannelRow{"q80", {"", {Reencode{80}}}}, ChannelRow{"q87", {"", {Reencode{87}}}},
        ChannelRow{"q90", {"", {Reencode{90}}}}, ChannelRow{"q62Full", {"", {Reencode{62, kFull}}}},
        ChannelRow{"q90Full", {"", {Reencode{90, kFull}}}},
        ChannelRow{"q70ThenQ80", {"", {Reencode{70}, Reencode{80}}}},
        ChannelRow{"q62ThenQ62", {"", {Reencode{62}, Reencode{62}}}},
        ChannelRow{"crop13x7q75", {"", {CropTopLeft{13, 7}, Reencode{75}}}},
        ChannelRow{"crop8x0q80", {"", {CropTopLeft{8, 0}, Reencode{80}}}},
        ChannelRow{"crop37x40q70", {"", {CropTopLeft{37, 40}, Reencode{70}}}},
        ChannelRow{"resize960AndBackQ80", {"", {ResizeLong{960, true}, Reencode{80}}}},
        ChannelRow{"resize1080q70", {"", {ResizeLong{1080}, Reencode{70}}}, true},
        ChannelRow{"resize1000q80", {"", {ResizeLong{1000}, Reencode{80}}}, true}),
    zarvik::test::ByName{});

// Past what the mode promises: the reader refuses, and never makes up a message.
class RefusedChannel : public testing::TestWithParam<ChannelRow> {};

TEST_P(RefusedChannel, SaysNoMessage) {
    const Written& w = Landscape();
    ASSERT_TRUE(w.result.ok());
    const ReadResult read = ReadBack(test::Pass(w.result.jpeg, GetParam().channel));
    if (read.ok()) {
        // Surviving is allowed; a wrong message is not.
        EXPECT_EQ(read.content, w.content);
        return;
    }
    EXPECT_EQ(read.problem.kind(), MessengerProblem::Kind::NoMessage);
}

// A very coarse quality, a crop that takes 15 block columns and lands 2 pixels off the grid in
// height, and a resize to little more than half the long side.
INSTANTIATE_TEST_SUITE_P(
    Channels, RefusedChannel,
    testing::Values(ChannelRow{"q20", {"", {Reencode{20}}}},
                    ChannelRow{"crop120x90q75", {"", {CropTopLeft{120, 90}, Reencode{75}}}},
                    ChannelRow{"resize700q70", {"", {ResizeLong{700}, Reencode{70}}}}),
    zarvik::test::ByName{});

// The passphrase differs in its last letter only. The content must stay empty as well, so that a
// caller who overlooks the problem has nothing to show.
TEST(MessengerRead, AnotherPassphraseFindsNoMessage) {
    const Written& w = Landscape();
    ASSERT_TRUE(w.result.ok());
    const ReadResult read = ReadBack(w.result.jpeg, "Привет, correct horsf");
    EXPECT_EQ(read.problem.kind(), MessengerProblem::Kind::NoMessage);
    EXPECT_EQ(read.content, seal::Content{});
}

TEST(MessengerRead, ForeignAndBrokenPicturesFindNoMessage) {
    const Written& w = Landscape();
    ASSERT_TRUE(w.result.ok());
    const Rgb photo = test::PhotoLike(1280, 720);
    std::vector<std::uint8_t> cut(
        w.result.jpeg.begin(),
        w.result.jpeg.begin() + static_cast<std::ptrdiff_t>(w.result.jpeg.size() / 3));
    std::vector<std::uint8_t> flipped = w.result.jpeg;
    // Damages one byte in 97, from a quarter of the way in up to the last two bytes. The start of
    // the file and its end marker stay whole, so a decoder still has a JPEG to work on.
    for (std::size_t i = flipped.size() / 4; i < flipped.size() - 2; i += 97) flipped[i] ^= 0x5A;
    const std::vector<std::vector<std::uint8_t>> pictures = {
        jpeg::Encode(photo, kQuality),  // the same scene, written plainly
        cut,                            // the message's picture cut short
        flipped,                        // and damaged all over
        {0xFF, 0xD8, 0xFF},             // a JPEG's first bytes and nothing else
        {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'},
        {},
    };
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const ReadResult read = ReadBack(pictures[i]);
        // The damaged pictures may still carry enough copies of the message to be read. That is
        // accepted as long as the content is exactly what was written.
        if (read.ok()) {
            EXPECT_EQ(read.content, w.content) << "picture " << i;
            continue;
        }
        EXPECT_EQ(read.problem.kind(), MessengerProblem::Kind::NoMessage) << "picture " << i;
    }
}

// Once decoded, the quantiser tables and stored coefficients are gone, and the reader has to
// recover the message from pixels alone.
TEST(MessengerRead, ADecodedPictureReadsAsTheJpegDoes) {
    const Written& w = Landscape();
    ASSERT_TRUE(w.result.ok());
    const std::optional<Rgb> decoded =
        jpeg::Decode(test::Pass(w.result.jpeg, {"", {Reencode{75}}}));
    ASSERT_TRUE(decoded);
    const test::OwnedRaster raster(*decoded);
    const ReadResult read = Read(raster.view(), kPassphrase, kTestCost);
    ASSERT_TRUE(read.ok()) << read.problem.message();
    EXPECT_EQ(read.content, w.content);
}

// Noise gives the crop search no block edges to go by: it must find the grid from the
// embedding itself.
TEST(MessengerRead, ANoisyPictureReadsBackBehindACrop) {
    // The fixed starting state gives the same noise on each run, so a failure can be repeated.
    Rgb noise{640, 400, std::vector<std::uint8_t>(640 * 400 * 3)};
    std::uint32_t state = 5;
    for (std::uint8_t& value : noise.bytes) {
        state = state * 1664525u + 1013904223u;
        value = static_cast<std::uint8_t>(state >> 24);
    }
    const test::OwnedRaster picture(noise);
    const seal::Content note = seal::Content::Text("Встреча в полдень, north gate");
    CountingRandom random;
    const WriteResult written = Write(picture.view(), note, kPassphrase, {}, kTestCost, random);
    ASSERT_TRUE(written.ok()) << written.problem.message();
    // The crop comes before the re-encode, so the new JPEG lays its block grid over the cut
    // picture, and the old grid is left to the reader to find.
    const ReadResult read =
        ReadBack(test::Pass(written.jpeg, {"", {test::CropShare{1.0}, Reencode{75}}}));
    ASSERT_TRUE(read.ok()) << read.problem.message();
    EXPECT_EQ(read.content, note);
}

// The change stays within what the writer allows itself against a plain JPEG of the same
// size and quality, whichever quality it chose.
TEST(MessengerWrite, StaysWithinItsChangeOfAPlainJpeg) {
    const Written& w = Landscape();
    ASSERT_TRUE(w.result.ok());
    EXPECT_NE(std::ranges::find(kQualities, w.result.facts.quality), std::end(kQualities));
    // The yardstick is the source brought to the written size without any JPEG step, so both
    // pictures are measured against the same pixels.
    const Rgb resized = Resized(test::PhotoLike(1600, 900), 1280, 720);
    // Sum of squared differences over all samples. No mean is needed: both sums run over the same
    // number of samples, so the count cancels in the ratio below.
    auto error = [&](const std::vector<std::uint8_t>& jpegBytes) {
        const std::optional<Rgb> decoded = jpeg::Decode(jpegBytes);
        double sum = 0;
        for (std::size_t i = 0; i < resized.bytes.size(); ++i) {
            const double d = double(resized.bytes[i]) - decoded->bytes[i];
            sum += d * d;
        }
        return sum;
    };
    // The drop in decibels from a plain JPEG to the written one: twice the squared error would be
    // about 3 dB. The plain one uses the quality the writer chose, so the coarseness of the
    // quantiser does not count as change.
    const double drop = 10 * std::log10(error(w.result.jpeg) /
                                        error(jpeg::Encode(resized, w.result.facts.quality)));
    // A drop of zero would mean that nothing had been embedded.
    EXPECT_GT(drop, 0);
    EXPECT_LE(drop, kMostDrop);
}

// A picture's own room is its size's less what its smooth blocks leave empty, and what it
// says fits is written.
TEST(MessengerCapacity, APictureCarriesWhatItsTexturedBlocksHold) {
    // One grey all over has no texture to hide a change in, so the room is 0 whatever the size
    // allows.
    const test::OwnedRaster flat(Rgb{320, 200, std::vector<std::uint8_t>(320 * 200 * 3, 120)});
    EXPECT_EQ(PictureCapacity(flat.view()), 0u);
    const test::OwnedRaster landscape(test::PhotoLike(1600, 900));
    // Kind and name length are those of the file written below, because the name uses part of the
    // room.
    const std::size_t bytes =
        PictureCapacity(landscape.view(), {}, seal::ContentKind::File, std::strlen("m.bin"));
    EXPECT_GT(bytes, 0u);
    EXPECT_LE(bytes, Capacity(1600, 900, {}, seal::ContentKind::File, std::strlen("m.bin")));
    // Bytes that zstd cannot shrink.
    std::string filler(bytes, '\0');
    std::uint32_t state = 11;
    for (char& c : filler) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    CountingRandom random;
    const WriteResult written = Write(landscape.view(), seal::Content::File("m.bin", filler),
                                      kPassphrase, {}, kTestCost, random);
    // Whatever PictureCapacity promises, Write has to accept: a caller may rely on the number
    // without trying first.
    EXPECT_TRUE(written.ok()) << written.problem.message();
}

// A long side of 2048 is asked for, but it is an upper limit: the picture is not enlarged and
// stays at 480 by 360.
TEST(MessengerWrite, ASmallPictureKeepsItsSizeAndCarriesAFile) {
    const test::OwnedRaster picture(test::PhotoLike(480, 360, 3));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end and leave the file empty.
    const seal::Content file = seal::Content::File("key.bin", std::string("\x00\x01\xFE\xFF", 4));
    CountingRandom random;
    const WriteResult written = Write(picture.view(), file, kPassphrase, {2048}, kTestCost, random);
    ASSERT_TRUE(written.ok()) << written.problem.message();
    EXPECT_EQ(written.facts.width, 480);
    EXPECT_EQ(written.facts.height, 360);
    const ReadResult read = ReadBack(test::Pass(written.jpeg, {"", {Reencode{70}}}));
    ASSERT_TRUE(read.ok()) << read.problem.message();
    EXPECT_EQ(read.content, file);
}

}  // namespace
}  // namespace zarvik::messenger
