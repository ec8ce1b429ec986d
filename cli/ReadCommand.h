// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zarvik {

// zarvik-cli read IN: loads IN as LOAD IMAGE does and reads as READ MESSAGE does, trying
// the levels 1 to 24. `arguments` are the program's name and what follows "read"; gives the
// exit status.
int RunRead(const QStringList& arguments);

}  // namespace zarvik
