// SPDX-License-Identifier: GPL-3.0-or-later
// hide, read and capacity for messengers as a user's script runs them: the JPEG written only
// in this mode, opened by itself, and every refusal with its exit status and words.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "BmpWriter.h"
#include "CliFixture.h"
#include "Messenger.h"

namespace zarvik::test {
namespace {

const QString kPassphrase = QStringLiteral("mountain lantern over the quiet harbour");
const QString kNote = QStringLiteral("Meet at the old bridge at six. До встречи!");

class MessengerCliTest : public CliTest {
  protected:
    // A picture with texture enough to carry a note through messengers.
    QString Cover() { return MakePicture(640, 400, QStringLiteral("in.bmp"), 4); }

    static RunPlace With(const QString& passphrase) {
        return {{},
                {{QStringLiteral("ZARVIK_PASSPHRASE"), passphrase},
                 {QStringLiteral("ZARVIK_PASSWORD"), QString()}}};
    }

    static CliRun Run(const QStringList& arguments, const QString& passphrase = kPassphrase) {
        return RunCliIn(With(passphrase), arguments);
    }
};

TEST_F(MessengerCliTest, HidesIntoAJpegThatReadOpensByItself) {
    const QString in = Cover();
    const QString out = Path(QStringLiteral("sent.JPEG"));
    const CliRun hidden = Run({QStringLiteral("hide"), in, out, QStringLiteral("--messenger"),
                               QStringLiteral("--text"), kNote, QStringLiteral("--json")});
    ASSERT_EQ(hidden.status, 0) << testing::PrintToString(hidden);
    EXPECT_TRUE(Contents(out).startsWith("\xFF\xD8\xFF"));
    const QJsonObject facts = QJsonDocument::fromJson(hidden.out).object();
    EXPECT_TRUE(facts[u"messenger"].toBool());
    EXPECT_TRUE(facts[u"sealed"].toBool());
    EXPECT_EQ(facts[u"width"].toInt(), 640);
    EXPECT_EQ(facts[u"height"].toInt(), 400);
    EXPECT_EQ(facts[u"quality"].toInt(), messenger::kQuality);
    const QJsonArray channels = facts[u"channels"].toArray();
    ASSERT_FALSE(channels.isEmpty());
    for (const QJsonValue& channel : channels)
        EXPECT_TRUE(channel[u"survives"].toBool()) << channel[u"name"].toString().toStdString();

    // A JPEG, a passphrase and no password: read asks for nothing else.
    const CliRun read = Run({QStringLiteral("read"), out});
    ASSERT_EQ(read.status, 0) << testing::PrintToString(read);
    EXPECT_EQ(read.outText(), kNote);
    EXPECT_TRUE(read.errText().contains(u"Opened the message for messengers: a text of"))
        << read.errText().toStdString();
}

TEST_F(MessengerCliTest, AWrongPassphraseFindsNothingAndSaysSo) {
    const QString out = Path(QStringLiteral("sent.jpg"));
    const CliRun hidden =
        Run({QStringLiteral("hide"), Cover(), out, QStringLiteral("--messenger"),
             QStringLiteral("--text"), kNote, QStringLiteral("--size"), QStringLiteral("1600")});
    ASSERT_EQ(hidden.status, 0) << testing::PrintToString(hidden);
    EXPECT_TRUE(hidden.errText().contains(
        u"Wrote a JPEG for messengers, 640 \u00D7 400 pixels at quality 85, with a text of"))
        << hidden.errText().toStdString();
    const CliRun read =
        Run({QStringLiteral("read"), QStringLiteral("--messenger"), out, QStringLiteral("--json")},
            QStringLiteral("another passphrase entirely, quite long"));
    EXPECT_EQ(read.status, 1) << testing::PrintToString(read);
    EXPECT_TRUE(read.errText().contains(u"no message for messengers opens with this passphrase"))
        << read.errText().toStdString();
    const QJsonObject none = QJsonDocument::fromJson(read.out).object();
    EXPECT_TRUE(none[u"messenger"].toBool());
    EXPECT_FALSE(none[u"complete"].toBool());
    EXPECT_FALSE(none.contains(u"text"));
}

// Refused before any passphrase is asked for or any file written.
struct Refusal {
    const char* name;
    QStringList arguments;  // after IN; OUT is among them
    int status;
    const char* words;
};

using zarvik::test::PrintTo;

class MessengerRefusalTest : public MessengerCliTest,
                             public testing::WithParamInterface<Refusal> {};

TEST_P(MessengerRefusalTest, SaysWhyAndWritesNothing) {
    const Refusal& row = GetParam();
    QStringList arguments{QStringLiteral("hide"), Cover()};
    for (const QString& argument : row.arguments)
        arguments << (argument.startsWith(u"out") ? Path(argument) : argument);
    const CliRun run = Run(arguments);
    EXPECT_EQ(run.status, row.status) << testing::PrintToString(run);
    EXPECT_TRUE(run.errText().contains(QString::fromUtf8(row.words)))
        << run.errText().toStdString();
    for (const QString& name : {QStringLiteral("out.jpg"), QStringLiteral("out.png")})
        EXPECT_FALSE(QFile::exists(Path(name))) << name.toStdString();
}

const QString kMessenger = QStringLiteral("--messenger");
const QString kText = QStringLiteral("--text");

INSTANTIATE_TEST_SUITE_P(
    Rows, MessengerRefusalTest,
    testing::Values(
        Refusal{"JpegWithoutMessenger",
                {QStringLiteral("out.jpg"), QStringLiteral("-p"), QStringLiteral("A"),
                 QStringLiteral("-l"), QStringLiteral("1"), kText, QStringLiteral("hi")},
                2,
                "(--messenger writes a JPEG that carries a sealed message through messengers)"},
        Refusal{"PngWithMessenger",
                {QStringLiteral("out.png"), kMessenger, kText, QStringLiteral("hi")},
                2,
                "--messenger writes a JPEG: OUT must be a file ending in .jpg or .jpeg"},
        Refusal{"StandardOutput",
                {QStringLiteral("-"), kMessenger, kText, QStringLiteral("hi")},
                2,
                "OUT must be a file ending in .jpg or .jpeg"},
        Refusal{"Password",
                {QStringLiteral("out.jpg"), kMessenger, QStringLiteral("-p"), QStringLiteral("A"),
                 kText, QStringLiteral("hi")},
                2,
                "--messenger takes no --password"},
        Refusal{"Level",
                {QStringLiteral("out.jpg"), kMessenger, QStringLiteral("-l"), QStringLiteral("4"),
                 kText, QStringLiteral("hi")},
                2,
                "--messenger takes no --level"},
        Refusal{"Seal",
                {QStringLiteral("out.jpg"), kMessenger, QStringLiteral("--seal"), kText,
                 QStringLiteral("hi")},
                2,
                "--messenger seals the message itself: it goes without --seal"},
        Refusal{"UnknownSize",
                {QStringLiteral("out.jpg"), kMessenger, QStringLiteral("--size"),
                 QStringLiteral("1080"), kText, QStringLiteral("hi")},
                2,
                "--size must be 1280, 1600 or 2048, not \"1080\""},
        Refusal{"SizeAlone",
                {QStringLiteral("out.png"), QStringLiteral("-p"), QStringLiteral("A"),
                 QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("--size"),
                 QStringLiteral("1600"), kText, QStringLiteral("hi")},
                2,
                "--size goes with --messenger"}),
    ByName());

TEST_F(MessengerCliTest, ATextLongerThanWhatSurvivesIsRefused) {
    QByteArray digits(9000, '0');
    std::uint32_t state = 7;
    for (char& c : digits) {
        state = state * 1664525 + 1013904223;
        c = "0123456789abcdef"[state >> 28];
    }
    const CliRun run =
        Run({QStringLiteral("hide"), Cover(), Path(QStringLiteral("out.jpg")), kMessenger,
             QStringLiteral("-f"), MakeFile(QStringLiteral("long.txt"), digits)});
    EXPECT_EQ(run.status, 3) << testing::PrintToString(run);
    EXPECT_TRUE(run.errText().contains(
        QStringLiteral("Cannot write the picture for messengers: the message has 9,000 bytes, and "
                       "a picture of this size carries at most %1 bytes through messengers. "
                       "Nothing was written.")
            .arg(messenger::Capacity(640, 400))))
        << run.errText().toStdString();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.jpg"))));
}

TEST_F(MessengerCliTest, ASmoothPictureIsRefusedWithWhatItCarries) {
    QImage flat(640, 400, QImage::Format_RGB32);
    flat.fill(QColor(90, 140, 200));
    const QString in = Path(QStringLiteral("sky.bmp"));
    ASSERT_TRUE(BmpWriter::Save(flat, in).ok());
    const CliRun run = Run(
        {QStringLiteral("hide"), in, Path(QStringLiteral("out.jpg")), kMessenger, kText, kNote});
    EXPECT_EQ(run.status, 3) << testing::PrintToString(run);
    EXPECT_TRUE(
        run.errText().contains(u"a picture of this size carries at most 0 bytes through "
                               u"messengers. Nothing was written."))
        << run.errText().toStdString();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.jpg"))));
    // capacity says so beforehand, of this picture rather than of its size.
    const CliRun said = RunCli({QStringLiteral("capacity"), kMessenger, in});
    EXPECT_EQ(said.status, 0) << testing::PrintToString(said);
    EXPECT_TRUE(
        said.outText().startsWith(u"Bytes that survive messengers: none, the picture is "
                                  u"too smooth"))
        << said.outText().toStdString();
}

TEST_F(MessengerCliTest, CapacityTellsTheBytesThatSurvive) {
    const QString in = Cover();
    const std::size_t bytes = messenger::Capacity(640, 400);
    ASSERT_GT(bytes, 0u);
    const CliRun said = RunCli({QStringLiteral("capacity"), kMessenger, in});
    EXPECT_EQ(said.status, 0) << testing::PrintToString(said);
    EXPECT_TRUE(said.outText().startsWith(QStringLiteral("Bytes that survive messengers: %1 "
                                                         "(written at 640 \u00D7 400 pixels")
                                              .arg(bytes)))
        << said.outText().toStdString();
    const CliRun json = RunCli({QStringLiteral("capacity"), kMessenger, QStringLiteral("--size"),
                                QStringLiteral("2048"), QStringLiteral("--json"), in});
    EXPECT_EQ(QJsonDocument::fromJson(json.out).object()[u"messenger_bytes"].toInteger(),
              static_cast<qint64>(bytes));
    const CliRun walk = RunCli(
        {QStringLiteral("capacity"), kMessenger, QStringLiteral("-p"), QStringLiteral("A"), in});
    EXPECT_EQ(walk.status, 2);
    EXPECT_TRUE(walk.errText().contains(u"--messenger takes no password and no level"));
}

}  // namespace
}  // namespace zarvik::test
