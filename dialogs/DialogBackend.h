// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "DialogReply.h"
#include "DialogRequest.h"

namespace zarvik {

// The platform side of the dialog service: shows the open and save dialogs and looks up short
// path names. Answers the way the platform's own calls do, so that CommonDialog derives its
// results the same way whatever shows the dialog.
class DialogBackend {
  public:
    virtual ~DialogBackend() = default;

    // Modal to request.owner; returns when the user closes the dialog.
    virtual DialogReply ShowOpen(const DialogRequest& request) = 0;
    virtual DialogReply ShowSave(const DialogRequest& request) = 0;

    // Writes the short (8.3) form of `path` at the start of `buffer`, which holds `capacity`
    // characters, and returns its length. Returns 0 when there is no short form, and the length
    // needed, without writing, when it does not fit.
    virtual int ShortPathName(const QString& path, QString& buffer, int capacity) = 0;
};

}  // namespace zarvik
