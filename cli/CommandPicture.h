// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileName.h"
#include "PasswordSource.h"
#include "PictureStore.h"
#include "Result.h"
#include "TerminalProgress.h"

namespace zarvik {

// Loads the picture that a command works on into `store`, as LOAD IMAGE loads it, with
// `progress` following the file, and checks that it is wide enough for the password, as the
// window's password box would insist. A Load or Password failure when either fails. Pipes
// and standard input are read as streams; a damaged picture loads with a warning that names
// the file, said on standard error and given back (empty when there is none) for --json.
Result<QString> LoadCommandPicture(PictureStore& store, const FileName& path,
                                   const Password& password, TerminalProgress& progress);

}  // namespace zarvik
