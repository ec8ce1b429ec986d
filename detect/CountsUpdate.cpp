// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's counts brought up to date from the pixels that changed.
#include "CountsUpdate.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

#include "Analysis.h"
#include "LocalCounts.h"
#include "RowStatistics.h"
#include "SpamUpdate.h"
#include "ValueCounters.h"

namespace zarvik::detect {
namespace {

// Changed pixels closer than this in a row are recounted as one run: the pixels between
// cost less counted twice than a run of their own.
constexpr int kJoinGap = 16;
// Runs this long are counted by the rows' vector code, whole; shorter ones pair by pair.
constexpr int kVectorRun = 64;
// How many changes ahead a spread change's pixel is fetched.
constexpr std::size_t kAhead = 32;

// What bringing the SPAM chains up to date costs for one changed pixel, in a recount's time
// per pixel (BM_UpdateCounts with spam against without): sixteen chains along four axes,
// each looked up among the changes, against four passes over each channel for a recount.
constexpr std::int64_t kSpamChangeCost = 120;

// What an update costs against a recount, in a recount's time per pixel (measured on
// 48 megapixels, BM_UpdateCounts against BM_CountPixels on two cores): a change far from the
// one before waits on memory and is counted by table; one near it is counted with its row.
constexpr std::int64_t kSpreadCost = 150;
constexpr std::int64_t kNearCost = 10;

bool Before(const ChangedPixel& a, const ChangedPixel& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

bool SameColour(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & kColourMask) == 0; }

// The run of a row to recount for a pixel changed at `x`: both its pairs and its group,
// from a group's first pixel to a group's end or the row's, so that groups in the run are
// the row's own.
int RunStart(int x) { return (x & 3) == 0 ? std::max(x - 4, 0) : x & ~3; }
int RunEnd(int x, int width) { return std::min((x & ~3) + ((x & 3) == 3 ? 8 : 4), width); }

// One look at the list: whether it is in row-major order, each pixel once, and what
// updating from it would cost in pixels of a recount.
struct Survey {
    bool ordered = true;
    std::int64_t cost = 0;
};

Survey SurveyOf(const ConstRaster& after, std::span<const ChangedPixel> changes) {
    Survey survey;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const ChangedPixel& c = changes[i];
        if (!after.contains(c.x, c.y))
            throw std::invalid_argument("a changed pixel lies outside the picture");
        if (i == 0) {
            survey.cost += kSpreadCost;
            continue;
        }
        const ChangedPixel& p = changes[i - 1];
        if (!Before(p, c)) survey.ordered = false;
        survey.cost += p.y == c.y && c.x - p.x <= 4 + kJoinGap ? kNearCost : kSpreadCost;
    }
    return survey;
}

// The changes in row-major order, each pixel once with its first listed word.
std::vector<ChangedPixel> Sorted(std::span<const ChangedPixel> changes) {
    std::vector<ChangedPixel> sorted(changes.begin(), changes.end());
    std::stable_sort(sorted.begin(), sorted.end(), Before);
    const auto same = [](const ChangedPixel& a, const ChangedPixel& b) {
        return a.x == b.x && a.y == b.y;
    };
    sorted.erase(std::unique(sorted.begin(), sorted.end(), same), sorted.end());
    return sorted;
}

void Add(Histograms& into, const Histograms& delta) {
    for (int ch = 0; ch < kChannels; ++ch)
        for (int v = 0; v < 256; ++v) into[ch][v] += delta[ch][v];
}

// Values: the change of each channel's histogram over the changes so far, in row-major
// order, added to each prefix as the changes pass its end.
class ValueDeltas {
  public:
    ValueDeltas(PixelCounts& counts, std::int64_t pixels)
        : counts_(counts),
          pixels_(pixels),
          prefixes_(static_cast<int>(counts.prefixes.size())),
          end_(EndOf(0)) {}

    void Change(std::int64_t at, std::uint32_t old, std::uint32_t now) {
        while (at >= end_) PassEnd();
        Histograms& delta = deltas_[turn_];
        turn_ ^= 1;
        for (int ch = 0; ch < kChannels; ++ch) {
            --delta[ch][(old >> (8 * ch)) & 0xFF];
            ++delta[ch][(now >> (8 * ch)) & 0xFF];
        }
        changed_ = true;
    }

    void Finish() {
        while (next_ < prefixes_) PassEnd();
        Histograms whole;
        for (int ch = 0; ch < kChannels; ++ch) whole[ch] = counts_.channels[ch].histogram;
        Add(whole, deltas_[0]);
        Add(whole, deltas_[1]);
        for (int ch = 0; ch < kChannels; ++ch) counts_.channels[ch].histogram = whole[ch];
    }

  private:
    std::int64_t EndOf(int i) const {
        return i < prefixes_ ? PrefixEnd(pixels_, i + 1, prefixes_)
                             : std::numeric_limits<std::int64_t>::max();
    }

    void PassEnd() {
        // Before the first change, a prefix stays as it was.
        if (changed_) {
            Add(counts_.prefixes[next_], deltas_[0]);
            Add(counts_.prefixes[next_], deltas_[1]);
        }
        end_ = EndOf(++next_);
    }

    PixelCounts& counts_;
    std::int64_t pixels_;
    int prefixes_;
    int next_ = 0;
    std::int64_t end_;
    bool changed_ = false;
    // Two copies take alternate changes: neighbouring pixels often have the same values,
    // and one copy would make each change wait for the one before.
    std::array<Histograms, 2> deltas_{};
    int turn_ = 0;
};

// A short run, by table: only its pairs and groups from the first changed pixel to the
// last. `old` and `now` hold the row's pixels from `start` on.
void CountAround(const std::uint32_t* old, const std::uint32_t* now, int start, int first, int last,
                 int width, LocalCounts& local) {
    const int pairsFrom = std::max(first - 1, 0) - start;
    const int pairsTo = std::min(last + 1, width - 1) - start;
    const int groupsFrom = first / 4 - start / 4;
    const int groupsTo = std::min(last / 4 + 1, width / 4) - start / 4;
    local.Pairs(old, pairsFrom, pairsTo, -1);
    local.Pairs(now, pairsFrom, pairsTo, 1);
    local.Groups(old, groupsFrom, groupsTo, -1);
    local.Groups(now, groupsFrom, groupsTo, 1);
}

// Pairs and groups: each run that holds changed pixels is counted as it was into `removed`
// and as it is into `added`, everything else in the run the same both times; the values
// go to `values` on the way.
void CountRuns(const ConstRaster& after, std::span<const ChangedPixel> changes, RowTally& removed,
               RowTally& added, ValueDeltas& values) {
    const int width = after.width();
    std::vector<std::uint32_t> old;
    LocalCounts local;
    std::size_t i = 0;
    while (i < changes.size()) {
        // Spread changes wait on memory: ask for the pixels a few runs ahead.
        if (i + kAhead < changes.size())
            __builtin_prefetch(after.row(changes[i + kAhead].y) + changes[i + kAhead].x);
        const int y = changes[i].y;
        const std::uint32_t* row = after.row(y);
        // A pixel whose colour is back as it was changes nothing.
        if (SameColour(changes[i].old, row[changes[i].x])) {
            ++i;
            continue;
        }
        const int start = RunStart(changes[i].x);
        int end = RunEnd(changes[i].x, width);
        std::size_t j = i + 1;
        while (j < changes.size() && changes[j].y == y &&
               RunStart(changes[j].x) <= end + kJoinGap) {
            end = RunEnd(changes[j].x, width);
            ++j;
        }
        old.assign(row + start, row + end);
        const std::int64_t rowStart = std::int64_t{y} * width;
        for (std::size_t k = i; k < j; ++k) {
            const int x = changes[k].x;
            old[x - start] = changes[k].old;
            values.Change(rowStart + x, changes[k].old, row[x]);
        }
        if (end - start >= kVectorRun) {
            CountRow(old.data(), end - start, removed);
            CountRow(row + start, end - start, added);
        } else {
            CountAround(old.data(), row + start, start, changes[i].x, changes[j - 1].x, width,
                        local);
        }
        i = j;
    }
    local.AddTo(added);
}

void AddDifference(PixelCounts& counts, const RowTally& removed, const RowTally& added) {
    for (int ch = 0; ch < kChannels; ++ch) {
        SpaCounts& spa = counts.channels[ch].spa;
        spa.x += added.spa[ch].x - removed.spa[ch].x;
        spa.z += added.spa[ch].z - removed.spa[ch].z;
        spa.w += added.spa[ch].w - removed.spa[ch].w;
        RsCounts& rs = counts.channels[ch].rs;
        for (int k = 0; k < RsCounts::kKinds; ++k) {
            rs.regular[k] += added.rs[ch].regular[k] - removed.rs[ch].regular[k];
            rs.singular[k] += added.rs[ch].singular[k] - removed.rs[ch].singular[k];
        }
    }
}

void UpdatePixelCounts(PixelCounts& counts, const ConstRaster& after,
                       std::span<const ChangedPixel> changes) {
    const std::int64_t pixels = std::int64_t{after.width()} * after.height();
    RowTally removed;
    RowTally added;
    ValueDeltas values(counts, pixels);
    CountRuns(after, changes, removed, added, values);
    values.Finish();
    AddDifference(counts, removed, added);
}

}  // namespace

void UpdateCounts(PixelCounts& counts, const ConstRaster& after,
                  std::span<const ChangedPixel> changes, Recount recount) {
    const Survey survey = SurveyOf(after, changes);
    const std::int64_t pixels = std::int64_t{after.width()} * after.height();
    if (recount == Recount::WhereCheaper && survey.cost > pixels) {
        counts = CountPixels(after, static_cast<int>(counts.prefixes.size()));
        return;
    }
    std::vector<ChangedPixel> sorted;
    if (!survey.ordered) {
        sorted = Sorted(changes);
        changes = sorted;
    }
    UpdatePixelCounts(counts, after, changes);
}

PictureCounts CountPicture(const ConstRaster& picture, Detectors which) {
    PictureCounts counts;
    counts.bands = CountBands(picture, kCurvePoints, true);
    counts.pixels = counts.bands.Total();
    if (which == Detectors::All) counts.spam = CountSpam(picture);
    return counts;
}

void UpdateCounts(PictureCounts& counts, const ConstRaster& after,
                  std::span<const ChangedPixel> changes, Recount recount) {
    const Survey survey = SurveyOf(after, changes);
    const std::int64_t pixels = std::int64_t{after.width()} * after.height();
    const bool recountAll = recount == Recount::WhereCheaper;
    std::vector<ChangedPixel> sorted;
    if (!survey.ordered) {
        sorted = Sorted(changes);
        changes = sorted;
    }
    if (!counts.bands.bands.empty()) {
        // The bands between the first change and the last: a walk's changes lie close
        // together, and counting those rows costs less than taking each change apart.
        if (!changes.empty()) {
            RecountRows(counts.bands, after, changes.front().y, changes.back().y + 1);
            counts.pixels = counts.bands.Total();
        }
    } else if (recountAll && survey.cost > pixels) {
        counts.pixels = CountPixels(after, static_cast<int>(counts.pixels.prefixes.size()));
    } else {
        UpdatePixelCounts(counts.pixels, after, changes);
    }
    if (!counts.spam) return;
    if (recountAll && static_cast<std::int64_t>(changes.size()) * kSpamChangeCost > pixels)
        counts.spam = CountSpam(after);
    else
        UpdateSpamCounts(*counts.spam, after, changes);
}

void RecountRows(PictureCounts& counts, const ConstRaster& after, int firstRow, int endRow) {
    if (counts.bands.bands.empty()) {
        counts = CountPicture(after, counts.spam ? Detectors::All : Detectors::Structural);
        return;
    }
    RecountRows(counts.bands, after, firstRow, endRow);
    counts.pixels = counts.bands.Total();
    if (counts.spam) counts.spam = CountSpam(after);
}

}  // namespace zarvik::detect
