// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <functional>

#include "FileName.h"
#include "StoreResult.h"

namespace zarvik {

// Writes a picture file at `path` through `write`, which gives false when the device refused
// a write. A named file is written through a temporary file that replaces the old one only
// when it is complete and synced, so a failure leaves any existing file exactly as it was;
// only a regular file is replaced. The standard output (FileName::StandardOutput()) is
// written in place. Every writer of picture files saves through here.
StoreResult SaveReplacing(const FileName& path, const std::function<bool(QIODevice&)>& write);

}  // namespace zarvik
