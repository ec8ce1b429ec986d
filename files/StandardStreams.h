// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zarvik {

// Descriptors 0 to 2 that the caller left closed (`prog <&- >&-`) are filled with /dev/null
// at start, before anything else is opened: otherwise the next file the program opens takes
// the lowest free number, and a later print to standard output would land in a picture.
// False when /dev/null cannot be opened, and the program should not go on.
bool FillClosedStandardStreams();

// Whether descriptor 0, 1 or 2 was closed when FillClosedStandardStreams() ran: reading
// from it then gives nothing, and what is written to it goes nowhere, so whoever needs it
// says that it is closed instead.
bool StandardStreamWasClosed(int descriptor);

}  // namespace zarvik
