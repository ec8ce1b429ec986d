#include "PictureStore.h"

#include <QFile>

#include "BmpWriter.h"

namespace zarvik {

PictureStore::PictureStore(PictureView& picture, PictureView& backup, PictureDecoder decoder)
    : picture_(picture), backup_(backup), decoder_(decoder) {}

PictureStore::State PictureStore::state() const {
    if (!picture_.hasPicture()) return State::Empty;
    // Equal as long as they share memory; after a write their pixels decide.
    return picture_.picture() == backup_.picture() ? State::Loaded : State::Changed;
}

ColourValue PictureStore::ReadPixel(int x, int y) const {
    const QImage& picture = picture_.picture();
    if (!picture.valid(x, y)) return kNoColour;
    const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    return static_cast<ColourValue>(row[x] & kColourMask);
}

void PictureStore::WritePixel(int x, int y, ColourValue value) {
    if (!picture_.picture().valid(x, y)) return;
    raster().WritePixel(x, y, value);
}

Raster PictureStore::raster() { return picture_.raster(); }

StoreResult PictureStore::LoadPictureFile(const QString& path) {
    QFile file;
    if (StoreResult opened = PictureDecoder::Open(path, file); !opened.ok()) return opened;

    DecodedPicture decoded = decoder_.Decode(file, path);
    if (!decoded.result.ok()) return decoded.result;
    picture_.setPicture(decoded.picture);
    backup_.setPicture(picture_.picture());
    return {};
}

StoreResult PictureStore::SavePictureFile(const QString& path) const {
    return BmpWriter::Save(picture_.picture(), path);
}

void PictureStore::RestoreBackup() {
    if (backup_.hasPicture()) picture_.setPicture(backup_.picture());
}

}  // namespace zarvik
