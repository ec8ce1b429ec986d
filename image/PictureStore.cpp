// SPDX-License-Identifier: GPL-3.0-or-later
// The working picture and its backup: loaded, saved, restored.
#include "PictureStore.h"

#include <utility>

#include "BmpWriter.h"
#include "PictureMemory.h"
#include "PngWriter.h"
#include "QtEngine.h"
#include "SavedFileCheck.h"

namespace zarvik {

PictureStore::State PictureStore::state() const {
    if (picture_.isNull()) return State::Empty;
    // Equal as long as they share memory; after a write their pixels decide.
    return picture_ == backup_ ? State::Loaded : State::Changed;
}

ColourValue PictureStore::ReadPixel(int x, int y) const { return readOnlyRaster().ReadPixel(x, y); }

void PictureStore::WritePixel(int x, int y, ColourValue value) {
    if (!picture_.valid(x, y)) return;
    raster().WritePixel(x, y, value);
}

Raster PictureStore::raster() {
    if (picture_.isNull()) return {};
    // A copy of our own making, rather than the one QImage::bits() would make when shared,
    // so that large pictures get memory that is quick to fill.
    if (!picture_.isDetached()) {
        SettleSpare();
        QImage spare = std::exchange(spare_, QImage());
        // The copy that a restore had made, while the working picture is the backup still;
        // otherwise into the memory it set aside, where that fits: memory already in use
        // takes a copy in a fraction of the time that fresh memory, which the kernel must
        // clear first, does.
        const bool ready =
            std::exchange(spareIsBackup_, false) && picture_.constBits() == backup_.constBits();
        QImage own = ready ? std::move(spare)
                     : spare.size() == picture_.size()
                         ? PictureMemory::CopyInto(picture_, std::move(spare))
                         : PictureMemory::Copy(picture_);
        if (own.isNull()) return {};
        picture_ = std::move(own);
    }
    return RasterOf(picture_);
}

ConstRaster PictureStore::readOnlyRaster() const { return ReadOnlyRasterOf(picture_); }

StoreResult PictureStore::LoadPictureFile(const FileName& path, ProgressSink* progress,
                                          Streams streams) {
    DecodedPicture decoded = decoder_.Load(path, streams, progress);
    if (!decoded.result.ok()) return decoded.result;
    SettleSpare();
    picture_ = std::move(decoded.picture);
    backup_ = picture_;
    spare_ = QImage();
    spareIsBackup_ = false;
    return decoded.result;
}

StoreResult PictureStore::SavePictureFile(const FileName& path, SaveFormat format,
                                          ProgressSink* progress) const {
    // A BMP is its pixels copied out, written in a moment; a PNG is compressed first.
    if (format == SaveFormat::Png) return PngWriter::Save(picture_, path, progress);
    return BmpWriter::Save(picture_, path);
}

StoreResult PictureStore::CheckSavedFile(const FileName& path, SaveFormat format) const {
    return zarvik::CheckSavedFile(picture_, path, format);
}

void PictureStore::RestoreBackup() {
    if (backup_.isNull()) return;
    SettleSpare();
    // The working picture's own memory takes the backup's pixels again in the background, so
    // that the next write finds its copy made: copying a large picture costs several times
    // what an APPLY writes. Until then the working picture shares the backup's memory, and
    // reading it needs no copy.
    if (picture_.isDetached() && picture_.size() == backup_.size()) {
        spare_ = std::move(picture_);
        copying_ = std::jthread([this] {
            spare_ = PictureMemory::CopyInto(backup_, std::exchange(spare_, QImage()));
            spareIsBackup_ = !spare_.isNull();
        });
    }
    picture_ = backup_;
}

void PictureStore::DropBackup() {
    SettleSpare();
    backup_ = QImage();
    spare_ = QImage();
    spareIsBackup_ = false;
}

void PictureStore::SettleSpare() {
    if (copying_.joinable()) copying_.join();
}

}  // namespace zarvik
