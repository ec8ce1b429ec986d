// SPDX-License-Identifier: GPL-3.0-or-later
#include "Result.h"

#include "ExitStatus.h"

namespace zarvik {

QString KindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::Usage:
            return QStringLiteral("usage");
        case FailureKind::Password:
            return QStringLiteral("password");
        case FailureKind::Load:
            return QStringLiteral("load");
        case FailureKind::Text:
            return QStringLiteral("text");
        case FailureKind::NoRoom:
            return QStringLiteral("no_room");
        case FailureKind::Save:
            return QStringLiteral("save");
        case FailureKind::Verify:
            break;
    }
    return QStringLiteral("verify");
}

int Failure::status() const {
    return kind_ == FailureKind::NoRoom ? exit_status::kPartial : exit_status::kFailed;
}

}  // namespace zarvik
