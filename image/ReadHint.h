// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "Extractor.h"
#include "PictureKind.h"

namespace zarvik {

// Whose words a hint speaks in: the command line's, whose hide writes the pictures, or the
// window's, whose SAVE IMAGE does.
enum class HintFor { CommandLine, Window };

// What is likely to blame when a read found no message, or only part of one (`end`), judged
// from what the picture file is.
QString ReadHint(const PictureKind& kind, ReadEnd end, HintFor who);

}  // namespace zarvik
