// SPDX-License-Identifier: GPL-3.0-or-later
// The commands both faces run, as one table of requests against outcomes: each row applies a
// message to a picture the way APPLY and hide do, then reads it the way READ and read do,
// with the questions answered as a user would answer them.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>

#include "Analysis.h"
#include "Apply.h"
#include "ChangeStats.h"
#include "CountsUpdate.h"
#include "ExactCapacity.h"
#include "HiddenWords.h"
#include "QtEngine.h"
#include "QtPictures.h"
#include "Read.h"
#include "ScriptedQuestions.h"
#include "SecretText.h"
#include "TestNames.h"
#include "UnattendedRead.h"

namespace zarvik {
namespace {

using commands::ApplyRefusal;
using commands::Carrying;
using commands::Destination;
using commands::SealEnd;
using test::ScriptedQuestions;

// libsodium's least cost for Argon2id: a key in microseconds.
constexpr seal::CostParams kQuickCost{1, 3};

struct CommandRow {
    const char* name;
    int width;
    const char* password;
    std::optional<int> level;  // none: "auto"
    Carrying carrying;
    std::string text;      // the plain codes, or the content sealed
    bool file;             // a seal of the file "notes.txt" holding `text`
    std::string sealWith;  // the passphrase sealed under, as UTF-8
    // What the reader answers when asked; none is Cancel.
    std::optional<std::string> readWith;
    bool fileThere;  // something is in the way of the file opened

    std::optional<ApplyRefusal::Kind> refused;
    ApplyEnd applied;
    ReadEnd read;
    SealEnd seal;
};

using test::PrintTo;

const std::string kLong(5000, 'x');

// Hex digits of a seeded generator: text that compresses to no less than half.
std::string Incompressible(std::size_t length) {
    std::string text(length, '0');
    std::uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1664525 + 1013904223;
        c = "0123456789abcdef"[state >> 28];
    }
    return text;
}
const std::string kPassphrase = "correct horse battery staple \xE6\x9D\xB1\xE4\xBA\xAC";

class CommandsTest : public testing::TestWithParam<CommandRow> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const QString in = folder.filePath(u"in.bmp"_qs);
        ASSERT_TRUE(test::NoisePicture(GetParam().width, 40, 7).save(in, "BMP"));
        ASSERT_TRUE(store.LoadPictureFile(FileName(in)).ok());
    }

    QTemporaryDir folder;
    PictureStore store;
    EngineState state;
};

TEST_P(CommandsTest, ReadsBackWhatWasApplied) {
    const CommandRow& row = GetParam();
    const seal::Content content =
        row.file ? seal::Content::File("notes.txt", row.text) : seal::Content::Text(row.text);
    // As its bytes, which need not be UTF-8.
    const seal::SecureBytes passphrase = seal::SecureBytes::CopyOf(row.sealWith);
    commands::ApplyRequest request;
    request.password = row.password;
    request.level = row.level;
    request.carrying = row.carrying;
    request.codes = row.text;
    request.content = &content;
    request.passphrase = &passphrase;
    request.cost = kQuickCost;
    request.measureChange = true;
    const commands::Result<commands::ApplyOutcome> applied = commands::Apply(store, request, state);

    if (row.refused) {
        ASSERT_FALSE(applied.ok());
        EXPECT_EQ(applied.failure().kind, *row.refused);
        // Refused before the embed: not a pixel changed.
        EXPECT_EQ(store.picture(), store.backup());
        return;
    }
    ASSERT_TRUE(applied.ok()) << static_cast<int>(applied.failure().kind);
    EXPECT_EQ(applied->report.end, row.applied);
    EXPECT_EQ(applied->embedding,
              row.carrying == Carrying::Sealed ? Embedding::Matching : Embedding::Replacement);
    const std::int64_t visited = VisitedPixels(store.readOnlyRaster(), StepSequence(row.password));
    EXPECT_EQ(applied->room, ExactMaxChars(visited, applied->level));
    if (!row.level) {
        EXPECT_EQ(applied->level,
                  LowestLevelFor(static_cast<std::int64_t>(applied->codes.size()), visited));
    }
    ASSERT_TRUE(applied->change.has_value());
    EXPECT_GT(applied->change->changedPixels, 0);
    // Judged against the picture as loaded, and after as a look at every pixel would.
    EXPECT_DOUBLE_EQ(applied->verdict.before.LargestSpa(),
                     commands::Analyse(ReadOnlyRasterOf(store.backup())).LargestSpa());
    const detect::PictureAnalysis now = commands::Analyse(store.readOnlyRaster());
    EXPECT_EQ(applied->verdict.after.LargestSpa(), now.LargestSpa());
    EXPECT_EQ(applied->verdict.after.chiSquareCurve, now.chiSquareCurve);

    if (row.fileThere) {
        ASSERT_TRUE(test::WriteAll(folder.filePath(u"notes.txt"_qs), "mine"));
    }
    ScriptedQuestions questions(row.readWith, folder.path());
    UnattendedRead host;
    const commands::ReadRequest read{
        store.readOnlyRaster(),       row.password, true, HintFor::CommandLine,
        [] { return PictureKind{}; }, nullptr};
    const commands::ReadOutcome found = commands::Read(read, state, host, questions);
    EXPECT_EQ(questions.depth, 0);
    EXPECT_EQ(found.report.end, row.read);
    EXPECT_EQ(found.seal, row.seal);
    EXPECT_EQ(found.sealed, row.carrying == Carrying::Sealed);
    EXPECT_EQ(found.hint.isEmpty(), row.read == ReadEnd::Found);
    if (row.carrying == Carrying::Plain) {
        const std::string expected =
            row.applied == ApplyEnd::TextCut
                ? row.text.substr(0, static_cast<std::size_t>(applied->report.textKept))
                : row.text;
        if (row.read == ReadEnd::Found) {
            EXPECT_EQ(found.codes, expected);
        }
        return;
    }
    EXPECT_EQ(found.codes, applied->codes);
    EXPECT_EQ(questions.asked, row.seal == SealEnd::Damaged ? 0 : 1);
    if (row.seal != SealEnd::Opened) return;
    ASSERT_TRUE(found.content.has_value());
    EXPECT_EQ(found.content->bytes, row.text);
    if (!row.file) return;
    ASSERT_EQ(found.destination.kind, Destination::Kind::File);
    const QByteArray onDisk = test::ReadAll(folder.filePath(u"notes.txt"_qs));
    if (row.fileThere) {
        // A name from a picture never goes over what is there.
        EXPECT_EQ(found.written.step, CheckedWrite::Step::Write);
        EXPECT_EQ(onDisk, "mine");
    } else {
        EXPECT_TRUE(found.written.ok()) << found.written.reason().toStdString();
        EXPECT_EQ(onDisk.toStdString(), row.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandsTest,
                         testing::Values(CommandRow{"PlainWhole",
                                                    64,
                                                    "AB",
                                                    3,
                                                    Carrying::Plain,
                                                    "Hello, picture.",
                                                    false,
                                                    {},
                                                    {},
                                                    false,
                                                    {},
                                                    ApplyEnd::AllApplied,
                                                    ReadEnd::Found,
                                                    SealEnd::None},
                                         CommandRow{"PlainAutoTakesTheLowestLevel",
                                                    64,
                                                    "AB",
                                                    {},
                                                    Carrying::Plain,
                                                    kLong,
                                                    false,
                                                    {},
                                                    {},
                                                    false,
                                                    {},
                                                    ApplyEnd::AllApplied,
                                                    ReadEnd::Found,
                                                    SealEnd::None},
                                         CommandRow{"PlainCut",
                                                    64,
                                                    "AB",
                                                    1,
                                                    Carrying::Plain,
                                                    kLong,
                                                    false,
                                                    {},
                                                    {},
                                                    false,
                                                    {},
                                                    ApplyEnd::TextCut,
                                                    ReadEnd::Incomplete,
                                                    SealEnd::None},
                                         CommandRow{"PlainAtNoLevel",
                                                    8,
                                                    "AB",
                                                    {},
                                                    Carrying::Plain,
                                                    std::string(20000, 'x'),
                                                    false,
                                                    {},
                                                    {},
                                                    false,
                                                    ApplyRefusal::Kind::NoLevelHolds,
                                                    {},
                                                    {},
                                                    {}},
                                         CommandRow{"SealedTextOpens",
                                                    64,
                                                    "AB",
                                                    6,
                                                    Carrying::Sealed,
                                                    "\xD0\xBF\xD1\x80\xD0\xB8",
                                                    false,
                                                    kPassphrase,
                                                    kPassphrase,
                                                    false,
                                                    {},
                                                    ApplyEnd::AllApplied,
                                                    ReadEnd::Found,
                                                    SealEnd::Opened},
                                         CommandRow{"SealedFileIsWrittenAndReadBack",
                                                    64,
                                                    "AB",
                                                    {},
                                                    Carrying::Sealed,
                                                    "file contents\n",
                                                    true,
                                                    kPassphrase,
                                                    kPassphrase,
                                                    false,
                                                    {},
                                                    ApplyEnd::AllApplied,
                                                    ReadEnd::Found,
                                                    SealEnd::Opened},
                                         CommandRow{"SealedFileNeverReplaces",
                                                    64,
                                                    "AB",
                                                    {},
                                                    Carrying::Sealed,
                                                    "file contents\n",
                                                    true,
                                                    kPassphrase,
                                                    kPassphrase,
                                                    true,
                                                    {},
                                                    ApplyEnd::AllApplied,
                                                    ReadEnd::Found,
                                                    SealEnd::Opened},
                                         CommandRow{"SealWrongPassphrase",
                                                    64,
                                                    "AB",
                                                    6,
                                                    Carrying::Sealed,
                                                    "secret",
                                                    false,
                                                    kPassphrase,
                                                    "guess",
                                                    false,
                                                    {},
                                                    ApplyEnd::AllApplied,
                                                    ReadEnd::Found,
                                                    SealEnd::NotOpened},
                                         CommandRow{"SealCancelled",
                                                    64,
                                                    "AB",
                                                    6,
                                                    Carrying::Sealed,
                                                    "secret",
                                                    false,
                                                    kPassphrase,
                                                    std::nullopt,
                                                    false,
                                                    {},
                                                    ApplyEnd::AllApplied,
                                                    ReadEnd::Found,
                                                    SealEnd::NoPassphrase},
                                         CommandRow{"SealTooLongAtItsLevel",
                                                    64,
                                                    "AB",
                                                    1,
                                                    Carrying::Sealed,
                                                    Incompressible(2000),
                                                    false,
                                                    kPassphrase,
                                                    {},
                                                    false,
                                                    ApplyRefusal::Kind::SealTooLong,
                                                    {},
                                                    {},
                                                    {}},
                                         CommandRow{"SealOfABadPassphrase",
                                                    64,
                                                    "AB",
                                                    6,
                                                    Carrying::Sealed,
                                                    "secret",
                                                    false,
                                                    "\xFF\xFE",
                                                    {},
                                                    false,
                                                    ApplyRefusal::Kind::CannotSeal,
                                                    {},
                                                    {},
                                                    {}}),
                         test::ByName{});

// A save is read back before it is relied on; a file that does not read back as written is
// said so, and one that cannot be written too.
TEST(ApplySaveTest, ReadsTheSaveBackAndSaysWhatFailed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString in = folder.filePath(u"in.bmp"_qs);
    ASSERT_TRUE(test::NoisePicture(64, 40, 3).save(in, "BMP"));
    const std::string codes = "saved and read back";
    const auto apply = [&](commands::SaveTarget target) {
        PictureStore store;
        EXPECT_TRUE(store.LoadPictureFile(FileName(in)).ok());
        EngineState state;
        commands::ApplyRequest request;
        request.password = "Z";
        request.level = 2;
        request.codes = codes;
        request.save = std::move(target);
        return commands::Apply(store, request, state);
    };
    const FileName out(folder.filePath(u"out.bmp"_qs));
    const commands::Result<commands::ApplyOutcome> saved = apply({out, SaveFormat::Bmp});
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->saved.ok());

    const auto changed = [](const PictureStore&, const FileName&, SaveFormat) {
        return StoreResult::NotVerified(u"out.bmp"_qs, u"other bytes"_qs);
    };
    const commands::Result<commands::ApplyOutcome> unverified =
        apply({out, SaveFormat::Bmp, changed});
    ASSERT_FALSE(unverified.ok());
    EXPECT_EQ(unverified.failure().kind, ApplyRefusal::Kind::Verify);
    EXPECT_FALSE(unverified.failure().file.ok());

    const FileName nowhere(folder.filePath(u"no/such/folder/out.bmp"_qs));
    const commands::Result<commands::ApplyOutcome> unsaved = apply({nowhere, SaveFormat::Bmp});
    ASSERT_FALSE(unsaved.ok());
    EXPECT_EQ(unsaved.failure().kind, ApplyRefusal::Kind::Save);
}

// The counts are kept band by band, and an apply counts again the bands down to the row its
// walk ended in: a message that ends in the last row of a band, in the first row of the next,
// in the picture's last row, or is cut where the picture ends, leaves counts that are the
// picture's own.
TEST(KeptCountsTest, CountAgainTheRowsTheWalkWrote) {
    constexpr int kWidth = 2100;
    constexpr int kHeight = 1100;  // several bands of counts
    constexpr int kStride = 26;    // "Z"
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString in = folder.filePath(u"in.bmp"_qs);
    ASSERT_TRUE(test::NoisePicture(kWidth, kHeight, 5).save(in, "BMP"));
    // The row of the last pixel that a message of `chars` characters takes at level 24.
    const auto lastRow = [](std::int64_t chars) {
        return (PixelsEmbedded(static_cast<std::size_t>(chars), 24) - 1) * kStride / kWidth;
    };
    const auto endingIn = [&](int row) {
        std::int64_t chars = std::int64_t{row} * kWidth / kStride * 3 - 100;
        while (lastRow(chars) < row) ++chars;
        return chars;
    };
    PictureStore store;
    ASSERT_TRUE(store.LoadPictureFile(FileName(in)).ok());
    const std::optional<detect::PictureCounts> loaded =
        detect::CountPicture(store.readOnlyRaster(), detect::Detectors::Structural);
    ASSERT_GE(loaded->bands.bands.size(), 2u);
    const int bandEnd = loaded->bands.bands[0].endRow;
    for (const std::int64_t chars :
         {endingIn(bandEnd - 1), endingIn(bandEnd), endingIn(kHeight - 1), std::int64_t{300'000}}) {
        store.RestoreBackup();
        std::string codes(static_cast<std::size_t>(chars), ' ');
        for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<char>('a' + i % 23);
        std::optional<detect::PictureCounts> counts = loaded;
        commands::ApplyRequest request;
        request.password = "Z";
        request.level = 24;
        request.codes = codes;
        request.counts = &counts;
        EngineState state;
        ASSERT_TRUE(commands::Apply(store, request, state).ok()) << chars;
        EXPECT_EQ(*counts,
                  detect::CountPicture(store.readOnlyRaster(), detect::Detectors::Structural))
            << chars << " characters";
    }
}

// Counts kept from one apply to the next, as the window keeps them, follow the picture
// through every kind of apply: the counts are a recount's, the look after a look at every
// pixel, and the look before stays the picture as loaded.
TEST(KeptCountsTest, FollowThePictureAcrossApplies) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString in = folder.filePath(u"in.bmp"_qs);
    ASSERT_TRUE(test::NoisePicture(61, 40, 3).save(in, "BMP"));
    PictureStore store;
    ASSERT_TRUE(store.LoadPictureFile(FileName(in)).ok());
    const detect::PictureAnalysis loaded = commands::Analyse(store.readOnlyRaster());
    const detect::PictureAnalysis loadedAll =
        commands::Analyse(store.readOnlyRaster(), detect::Detectors::All);
    EngineState state;
    std::optional<detect::PictureCounts> counts;
    std::optional<detect::PictureAnalysis> before;
    const seal::Content content = seal::Content::Text("sealed on top");
    const seal::SecureBytes passphrase = seal::SecureBytes::CopyOf("secret");
    struct Step {
        const char* password;
        int level;
        Carrying carrying;
        Embedding embedding;
        std::string codes;
    };
    for (const Step& step : {Step{"A", 1, Carrying::Plain, Embedding::Replacement, "first"},
                             Step{"BcD", 3, Carrying::Plain, Embedding::Matching, kLong},
                             Step{"A", 8, Carrying::Plain, Embedding::Replacement, "over it"},
                             Step{"Zq", 24, Carrying::Sealed, Embedding::Matching, ""}}) {
        commands::ApplyRequest request;
        request.password = step.password;
        request.level = step.level;
        request.carrying = step.carrying;
        request.embedding = step.embedding;
        request.codes = step.codes;
        request.content = &content;
        request.passphrase = &passphrase;
        request.cost = kQuickCost;
        request.counts = &counts;
        request.before = before;
        const commands::Result<commands::ApplyOutcome> applied =
            commands::Apply(store, request, state);
        ASSERT_TRUE(applied.ok()) << step.password;
        ASSERT_TRUE(counts.has_value());
        // The quick verdict: the structural detectors alone, with no SPAM chains kept.
        EXPECT_EQ(*counts,
                  detect::CountPicture(store.readOnlyRaster(), detect::Detectors::Structural));
        const detect::PictureAnalysis now = commands::Analyse(store.readOnlyRaster());
        EXPECT_EQ(applied->verdict.after.detectors, detect::Detectors::Structural);
        EXPECT_EQ(applied->verdict.before.detectors, detect::Detectors::Structural);
        EXPECT_EQ(applied->verdict.after.LargestSpa(), now.LargestSpa());
        EXPECT_EQ(applied->verdict.after.chiSquareCurve, now.chiSquareCurve);
        EXPECT_EQ(applied->verdict.after.trained.score, now.trained.score);
        EXPECT_EQ(applied->verdict.before.chiSquareCurve, loaded.chiSquareCurve);
        before = applied->verdict.before;
    }

    // A hidden message after them runs every detector, on both sides: the quick look kept
    // at the picture as loaded does not serve for it.
    commands::ApplyRequest hide;
    hide.carrying = Carrying::Hidden;
    const seal::Content secret = seal::Content::Text("hid");
    hide.content = &secret;
    hide.passphrase = &passphrase;
    hide.hiddenCost = kQuickCost;
    hide.before = before;
    hide.counts = &counts;
    const commands::Result<commands::ApplyOutcome> hidden = commands::Apply(store, hide, state);
    ASSERT_TRUE(hidden.ok()) << hidden.failure().hiddenProblem.message();
    EXPECT_FALSE(counts.has_value());
    EXPECT_EQ(hidden->verdict.before.detectors, detect::Detectors::All);
    EXPECT_EQ(hidden->verdict.before.trained.score, loadedAll.trained.score);
    EXPECT_EQ(hidden->verdict.after.detectors, detect::Detectors::All);
    EXPECT_EQ(hidden->verdict.after.trained.score,
              detect::Analyse(store.readOnlyRaster(), detect::Detectors::All).trained.score);
}

// Hidden messages through the same commands: what goes in, under which passphrases, and what
// each passphrase opens afterwards. The keys are made at the least cost, as for the seals.
struct HiddenRow {
    const char* name;
    int width;
    int height;
    bool hide;                         // false: the picture carries nothing
    std::string text;                  // the content hidden
    bool file;                         // a file "notes.txt" holding `text`
    std::string hideWith;              // the message's passphrase
    std::optional<std::string> decoy;  // a decoy text under kDecoyPassphrase
    bool jpegCover;                    // the picture file was a JPEG
    bool keepSize;
    std::string readWith;

    std::optional<ApplyRefusal::Kind> refused;
    SealEnd seal;
    std::string opens;  // the content the read opens
};

void PrintTo(const HiddenRow& row, std::ostream* out) { *out << row.name; }

const std::string kDecoyPassphrase = "a different phrase for the decoy";
const std::string kCyrillic =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80";
const std::string kCjk = "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C";
const std::string kEmoji = "\xF0\x9F\x8E\x89\xF0\x9F\x94\x92\xF0\x9F\x91\x80";
// 100 KB that compresses, as most files do: it fits a small picture.
const std::string kHundredKb = [] {
    std::string text;
    while (text.size() < 100 * 1024) text += "a line of a long log file that repeats itself\n";
    text.resize(100 * 1024);
    return text;
}();

class HiddenCommandsTest : public testing::TestWithParam<HiddenRow> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const QString in = folder.filePath(u"in.bmp"_qs);
        ASSERT_TRUE(test::NoisePicture(GetParam().width, GetParam().height, 11).save(in, "BMP"));
        ASSERT_TRUE(store.LoadPictureFile(FileName(in)).ok());
    }

    static seal::SecureBytes Bytes(const std::string& text) {
        return seal::SecureBytes::CopyOf(text);
    }

    QTemporaryDir folder;
    PictureStore store;
    EngineState state;
};

TEST_P(HiddenCommandsTest, EachPassphraseOpensOnlyItsOwn) {
    const HiddenRow& row = GetParam();
    const seal::Content content =
        row.file ? seal::Content::File("notes.txt", row.text) : seal::Content::Text(row.text);
    const seal::Content decoy = seal::Content::Text(row.decoy.value_or(""));
    const seal::SecureBytes passphrase = Bytes(row.hideWith);
    const seal::SecureBytes decoyPassphrase = Bytes(kDecoyPassphrase);
    if (row.hide) {
        commands::ApplyRequest request;
        request.carrying = Carrying::Hidden;
        request.content = &content;
        request.passphrase = &passphrase;
        if (row.decoy) {
            request.decoy = &decoy;
            request.decoyPassphrase = &decoyPassphrase;
        }
        request.hiddenCost = kQuickCost;
        PictureKind jpeg;
        jpeg.format = "jpeg";
        if (row.jpegCover) request.cover = jpeg;
        request.keepSize = row.keepSize;
        // Counts a window kept of the picture: they hold afterwards, or are gone.
        std::optional<detect::PictureCounts> kept =
            detect::CountPicture(store.readOnlyRaster(), detect::Detectors::Structural);
        request.counts = &kept;
        const QImage loaded = store.picture();
        const commands::Result<commands::ApplyOutcome> applied =
            commands::Apply(store, request, state);
        if (kept) {
            EXPECT_EQ(*kept,
                      detect::CountPicture(store.readOnlyRaster(), detect::Detectors::Structural));
        }
        if (row.refused) {
            ASSERT_FALSE(applied.ok());
            EXPECT_EQ(applied.failure().kind, *row.refused);
            // Refused as facts, and the picture left as it was.
            if (*row.refused == ApplyRefusal::Kind::CannotHide) {
                EXPECT_EQ(applied.failure().hiddenProblem.kind(),
                          hidden::HiddenProblem::Kind::DoesNotFit);
                EXPECT_NE(applied.failure().hiddenProblem.message().find("holds at most"),
                          std::string::npos);
            }
            EXPECT_EQ(store.picture(), loaded);
            return;
        }
        ASSERT_TRUE(applied.ok()) << static_cast<int>(applied.failure().kind) << " "
                                  << applied.failure().hiddenProblem.message();
        ASSERT_TRUE(applied->hidden.has_value());
        EXPECT_EQ(applied->decoy.has_value(), row.decoy.has_value());
        EXPECT_EQ(applied->embedding, Embedding::Matching);
        const bool prepared = row.jpegCover && !row.keepSize;
        EXPECT_EQ(applied->prepared.has_value(), prepared);
        EXPECT_EQ(applied->keptLossy, row.jpegCover && row.keepSize);
        const QSize size =
            prepared ? QSize(row.width / 2, row.height / 2) : QSize(row.width, row.height);
        EXPECT_EQ(QSize(store.W(), store.H()), size);
        if (prepared) {
            EXPECT_EQ(*applied->prepared, size);
            const QString said = hidden_words::Prepared(applied->loaded, *applied->prepared);
            EXPECT_TRUE(said.contains(u"by 2"_qs)) << said.toStdString();
            EXPECT_TRUE(
                said.contains(QStringLiteral("%1 \u00D7 %2").arg(size.width()).arg(size.height())));
        }
    }

    ScriptedQuestions questions(row.readWith, folder.path());
    UnattendedRead host;
    commands::ReadRequest read{store.readOnlyRaster(),       "",     true, HintFor::CommandLine,
                               [] { return PictureKind{}; }, nullptr};
    read.hidden = true;
    read.hiddenCost = kQuickCost;
    const commands::ReadOutcome found = commands::Read(read, state, host, questions);
    EXPECT_EQ(questions.depth, 0);
    EXPECT_EQ(questions.asked, 1);
    EXPECT_TRUE(found.hidden);
    EXPECT_EQ(found.seal, row.seal);
    if (row.seal != SealEnd::Opened) {
        // A wrong passphrase and a picture with nothing give the same words, never "none".
        EXPECT_EQ(QString::fromStdString(found.hiddenProblem.message()), hidden_words::NoneOpens());
        EXPECT_FALSE(found.content.has_value());
        return;
    }
    ASSERT_TRUE(found.content.has_value());
    EXPECT_EQ(found.content->bytes, row.opens);
    if (row.readWith != row.hideWith || !row.file) return;
    ASSERT_EQ(found.destination.kind, Destination::Kind::File);
    EXPECT_EQ(test::ReadAll(folder.filePath(u"notes.txt"_qs)).toStdString(), row.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, HiddenCommandsTest, testing::Values(
    //         name             w    h   hide text       file   hideWith     decoy          jpeg   keep   readWith           refused                        seal             opens
    HiddenRow{"Cyrillic",       64,  48, true, kCyrillic, false, kPassphrase, std::nullopt, false, false, kPassphrase, std::nullopt, SealEnd::Opened, kCyrillic},
    HiddenRow{"Cjk",            64,  48, true, kCjk,      false, kPassphrase, std::nullopt, false, false, kPassphrase, std::nullopt, SealEnd::Opened, kCjk},
    HiddenRow{"Emoji",          64,  48, true, kEmoji,    false, kPassphrase, std::nullopt, false, false, kPassphrase, std::nullopt, SealEnd::Opened, kEmoji},
    HiddenRow{"EmptyFile",      64,  48, true, "",        true,  kPassphrase, std::nullopt, false, false, kPassphrase, std::nullopt, SealEnd::Opened, ""},
    HiddenRow{"OneByteFile",    64,  48, true, "x",       true,  kPassphrase, std::nullopt, false, false, kPassphrase, std::nullopt, SealEnd::Opened, "x"},
    HiddenRow{"HundredKbFile",  96,  64, true, kHundredKb, true, kPassphrase, std::nullopt, false, false, kPassphrase, std::nullopt, SealEnd::Opened, kHundredKb},
    HiddenRow{"RealBesideDecoy",128, 96, true, "the real one", false, kPassphrase, "the decoy", false, false, kPassphrase, std::nullopt, SealEnd::Opened, "the real one"},
    HiddenRow{"DecoyBesideReal",128, 96, true, "the real one", false, kPassphrase, "the decoy", false, false, kDecoyPassphrase, std::nullopt, SealEnd::Opened, "the decoy"},
    HiddenRow{"WrongPassphrase",64,  48, true, kCjk,      false, kPassphrase, std::nullopt, false, false, "not the one", std::nullopt, SealEnd::NotOpened, ""},
    HiddenRow{"NothingHidden",  64,  48, false, "",       false, kPassphrase, std::nullopt, false, false, kPassphrase, std::nullopt, SealEnd::NotOpened, ""},
    HiddenRow{"JpegPrepared",   128, 96, true, kEmoji,    false, kPassphrase, std::nullopt, true,  false, kPassphrase, std::nullopt, SealEnd::Opened, kEmoji},
    HiddenRow{"JpegKeptSize",   64,  48, true, kEmoji,    false, kPassphrase, std::nullopt, true,  true,  kPassphrase, std::nullopt, SealEnd::Opened, kEmoji},
    HiddenRow{"TooLarge",       64,  48, true, Incompressible(400), false, kPassphrase, std::nullopt, false, false, kPassphrase, ApplyRefusal::Kind::CannotHide, SealEnd::None, ""},
    HiddenRow{"NoPassphrase",   64,  48, true, kCjk,      false, "",          std::nullopt, false, false, kPassphrase, ApplyRefusal::Kind::NoPassphrase, SealEnd::None, ""}),
    [](const testing::TestParamInfo<HiddenRow>& row) { return std::string(row.param.name); });
// clang-format on

// Keys a face made from the file's header open what they hid, and the ones made for another
// size (a header that does not match what was decoded) are left for keys made here.
TEST(HiddenKeysTest, KeysMadeBeforeDecodingServeOnlyTheirSize) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString in = folder.filePath(u"in.bmp"_qs);
    ASSERT_TRUE(test::NoisePicture(64, 48, 3).save(in, "BMP"));
    const seal::SecureBytes passphrase = commands::SecureUtf8(QString::fromStdString(kPassphrase));
    const seal::Content content = seal::Content::Text(kCjk);
    for (const QSize made : {QSize(64, 48), QSize(48, 64)}) {
        PictureStore store;
        ASSERT_TRUE(store.LoadPictureFile(FileName(in)).ok());
        hidden::KeysResult keys =
            hidden::MakeKeys(passphrase.view(), made.width(), made.height(), kQuickCost);
        ASSERT_TRUE(keys.ok());
        commands::ApplyRequest request;
        request.carrying = Carrying::Hidden;
        request.content = &content;
        request.passphrase = &passphrase;
        request.hiddenCost = kQuickCost;
        request.keys = &*keys.keys;
        EngineState state;
        ASSERT_TRUE(commands::Apply(store, request, state).ok());

        ScriptedQuestions questions(std::nullopt, folder.path());
        UnattendedRead host;
        commands::ReadRequest read{store.readOnlyRaster(),       "",     true, HintFor::CommandLine,
                                   [] { return PictureKind{}; }, nullptr};
        read.hidden = true;
        read.hiddenCost = kQuickCost;
        const bool fits = made == QSize(64, 48);
        if (fits) read.keys = &*keys.keys;
        const commands::ReadOutcome found = commands::Read(read, state, host, questions);
        // With keys that fit, nothing is asked; without, the user here cancels.
        EXPECT_EQ(questions.asked, fits ? 0 : 1);
        if (fits) {
            ASSERT_EQ(found.seal, SealEnd::Opened);
            EXPECT_EQ(found.content->bytes, kCjk);
            continue;
        }
        EXPECT_EQ(found.seal, SealEnd::NoPassphrase);
        EXPECT_EQ(hidden::FindAtCost(store.readOnlyRaster(), kPassphrase, kQuickCost).content.bytes,
                  kCjk);
    }
}

}  // namespace
}  // namespace zarvik
