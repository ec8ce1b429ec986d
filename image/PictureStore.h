#pragma once

#include <QString>

#include "ColourValue.h"
#include "PictureDecoder.h"
#include "PictureView.h"
#include "Raster.h"
#include "StoreResult.h"

namespace zarvik {

// The picture that the hiding engine works on. It is made of two picture views of the main
// window: the working picture (`pctPicture`), which the user sees and which the engine reads
// and writes, and the backup (`pctBackup`), which holds the picture as last loaded and serves
// only to restore it. The views keep the pixels; the store loads, saves and restores them.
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

    // Both views must outlive the store.
    PictureStore(PictureView& picture, PictureView& backup,
                 PictureDecoder decoder = PictureDecoder());

    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    State state() const;

    // The working picture's size in pixels; 0 while Empty.
    int W() const { return picture_.picture().width(); }
    int H() const { return picture_.picture().height(); }

    // kNoColour outside the picture, as for Raster.
    ColourValue ReadPixel(int x, int y) const;
    // Does nothing outside the picture.
    void WritePixel(int x, int y, ColourValue value);

    // The working picture's own pixel memory for the engine: no copy per command, reads see
    // writes. Valid until the next LoadPictureFile() or RestoreBackup(); empty while Empty.
    // The picture view repaints once events run again.
    Raster raster();

    // Decodes the whole file first; only then the working picture takes it, W and H become
    // its size and the view resizes, and then the backup takes the working picture's
    // picture. Writes to the previous picture are dropped.
    StoreResult LoadPictureFile(const QString& path);

    // Writes the working picture, with every write since the last load or restore, as a
    // 24-bit BMP file, whatever the extension. Changes nothing in the store.
    StoreResult SavePictureFile(const QString& path) const;

    // The working picture takes the backup's picture again: every write since the last load
    // is gone. Does nothing while Empty.
    void RestoreBackup();

  private:
    PictureView& picture_;
    PictureView& backup_;
    PictureDecoder decoder_;
};

}  // namespace zarvik
