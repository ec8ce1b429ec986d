// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelExplanation.h"

namespace zarvik {

QString ExplainLevel(const LevelOutcome& outcome) {
    const QString level = QStringLiteral("Level %1: ").arg(outcome.level, 2);
    if (outcome.complete) {
        return level +
               QStringLiteral("a complete message of %1 characters").arg(outcome.textLength);
    }
    if (outcome.textLength > 0) {
        return level + QStringLiteral(
                           "%1 characters of text, then the picture ended before the "
                           "closing marker")
                           .arg(outcome.textLength);
    }
    if (outcome.failedAt == 1) return level + QStringLiteral("gave up at the first character");
    if (outcome.failedAt > 1) {
        return level +
               QStringLiteral("the header word failed at character %1").arg(outcome.failedAt);
    }
    if (outcome.headerWhole) {
        return level + QStringLiteral("the header word was whole, then the picture ended");
    }
    return level + QStringLiteral("the picture ended after %1 characters of the header word")
                       .arg(outcome.headerMatched);
}

}  // namespace zarvik
