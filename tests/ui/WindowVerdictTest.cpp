// SPDX-License-Identifier: GPL-3.0-or-later
// What a standard detector makes of the picture after APPLY, as the window tells it, and how
// APPLY writes its bits: replacement, or matching for a sealed message and on request.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "Analysis.h"
#include "CountsUpdate.h"
#include "FileName.h"
#include "PasswordBox.h"
#include "PictureStore.h"
#include "PictureVerdict.h"
#include "QtEngine.h"
#include "RecordingFeedback.h"
#include "ScriptedPaths.h"
#include "ScriptedSeal.h"
#include "SealedWindowDriver.h"
#include "SmoothPicture.h"
#include "StatusLine.h"
#include "TextBox.h"
#include "frmMain.h"

namespace zarvik {
namespace {

using namespace Qt::StringLiterals;

// The verdict leads with what the detector made of the picture as loaded.
const QString kFlagged =
    u"not flagged as loaded, but a standard detector would probably flag this picture"_s;
const QString kFlaggedAsLoaded =
    u"flagged already as loaded: a standard detector would probably flag this picture"_s;
const QString kNotFlagged = u"probably not flagged by a standard detector"_s;
// A picture the text made flagged is told first.
const QString kWarning =
    u"Not flagged as loaded, but a standard detector would probably flag this picture; 2 "
    u"characters hidden; room for 9"_s;

// A picture with low bits as a photograph's: smooth shading with mild noise, which a
// detector does not flag; `filled`, with the lowest bit of every value random, as a message
// that fills the picture leaves it, which a detector flags.
QImage Photo(int width, int height, bool filled = false) {
    detect::test::MemoryPicture picture = detect::test::SmoothPicture(width, height, 21);
    if (filled) detect::test::ReplaceLowBits(picture, 1.0, 7);
    return QImage(reinterpret_cast<const uchar*>(picture.words.data()), width, height,
                  QImage::Format_RGBX8888)
        .copy();
}

struct AdviceCase {
    const char* name;
    bool loadedFilled;
    bool appliedFilled;
    Embedding embedding;
    QString clause;
    QString sentence;  // after "2 characters hidden; room for 9"
    QString advice;    // the details' second line; empty when there is none
};

class PictureVerdictTest : public testing::TestWithParam<AdviceCase> {};

// Guards the advice against pointing the wrong way: the remedy is told only when the text
// made a passing picture flagged, and --matching only to whom does not hide by it already.
TEST_P(PictureVerdictTest, AdviceFitsWhatChanged) {
    const AdviceCase& row = GetParam();
    const QImage loaded = Photo(160, 120, row.loadedFilled);
    const QImage applied = Photo(160, 120, row.appliedFilled);
    PictureVerdict verdict;
    EXPECT_FALSE(verdict.judged());
    EXPECT_EQ(verdict.Clause(), "");
    verdict.Judge(ReadOnlyRasterOf(loaded), ReadOnlyRasterOf(applied), row.embedding);
    ASSERT_TRUE(verdict.judged());
    ASSERT_EQ(verdict.loaded().flagged, row.loadedFilled);
    ASSERT_EQ(verdict.applied().flagged, row.appliedFilled);
    EXPECT_EQ(verdict.Clause(), row.clause);
    EXPECT_EQ(verdict.Sentence(u"2 characters hidden; room for 9"_s), row.sentence);

    const QStringList details = verdict.Details().split(u'\n');
    EXPECT_EQ(details.first(), u"Detector estimate (SPA): %1 as loaded, %2 now"_s.arg(
                                   QString::number(verdict.loaded().LargestSpa(), 'f', 3),
                                   QString::number(verdict.applied().LargestSpa(), 'f', 3)));
    EXPECT_EQ(details.mid(1).join(u'\n'), row.advice);
    EXPECT_EQ(verdict.TipLine(),
              u"After APPLY: %1 (SPA %2 as loaded, %3 now)"_s.arg(
                  row.clause, QString::number(verdict.loaded().LargestSpa(), 'f', 3),
                  QString::number(verdict.applied().LargestSpa(), 'f', 3)));

    verdict.Withdraw();
    EXPECT_FALSE(verdict.judged());
    EXPECT_EQ(verdict.Details(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureVerdictTest,
    testing::Values(
        AdviceCase{
            "Passes",
            false,
            false,
            Embedding::Replacement,
            kNotFlagged,
            u"2 characters hidden; probably not flagged by a standard detector; room for 9"_s,
            {}},
        AdviceCase{"NewlyFlagged", false, true, Embedding::Replacement, kFlagged, kWarning,
                   u"The picture as loaded would pass. Start Zarvik with --matching, or fill "
                   u"less of its capacity with a shorter text."_s},
        AdviceCase{"NewlyFlaggedWhenMatched", false, true, Embedding::Matching, kFlagged, kWarning,
                   u"The picture as loaded would pass. Fill less of its capacity with a "
                   u"shorter text."_s},
        AdviceCase{"FlaggedAsLoaded", true, true, Embedding::Replacement, kFlaggedAsLoaded,
                   u"2 characters hidden; "_s + kFlaggedAsLoaded + u"; room for 9"_s,
                   u"The picture as loaded would be flagged too."_s}),
    [](const auto& row) { return std::string(row.param.name); });

// The window with its dialogs, message boxes and the seal's questions answered by the test.
class WindowVerdictTest : public testing::Test, protected test::SealedWindowDriver {
  protected:
    void Load(const QImage& image, const QString& name) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(image.save(path, "BMP"));
        WindowDriver::Load(path);
    }

    // APPLY MESSAGE of `text` with the walk password "A", which visits every pixel.
    void Apply(const QString& text) {
        window->txtText->setPlainText(text);
        window->txtPassword->clear();
        window->txtPassword->setFocus();
        QTest::keyClicks(window->txtPassword, u"A"_s);
        events.clear();
        window->cmdApply_Click();
    }
};

QString Letters(int count) {
    QString text;
    QRandomGenerator random(3);
    while (text.size() < count) text += QChar(u'a' + random.bounded(26));
    return text;
}

// Guards the verdict's place and life: after each APPLY the status line ends in the
// detector's words, with the estimates in its tooltip and in the estimate label's, always
// against the picture as loaded; a reset or a new picture takes the verdict away.
TEST_F(WindowVerdictTest, VerdictFollowsEachApply) {
    OpenSealed();
    const QImage smooth = Photo(160, 120);
    Load(smooth, u"smooth.bmp"_s);
    EXPECT_FALSE(window->verdict().judged());
    const detect::PictureAnalysis asLoaded =
        detect::Analyse(ReadOnlyRasterOf(window->store().picture()));
    ASSERT_FALSE(asLoaded.flagged);

    Apply(u"short"_s);
    ASSERT_EQ(events, (QStringList{"busy", "idle", "beep"}));
    EXPECT_EQ(window->lblStatus->sentence(),
              u"5 characters hidden; "_s + kNotFlagged + u"; room for 2,391"_s);
    EXPECT_TRUE(window->lblStatus->details().startsWith(u"Detector estimate (SPA): "_s));
    EXPECT_TRUE(window->lblStatus->toolTip().contains(window->lblStatus->details()));
    EXPECT_EQ(window->lblStatus->accessibleDescription(), window->lblStatus->details());
    EXPECT_EQ(window->EstimateToolTip(),
              window->ExactCapacityText() + u'\n' + window->verdict().TipLine());

    // A second APPLY writes over the first; the picture it is measured against is the one
    // loaded, not the one the first APPLY left.
    Apply(Letters(2391));
    EXPECT_EQ(window->lblStatus->sentence(),
              u"Not flagged as loaded, but a standard detector would probably flag this "
              u"picture; 2,391 characters hidden; room for 2,391"_s);
    EXPECT_DOUBLE_EQ(window->verdict().loaded().LargestSpa(), asLoaded.LargestSpa());
    EXPECT_DOUBLE_EQ(window->verdict().applied().LargestSpa(),
                     detect::Analyse(window->store().readOnlyRaster()).LargestSpa());
    EXPECT_TRUE(
        window->lblStatus->details().endsWith(u"Start Zarvik with --matching, or fill "
                                              u"less of its capacity with a shorter text."_s))
        << window->lblStatus->details().toStdString();
    EXPECT_TRUE(window->EstimateToolTip().contains(u"After APPLY: "_s + kFlagged));

    window->cmdReset_Click();
    EXPECT_FALSE(window->verdict().judged());
    EXPECT_EQ(window->EstimateToolTip(), window->ExactCapacityText());
    EXPECT_EQ(window->lblStatus->details(), "");

    // After a reset, and with a new picture, the verdict is the picture's own, not one that
    // follows on from what was there before.
    const auto expectTheWorkingPicture = [&] {
        // A plain APPLY's verdict comes at once: the structural detectors alone.
        const detect::PictureAnalysis now =
            detect::Analyse(window->store().readOnlyRaster(), detect::Detectors::Structural);
        EXPECT_EQ(window->verdict().applied().detectors, detect::Detectors::Structural);
        EXPECT_EQ(window->verdict().applied().chiSquareCurve, now.chiSquareCurve);
        EXPECT_EQ(window->verdict().applied().LargestSpa(), now.LargestSpa());
        EXPECT_EQ(window->verdict().applied().trained.score, now.trained.score);
    };
    Apply(u"again"_s);
    ASSERT_TRUE(window->verdict().judged());
    expectTheWorkingPicture();
    Load(Photo(160, 120, true), u"filled.bmp"_s);
    EXPECT_FALSE(window->verdict().judged());
    Apply(u"short"_s);
    expectTheWorkingPicture();
    EXPECT_TRUE(window->verdict().loaded().flagged);
    EXPECT_TRUE(window->lblStatus->details().endsWith(u"would be flagged too."_s));
}

// A picture of two colours gives the detectors nothing to judge: the clause says so
// instead of a verdict either way.
TEST(PictureVerdictWordsTest, PalettePictureGetsNoVerdict) {
    QImage board(64, 64, QImage::Format_RGBX8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    PictureVerdict verdict;
    verdict.Judge(ReadOnlyRasterOf(board), ReadOnlyRasterOf(board), Embedding::Replacement);
    EXPECT_EQ(verdict.Clause(), u"a palette picture: these detectors do not apply"_s);
    EXPECT_FALSE(verdict.newlyFlagged());
}

// The picture as loaded keeps the look that ran the most detectors: a hidden APPLY's full
// look replaces a plain APPLY's quick one, and a later quick one does not replace it.
TEST(PictureVerdictWordsTest, LoadedKeepsTheFullerLook) {
    detect::PictureAnalysis quick;
    quick.detectors = detect::Detectors::Structural;
    detect::PictureAnalysis full;
    full.trained.score = 1.5;
    PictureVerdict verdict;
    verdict.Take({quick, quick}, Embedding::Replacement);
    EXPECT_EQ(verdict.loaded().detectors, detect::Detectors::Structural);
    verdict.Take({full, full}, Embedding::Matching);
    EXPECT_EQ(verdict.loaded().trained.score, 1.5);
    verdict.Take({quick, quick}, Embedding::Replacement);
    EXPECT_EQ(verdict.loaded().trained.score, 1.5);
    EXPECT_EQ(verdict.applied().detectors, detect::Detectors::Structural);
}

// Guards the count made in the background from the load on: the first APPLY's counts are a
// recount's of the picture as loaded, also where a second load comes while the first picture
// may still be being counted.
TEST(PictureVerdictCountsTest, CountedFromTheLoadAsARecountGivesThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PictureStore store;
    PictureVerdict verdict;
    for (const bool filled : {false, true}) {
        const QString path = folder.filePath(filled ? u"filled.bmp"_s : u"smooth.bmp"_s);
        ASSERT_TRUE(Photo(320, 240, filled).save(path, "BMP"));
        ASSERT_TRUE(store.LoadPictureFile(FileName::FromArgument(path)).ok());
        verdict.CountAsLoaded(store);
    }
    std::optional<detect::PictureCounts>* counts = verdict.WorkingCounts(store, true);
    ASSERT_TRUE(counts->has_value());
    EXPECT_EQ(**counts,
              detect::CountPicture(store.readOnlyRaster(), detect::Detectors::Structural));
}

struct EmbeddingCase {
    const char* name;
    Embedding plain;  // as the program was started
    bool sealed;
    bool matched;  // whether the pixels show matching
};

class WindowEmbeddingTest : public WindowVerdictTest,
                            public testing::WithParamInterface<EmbeddingCase> {};

// Guards the choice of embedding: a plain message is written by replacement unless the
// program was started with --matching, a sealed one always by matching; each reads back.
// At level 1 replacement changes only the lowest bit of a pixel; matching moves a value by
// one, which now and then carries into the bits above.
TEST_P(WindowEmbeddingTest, ApplyWritesByTheChosenEmbedding) {
    const EmbeddingCase& row = GetParam();
    OpenSealed(row.plain);
    Load(Photo(160, 120), u"smooth.bmp"_s);
    const QImage before = window->store().picture().copy();
    const QString text = Letters(300);
    if (row.sealed) {
        script.seals.append({SealAnswer::Choice::Set, u"passphrase"_s, false});
        window->cmdSeal->click();
        ASSERT_TRUE(window->sealSession().isSet());
    }
    Apply(text);
    ASSERT_EQ(events, (QStringList{"busy", "idle", "beep"}));

    const QImage& after = window->store().picture();
    bool carried = false;
    for (int y = 0; y < after.height(); ++y) {
        const uchar* was = before.constScanLine(y);
        const uchar* now = after.constScanLine(y);
        for (int x = 0; x < 4 * after.width(); ++x) {
            ASSERT_LE(std::abs(now[x] - was[x]), 1) << "byte " << x << " of row " << y;
            carried = carried || ((now[x] ^ was[x]) & ~1) != 0;
        }
    }
    EXPECT_EQ(carried, row.matched);

    window->txtPassword->clear();
    QTest::keyClicks(window->txtPassword, u"A"_s);
    if (row.sealed) script.passphrases.append(u"passphrase"_s);
    window->cmdRead_Click();
    EXPECT_EQ(window->txtText->toPlainText(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Embeddings, WindowEmbeddingTest,
    testing::Values(EmbeddingCase{"PlainReplacedByDefault", Embedding::Replacement, false, false},
                    EmbeddingCase{"PlainMatchedOnRequest", Embedding::Matching, false, true},
                    EmbeddingCase{"SealedAlwaysMatched", Embedding::Replacement, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zarvik
