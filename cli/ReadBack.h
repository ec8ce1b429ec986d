#pragma once

#include <QString>

#include "PictureStore.h"
#include "StoreResult.h"

namespace zarvik {

// Reads the file just saved at `path` back and compares it with the store's working
// picture, byte for byte, a chunk at a time: a disk, a file system or another program that
// changed the file under us is caught before the user relies on it.
StoreResult CheckReadBack(const PictureStore& store, const FileName& path);

// A seam for tests only: runs on the saved file before it is read back, standing in for a
// file that changed on its way to the disk and back. Null (the default) does nothing.
using ReadBackTamper = void (*)(const QByteArray& path);
void SetReadBackTamper(ReadBackTamper tamper);

}  // namespace zarvik
