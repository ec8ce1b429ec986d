// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace zarvik {

// Text as a message shows it to people, on a terminal or in a window. A file name, a
// password or an option can hold anything, and a control character printed raw can move the
// cursor, recolour the terminal or rewrite the line above. So each control character (C0,
// DEL, C1) shows as the escapes of its UTF-8 bytes ("\x1B", "\xC2\x85"), and each byte that
// an argument carried outside valid UTF-8 (a lone surrogate from FileName::ArgumentText()) as
// its own ("\xFE"): all odd bytes alike, whether they are valid UTF-8 or not. A line break is
// a control character too: shown text is always one line.
QString ShownText(QStringView text);

}  // namespace zarvik
