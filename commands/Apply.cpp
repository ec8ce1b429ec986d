// SPDX-License-Identifier: GPL-3.0-or-later
// APPLY and hide, once: the way of carrying's work, the detector's look, the checked save.
#include "Apply.h"

#include <algorithm>

#include "CheckedWrite.h"
#include "ColourValue.h"
#include "CountsUpdate.h"
#include "CoverPreparation.h"
#include "ExactCapacity.h"
#include "Hidden.h"
#include "HiddenKeys.h"
#include "QtEngine.h"
#include "RandomSource.h"
#include "Sealer.h"
#include "StepSequence.h"
#include "WalkPassword.h"

namespace zarvik::commands {
namespace {

ApplyRefusal Refusal(ApplyRefusal::Kind kind) {
    return ApplyRefusal{kind, 0, 0, 0, {}, {}, {}, {}, {}};
}

// The codes the walk carries for the way the message travels. A new way of carrying adds its
// case here.
Result<std::string> CodesToCarry(const ApplyRequest& request) {
    switch (request.carrying) {
        case Carrying::Plain:
            return std::string(request.codes);
        case Carrying::Messenger:
        case Carrying::Hidden:
            break;
        case Carrying::Sealed: {
            // The walk password is found from the picture alone, so a passphrase made of it
            // would keep nothing.
            if (const seal::SealProblem beside =
                    seal::PassphraseBesideWalk(request.passphrase->view(), request.password);
                !beside.ok()) {
                ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::CannotSeal);
                refusal.problem = beside;
                return refusal;
            }
            seal::SealResult sealed =
                seal::Seal(*request.content, request.passphrase->view(), request.cost);
            if (!sealed.ok()) {
                ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::CannotSeal);
                refusal.problem = sealed.problem;
                return refusal;
            }
            return std::move(sealed.armour);
        }
    }
    return Refusal(ApplyRefusal::Kind::CannotSeal);
}

// Whether a way of carrying goes in whole or not at all: a cut seal opens to nothing.
bool WholeOnly(Carrying carrying) { return carrying == Carrying::Sealed; }

// The level asked for, or the lowest that holds all `chars` characters; a message that must
// go in whole is held to the level first.
Result<int> LevelFor(const ApplyRequest& request, std::int64_t chars, std::int64_t visited) {
    if (WholeOnly(request.carrying)) {
        const int level = request.level.value_or(kMaxLevel);
        const std::int64_t holds = ExactMaxChars(visited, level);
        if (chars > holds) {
            ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::SealTooLong);
            refusal.takes = chars;
            refusal.holds = holds;
            refusal.level = level;
            return refusal;
        }
    }
    if (request.level) return *request.level;
    if (const std::optional<int> lowest = LowestLevelFor(chars, visited)) return *lowest;
    ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::NoLevelHolds);
    refusal.takes = chars;
    refusal.holds = ExactMaxChars(visited, kMaxLevel);
    refusal.level = kMaxLevel;
    return refusal;
}

// Saves the picture and reads it back; a stream cannot be read back.
Result<StoreResult> Save(const PictureStore& store, const SaveTarget& target) {
    const StoreResult saved = store.SavePictureFile(target.out, target.format);
    ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::Save);
    if (!saved.ok()) {
        refusal.file = saved;
        return refusal;
    }
    if (target.out.isStream()) return saved;
    if (const StoreResult checked = target.check(store, target.out, target.format); !checked.ok()) {
        refusal.kind = ApplyRefusal::Kind::Verify;
        refusal.file = checked;
        return refusal;
    }
    return saved;
}

// The detector's look at the picture as loaded, taken just before the first pixel changes:
// from the working picture's counts, where there are some, while it is the picture as loaded.
// A look kept from an earlier apply serves where it ran the detectors `which` asks for.
detect::PictureAnalysis Before(const PictureStore& store, const ApplyRequest& request,
                               detect::Detectors which,
                               const detect::PictureCounts* working = nullptr) {
    if (request.before && (request.before->detectors == detect::Detectors::All ||
                           which == detect::Detectors::Structural))
        return detect::Narrowed(*request.before, which);
    const bool asLoaded = store.backup().isNull() || store.state() == PictureStore::State::Loaded;
    if (asLoaded && working != nullptr)
        return detect::Analyse(*working, store.readOnlyRaster(), which);
    return commands::Analyse(asLoaded ? store.readOnlyRaster() : ReadOnlyRasterOf(store.backup()),
                             which);
}

// The structural detectors see what a plain or sealed apply changes, and its verdict must
// come at once; only the trained detector and the JPEG check see a hidden message.
constexpr detect::Detectors kOnTheWalk = detect::Detectors::Structural;
constexpr detect::Detectors kHidden = detect::Detectors::All;

// The ways that travel on the password's walk, as the format describes it: the codes, a
// level, the embed.
Result<ApplyOutcome> CarryOnTheWalk(PictureStore& store, const ApplyRequest& request,
                                    EngineState& state) {
    const StepSequence steps(request.password);
    const std::int64_t visited =
        request.visited.value_or(VisitedPixels(store.readOnlyRaster(), steps));
    Result<std::string> codes = CodesToCarry(request);
    if (!codes) return codes.failure();
    const auto chars = static_cast<std::int64_t>(codes->size());
    const Result<int> level = LevelFor(request, chars, visited);
    if (!level) return level.failure();

    ApplyOutcome outcome;
    outcome.level = *level;
    outcome.embedding = EmbeddingFor(request.carrying, request.embedding);
    outcome.room = ExactMaxChars(visited, *level);
    std::optional<detect::PictureCounts> own;
    std::optional<detect::PictureCounts>& counts =
        request.counts != nullptr ? *request.counts : own;
    if (!counts) counts = detect::CountPicture(store.readOnlyRaster(), kOnTheWalk);
    outcome.verdict.before = Before(store, request, kOnTheWalk, &*counts);
    const Raster raster = store.raster();
    // Only the walk's first pixels change: keeping them is all the measure of change needs.
    std::optional<WalkSnapshot> snapshot;
    if (request.measureChange)
        snapshot.emplace(raster, steps, PixelsEmbedded(codes->size(), *level));
    outcome.report =
        Embed(raster, *codes, steps, *level, state, request.progress, outcome.embedding);
    // The counts follow the picture, whatever becomes of the apply. The walk goes row by row
    // from the top, so it changed nothing below the row it ended in: only the rows down to
    // there are counted again, which costs about as much as writing them did.
    detect::RecountRows(*counts, raster, 0, std::min(state.y + 1, raster.height()));
    if (WholeOnly(request.carrying) && outcome.report.end != ApplyEnd::AllApplied)
        return Refusal(ApplyRefusal::Kind::SealCut);
    if (snapshot) outcome.change = snapshot->Compare(raster, steps);
    outcome.verdict.after = detect::Analyse(*counts, raster, kOnTheWalk);
    outcome.beginsLikeASeal = request.carrying == Carrying::Plain && seal::LooksSealed(*codes);
    outcome.codes = std::move(*codes);
    return outcome;
}

ApplyRefusal CannotCarry(messenger::MessengerProblem problem) {
    ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::CannotCarry);
    refusal.messengerProblem = std::move(problem);
    return refusal;
}

// A picture for messengers: no walk, no level; the writer makes the JPEG the messenger would
// have made, with the sealed content in its coefficients. The store's picture is left as it
// was: what goes out is the JPEG.
Result<ApplyOutcome> CarryForMessengers(const PictureStore& store, const ApplyRequest& request) {
    if (request.passphrase == nullptr || request.content == nullptr)
        return CannotCarry(
            messenger::MessengerProblem::FromSeal(seal::SealProblem::BadPassphrase()));
    seal::SystemRandom random;
    messenger::WriteResult written =
        messenger::Write(store.readOnlyRaster(), *request.content, request.passphrase->view(),
                         messenger::Options{request.longSide}, request.messengerCost, random);
    if (!written.ok()) return CannotCarry(std::move(written.problem));
    ApplyOutcome outcome;
    outcome.report.end = ApplyEnd::AllApplied;
    outcome.embedding = Embedding::Matching;
    outcome.jpeg = std::move(written.jpeg);
    outcome.messenger = std::move(written.facts);
    return outcome;
}

// The JPEG's bytes, through the writer every save uses, and read back.
Result<StoreResult> SaveJpeg(const std::vector<std::uint8_t>& jpeg, const SaveTarget& target) {
    const CheckedWrite written = WriteAndReadBack(
        target.out, {reinterpret_cast<const char*>(jpeg.data()), jpeg.size()}, Over::RegularFile);
    if (written.ok()) return StoreResult();
    ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::Save);
    refusal.file = StoreResult::Saved(target.out.shown(), written.result);
    if (written.step == CheckedWrite::Step::ReadBack) {
        refusal.kind = ApplyRefusal::Kind::Verify;
        refusal.file = StoreResult::NotVerified(target.out.shown(), written.reason());
    }
    return refusal;
}

ApplyRefusal CannotHide(hidden::HiddenProblem problem) {
    ApplyRefusal refusal = Refusal(ApplyRefusal::Kind::CannotHide);
    refusal.hiddenProblem = std::move(problem);
    return refusal;
}

// A cover decoded with loss keeps its codec's blocks, which any change by one breaks where a
// compatibility test looks: it is scaled down first, and the store works on the smaller one.
Result<void> PrepareIfLossy(PictureStore& store, const ApplyRequest& request,
                            ApplyOutcome& outcome) {
    if (!request.cover || !request.cover->lossy()) return {};
    if (!PreparesCover(*request.cover, request.keepSize)) {
        outcome.keptLossy = true;
        return {};
    }
    const hidden::OwnedPicture prepared =
        hidden::PrepareCover(store.readOnlyRaster(), hidden::kLeastCoverFactor);
    QImage picture(prepared.width, prepared.height, QImage::Format_RGBX8888);
    if (prepared.pixels.empty() || picture.isNull())
        return CannotHide(hidden::HiddenProblem::TooFlat());
    for (int y = 0; y < prepared.height; ++y) {
        std::copy_n(prepared.pixels.data() + static_cast<std::ptrdiff_t>(y) * prepared.width,
                    prepared.width, reinterpret_cast<std::uint32_t*>(picture.scanLine(y)));
    }
    store.ReplaceWorkingPicture(std::move(picture));
    outcome.prepared = QSize(prepared.width, prepared.height);
    return {};
}

// A hidden message: no walk, no level; the content goes into the values' low bits under keys
// from its passphrase, beside a decoy under another when one is given.
Result<ApplyOutcome> CarryHidden(PictureStore& store, const ApplyRequest& request) {
    ApplyRefusal missing = Refusal(ApplyRefusal::Kind::NoPassphrase);
    if (request.passphrase == nullptr || request.passphrase->size() == 0) return missing;
    const bool withDecoy = request.decoy != nullptr;
    missing.decoy = true;
    if (withDecoy && (request.decoyPassphrase == nullptr || request.decoyPassphrase->size() == 0))
        return missing;

    // The values change all over the picture, not along a walk: counts kept of it no longer
    // hold, and the next apply counts it again.
    if (request.counts != nullptr) request.counts->reset();
    ApplyOutcome outcome;
    outcome.embedding = Embedding::Matching;
    outcome.loaded = QSize(store.W(), store.H());
    if (const Result<void> prepared = PrepareIfLossy(store, request, outcome); !prepared)
        return prepared.failure();
    outcome.verdict.before = outcome.prepared ? commands::Analyse(store.readOnlyRaster(), kHidden)
                                              : Before(store, request, kHidden);
    const Raster raster = store.raster();
    seal::SystemRandom random;
    const auto fits = [&store](const hidden::HiddenKeys* keys) {
        return keys != nullptr && keys->width == store.W() && keys->height == store.H();
    };
    hidden::HideResult done;
    if (fits(request.keys) && (!withDecoy || fits(request.decoyKeys))) {
        const std::optional<hidden::KeyedMessage> decoy =
            withDecoy ? std::optional(hidden::KeyedMessage{*request.decoy, *request.decoyKeys})
                      : std::nullopt;
        done = hidden::HideWithKeys(raster, hidden::KeyedMessage{*request.content, *request.keys},
                                    decoy, random, request.progress);
    } else {
        std::optional<hidden::Message> decoy;
        if (withDecoy) decoy = hidden::Message{*request.decoy, request.decoyPassphrase->view()};
        // The content is checked before the keys' Argon2id, and the picture left as it was
        // on any refusal.
        done = hidden::HideAtCost(raster,
                                  hidden::Message{*request.content, request.passphrase->view()},
                                  decoy, request.hiddenCost, random, request.progress);
    }
    if (!done.ok()) return CannotHide(std::move(done.problem));
    outcome.report.end = ApplyEnd::AllApplied;
    outcome.hidden = done.message;
    outcome.decoy = done.decoy;
    outcome.verdict.after = commands::Analyse(raster, kHidden);
    return outcome;
}

// The way of carrying's own work: everything it checks, then the write. A new way adds its
// case here, with a function of its own beside CarryOnTheWalk that fills the same outcome.
Result<ApplyOutcome> Carry(PictureStore& store, const ApplyRequest& request, EngineState& state) {
    switch (request.carrying) {
        case Carrying::Plain:
        case Carrying::Sealed:
            break;
        case Carrying::Messenger:
            return CarryForMessengers(store, request);
        case Carrying::Hidden:
            return CarryHidden(store, request);
    }
    return CarryOnTheWalk(store, request, state);
}

}  // namespace

Embedding EmbeddingFor(Carrying carrying, Embedding asked) {
    return carrying == Carrying::Plain ? asked : Embedding::Matching;
}

Result<StoreResult> SaveForMessengers(const std::vector<std::uint8_t>& jpeg,
                                      const SaveTarget& target) {
    return SaveJpeg(jpeg, target);
}

Result<ApplyOutcome> Apply(PictureStore& store, const ApplyRequest& request, EngineState& state) {
    Result<ApplyOutcome> outcome = Carry(store, request, state);
    if (!outcome || !request.save) return outcome;
    Result<StoreResult> saved = request.carrying == Carrying::Messenger
                                    ? SaveJpeg(outcome->jpeg, *request.save)
                                    : Save(store, *request.save);
    if (!saved) return saved.failure();
    outcome->saved = *saved;
    return outcome;
}

}  // namespace zarvik::commands
