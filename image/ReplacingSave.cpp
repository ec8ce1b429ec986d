// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplacingSave.h"

#include <cstdio>

#include "DescriptorDevice.h"
#include "ReplacingFile.h"

namespace zarvik {

StoreResult SaveReplacing(const FileName& path, const std::function<bool(QIODevice&)>& write) {
    const QString shown = path.shown();
    if (path.isStream()) {
        // Whatever the program printed before goes first.
        std::fflush(stdout);
        DescriptorDevice stream(path.descriptor());
        if (!write(stream)) return StoreResult::CannotWrite(shown, stream.error());
        return {};
    }
    ReplacingFile file;
    if (const FileResult opened = file.Open(path); !opened.ok())
        return StoreResult::Saved(shown, opened);
    if (!write(file.device())) return StoreResult::Saved(shown, file.WriteFailed());
    return StoreResult::Saved(shown, file.Commit());
}

}  // namespace zarvik
