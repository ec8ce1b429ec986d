// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "CommandPicture.h"

namespace zarvik {

// zarvik-cli capacity IN: the window's capacity estimate beside the exact number of
// characters that fit, for one level or for each of 1 to 24. `arguments` are the program's
// name and what follows "capacity"; gives the exit status. The walk's count needs only a
// picture's size: a BMP's pixels are not read at all, unless `fetch` asks for the whole
// picture.
int RunCapacity(const QStringList& arguments, PictureFetch fetch = PictureFetch::Rows);

}  // namespace zarvik
