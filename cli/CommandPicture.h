#pragma once

#include <QString>
#include <optional>

#include "DecodedPicture.h"
#include "PasswordRules.h"
#include "TerminalProgress.h"

namespace zarvik {

// The picture that a command works on: loaded as LOAD IMAGE loads it, with `progress`
// following the file, and wide enough for the password, as the window's password box
// would insist. Nothing when either fails, which has then been said on standard error.
std::optional<DecodedPicture> LoadCommandPicture(const QString& path, const Password& password,
                                                 TerminalProgress& progress);

}  // namespace zarvik
