#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zarvik {

// Damage that Qt's readers pass over without a word: they give a picture, but not the one
// the file was meant to hold. Each gives what is wrong in a few words, or nothing.
namespace picture_damage {

// Colour numbers beyond the colour table: Qt keeps them, and they show as black.
QString OutsideColourTable(const QImage& decoded);

// From the file's bytes: a GIF cut short (its image data ends without the closing byte,
// which Qt's reader does not miss), a BMP whose colour masks are all zero (every pixel black).
QString InFileBytes(const QByteArray& format, const QByteArray& head, const QByteArray& tail);

}  // namespace picture_damage

}  // namespace zarvik
