// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace zarvik {

// A named temporary file that goes with the program when TERM, INT or HUP ends it, rather
// than staying beside the file it was to replace. One file at a time: the program saves one
// picture at a time. Only signals that would have ended the program anyway are handled (one
// that is ignored, as under nohup, stays ignored), and the program still ends by the same
// signal, so its parent sees what happened. SIGKILL cannot be handled: where the file system
// allows, the temporary file has no name at all until it is whole.
void RemoveOnSignal(const QByteArray& path);
// The file is gone or has taken the target's place: a signal no longer removes anything.
void KeepOnSignal();

}  // namespace zarvik
