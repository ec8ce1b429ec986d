// SPDX-License-Identifier: GPL-3.0-or-later
// Sealed texts in any script and sealed files go through hide and come back from read
// exactly, at the full cost of the key; what does not fit whole is refused before anything
// is written.
#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <random>

#include "BmpWriter.h"
#include "GroupedNumber.h"
#include "SealFixture.h"

namespace zarvik::test {
namespace {

enum class Source { Argument, File, StandardInput };

struct SealedText {
    const char* name;
    Source source;
    QByteArray utf8;
};

using test::PrintTo;

class SealedTextTest : public SealTest, public testing::WithParamInterface<SealedText> {};

// Every character comes back as it went in: nothing becomes "?", and combining marks are not
// composed (only the passphrase is).
TEST_P(SealedTextTest, ReadGivesBackTheText) {
    const SealedText& row = GetParam();
    const QString in = MakePicture(200, 150);
    const QString out = Path(QStringLiteral("out.bmp"));
    QStringList options{QStringLiteral("-l"), QStringLiteral("auto")};
    QByteArray input;
    switch (row.source) {
        case Source::Argument:
            options << QStringLiteral("--text") << QString::fromUtf8(row.utf8);
            break;
        case Source::File:
            options << QStringLiteral("--text-file") << MakeFile(QStringLiteral("t.txt"), row.utf8);
            break;
        case Source::StandardInput:
            input = row.utf8;
            break;
    }
    const CliRun hidden = Hide(in, out, options, input);
    ASSERT_EQ(hidden.status, 0) << testing::PrintToString(hidden);
    EXPECT_TRUE(hidden.errText().contains(
        QStringLiteral("Sealed a text of %1 bytes into ").arg(GroupedNumber(row.utf8.size()))))
        << hidden.err.toStdString();

    const CliRun found = Read(out);
    EXPECT_EQ(found.status, 0) << testing::PrintToString(found);
    EXPECT_EQ(found.out, row.utf8);
    EXPECT_TRUE(found.errText().endsWith(QStringLiteral(" bytes.\n"))) << found.err.toStdString();
}

QByteArray Repeated(const char* utf8, int times) {
    QByteArray text;
    for (int i = 0; i < times; ++i) text += utf8;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SealedTextTest,
    testing::Values(
        SealedText{"Cyrillic", Source::Argument, "Привет, мир"},
        SealedText{"Greek", Source::File, "Καλημέρα κόσμε\n"},
        SealedText{"Cjk", Source::StandardInput, "你好，世界。こんにちは、世界。안녕하세요"},
        SealedText{"Emoji", Source::Argument, "🔑 🌍👍🏽 👩‍👩‍👧"},
        // "e" and "a" with combining accents, and a Devanagari cluster: kept decomposed.
        SealedText{"CombiningMarks", Source::File,
                   "e\xCC\x81 a\xCC\x88 n\xCC\x83 \xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7"},
        SealedText{"Empty", Source::Argument, ""},
        // 100,000 characters of mixed scripts; compressed, they fit where their armour alone
        // would not.
        SealedText{"HundredThousandCharacters", Source::StandardInput,
                   Repeated("Жар-птица · Ωμέγα · 火鳥 · 🔥 · ", 100'000 / 25)}),
    ByName());

struct SealedFile {
    const char* name;
    qsizetype bytes;  // -1: the largest that fits
};

class SealedFileTest : public SealTest, public testing::WithParamInterface<SealedFile> {};

// A file comes back byte for byte under its base name, in the folder read runs in.
TEST_P(SealedFileTest, ReadWritesTheFileUnderItsName) {
    const QString in = MakePicture(200, 150);
    const QString out = Path(QStringLiteral("out.bmp"));
    QString level = QStringLiteral("auto");
    qsizetype size = GetParam().bytes;
    if (size < 0) {
        // The library's figure for what the exact capacity holds: a file of random bytes,
        // which do not compress, of exactly that size fits, and one byte more does not.
        level = QStringLiteral("2");
        const CliRun measured =
            RunCli({QStringLiteral("capacity"), in, QStringLiteral("-p"), QStringLiteral("A"),
                    QStringLiteral("-l"), level, QStringLiteral("--json")});
        const qint64 exact = QJsonDocument::fromJson(measured.out)
                                 .object()
                                 .value(QStringLiteral("exact"))
                                 .toInteger();
        const auto most = seal::MaxContentBytes(static_cast<std::size_t>(exact),
                                                seal::ContentKind::File, std::size("data.bin") - 1);
        ASSERT_TRUE(most);
        size = static_cast<qsizetype>(*most);
    }
    QByteArray bytes(size, '\0');
    std::mt19937 random(static_cast<unsigned>(size));
    for (char& byte : bytes) byte = static_cast<char>(random());
    const QString file = MakeFile(QStringLiteral("data.bin"), bytes);

    const CliRun hidden =
        Hide(in, out, {QStringLiteral("-l"), level, QStringLiteral("--file"), file});
    ASSERT_EQ(hidden.status, 0) << testing::PrintToString(hidden);
    const CliRun found = Read(out);
    EXPECT_EQ(found.status, 0) << testing::PrintToString(found);
    EXPECT_EQ(found.out, "");
    EXPECT_TRUE(found.errText().endsWith(QStringLiteral("into \"data.bin\".\n")))
        << found.err.toStdString();
    EXPECT_EQ(Contents(Got() + QStringLiteral("/data.bin")), bytes);

    if (GetParam().bytes >= 0) return;
    // One byte more: refused before anything is written, with the room there is.
    const QString again = Path(QStringLiteral("again.bmp"));
    const CliRun cut = Hide(in, again,
                            {QStringLiteral("-l"), level, QStringLiteral("--file"),
                             MakeFile(QStringLiteral("data.bin"), bytes + 'x')});
    EXPECT_EQ(cut.status, 3) << testing::PrintToString(cut);
    EXPECT_TRUE(cut.errText().contains(
        QStringLiteral("room for a file of %1 bytes").arg(GroupedNumber(size))))
        << cut.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(again));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SealedFileTest,
                         testing::Values(SealedFile{"Empty", 0}, SealedFile{"OneByte", 1},
                                         SealedFile{"TenKilobytes", qsizetype{10} * 1024},
                                         SealedFile{"LargestThatFits", -1}),
                         ByName());

// A seal cut short opens to nothing: when it does not fit whole at the level asked, or at any
// level, hide refuses and writes nothing, and says how much would fit. 16 x 8 pixels hold 7
// characters at level 1 and 375 at level 24, which carry 285 bytes of a seal's content.
TEST_F(SealTest, ASealThatDoesNotFitIsNotHidden) {
    const QString in = MakePicture(16, 8);
    const QString out = Path(QStringLiteral("out.bmp"));
    const CliRun fixed = Hide(in, out,
                              {QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-t"),
                               QStringLiteral("\u0416")});
    EXPECT_EQ(fixed.status, 3) << testing::PrintToString(fixed);
    EXPECT_TRUE(fixed.errText().contains(QStringLiteral(
        "but level 1 holds 7 with this password: no room for a seal, which "
        "takes at least 71 characters. A seal cut short cannot be opened, so nothing was "
        "written.")))
        << fixed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));

    // 381 bytes that compress to more than 285.
    const QString text = QStringLiteral(
        "Шифр, который не помещается в эту картинку целиком. Κρυπτογράφημα που δεν χωράει "
        "ολόκληρο σε αυτή την εικόνα. 这段密文无法完整地放进这张图片里。この暗号文はこの画像に収"
        "まりきらない。A sealed text that does not fit whole in this small picture at any level.");
    const CliRun any =
        Hide(in, out, {QStringLiteral("-l"), QStringLiteral("auto"), QStringLiteral("-t"), text});
    EXPECT_EQ(any.status, 3) << testing::PrintToString(any);
    EXPECT_TRUE(any.errText().contains(
        QStringLiteral("more than any level holds with this password: level 24 holds 375, room "
                       "for 285 bytes of text (more when it compresses)")))
        << any.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

// Scripts learn what was sealed and what was opened.
TEST_F(SealTest, JsonTellsTheSealsContent) {
    const QString in = MakePicture(200, 150);
    const QString out = Path(QStringLiteral("out.bmp"));
    const QString file = MakeFile(QStringLiteral("notes.txt"), "ten bytes!");
    const CliRun hidden = Hide(in, out,
                               {QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("--file"),
                                file, QStringLiteral("--json")});
    ASSERT_EQ(hidden.status, 0) << testing::PrintToString(hidden);
    EXPECT_EQ(hidden.err, "");
    const QJsonObject made = QJsonDocument::fromJson(hidden.out).object();
    EXPECT_EQ(made.value(QStringLiteral("sealed")), true);
    EXPECT_EQ(made.value(QStringLiteral("content")), QStringLiteral("file"));
    EXPECT_EQ(made.value(QStringLiteral("name")), QStringLiteral("notes.txt"));
    EXPECT_EQ(made.value(QStringLiteral("bytes")), 10);
    EXPECT_GT(made.value(QStringLiteral("passphrase_log10_guesses")).toDouble(), 8);

    const CliRun found = Read(out, {QStringLiteral("--json")});
    EXPECT_EQ(found.status, 0) << testing::PrintToString(found);
    EXPECT_EQ(found.err, "");
    EXPECT_EQ(QJsonDocument::fromJson(found.out).object(),
              (QJsonObject{{QStringLiteral("level"), 1},
                           {QStringLiteral("report"), QStringLiteral("found")},
                           {QStringLiteral("complete"), true},
                           {QStringLiteral("sealed"), true},
                           {QStringLiteral("content"), QStringLiteral("file")},
                           {QStringLiteral("name"), QStringLiteral("notes.txt")},
                           {QStringLiteral("bytes"), 10},
                           {QStringLiteral("output"), QStringLiteral("notes.txt")}}));
    EXPECT_EQ(Contents(Got() + QStringLiteral("/notes.txt")), "ten bytes!");

    const QString text =
        HideQuickSeal(seal::Content::Text("Ελλάδα"), kPassphrase, QStringLiteral("text.bmp"));
    const CliRun opened = Read(text, {QStringLiteral("--json")});
    EXPECT_EQ(opened.status, 0) << testing::PrintToString(opened);
    const QJsonObject object = QJsonDocument::fromJson(opened.out).object();
    EXPECT_EQ(object.value(QStringLiteral("content")), QStringLiteral("text"));
    EXPECT_EQ(object.value(QStringLiteral("bytes")), 12);
    EXPECT_EQ(object.value(QStringLiteral("text")), QStringLiteral("Ελλάδα"));
    EXPECT_FALSE(object.contains(QStringLiteral("name")));
}

// A seal looks like noise, so it is hidden by matching: at level 4 no channel of a mid-grey
// picture moves by more than 8, where overwriting the low bits would move some by up to 15.
TEST_F(SealTest, ASealIsHiddenByMatching) {
    QImage grey(200, 150, QImage::Format_RGB32);
    grey.fill(QColor(0x80, 0x80, 0x80));
    const QString in = Path(QStringLiteral("grey.bmp"));
    ASSERT_TRUE(BmpWriter::Save(grey, in).ok());
    const QString out = Path(QStringLiteral("out.bmp"));
    const CliRun hidden = Hide(in, out,
                               {QStringLiteral("-l"), QStringLiteral("4"), QStringLiteral("--text"),
                                QString(300, QLatin1Char('x')), QStringLiteral("--json")});
    ASSERT_EQ(hidden.status, 0) << testing::PrintToString(hidden);
    const QJsonObject made = QJsonDocument::fromJson(hidden.out).object();
    EXPECT_GT(made.value(QStringLiteral("changed_pixels")).toInt(), 100);
    EXPECT_LE(made.value(QStringLiteral("max_change")).toInt(), 8);
    EXPECT_EQ(Read(out).out, QByteArray(300, 'x'));
}

}  // namespace
}  // namespace zarvik::test
