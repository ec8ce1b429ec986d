// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "CommandPicture.h"

namespace zarvik {

// zarvik-cli read IN: loads IN as LOAD IMAGE does and reads as READ MESSAGE does, trying
// the levels 1 to 24. `arguments` are the program's name and what follows "read"; gives the
// exit status. A walk's read of a BMP fetches only the rows it visits, unless `fetch` asks for
// the whole picture.
int RunRead(const QStringList& arguments, PictureFetch fetch = PictureFetch::Rows);

}  // namespace zarvik
