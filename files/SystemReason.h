// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <QString>

namespace zarvik {

// The system's reasons in plain words, one table for the window and the command line alike:
// "the disk is full" says more to a user than "No space left on device", and far more than
// the "Unknown error" that a library gives when it has lost the code on the way.
QString SystemReason(int errorNumber);

// What kind of thing a path names when it is not a regular file ("a named pipe (FIFO)"),
// from the mode that stat() gives.
QString KindOfFile(mode_t mode);

}  // namespace zarvik
