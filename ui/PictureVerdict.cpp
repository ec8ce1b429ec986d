// SPDX-License-Identifier: GPL-3.0-or-later
// The detector's verdict on the window's picture after APPLY, beside its verdict before.
#include "PictureVerdict.h"

#include <QStringList>
#include <system_error>

#include "QtEngine.h"
#include "Sentence.h"
#include "Verdict.h"
#include "VerdictWords.h"

namespace zarvik {

using verdict_words::Estimate;

void PictureVerdict::Forget() {
    // A count still running looks at the last picture; it is waited for, never left behind.
    if (counting_.valid()) counting_.wait();
    counting_ = {};
    loadedCounts_.reset();
    working_.reset();
    loaded_.reset();
    applied_.reset();
}

void PictureVerdict::CountAsLoaded(const PictureStore& store) {
    Forget();
    // The task holds the picture's memory by a handle of its own, so a write to the working
    // picture meanwhile goes to a copy and never under the count; it lets go before it ends,
    // so that the first APPLY, which waits for it, writes in place.
    try {
        counting_ = std::async(std::launch::async, [picture = store.picture()]() mutable {
            detect::PictureCounts counts =
                detect::CountPicture(ReadOnlyRasterOf(picture), detect::Detectors::Structural);
            picture = QImage();
            return counts;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first APPLY counts, as it would have.
    }
}

std::optional<detect::PictureCounts>* PictureVerdict::WorkingCounts(const PictureStore& store,
                                                                    bool walk) {
    if (walk && !working_ && store.state() == PictureStore::State::Loaded) {
        if (!loadedCounts_ && counting_.valid()) loadedCounts_ = counting_.get();
        if (!loadedCounts_)
            loadedCounts_ =
                detect::CountPicture(store.readOnlyRaster(), detect::Detectors::Structural);
        working_ = loadedCounts_;
    }
    return &working_;
}

void PictureVerdict::Judge(const ConstRaster& loaded, const ConstRaster& applied,
                           Embedding embedding) {
    Take({loaded_ ? *loaded_ : commands::Analyse(loaded), commands::Analyse(applied)}, embedding);
}

void PictureVerdict::Take(const commands::Verdict& verdict, Embedding embedding) {
    // A look that ran every detector, around a hidden APPLY, serves every APPLY after it;
    // one that ran the structural ones alone gives way to it.
    if (!loaded_ || (loaded_->detectors == detect::Detectors::Structural &&
                     verdict.before.detectors == detect::Detectors::All))
        loaded_ = verdict.before;
    applied_ = verdict.after;
    embedding_ = embedding;
}

QString PictureVerdict::Clause() const {
    if (!judged()) return {};
    // A picture the detectors cannot judge gets no verdict, only the reason.
    if (applied_->applicability != detect::Applicability::Applies)
        return QString::fromUtf8(applied_->Verdict());
    // The detector's own words. Its "no" comes first, so that a line too narrow for the
    // whole never shows the word "flagged" alone.
    if (!applied_->flagged)
        return QString::fromUtf8(detect::kNotFlaggedWords) +
               QStringLiteral(" flagged by a standard detector");
    // Whether the picture was flagged before any text went in comes first: a picture flagged
    // as loaded says nothing of the text, and read alone the verdict would seem to.
    return (loaded_->flagged ? QStringLiteral("flagged already as loaded: ")
                             : QStringLiteral("not flagged as loaded, but ")) +
           QString::fromUtf8(detect::kFlaggedWords);
}

QString PictureVerdict::Sentence(const QString& applied) const {
    if (!judged()) return applied;
    const QString separator = QStringLiteral("; ");
    QStringList parts = applied.split(separator);
    if (newlyFlagged()) {
        parts.prepend(zarvik::Sentence(Clause()));
    } else {
        // Right after how much went in, before the smaller news.
        parts.insert(1, Clause());
    }
    return parts.join(separator);
}

QString PictureVerdict::Details() const {
    if (!judged()) return {};
    QString details = QStringLiteral("Detector estimate (SPA): %1 as loaded, %2 now")
                          .arg(Estimate(loaded_->LargestSpa()), Estimate(applied_->LargestSpa()));
    if (newlyFlagged()) {
        details += QStringLiteral("\nThe picture as loaded would pass. ");
        details += embedding_ == Embedding::Matching
                       ? QStringLiteral("Fill less of its capacity with a shorter text.")
                       : QStringLiteral(
                             "Start Zarvik with --matching, or fill less of its "
                             "capacity with a shorter text.");
    } else if (applied_->flagged) {
        details += QStringLiteral("\nThe picture as loaded would be flagged too.");
    }
    return details;
}

QString PictureVerdict::TipLine() const {
    if (!judged()) return {};
    return QStringLiteral("After APPLY: %1 (SPA %2 as loaded, %3 now)")
        .arg(Clause(), Estimate(loaded_->LargestSpa()), Estimate(applied_->LargestSpa()));
}

}  // namespace zarvik
