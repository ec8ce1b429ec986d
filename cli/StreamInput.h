// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "FileName.h"
#include "Result.h"

namespace zarvik {

// The command line's file arguments: "-" is standard input for what is read and standard
// output for the picture written, as are /dev/stdout and its other names; anything else is a
// name, taken byte for byte as given.
FileName InputArgument(const QString& argument);
FileName OutputArgument(const QString& argument);

// The text's bytes from a file, a pipe or standard input, read as a stream up to `bound`
// bytes, so that a device without end (/dev/zero) is refused rather than read until memory
// runs out; a named pipe is opened without waiting for a writer, and one that nothing was
// written to is refused. A Text failure when they cannot be read or go past the bound.
Result<QByteArray> ReadTextBytes(const FileName& source, qint64 bound);

}  // namespace zarvik
