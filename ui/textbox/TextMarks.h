// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextLayout>

namespace zarvik {

// Which characters of a message will not come back as typed, and why. A character without
// a Windows-1252 code is hidden as "?", and the end marker "§" cuts a read short: the text
// after it is lost. The box underlines them as the user types, before APPLY.
//
// Only rows in view are ever asked about, so a million-character text costs no more to
// mark than the few hundred characters on screen.
class TextMarks {
  public:
    enum class Loss { None, Unmapped, EndMarker };

    // What becomes of the character that starts at `at`.
    static Loss LossAt(QStringView text, qsizetype at);
    // Why a marked character is marked, as its tooltip says; empty for Loss::None.
    static QString Why(Loss loss);

    // Wavy underlines under the lost characters of text[from, to), each run of them as one
    // range, indexed from `from`. A surrogate pair is one
    // character: both its units are marked.
    static QList<QTextLayout::FormatRange> Ranges(QStringView text, qsizetype from, qsizetype to);

    // Whether `format` is one that Ranges gives.
    static bool IsMark(const QTextCharFormat& format);
};

}  // namespace zarvik
