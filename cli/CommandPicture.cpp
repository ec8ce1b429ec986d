// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the picture a command works on, as LOAD IMAGE loads it, with its warnings.
#include "CommandPicture.h"

#include "Console.h"

namespace zarvik {

Result<QString> LoadCommandPicture(PictureStore& store, const FileName& path,
                                   const Password& password, TerminalProgress& progress) {
    const StoreResult loaded = store.LoadPictureFile(path, &progress, Streams::Read);
    progress.Clear();
    if (!loaded.ok()) return Failure(FailureKind::Load, loaded.message(), path);
    if (loaded.warns()) console::Warn(loaded.message());
    if (const Result<void> fits = PasswordFits(password.codes.size(), store.W(), path); !fits)
        return fits.failure();
    return loaded.message();
}

Result<QString> WalkedPicture::Load(const FileName& path, const Password& password,
                                    TerminalProgress& progress, PictureFetch fetch) {
    whole_.reset();
    fetched_.reset();
    if (fetch == PictureFetch::Rows) fetched_ = BmpRows::Open(path);
    if (fetched_) {
        // A file opened so loads without a warning.
        if (const Result<void> fits = PasswordFits(password.codes.size(), fetched_->width(), path);
            !fits)
            return fits.failure();
        return QString();
    }
    Result<QString> loaded = LoadCommandPicture(store_, path, password, progress);
    if (loaded) whole_.emplace(store_.readOnlyRaster());
    return loaded;
}

int WalkedPicture::width() const { return fetched_ ? fetched_->width() : store_.W(); }

int WalkedPicture::height() const { return fetched_ ? fetched_->height() : store_.H(); }

RowSource& WalkedPicture::rows() {
    if (fetched_) return *fetched_;
    return *whole_;
}

}  // namespace zarvik
