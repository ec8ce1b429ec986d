// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>

#include "DialogBackend.h"

namespace zarvik {

// Shows the open and save dialogs with QFileDialog and answers in the platform's record form.
//
// Honoured flags: an open dialog that requires an existing file admits only existing files, a
// multiple choice admits several existing files, and a save dialog that prompts asks before it
// replaces a file. A save dialog never requires the file to exist, whatever the flags say:
// options accumulate over the program's life, so every save after a load carries that flag, and
// honouring it would refuse every new file name. The other flags have no counterpart here.
// There are no 8.3 names on this platform.
class QtDialogBackend final : public DialogBackend {
  public:
    enum class Look { Native, Widgets };

    // Native uses the platform's own dialog where it has one; Widgets always uses Qt's, whose
    // controls a test can reach.
    explicit QtDialogBackend(Look look = Look::Native) : look_(look) {}

    DialogReply ShowOpen(const DialogRequest& request) override;
    DialogReply ShowSave(const DialogRequest& request) override;
    int ShortPathName(const QString& path, QString& buffer, int capacity) override;

  private:
    DialogReply Show(const DialogRequest& request, QFileDialog::AcceptMode mode) const;

    Look look_;
};

}  // namespace zarvik
