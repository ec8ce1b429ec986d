// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zarvik {

// The file name patterns of every picture format that loads ("*.bmp", "*.jpg", ...), for a
// file dialog's filter, in alphabetical order.
QStringList LoadablePatterns();

}  // namespace zarvik
