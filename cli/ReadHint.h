#pragma once

#include <QString>

#include "Extractor.h"
#include "PictureKind.h"

namespace zarvik {

// What is likely to blame when a read found no message, or only part of one (`end`), judged
// from what the picture file is.
QString ReadHint(const PictureKind& kind, ReadEnd end);

}  // namespace zarvik
