// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <future>
#include <optional>

#include "Apply.h"
#include "CountsUpdate.h"
#include "PictureStore.h"
#include "Raster.h"
#include "Verdict.h"

namespace zarvik {

// What a standard detector makes of the window's picture after APPLY, beside what it made of
// the picture as loaded, so that the user learns before saving that the picture would give
// the text away.
//
// The picture as loaded is analysed once, at the first APPLY after a load, and kept: loading
// costs nothing more, and every later APPLY, which stacks on the ones before, is measured
// against the same picture.
//
// The detector's counts of the working picture are kept too, so that each APPLY costs what it
// changed rather than a pass over every pixel: counted once for a loaded picture, in the
// background from the load on, and after a reset the loaded picture's again.
class PictureVerdict {
  public:
    // A new picture was loaded: what was kept of the last one goes, with the verdict.
    void Forget();
    // Starts counting `store`'s picture as loaded in the background, so that the first APPLY
    // after a load finds its counts made; an APPLY that comes sooner waits for the rest.
    void CountAsLoaded(const PictureStore& store);
    // The picture is as loaded again: the verdict on it goes until the next APPLY.
    void Withdraw() {
        applied_.reset();
        working_.reset();
    }
    // The counts of `store`'s working picture, for an APPLY to bring up to date: the kept
    // ones, or, where `walk` says the APPLY goes along the walk, those of the picture as
    // loaded while it is so (counted at the first APPLY). An APPLY off the walk empties them.
    std::optional<detect::PictureCounts>* WorkingCounts(const PictureStore& store, bool walk);

    // Analyses the picture after an APPLY, and `loaded` unless it was analysed since the
    // last Forget(). `embedding` is how that APPLY wrote its bits: the advice depends on it.
    void Judge(const ConstRaster& loaded, const ConstRaster& applied, Embedding embedding);
    // Keeps an APPLY's verdict; the picture as loaded keeps the look it had first, unless
    // this one ran more detectors.
    void Take(const commands::Verdict& verdict, Embedding embedding);
    // The look at the picture as loaded, when an APPLY since the last Forget() took it.
    std::optional<detect::PictureAnalysis> asLoaded() const { return loaded_; }

    // Whether there is a verdict: after an APPLY, until a load or a reset.
    bool judged() const { return applied_.has_value(); }
    const detect::PictureAnalysis& loaded() const { return *loaded_; }
    const detect::PictureAnalysis& applied() const { return *applied_; }
    // True when the text turned a picture that would pass into one that would be flagged.
    bool newlyFlagged() const { return judged() && applied_->flagged && !loaded_->flagged; }

    // The verdict, as the status line ends its sentence after APPLY.
    QString Clause() const;
    // The status line's sentence after APPLY: `applied`, what went in, with the verdict
    // after its first part, or first of all when the text made the picture flagged, so that
    // a line too narrow for the whole sentence still shows it.
    QString Sentence(const QString& applied) const;
    // The estimates, and what to do about a newly flagged picture: the status line's tooltip.
    QString Details() const;
    // The verdict with the estimates in one line, for the estimate label's tooltip.
    QString TipLine() const;

  private:
    std::future<detect::PictureCounts> counting_;
    std::optional<detect::PictureCounts> loadedCounts_;
    std::optional<detect::PictureCounts> working_;
    std::optional<detect::PictureAnalysis> loaded_;
    std::optional<detect::PictureAnalysis> applied_;
    Embedding embedding_ = Embedding::Replacement;
};

}  // namespace zarvik
