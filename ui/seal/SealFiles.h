// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace zarvik {

// The files a seal reads and writes. The window reads regular files only, never waiting on a
// pipe or reading a device without end, and replaces only regular files, whole or not at all.
struct FileBytes {
    std::string bytes;
    QString problem;  // why it could not be read, as a reason in words; empty when read
};

// The bytes of the regular file at `path`, at most `bound` of them.
FileBytes ReadRegularFile(const QString& path, std::size_t bound);

// Writes `bytes` to `path` through a temporary file put in its place once whole, then reads
// them back. The message for the user when that fails; empty when the file holds them.
QString WriteFileChecked(const QString& path, std::string_view bytes);

// A path as messages show it, in quotes.
QString QuotedPath(const QString& path);

}  // namespace zarvik
