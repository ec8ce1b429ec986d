// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the picture: the plain JPEG at the channel's size, the frame's bits placed on
// the lattice, and rounds of channel matching until the channels' re-encodes keep them.
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <optional>

#include "BlockDct.h"
#include "Channels.h"
#include "Coding.h"
#include "Frame.h"
#include "Jpeg.h"
#include "Lattice.h"
#include "Masking.h"
#include "Messenger.h"
#include "Passphrase.h"
#include "Resample.h"
#include "SealedContent.h"
#include "Sealer.h"
#include "Search.h"

namespace zarvik::messenger {

namespace {

// Margin, in DCT units, that a value chosen on the model keeps through every channel:
// the pixels' rounding moves a coefficient by about one.
constexpr float kEnoughMargin = 2.5f;
// Each round of matching asks this much more of the values a simulated channel broke.
constexpr float kMoreMargin = 2.0f;
constexpr int kMatchingRounds = 3;
// Below this many copies of each coded bit in the written blocks, nothing comes back.
constexpr std::size_t kLeastWrittenCopies = 4;

// The re-quantisation chains of every checked channel for one slot coefficient.
std::vector<Chain> ChainsFor(int coefficient) {
    std::vector<Chain> chains;
    for (const Channel& channel : CheckedChannels()) {
        Chain chain;
        for (int quality : channel.qualities)
            chain.steps[static_cast<std::size_t>(chain.length++)] =
                jpeg::LumaTable(quality)[static_cast<std::size_t>(coefficient)];
        chains.push_back(chain);
    }
    return chains;
}

// One slot the frame writes: which coefficient of which block, and the point it aims at.
struct Target {
    std::uint32_t slot = 0;
    float point = 0;
    float original = 0;
    float enough = kEnoughMargin;
};

void Place(jpeg::Luma& luma, const Target& target,
           const std::array<std::vector<Chain>, kSlotsPerBlock>& chains) {
    const int k = static_cast<int>(target.slot % kSlotsPerBlock);
    const int block = static_cast<int>(target.slot / kSlotsPerBlock);
    const int coefficient = kSlotCoefficients[static_cast<std::size_t>(k)];
    const int bx = block % (luma.width / 8);
    const int by = block / (luma.width / 8);
    luma.block(bx, by)[static_cast<std::size_t>(coefficient)] =
        ChooseIndex(target.original, target.point, kLatticeStep[static_cast<std::size_t>(k)],
                    luma.quant[static_cast<std::size_t>(coefficient)],
                    chains[static_cast<std::size_t>(k)], target.enough);
}

// The value slot `slot` has in a grid of the written picture's blocks.
float SlotValue(const BlockGrid& grid, std::uint32_t slot) {
    const BlockValues& block = grid.blocks[slot / kSlotsPerBlock];
    return block[static_cast<std::size_t>(kSlotCoefficients[slot % kSlotsPerBlock])];
}

// The squared error of `jpeg` against the picture, over every colour value.
double ErrorOf(const Rgb& picture, const std::vector<std::uint8_t>& jpeg) {
    const std::optional<Rgb> decoded = jpeg::Decode(jpeg);
    double sum = 0;
    for (std::size_t i = 0; i < picture.bytes.size(); ++i) {
        const double d = static_cast<double>(picture.bytes[i]) - decoded->bytes[i];
        sum += d * d;
    }
    return sum;
}

// Channel matching: pass the picture through each channel the model can follow, and ask
// more margin of every value that came out wrong or nearly, until none does.
std::vector<std::uint8_t> Matched(const std::vector<std::uint8_t>& plain, jpeg::Luma& luma,
                                  std::vector<Target>& targets,
                                  const std::array<std::vector<Chain>, kSlotsPerBlock>& chains) {
    std::vector<std::uint8_t> jpegBytes = jpeg::WithLuma(plain, luma);
    for (int round = 0; round < kMatchingRounds; ++round) {
        std::vector<float> worst(targets.size(), INFINITY);
        std::vector<std::future<BlockGrid>> passes;
        for (const Channel& channel : CheckedChannels()) {
            if (channel.crop) continue;  // its grid is another: no coefficient to follow
            passes.push_back(std::async(std::launch::async, [&jpegBytes, &channel] {
                return BlocksOf(*jpeg::ReadLuma(PassThrough(jpegBytes, channel)));
            }));
        }
        for (std::future<BlockGrid>& pass : passes) {
            const BlockGrid received = pass.get();
            for (std::size_t t = 0; t < targets.size(); ++t) {
                const int k = static_cast<int>(targets[t].slot % kSlotsPerBlock);
                worst[t] = std::min(worst[t],
                                    Margin(SlotValue(received, targets[t].slot), targets[t].point,
                                           kLatticeStep[static_cast<std::size_t>(k)]));
            }
        }
        std::size_t broken = 0;
        for (std::size_t t = 0; t < targets.size(); ++t)
            if (worst[t] < 1.0f) {
                targets[t].enough += kMoreMargin;
                Place(luma, targets[t], chains);
                ++broken;
            }
        if (broken == 0) break;
        jpegBytes = jpeg::WithLuma(plain, luma);
    }
    return jpegBytes;
}

// The channels' passes of a written picture read back, each on a thread of its own.
std::vector<ChannelCheck> Checks(const std::vector<std::uint8_t>& jpegBytes, const Keys& keys) {
    std::vector<std::future<bool>> checks;
    for (const Channel& channel : CheckedChannels())
        checks.push_back(std::async(std::launch::async, [&jpegBytes, &channel, &keys] {
            const std::vector<std::uint8_t> passed = PassThrough(jpegBytes, channel);
            // Each channel keeps the written size: only the crop moves the grid. The reader's
            // other places are spared.
            if (channel.crop) return FindBehindCrops(*jpeg::DecodeLuma(passed), keys).has_value();
            return FindInCoefficients(passed, keys).has_value();
        }));
    std::vector<ChannelCheck> out;
    for (std::size_t c = 0; c < checks.size(); ++c)
        out.push_back({CheckedChannels()[c].name, checks[c].get()});
    return out;
}

// A picture written at one quality, and how it fared.
struct Written {
    WriteResult result;
    float level = 0;
    std::size_t surviving = 0;  // checked channels that read it back
};

// The writer at one quality: the plain JPEG of the picture, its blocks, and the writing
// of coded bits at a level.
class QualityWriter {
  public:
    QualityWriter(const Rgb& resized, const std::vector<BlockValues>& before,
                  const seal::SecureBytes& carrierKey, int quality)
        : resized_(resized),
          before_(before),
          quality_(quality),
          plain_(jpeg::Encode(resized, quality)),
          plainLuma_(*jpeg::ReadLuma(plain_)),
          original_(BlocksOf(plainLuma_)),
          carrier_(MakeCarrier(carrierKey, original_.blocksWide, original_.blocksHigh)) {
        const double plainError = ErrorOf(resized, plain_);
        // The change may add kChangeShare to the plain JPEG's own error (per colour value;
        // a change of luminance changes red, green and blue alike): a first guess at the
        // level, which the measured change then confirms.
        budget_ = kChangeShare * plainError / 3;
        mostError_ = plainError * std::pow(10.0, kMostDrop / 10);
        for (int k = 0; k < kSlotsPerBlock; ++k)
            chains_[static_cast<std::size_t>(k)] =
                ChainsFor(kSlotCoefficients[static_cast<std::size_t>(k)]);
    }

    int quality() const { return quality_; }

    struct Level {
        std::vector<bool> writes;
        std::size_t count = 0;  // written blocks
        std::size_t fits = 0;   // codewords they carry
        bool guessedWithin = false;
    };
    Level At(float level) const {
        Level out{WrittenBlocks(original_.blocks, before_, level), 0, 0, false};
        out.count = static_cast<std::size_t>(std::ranges::count(out.writes, true));
        out.fits = out.count * kSlotsPerBlock / (kCodewordBits * kLeastWrittenCopies);
        out.guessedWithin = static_cast<double>(out.count) * ExpectedChange() <= budget_;
        return out;
    }

    // The JPEG with `bits` on the level's blocks, matched to the channels; nothing when its
    // change, measured, is past kMostDrop. `copies` tells the written slots per coded bit.
    std::optional<std::vector<std::uint8_t>> Write(const Level& level,
                                                   const std::vector<std::uint8_t>& bits,
                                                   double& copies) const {
        jpeg::Luma luma = plainLuma_;
        std::vector<Target> targets;
        for (std::size_t place = 0; place < carrier_.slots(); ++place) {
            const std::uint32_t slot = carrier_.order[place];
            if (!level.writes[slot / kSlotsPerBlock]) continue;
            const int k = static_cast<int>(slot % kSlotsPerBlock);
            const float value = SlotValue(original_, slot);
            targets.push_back(
                {slot,
                 NearestPoint(value, bits[place % bits.size()],
                              kLatticeStep[static_cast<std::size_t>(k)], carrier_.dither[slot]),
                 value});
        }
        for (const Target& target : targets) Place(luma, target, chains_);
        std::vector<std::uint8_t> jpegBytes = Matched(plain_, luma, targets, chains_);
        if (ErrorOf(resized_, jpegBytes) > mostError_) return std::nullopt;
        copies = static_cast<double>(targets.size()) / static_cast<double>(bits.size());
        return jpegBytes;
    }

  private:
    const Rgb& resized_;
    const std::vector<BlockValues>& before_;
    int quality_;
    std::vector<std::uint8_t> plain_;
    jpeg::Luma plainLuma_;
    BlockGrid original_;
    Carrier carrier_;
    double budget_ = 0;
    double mostError_ = 0;
    std::array<std::vector<Chain>, kSlotsPerBlock> chains_;
};

// The coded bits written at the writer's quality: at the usual level, a lower one while
// the change is too large (until it writes too few blocks), or, for a smooth picture
// whose blocks at the usual level carry too little, a higher one while the change allows;
// then checked through the channels. Nothing when no level does; `carried` then grows to
// the most codewords a level within the change would carry.
std::optional<Written> WriteAtQuality(const QualityWriter& writer,
                                      const std::vector<std::uint8_t>& bits, const Keys& keys,
                                      std::size_t codewords, std::size_t& carried) {
    enum class Outcome { Written, TooFew, TooMuchChange };
    std::optional<Written> best;
    auto attempt = [&](float level) {
        const QualityWriter::Level at = writer.At(level);
        if (!at.guessedWithin) return Outcome::TooMuchChange;
        if (at.fits < codewords) {
            carried = std::max(carried, at.fits);
            return Outcome::TooFew;
        }
        double copies = 0;
        std::optional<std::vector<std::uint8_t>> jpegBytes = writer.Write(at, bits, copies);
        if (!jpegBytes) return Outcome::TooMuchChange;
        carried = std::max(carried, at.fits);
        Written out;
        out.level = level;
        Facts& facts = out.result.facts;
        facts.quality = writer.quality();
        facts.codewords = codewords;
        facts.copies = copies;
        facts.writtenBlocks = static_cast<double>(at.count) / static_cast<double>(at.writes.size());
        facts.checks = Checks(*jpegBytes, keys);
        out.surviving = static_cast<std::size_t>(
            std::ranges::count(facts.checks, true, &ChannelCheck::survives));
        out.result.jpeg = std::move(*jpegBytes);
        if (!best || out.surviving > best->surviving) best = std::move(out);
        return Outcome::Written;
    };
    auto everyChannel = [&] { return best->surviving == best->result.facts.checks.size(); };
    // The usual level first, lower ones while the change is too large (until they write
    // too few blocks)...
    bool raise = false;
    for (float level : kWriteLevels) {
        const Outcome outcome = attempt(level);
        if (outcome == Outcome::TooMuchChange) continue;
        // ...or higher ones, for a smooth picture whose blocks at the usual level carry too
        // little, or for more copies where a channel lost the message, while the change
        // allows.
        raise = level == kWriteLevels[0] && (outcome == Outcome::TooFew || !everyChannel());
        break;
    }
    if (raise)
        for (float level : kRaisedLevels) {
            const Outcome outcome = attempt(level);
            if (outcome == Outcome::TooMuchChange || (best && everyChannel())) break;
        }
    return best;
}

// The most codewords the writer takes at this quality: those of the highest level it may
// reach whose change, measured on bits of no message, stays within kMostDrop.
std::size_t MostCodewordsAt(const QualityWriter& writer) {
    std::vector<float> levels(kRaisedLevels.rbegin(), kRaisedLevels.rend());
    levels.insert(levels.end(), kWriteLevels.begin(), kWriteLevels.end());
    // Any bits change a picture alike: these stand for a frame's.
    std::vector<std::uint8_t> bits(kCodewordBits);
    std::uint32_t state = 1;
    for (std::uint8_t& bit : bits) {
        state = state * 1664525u + 1013904223u;
        bit = static_cast<std::uint8_t>(state >> 31);
    }
    for (float level : levels) {
        const QualityWriter::Level at = writer.At(level);
        if (at.fits == 0) continue;
        double copies = 0;
        if (at.guessedWithin && writer.Write(at, bits, copies)) return at.fits;
    }
    return 0;
}

}  // namespace

WriteResult Write(ConstRaster picture, const seal::Content& content,
                  std::string_view passphraseUtf8, const Options& options,
                  const seal::CostParams& cost, seal::RandomSource& random) {
    WriteResult out;
    if (std::ranges::find(kLongSides, options.longSide) == std::end(kLongSides)) {
        out.problem = MessengerProblem::BadLongSide(options.longSide);
        return out;
    }
    if (seal::SealProblem problem = seal::CheckContent(content); !problem.ok()) {
        out.problem = MessengerProblem::FromSeal(std::move(problem));
        return out;
    }
    const std::optional<seal::SecureBytes> passphrase = seal::NormalisedPassphrase(passphraseUtf8);
    if (!passphrase) {
        out.problem = MessengerProblem::FromSeal(seal::SealProblem::BadPassphrase());
        return out;
    }
    const Size size = FitLongSide(picture.width(), picture.height(), options.longSide);
    const std::size_t most = MostCodewords(size.width / 8, size.height / 8);
    if (most == 0) {
        out.problem = MessengerProblem::TooSmall(picture.width(), picture.height());
        return out;
    }
    std::vector<std::uint8_t> body = seal::PackContent(content);
    const std::size_t codewords = CodewordsFor(body.size());
    if (codewords > most) {
        out.problem = MessengerProblem::TooLong(
            content.bytes.size(), Capacity(picture.width(), picture.height(), options, content.kind,
                                           content.name.size()));
        return out;
    }
    const std::optional<Keys> keys = DeriveKeys(*passphrase, cost);
    if (!keys) {
        out.problem = MessengerProblem::OutOfMemory();
        return out;
    }
    const std::vector<std::uint8_t> bits =
        CodedBits(SealFrame(body, keys->cipher, random), ShapeFor(body.size()).dataBytes);
    sodium_memzero(body.data(), body.size());

    const Rgb resized = Resized(RgbOf(picture), size.width, size.height);
    const std::vector<BlockValues> before = BlocksOf(LumaOf(resized)).blocks;
    // The most codewords a level within the change allowed carries, at any quality, for
    // the refusal of a picture too smooth for this message.
    std::size_t carried = 0;
    std::optional<Written> best;
    for (int quality : kQualities) {
        const QualityWriter writer(resized, before, keys->carrier, quality);
        std::optional<Written> written = WriteAtQuality(writer, bits, *keys, codewords, carried);
        if (!written) continue;
        if (!best || written->surviving > best->surviving) best = std::move(written);
        // Every channel reads it back at the usual level or above: a lower quality would
        // only look worse.
        if (best->surviving == best->result.facts.checks.size() && best->level >= kWriteLevels[0])
            break;
    }
    if (!best) {
        // Too smooth a picture for this message: say how much it does carry.
        const std::size_t overhead =
            kFrameOverhead + 1 + seal::PackedOverhead(content.kind, content.name.size());
        const std::size_t frame = carried * kDataBytesPerCodeword;
        out.problem = MessengerProblem::TooLong(content.bytes.size(),
                                                frame > overhead ? frame - overhead : 0);
        return out;
    }
    best->result.facts.width = size.width;
    best->result.facts.height = size.height;
    return std::move(best->result);
}

std::size_t PictureCapacity(ConstRaster picture, const Options& options, seal::ContentKind kind,
                            std::size_t nameBytes) {
    if (picture.width() <= 0 || picture.height() <= 0 ||
        std::ranges::find(kLongSides, options.longSide) == std::end(kLongSides))
        return 0;
    const Size size = FitLongSide(picture.width(), picture.height(), options.longSide);
    const std::size_t most = MostCodewords(size.width / 8, size.height / 8);
    if (most == 0) return 0;
    const Rgb resized = Resized(RgbOf(picture), size.width, size.height);
    const std::vector<BlockValues> before = BlocksOf(LumaOf(resized)).blocks;
    // No key: any carrier changes the picture alike.
    seal::SecureBytes carrierKey(seal::kKeyBytes);
    std::fill_n(carrierKey.data(), carrierKey.size(), std::uint8_t{0});
    std::size_t codewords = 0;
    for (int quality : kQualities)
        codewords = std::max(codewords,
                             MostCodewordsAt(QualityWriter(resized, before, carrierKey, quality)));
    const std::size_t frame = std::min(codewords, most) * kDataBytesPerCodeword;
    const std::size_t overhead = kFrameOverhead + 1 + seal::PackedOverhead(kind, nameBytes);
    return frame > overhead ? frame - overhead : 0;
}

WriteResult Write(ConstRaster picture, const seal::Content& content,
                  std::string_view passphraseUtf8, const Options& options) {
    seal::SystemRandom random;
    return Write(picture, content, passphraseUtf8, options, seal::kDefaultCost, random);
}

}  // namespace zarvik::messenger
