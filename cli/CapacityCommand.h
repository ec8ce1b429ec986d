// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zarvik {

// zarvik-cli capacity IN: the window's capacity estimate beside the exact number of
// characters that fit, for one level or for each of 1 to 24. `arguments` are the program's
// name and what follows "capacity"; gives the exit status.
int RunCapacity(const QStringList& arguments);

}  // namespace zarvik
