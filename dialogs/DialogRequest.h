// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace zarvik {

// The open/save request record in its classic 76-byte form. Every text keeps the NULs and
// padding that the platform dialog expects, so a backend sees exactly what that dialog would.
// Fields the service never fills (instance, custom filter, hook, template) are left out: they
// would stay zero.
struct DialogRequest {
    std::uint32_t structSize = 0;
    QWidget* owner = nullptr;
    // Name and pattern pairs, each followed by a NUL, then one closing NUL.
    QString filter;
    // 1 selects the first pair.
    std::int32_t filterIndex = 0;
    // The starting name padded with blanks; the dialog writes the chosen path into it.
    QString file;
    std::uint32_t maxFile = 0;
    QString fileTitle;
    std::uint32_t maxFileTitle = 0;
    QString initialDir;
    QString title;
    std::uint32_t flags = 0;
    // Where the file name and the text after the extension's period start in `file`.
    std::uint16_t fileOffset = 0;
    std::uint16_t fileExtension = 0;
    QString defaultExt;
};

}  // namespace zarvik
