// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <thread>
#include <utility>

#include "ColourValue.h"
#include "FileName.h"
#include "PictureDecoder.h"
#include "Progress.h"
#include "Raster.h"
#include "SaveFormat.h"
#include "StoreResult.h"

namespace zarvik {

// The picture that the hiding engine works on: the working picture (`pctPicture`), which
// the user sees and which the engine reads and writes, and the backup (`pctBackup`), which
// holds the picture as last loaded and serves only to restore it. The store owns both; the
// window's picture views show them where they lie.
//
// The backup shares the working picture's memory until the first write, so a load costs no
// copy. A failed load or save changes nothing: both pictures, W and H stay as they were, and
// the working picture keeps its writes.
class PictureStore {
  public:
    enum class State {
        Empty,    // nothing loaded yet
        Loaded,   // the working picture equals the backup
        Changed,  // the working picture differs from the backup by the writes since then
    };

    explicit PictureStore(PictureDecoder decoder = PictureDecoder()) : decoder_(decoder) {}

    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    State state() const;

    // The working picture's size in pixels; 0 while Empty.
    int W() const { return picture_.width(); }
    int H() const { return picture_.height(); }

    // Format_RGBX8888 once loaded, null while Empty. The references stay valid for the
    // store's life; what they show changes with each load, restore and write.
    const QImage& picture() const { return picture_; }
    const QImage& backup() const { return backup_; }

    // kNoColour outside the picture, as for Raster.
    ColourValue ReadPixel(int x, int y) const;
    // Does nothing outside the picture.
    void WritePixel(int x, int y, ColourValue value);

    // The working picture's own pixel memory for the engine: no copy per command, reads see
    // writes. The first one after a load or restore gives the working picture memory apart
    // from the backup's. Valid until the next LoadPictureFile() or RestoreBackup(); empty
    // while Empty or when there is no memory for the working picture's own copy.
    Raster raster();

    // The working picture's pixels for reading only, without parting it from the backup.
    ConstRaster readOnlyRaster() const;

    // Decodes the whole file first; only then the working picture takes it, W and H become
    // its size, and the backup shares it. Writes to the previous picture are dropped.
    // `progress`, when given, follows the reading of the file. Anything but a regular file
    // is refused unless `streams` allows reading it; a picture that loads from a damaged
    // file comes with a warning (StoreResult::warns()).
    StoreResult LoadPictureFile(const FileName& path, ProgressSink* progress = nullptr,
                                Streams streams = Streams::Refuse);

    // Writes the working picture, with every write since the last load or restore, as a
    // 24-bit BMP or a PNG file, whatever the extension (SaveFormatFor() chooses by the name).
    // Only a regular file is ever replaced; the standard output is written as a stream.
    // Changes nothing in the store.
    StoreResult SavePictureFile(const FileName& path, SaveFormat format = SaveFormat::Bmp,
                                ProgressSink* progress = nullptr) const;

    // Reads the file at `path` back and compares it with what SavePictureFile() writes for
    // the working picture: ok only when every pixel is there as written.
    StoreResult CheckSavedFile(const FileName& path, SaveFormat format = SaveFormat::Bmp) const;

    // The working picture takes the backup's picture again: every write since the last load
    // is gone. Does nothing while Empty or after DropBackup().
    void RestoreBackup();

    // The working picture becomes `picture` (Format_RGBX8888), of any size: a cover made
    // from the loaded one. The backup keeps the picture as loaded.
    void ReplaceWorkingPicture(QImage picture) { picture_ = std::move(picture); }

    // For a caller that will never restore (the command line): the backup goes, so that the
    // first write need not copy the picture to keep it.
    void DropBackup();

  private:
    // Waits for the copy into `spare_`, if one is being made.
    void SettleSpare();

    QImage picture_;
    QImage backup_;
    // The working picture's own memory that a restore parted it from, which a thread of its
    // own (`copying_`) fills with the backup's pixels for the next write to take. Touched
    // only once that thread is joined.
    QImage spare_;
    bool spareIsBackup_ = false;  // it holds the backup's pixels
    PictureDecoder decoder_;
    // Last, so that it is joined before the pictures it copies go.
    std::jthread copying_;
};

}  // namespace zarvik
