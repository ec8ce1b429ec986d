// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include "FileResult.h"

namespace zarvik {

// Gives the open file `to` every extended attribute of the file at `from`: the user's own
// (user.*), and the access control list, which Linux keeps as one (system.posix_acl_access).
// A replacement without them would quietly open the picture to others, or shut them out.
//
// What the file system under `to` cannot hold at all (ENOTSUP) is no loss worth refusing
// for, and the system's own labels (security.*, trusted.*) are the system's to set on a new
// file; any other attribute that cannot be copied is NotKept, naming it. An access control
// list that `to` inherited from its folder goes when `from` has none.
FileResult CopyAttributes(const QByteArray& from, int to);

}  // namespace zarvik
