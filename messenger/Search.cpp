// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's search: soft bits from a placed grid, frame sizes, written sizes and crops.
#include "Search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <numeric>

#include "Coding.h"
#include "Frame.h"
#include "Jpeg.h"
#include "Lattice.h"
#include "Masking.h"
#include "Messenger.h"
#include "Resample.h"

namespace zarvik::messenger {

std::size_t MostCodewords(int blocksWide, int blocksHigh) {
    const std::size_t slots = static_cast<std::size_t>(blocksWide) * blocksHigh * kSlotsPerBlock;
    return slots / (kCodewordBits * kLeastCopies);
}

namespace {

// The gain of each slot's coefficient of frequencies (u, v) that undoes a resize's blur:
// 1 + sharpen (u^2 + v^2).
std::array<float, kSlotsPerBlock> Gains(float sharpen) {
    std::array<float, kSlotsPerBlock> gains{};
    for (std::size_t k = 0; k < kSlotsPerBlock; ++k) {
        const int u = kSlotCoefficients[k] % 8;
        const int v = kSlotCoefficients[k] / 8;
        gains[k] = 1 + sharpen * static_cast<float>(u * u + v * v);
    }
    return gains;
}

// How much a block's own soft bits say that it was written: a written slot comes back near a
// point of its lattice (|soft bit| near 1, spread by the channel's rounding), an empty one
// anywhere (|soft bit| even over [0, 1]). Taking a written slot's |soft bit| as spread
// 2a over [0, 1], a block's nine give the likelihood ratio of written to empty as the
// product of 2 |soft bit|; the floor keeps one slot on a boundary from silencing the rest.
constexpr float kLeastSlotRatio = 0.1f;
// The masking's guess is never taken as certain: a re-encoding moves the measures it
// rests on, and the block's own bits then decide.
constexpr float kLeastPrior = 0.03f;
constexpr float kMostPrior = 0.8f;
// The guess of a block's being written when the masking says nothing: about the share of
// blocks a picture writes.
constexpr float kEvidenceOnly = 0.3f;
// No coefficient's copies are left out altogether.
constexpr float kLeastReliability = 0.05f;

float WrittenPosterior(float prior, const std::array<float, kSlotsPerBlock>& soft) {
    float ratio = 1;
    for (float s : soft) ratio *= std::max(2 * std::fabs(s), kLeastSlotRatio);
    const float p = std::clamp(prior, kLeastPrior, kMostPrior);
    const float odds = p / (1 - p) * ratio;
    return odds / (1 + odds);
}

// How a block's weight is judged: by the masking's guess alone, or by that guess and the
// block's own bits. A channel that leaves the slots little margin (a crop's re-encoding on
// another grid) blurs what the bits say, one that leaves the blocks little texture (q62)
// what masking says: the reader tries both.
enum class Judged { ByMasking, ByMaskingAndBits };

// Each place's soft bit (the slot's at that place in the carrier's order), weighted by how
// likely its block is to have been written; 0 for slots the grid lacks. In place order, so
// that summing a codeword's copies reads memory in a row.
std::vector<float> SoftSlots(const BlockGrid& grid, const std::vector<float>& weights,
                             Judged judged, const Placement& placement, const Carrier& carrier,
                             float sharpen) {
    std::vector<float> bySlot(carrier.slots(), 0.0f);
    std::array<float, kSlotsPerBlock> sure{};
    std::array<float, kSlotsPerBlock> weighed{};
    const std::array<float, kSlotsPerBlock> gains = Gains(sharpen);
    const int wide = std::min(grid.blocksWide, placement.blocksWide - placement.offsetX);
    const int high = std::min(grid.blocksHigh, placement.blocksHigh - placement.offsetY);
    for (int by = 0; by < high; ++by)
        for (int bx = 0; bx < wide; ++bx) {
            const std::size_t at = static_cast<std::size_t>(by) * grid.blocksWide + bx;
            const BlockValues& block = grid.blocks[at];
            const std::size_t written =
                static_cast<std::size_t>(by + placement.offsetY) * placement.blocksWide + bx +
                placement.offsetX;
            std::array<float, kSlotsPerBlock> soft{};
            for (std::size_t k = 0; k < kSlotsPerBlock; ++k)
                soft[k] = SoftBit(block[static_cast<std::size_t>(kSlotCoefficients[k])] * gains[k],
                                  kLatticeStep[k], carrier.dither[written * kSlotsPerBlock + k]);
            const float weight =
                judged == Judged::ByMasking ? weights[at] : WrittenPosterior(weights[at], soft);
            for (std::size_t k = 0; k < kSlotsPerBlock; ++k) {
                bySlot[written * kSlotsPerBlock + k] = weight * soft[k];
                sure[k] += weight * std::fabs(soft[k]);
                weighed[k] += weight;
            }
        }
    // Each coefficient's copies count as much as the channel left them sure: a resize
    // blurs the higher frequencies more. A coefficient's mean |soft bit| over the blocks
    // likely written goes from a half (noise) to 1 (untouched).
    std::array<float, kSlotsPerBlock> reliability{};
    for (std::size_t k = 0; k < kSlotsPerBlock; ++k)
        reliability[k] =
            weighed[k] > 0 ? std::clamp(2 * sure[k] / weighed[k] - 1, kLeastReliability, 1.0f) : 1;
    std::vector<float> byPlace(carrier.slots());
    for (std::size_t place = 0; place < byPlace.size(); ++place) {
        const std::uint32_t slot = carrier.order[place];
        byPlace[place] = bySlot[slot] * reliability[slot % kSlotsPerBlock];
    }
    return byPlace;
}

// The summed soft values of codeword `c`'s bits when the frame has `codewords`.
std::vector<float> Gather(const std::vector<float>& soft, const Carrier& carrier,
                          std::size_t codewords, std::size_t c) {
    const std::size_t bits = codewords * kCodewordBits;
    std::vector<float> sums(kCodewordBits, 0.0f);
    for (std::size_t round = 0; round * bits < carrier.slots(); ++round) {
        const std::size_t first = round * bits + c * kCodewordBits;
        const std::size_t end = std::min(first + kCodewordBits, carrier.slots());
        for (std::size_t place = first; place < end; ++place) sums[place - first] += soft[place];
    }
    return sums;
}

// The opened frame from the places' weighted soft bits, trying each frame size and rate.
std::optional<std::vector<std::uint8_t>> ReadSoft(const std::vector<float>& soft,
                                                  const Placement& placement,
                                                  const Carrier& carrier, const Keys& keys) {
    const std::size_t most = MostCodewords(placement.blocksWide, placement.blocksHigh);
    if (most == 0) return std::nullopt;
    for (std::size_t codewords = 1; codewords <= most; ++codewords) {
        const std::vector<float> sums = Gather(soft, carrier, codewords, 0);
        if (!LooksCoded(sums)) continue;
        std::vector<std::vector<float>> rest;
        for (std::size_t dataBytes : DataBytesFor(codewords)) {
            std::optional<std::vector<std::uint8_t>> first = DecodeCodeword(sums, dataBytes);
            if (!first) continue;
            std::vector<std::uint8_t> frame = std::move(*first);
            bool whole = true;
            for (std::size_t c = 1; c < codewords && whole; ++c) {
                if (rest.size() < c) rest.push_back(Gather(soft, carrier, codewords, c));
                const std::optional<std::vector<std::uint8_t>> next =
                    DecodeCodeword(rest[c - 1], dataBytes);
                if (next)
                    frame.insert(frame.end(), next->begin(), next->end());
                else
                    whole = false;
            }
            if (!whole) continue;
            if (std::optional<std::vector<std::uint8_t>> body = OpenFrame(frame, keys.cipher))
                return body;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<float> Weights(const BlockGrid& grid, float level) {
    return ReadWeights(grid.blocks, level);
}

const Carrier& Carriers::For(int blocksWide, int blocksHigh) {
    auto [at, fresh] = carriers_.try_emplace({blocksWide, blocksHigh});
    if (fresh) at->second = MakeCarrier(keys_.carrier, blocksWide, blocksHigh);
    return at->second;
}

std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid, const Placement& placement,
                                                  const Keys& keys) {
    if (placement.blocksWide <= 0 || placement.blocksHigh <= 0) return std::nullopt;
    return ReadGrid(grid, placement,
                    MakeCarrier(keys.carrier, placement.blocksWide, placement.blocksHigh), keys);
}

std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid, const Placement& placement,
                                                  const Carrier& carrier, const Keys& keys,
                                                  float sharpen) {
    for (float level : kReadLevels) {
        const std::vector<float> weights = Weights(grid, level);
        for (Judged judged : {Judged::ByMaskingAndBits, Judged::ByMasking})
            if (auto body = ReadSoft(SoftSlots(grid, weights, judged, placement, carrier, sharpen),
                                     placement, carrier, keys))
                return body;
    }
    // A coarse re-encoding leaves too little texture for masking to tell written blocks
    // from empty ones: the blocks' own bits alone then tell them apart.
    return ReadGrid(grid, std::vector<float>(grid.blocks.size(), kEvidenceOnly), placement, carrier,
                    keys, sharpen);
}

std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid,
                                                  const std::vector<float>& weights,
                                                  const Placement& placement, Carriers& carriers,
                                                  const Keys& keys, float sharpen) {
    if (placement.blocksWide <= 0 || placement.blocksHigh <= 0) return std::nullopt;
    return ReadGrid(grid, weights, placement,
                    carriers.For(placement.blocksWide, placement.blocksHigh), keys, sharpen);
}

std::optional<std::vector<std::uint8_t>> ReadGrid(const BlockGrid& grid,
                                                  const std::vector<float>& weights,
                                                  const Placement& placement,
                                                  const Carrier& carrier, const Keys& keys,
                                                  float sharpen) {
    return ReadSoft(SoftSlots(grid, weights, Judged::ByMaskingAndBits, placement, carrier, sharpen),
                    placement, carrier, keys);
}

namespace {

// Runs work(i) for every i below `count`, on two threads.
template <class Work>
void OnTwoThreads(std::size_t count, Work work) {
    auto other = std::async(std::launch::async, [&] {
        for (std::size_t i = 1; i < count; i += 2) work(i);
    });
    for (std::size_t i = 0; i < count; i += 2) work(i);
    other.get();
}

// How well a placement fits the sampled blocks, in standard deviations of noise: under the
// right crop and grid, written slots come back near their lattice's points, so their mean
// |soft bit| is above the half that a wrong crop, a wrong grid or an empty block gives
// (even over [0, 1], standard deviation 1 / sqrt 12 a slot).
float LatticeFit(const std::vector<SlotSample>& samples, const Placement& placement,
                 const Carrier& carrier, const std::array<float, kSlotsPerBlock>& gains) {
    double sum = 0;
    std::size_t count = 0;
    for (const SlotSample& sample : samples) {
        const int wx = sample.bx + placement.offsetX;
        const int wy = sample.by + placement.offsetY;
        if (wx >= placement.blocksWide || wy >= placement.blocksHigh) continue;
        const std::size_t first =
            (static_cast<std::size_t>(wy) * placement.blocksWide + wx) * kSlotsPerBlock;
        for (std::size_t k = 0; k < kSlotsPerBlock; ++k)
            sum += std::fabs(SoftBit(sample.values[k] * gains[k], kLatticeStep[k],
                                     carrier.dither[first + k])) -
                   0.5;
        count += kSlotsPerBlock;
    }
    if (count == 0) return 0;
    return static_cast<float>(sum / std::sqrt(static_cast<double>(count) / 12));
}

// The searches sample every kSampleStep-th block each way: enough slots to single out the
// right placement among some 1,600, a sixteenth of the work.
constexpr int kSampleStep = 4;
// Placements that fit at least this well are read in full, the best first, at most
// kMostFullReads of them: noise alone reaches 4.5 standard deviations about once in 300,000
// placements.
constexpr float kLeastFit = 4.5f;
constexpr std::size_t kMostFullReads = 4;

// A resize blurs: the reader tries sharpening by each of these (see ReadGrid).
constexpr std::array<float, 4> kSharpening = {0.0f, 0.02f, 0.03f, 0.045f};

// The luminance scaled back to each long side the writer makes that is larger than the
// picture's: each scaling and sharpening is judged on a sample of blocks, and the few that
// fit are read in full.
std::optional<std::vector<std::uint8_t>> AsScaled(const Plane& luma, const Keys& keys) {
    const int longSide = std::max(luma.width, luma.height);
    const bool wide = luma.width >= luma.height;
    std::vector<Size> sizes;
    for (int written : kLongSides) {
        if (written <= longSide) continue;
        const int nearest = static_cast<int>(
            std::lround(static_cast<double>(wide ? luma.height : luma.width) * written / longSide));
        // Rounding on the way there and back may have moved the short side by a pixel, and
        // a pixel's stretch across the picture moves the far blocks too far to read.
        for (int shortSide : {nearest, nearest - 1, nearest + 1})
            if (shortSide >= 8)
                sizes.push_back(wide ? Size{written, shortSide} : Size{shortSide, written});
    }
    struct Scaled {
        Plane plane;
        std::vector<SlotSample> samples;
        Carrier carrier;
    };
    std::vector<Scaled> scaled(sizes.size());
    OnTwoThreads(sizes.size(), [&](std::size_t i) {
        scaled[i].plane = Resized(luma, sizes[i].width, sizes[i].height);
        // Every block: a resize's blur leaves the slots little margin, and the scalings to
        // judge are few.
        scaled[i].samples = SlotSamplesOf(scaled[i].plane, 0, 0, 1);
        scaled[i].carrier = MakeCarrier(keys.carrier, sizes[i].width / 8, sizes[i].height / 8);
    });
    struct Candidate {
        std::size_t size;
        float sharpen;
        float fit;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        for (float sharpen : kSharpening) {
            const Placement placement{0, 0, sizes[i].width / 8, sizes[i].height / 8};
            candidates.push_back(
                {i, sharpen,
                 LatticeFit(scaled[i].samples, placement, scaled[i].carrier, Gains(sharpen))});
        }
    std::ranges::sort(candidates, std::ranges::greater{}, &Candidate::fit);
    // The sharpenings near the best fit read about as well: more of them are read in full.
    for (std::size_t i = 0; i < std::min(2 * kMostFullReads, candidates.size()); ++i) {
        const Candidate& c = candidates[i];
        if (c.fit < kLeastFit) break;
        const BlockGrid grid = BlocksOf(scaled[c.size].plane);
        const Placement placement{0, 0, grid.blocksWide, grid.blocksHigh};
        if (auto body = ReadGrid(grid, placement, scaled[c.size].carrier, keys, c.sharpen))
            return body;
    }
    return std::nullopt;
}

// Crops from the top and left of up to kMostCrop pixels, on every grid phase: each
// placement is judged on a sample of blocks, and the few that fit are read in full.
}  // namespace

std::optional<std::vector<std::uint8_t>> FindBehindCrops(const Plane& luma, const Keys& keys) {
    struct Candidate {
        int phaseX, phaseY;
        Placement placement;
        float fit = 0;
    };
    std::vector<Candidate> candidates;
    std::map<std::pair<int, int>, Carrier> carriers;
    for (int px = 0; px < 8; ++px)
        for (int py = 0; py < 8; ++py)
            // A grid edge at column p of the crop is one at p + crop of the picture.
            for (int cropX = (8 - px) % 8; cropX <= kMostCrop; cropX += 8)
                for (int cropY = (8 - py) % 8; cropY <= kMostCrop; cropY += 8) {
                    if (cropX == 0 && cropY == 0) continue;  // read as it is already
                    const Placement placement{(px + cropX) / 8, (py + cropY) / 8,
                                              (luma.width + cropX) / 8, (luma.height + cropY) / 8};
                    candidates.push_back({px, py, placement, 0});
                    carriers.try_emplace({placement.blocksWide, placement.blocksHigh});
                }
    // Samples and carriers are made once, shared by the two threads that judge placements.
    std::array<std::vector<SlotSample>, 64> samples;
    OnTwoThreads(samples.size(), [&](std::size_t i) {
        samples[i] =
            SlotSamplesOf(luma, static_cast<int>(i / 8), static_cast<int>(i % 8), kSampleStep);
    });
    std::vector<std::map<std::pair<int, int>, Carrier>::iterator> unmade;
    for (auto at = carriers.begin(); at != carriers.end(); ++at) unmade.push_back(at);
    OnTwoThreads(unmade.size(), [&](std::size_t i) {
        unmade[i]->second =
            MakeCarrier(keys.carrier, unmade[i]->first.first, unmade[i]->first.second);
    });
    OnTwoThreads(candidates.size(), [&](std::size_t i) {
        Candidate& c = candidates[i];
        c.fit = LatticeFit(samples[static_cast<std::size_t>(c.phaseX * 8 + c.phaseY)], c.placement,
                           carriers.at({c.placement.blocksWide, c.placement.blocksHigh}), Gains(0));
    });
    std::ranges::sort(candidates, std::ranges::greater{}, &Candidate::fit);
    for (std::size_t i = 0; i < std::min(kMostFullReads, candidates.size()); ++i) {
        const Candidate& c = candidates[i];
        if (c.fit < kLeastFit) break;
        const BlockGrid grid = BlocksOf(luma, c.phaseX, c.phaseY);
        if (auto body =
                ReadGrid(grid, c.placement,
                         carriers.at({c.placement.blocksWide, c.placement.blocksHigh}), keys))
            return body;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> FindBody(const Plane& luma, const Keys& keys) {
    if (luma.width < 8 || luma.height < 8) return std::nullopt;
    const BlockGrid grid = BlocksOf(luma);
    if (auto body = ReadGrid(grid, {0, 0, grid.blocksWide, grid.blocksHigh}, keys)) return body;
    if (auto body = AsScaled(luma, keys)) return body;
    return FindBehindCrops(luma, keys);
}

std::optional<std::vector<std::uint8_t>> FindInCoefficients(std::span<const std::uint8_t> jpeg,
                                                            const Keys& keys) {
    const std::optional<jpeg::Luma> luma = jpeg::ReadLuma(jpeg);
    if (!luma) return std::nullopt;
    const BlockGrid grid = BlocksOf(*luma);
    return ReadGrid(grid, {0, 0, grid.blocksWide, grid.blocksHigh}, keys);
}

std::optional<std::vector<std::uint8_t>> FindBody(std::span<const std::uint8_t> jpeg,
                                                  const Keys& keys) {
    if (auto body = FindInCoefficients(jpeg, keys)) return body;
    const std::optional<Plane> plane = jpeg::DecodeLuma(jpeg);
    if (!plane || plane->width < 8 || plane->height < 8) return std::nullopt;
    if (auto body = AsScaled(*plane, keys)) return body;
    return FindBehindCrops(*plane, keys);
}

}  // namespace zarvik::messenger
