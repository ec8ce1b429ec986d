// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstddef>

#include "Content.h"
#include "FileName.h"
#include "Messenger.h"

// How a message for messengers is told to people, and to scripts as JSON. Both faces say
// them.
namespace zarvik::messenger_words {

// "Wrote a JPEG for messengers, 1,280 × 853 pixels at quality 85, with a text of 11 bytes
// sealed in it."
QString Wrote(const seal::Content& content, const messenger::Facts& facts);

// What APPLY tells once the JPEG is made: "Ready for messengers: a JPEG of 1,280 × 853
// pixels at quality 85 carries the sealed message. SAVE IMAGE writes it."
QString Ready(const messenger::Facts& facts);

// The simulated channels that did not read the picture back ("q62", "q70 then q80"), in
// the writer's order; empty when every one did.
QStringList Lost(const messenger::Facts& facts);

// "the message did not read back after q62, q70 then q80: a messenger that re-encodes like
// that may lose it", for a Lost() that is not empty.
QString LostWarning(const QStringList& lost);

// "Opened the message for messengers: a text of 11 bytes."
QString Opened(const seal::Content& content);

// What a picture of `width` by `height` carries at `longSide`: "Bytes that survive messengers:
// 1,234 (written at 1,280 × 853 pixels; a smooth picture carries less, and writing tells)",
// or that the picture is too small for any.
QString SurvivingBytes(int width, int height, int longSide);

// The same for a picture whose own `bytes` are known (commands::MessengerRoom of it):
// "Bytes that survive messengers: 512 (written at 1,280 × 853 pixels; this picture's smooth
// areas stay as they are, and writing checks each channel)".
QString PictureSurvivingBytes(std::size_t bytes, int width, int height, int longSide);

// The same for the window's small capacity label: "Survive messengers: 1,234 bytes".
QString ShortSurvivingBytes(int width, int height, int longSide);
// The label while this picture is being measured, with its size's figure: "Survive
// messengers: up to 1,234 bytes, measuring this picture".
QString ShortSurvivingBytesMeasuring(int width, int height, int longSide);
// The label once this picture's own `bytes` are known: "Survive messengers in this picture:
// 512 bytes".
QString ShortPictureSurvivingBytes(std::size_t bytes);

// What this way of carrying protects and what it does not, in one sentence.
QString ForMessengersSentence();

// The keys of a message for messengers: "messenger": true; for a written one also "width",
// "height", "quality" and "channels" (each simulated channel's "name" and "survives").
void AddMessengerKeys(QJsonObject& object, const messenger::Facts* facts = nullptr);

// Whether `name` ends in ".jpg" or ".jpeg" in any case: the one name a picture for
// messengers is saved under.
bool IsJpegName(const FileName& name);

}  // namespace zarvik::messenger_words
