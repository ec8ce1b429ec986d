// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "DialogBackend.h"
#include "frmMain.h"

namespace zarvik::test {

// The window as the tests drive it, as a user would: its file dialogs answered with the paths
// in `answers` (RecordingFeedback, ScriptedPaths), and what it would have shown kept in
// `events` ("box:<text>", "beep", "busy", "idle"). Test fixtures derive from it.
class WindowDriver {
  protected:
    // A new window in place of the one there is, in the application's font of the moment,
    // with `seal` for its sealed messages and `plain` for how APPLY writes a plain text.
    void MakeWindow(SealOptions seal = {}, Embedding plain = Embedding::Replacement);
    // The same, shown and active, as a user sees it.
    void OpenWindow();

    // LOAD IMAGE, with `path` typed into its dialog.
    void Load(const QString& path);
    // Keys typed into the password box.
    void TypePassword(const QString& keys);

    QStringList answers;
    QList<DialogRequest> requests;
    QStringList events;
    std::unique_ptr<frmMain> window;
};

}  // namespace zarvik::test
