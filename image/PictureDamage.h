// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace zarvik {

// Damage that Qt's readers pass over without a word: they give a picture, but not the one
// the file was meant to hold. Each gives what is wrong in a few words, or nothing.
namespace picture_damage {

// Colour numbers beyond the colour table: Qt keeps them, and they show as black.
QString OutsideColourTable(const QImage& decoded);

// From the file's bytes: a GIF cut short (its image data ends without the closing byte,
// which Qt's reader does not miss), a PNG that ends inside its closing chunk, a BMP whose
// colour masks are all zero (every pixel black).
QString InFileBytes(const QByteArray& format, const QByteArray& head, const QByteArray& tail);

// Why a library could not read a file, from what it said (LibraryMessages::Finish()), in the
// program's words where they are known: a file that ends early is "cut short", and a warning
// the library went on from is never the reason. `readerError` when it said nothing else.
QString FailureReason(const QStringList& said, const QString& readerError);

// What a library said about a file it did read, as damage: its first complaint, a part it
// left out for its size aside; empty when there is none.
QString FirstComplaint(const QStringList& said);

// The form of a picture that the library says it does not read ("its samples are 32 bits
// wide"); empty when it says no such thing.
QString UnsupportedForm(const QStringList& said);

// The lines that are not damage: a part of the file that the library left out because of its
// size (a PNG text chunk over libpng's limit) says nothing about the pixels.
QStringList SkippedForSize(const QStringList& said);

}  // namespace picture_damage

}  // namespace zarvik
