// SPDX-License-Identifier: GPL-3.0-or-later
// The detectors run over a picture, and the verdict drawn from their estimates.
#include "Analysis.h"

#include <algorithm>

#include "ChiSquare.h"
#include "CountsUpdate.h"
#include "PixelCounts.h"
#include "RsAnalysis.h"
#include "SamplePairs.h"
#include "SpamFeatures.h"
#include "TrainedDetector.h"

namespace zarvik::detect {
namespace {

double Clamped(double share) { return std::clamp(share, 0.0, 1.0); }

Histogram AllChannels(const std::array<Histogram, kChannels>& histograms) {
    Histogram all{};
    for (const Histogram& h : histograms)
        for (std::size_t v = 0; v < all.size(); ++v) all[v] += h[v];
    return all;
}

}  // namespace

double PictureAnalysis::LargestSpa() const {
    return std::max({channels[0].spa, channels[1].spa, channels[2].spa});
}

double PictureAnalysis::LargestRs() const {
    return std::max({channels[0].rs, channels[1].rs, channels[2].rs});
}

std::string_view PictureAnalysis::Verdict() const {
    switch (applicability) {
        case Applicability::TooFewPixels:
            return kTooFewPixelsWords;
        case Applicability::Palette:
            return kPaletteWords;
        case Applicability::Applies:
            break;
    }
    return flagged ? kFlaggedWords : kNotFlaggedWords;
}

namespace {

// Each detector's verdict from its number, and the picture's.
void Flag(PictureAnalysis& analysis) {
    analysis.flags = {};
    analysis.flagged = false;
    if (analysis.applicability != Applicability::Applies) return;
    const TrainedDetector& calibration = ShippedDetector();
    const bool all = analysis.detectors == Detectors::All;
    PictureAnalysis::Flags& f = analysis.flags;
    f.spa = analysis.LargestSpa() > calibration.spaThreshold;
    f.rs = analysis.LargestRs() > calibration.rsThreshold;
    f.chiSquare = analysis.chiSquare > calibration.chiSquareThreshold;
    f.trained =
        all && calibration.trainedVerdict && analysis.trained.score > calibration.trainedThreshold;
    f.jpeg =
        analysis.jpeg.decompressed && analysis.jpeg.IncompatibleShare() > kJpegIncompatibleShare;
    f.jpegColours = analysis.jpeg.decompressed && analysis.jpeg.decoderColours &&
                    analysis.jpeg.ColourShare() > kJpegColourShare;
    analysis.flagged = f.spa || f.rs || f.chiSquare || f.trained || f.jpeg || f.jpegColours;
}

}  // namespace

PictureAnalysis Analyse(const ConstRaster& picture, Detectors which) {
    // Nothing is kept of these counts: no bands of their own to count again later.
    PictureCounts counts{CountPixels(picture, kCurvePoints), std::nullopt, {}};
    if (which == Detectors::All) counts.spam = CountSpam(picture);
    return Analyse(counts, picture, which);
}

PictureAnalysis Analyse(const PictureCounts& all, const ConstRaster& picture, Detectors which) {
    const PixelCounts& counts = all.pixels;
    PictureAnalysis analysis;
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelCounts& c = counts.channels[ch];
        analysis.channels[ch] = {Clamped(SpaRate(c.spa)), Clamped(RsRate(c.rs)),
                                 ChiSquareP(c.histogram)};
    }
    for (const auto& prefix : counts.prefixes)
        analysis.chiSquareCurve.push_back(ChiSquareP(AllChannels(prefix)));
    analysis.chiSquare = analysis.chiSquareCurve.empty() ? 0 : analysis.chiSquareCurve.back();
    analysis.detectors = which;
    if (which == Detectors::All) {
        analysis.trained.score =
            ShippedDetector().Score(all.spam ? SpamOf(*all.spam) : Spam(picture));
        analysis.jpeg = CheckJpegCompatibility(picture);
    }
    analysis.applicability =
        all.bands.colours ? all.bands.applicability() : ApplicabilityOf(picture);
    Flag(analysis);
    return analysis;
}

PictureAnalysis Narrowed(PictureAnalysis analysis, Detectors which) {
    if (which == Detectors::All || analysis.detectors == Detectors::Structural) return analysis;
    analysis.detectors = Detectors::Structural;
    analysis.trained = {};
    analysis.jpeg = {};
    Flag(analysis);
    return analysis;
}

}  // namespace zarvik::detect
