// SPDX-License-Identifier: GPL-3.0-or-later
// How a message for messengers is told: written, lost on a channel, opened, room, JSON keys.
#include "MessengerWords.h"

#include <QJsonArray>

#include "Capacity.h"
#include "GroupedNumber.h"
#include "Resample.h"
#include "SealWords.h"

namespace zarvik::messenger_words {

QString Wrote(const seal::Content& content, const messenger::Facts& facts) {
    return QStringLiteral(
               "Wrote a JPEG for messengers, %1 \u00D7 %2 pixels at quality %3, with %4 sealed "
               "in it.")
        .arg(GroupedNumber(facts.width), GroupedNumber(facts.height))
        .arg(facts.quality)
        .arg(seal_words::ContentWords(content));
}

QString Ready(const messenger::Facts& facts) {
    return QStringLiteral(
               "Ready for messengers: a JPEG of %1 \u00D7 %2 pixels at quality %3 carries the "
               "sealed message. SAVE IMAGE writes it.")
        .arg(GroupedNumber(facts.width), GroupedNumber(facts.height))
        .arg(facts.quality);
}

QStringList Lost(const messenger::Facts& facts) {
    QStringList lost;
    for (const messenger::ChannelCheck& check : facts.checks)
        if (!check.survives) lost << QString::fromStdString(check.name);
    return lost;
}

QString LostWarning(const QStringList& lost) {
    return QStringLiteral(
               "the message did not read back after %1: a messenger that re-encodes like that "
               "may lose it")
        .arg(lost.join(QStringLiteral(", ")));
}

QString Opened(const seal::Content& content) {
    return QStringLiteral("Opened the message for messengers: %1.")
        .arg(seal_words::ContentWords(content));
}

namespace {

// The sentence both figures share: the bytes, the size the JPEG is written at, and what the
// figure leaves out.
QString SurvivingSentence(std::size_t bytes, int width, int height, int longSide,
                          const QString& caveat) {
    const messenger::Size written = messenger::FitLongSide(width, height, longSide);
    return QStringLiteral("Bytes that survive messengers: %1 (written at %2 \u00D7 %3 pixels; %4)")
        .arg(GroupedNumber(static_cast<qint64>(bytes)), GroupedNumber(written.width),
             GroupedNumber(written.height), caveat);
}

QString TooSmall() {
    return QStringLiteral("Bytes that survive messengers: none, the picture is too small");
}

}  // namespace

QString SurvivingBytes(int width, int height, int longSide) {
    const std::size_t bytes = commands::MessengerRoom(width, height, longSide);
    if (bytes == 0) return TooSmall();
    return SurvivingSentence(bytes, width, height, longSide,
                             QStringLiteral("a smooth picture carries less, and writing tells"));
}

QString PictureSurvivingBytes(std::size_t bytes, int width, int height, int longSide) {
    if (commands::MessengerRoom(width, height, longSide) == 0) return TooSmall();
    if (bytes == 0)
        return QStringLiteral(
            "Bytes that survive messengers: none, the picture is too smooth: changing it "
            "enough to carry a message would show");
    return SurvivingSentence(
        bytes, width, height, longSide,
        QStringLiteral(
            "this picture's smooth areas stay as they are, and writing checks each channel"));
}

QString ShortSurvivingBytes(int width, int height, int longSide) {
    const std::size_t bytes = commands::MessengerRoom(width, height, longSide);
    return QStringLiteral("Survive messengers: %1").arg(seal_words::Bytes(bytes));
}

QString ShortSurvivingBytesMeasuring(int width, int height, int longSide) {
    const std::size_t bytes = commands::MessengerRoom(width, height, longSide);
    return QStringLiteral("Survive messengers: up to %1, measuring this picture")
        .arg(seal_words::Bytes(bytes));
}

QString ShortPictureSurvivingBytes(std::size_t bytes) {
    return QStringLiteral("Survive messengers in this picture: %1").arg(seal_words::Bytes(bytes));
}

QString ForMessengersSentence() {
    return QStringLiteral(
        "For messengers: a JPEG that survives being sent as a photo (re-encoded, resized to "
        "its size, a few pixels cut); only the passphrase opens it, but anyone who looks for "
        "this mode can tell that the picture carries a message.");
}

void AddMessengerKeys(QJsonObject& object, const messenger::Facts* facts) {
    object.insert(QStringLiteral("messenger"), true);
    if (facts == nullptr) return;
    object.insert(QStringLiteral("width"), facts->width);
    object.insert(QStringLiteral("height"), facts->height);
    object.insert(QStringLiteral("quality"), facts->quality);
    QJsonArray channels;
    for (const messenger::ChannelCheck& check : facts->checks) {
        channels.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(check.name)},
                                    {QStringLiteral("survives"), check.survives}});
    }
    object.insert(QStringLiteral("channels"), channels);
}

bool IsJpegName(const FileName& name) {
    const QByteArray lower = name.bytes().toLower();
    return !name.isStream() && (lower.endsWith(".jpg") || lower.endsWith(".jpeg"));
}

}  // namespace zarvik::messenger_words
