// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace zarvik {

// How text reaches the program and leaves it: as UTF-8, converted to and from the picture's
// Windows-1252 codes, or raw, the codes themselves as bytes.
enum class TextForm { Utf8, Raw };

// A message as the picture carries it, beside the characters it was made from.
struct MessageText {
    // What the user gave: after a cut apply the window's text box keeps the first of these.
    QString characters;
    // One Windows-1252 code for each character.
    std::string codes;
    // Characters without a code, and bytes that are not UTF-8: each became "?".
    std::size_t unmapped = 0;
};

MessageText FromCharacters(const QString& text);
MessageText FromBytes(const QByteArray& bytes, TextForm form);

QByteArray CodesToBytes(std::string_view codes, TextForm form);

}  // namespace zarvik
