// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace zarvik {

// What the platform dialog hands back in the request record when it closes.
struct DialogReply {
    bool confirmed = false;
    // The chosen path ended by a NUL; after a multiple choice, the folder and the chosen
    // names separated by blanks.
    QString file;
    // Offset of the (first) file name in `file`.
    std::uint16_t fileOffset = 0;
    // Offset of the first character after the extension's period, or of the terminating NUL
    // when the name has no extension.
    std::uint16_t fileExtension = 0;
    // The record's flags as the dialog leaves them; bit 0x1 is the read-only box.
    std::uint32_t flags = 0;
};

}  // namespace zarvik
