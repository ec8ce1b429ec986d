// SPDX-License-Identifier: GPL-3.0-or-later
// The words both faces say of a picture for messengers: the channels that lost it, the room
// that survives, and the one name a JPEG is saved under.
#include <gtest/gtest.h>

#include <QLocale>

#include "FileName.h"
#include "Messenger.h"
#include "MessengerWords.h"

namespace zarvik {
namespace {

using namespace Qt::StringLiterals;

// Only the channels that lost the message are named, in the writer's order, and the
// warning names them all.
TEST(MessengerWordsTest, NamesEveryChannelThatLostIt) {
    messenger::Facts facts;
    facts.checks = {{"q62", false}, {"q70", true}, {"q70 then q80", false}, {"q87", true}};
    const QStringList lost = messenger_words::Lost(facts);
    EXPECT_EQ(lost, (QStringList{u"q62"_s, u"q70 then q80"_s}));
    EXPECT_EQ(messenger_words::LostWarning(lost),
              u"the message did not read back after q62, q70 then q80: a messenger that "
              "re-encodes like that may lose it"_s);
    facts.checks = {{"q62", true}};
    EXPECT_TRUE(messenger_words::Lost(facts).isEmpty());
}

// The room is the writer's own figure at the size it writes: a large picture is scaled to
// the long side, a small one keeps its size, and one too small for any says so.
TEST(MessengerWordsTest, TellsTheRoomAtTheWrittenSize) {
    struct Case {
        int width;
        int height;
        int longSide;
        const char* size;  // as written
    };
    for (const Case& c :
         {Case{4000, 3000, 1280, "1,280 \u00D7 960"}, Case{3000, 4000, 2048, "1,536 \u00D7 2,048"},
          Case{900, 600, 1600, "900 \u00D7 600"}}) {
        const std::size_t bytes = messenger::Capacity(c.width, c.height, {c.longSide});
        ASSERT_GT(bytes, 0u);
        const QString said = messenger_words::SurvivingBytes(c.width, c.height, c.longSide);
        EXPECT_TRUE(said.startsWith(
            QStringLiteral("Bytes that survive messengers: %1 (written at "
                           "%2 pixels;")
                .arg(QLocale(QLocale::English).toString(qint64(bytes)), QString::fromUtf8(c.size))))
            << said.toStdString();
    }
    EXPECT_EQ(messenger_words::SurvivingBytes(40, 30, 1280),
              u"Bytes that survive messengers: none, the picture is too small"_s);
    EXPECT_EQ(messenger_words::ShortSurvivingBytes(40, 30, 1280), u"Survive messengers: 0 bytes"_s);
    const QString measuring = messenger_words::ShortSurvivingBytesMeasuring(4000, 3000, 1280);
    EXPECT_EQ(
        measuring,
        u"Survive messengers: up to %1 bytes, measuring this picture"_s.arg(
            QLocale(QLocale::English).toString(qint64(messenger::Capacity(4000, 3000, {1280})))));
    EXPECT_EQ(messenger_words::ShortPictureSurvivingBytes(1234),
              u"Survive messengers in this picture: 1,234 bytes"_s);
}

TEST(MessengerWordsTest, OnlyAJpegNameIsOne) {
    for (const char* name : {"a.jpg", "a.JPG", "dir.png/a.Jpeg", "a.jpeg"})
        EXPECT_TRUE(messenger_words::IsJpegName(FileName(QString::fromUtf8(name)))) << name;
    for (const char* name : {"a.png", "a.jpg.png", "ajpg", "a.jpe", "a.jfif", "a.bmp"})
        EXPECT_FALSE(messenger_words::IsJpegName(FileName(QString::fromUtf8(name)))) << name;
    EXPECT_FALSE(messenger_words::IsJpegName(FileName::StandardOutput()));
}

}  // namespace
}  // namespace zarvik
