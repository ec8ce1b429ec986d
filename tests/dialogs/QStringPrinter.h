// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <ostream>

// Lets a failed comparison show the texts it compared, with the NULs of the dialog record
// made visible.
inline void PrintTo(const QString& text, std::ostream* os) {
    QString shown = text;
    shown.replace(QChar(u'\0'), QStringLiteral("\\0"));
    *os << '"' << shown.toStdString() << '"';
}
