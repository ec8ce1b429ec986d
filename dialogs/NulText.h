// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zarvik {

// The texts of the dialog record are C strings padded behind their terminator: what counts
// ends at the first NUL, and a text without one counts whole.
inline QString CutAtNul(const QString& text) { return text.section(QChar(u'\0'), 0, 0); }

}  // namespace zarvik
