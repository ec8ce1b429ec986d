// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <string_view>

#include "FileName.h"
#include "FileResult.h"

namespace zarvik {

// Where read puts a file that a seal held.

// A new file `name` in the current folder. Nothing that is there already is ever replaced
// or written through, a symbolic link included: the name comes from a picture, which may
// have been made to aim at a file of the user's. A file left incomplete by a failed write is
// removed again. EEXIST when something of that name is there.
FileResult WriteNewFile(const QByteArray& name, std::string_view bytes);

// The file the user named, replaced only once the new one is whole and only when it is a
// regular file, as hide replaces OUT.
FileResult WriteReplacing(const FileName& path, std::string_view bytes);

}  // namespace zarvik
