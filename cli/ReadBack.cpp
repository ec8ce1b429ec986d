#include "ReadBack.h"

namespace zarvik {
namespace {

ReadBackTamper gTamper = nullptr;

}  // namespace

void SetReadBackTamper(ReadBackTamper tamper) { gTamper = tamper; }

StoreResult CheckReadBack(const PictureStore& store, const FileName& path) {
    if (gTamper != nullptr) gTamper(path.bytes());
    return store.CheckSavedFile(path);
}

}  // namespace zarvik
