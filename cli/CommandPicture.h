// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "BmpRows.h"
#include "FileName.h"
#include "PasswordSource.h"
#include "PictureStore.h"
#include "Raster.h"
#include "Result.h"
#include "RowSource.h"
#include "TerminalProgress.h"

namespace zarvik {

// Loads the picture that a command works on into `store`, as LOAD IMAGE loads it, with
// `progress` following the file, and checks that it is wide enough for the password, as the
// window's password box would insist. A Load or Password failure when either fails. Pipes
// and standard input are read as streams; a damaged picture loads with a warning that names
// the file, said on standard error and given back (empty when there is none) for --json.
Result<QString> LoadCommandPicture(PictureStore& store, const FileName& path,
                                   const Password& password, TerminalProgress& progress);

// How a command that walks a picture gets its pixels: only the rows the walk visits, fetched
// from a BMP file as it reaches them, or the whole picture decoded first. The program fetches
// rows; its tests also run it whole, to show that both say the same, byte for byte.
enum class PictureFetch { Rows, Whole };

// The picture that read and capacity walk: its rows fetched from the file where it is a BMP
// that BmpRows takes (which the whole decoder would load without a word), and otherwise
// loaded whole by LoadCommandPicture, with its refusals and warnings.
class WalkedPicture {
  public:
    WalkedPicture() = default;
    WalkedPicture(const WalkedPicture&) = delete;
    WalkedPicture& operator=(const WalkedPicture&) = delete;

    // As LoadCommandPicture. Valid until the next Load().
    Result<QString> Load(const FileName& path, const Password& password, TerminalProgress& progress,
                         PictureFetch fetch);

    int width() const;
    int height() const;
    // The rows for the walk. Rows fetched from the file throw UnreadableRows when the file
    // no longer holds them.
    RowSource& rows();
    // The whole picture; empty when its rows are fetched.
    ConstRaster raster() const { return store_.readOnlyRaster(); }

  private:
    PictureStore store_;
    std::optional<BmpRows> fetched_;
    std::optional<RasterRows> whole_;
};

}  // namespace zarvik
