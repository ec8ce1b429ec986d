#pragma once

#include <QString>

#include "Extractor.h"
#include "PictureKind.h"

namespace zarvik {

// What is likely to blame when a read found no message, or only part of one (`end`), judged
// from what the picture file is.
QString ReadHint(const PictureKind& kind, ReadEnd end);

// How far one level's read got, in a line for people.
QString ExplainLevel(const LevelOutcome& outcome);

}  // namespace zarvik
