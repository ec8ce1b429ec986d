#include "ReadBack.h"

namespace zarvik {
namespace {

ReadBackTamper gTamper = nullptr;

}  // namespace

void SetReadBackTamper(ReadBackTamper tamper) { gTamper = tamper; }

StoreResult CheckReadBack(const PictureStore& store, const QString& path) {
    if (gTamper != nullptr) gTamper(path);
    return store.CheckSavedFile(path);
}

}  // namespace zarvik
