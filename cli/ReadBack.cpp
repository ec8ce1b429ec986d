#include "ReadBack.h"

#include <cstring>

#include "ColourValue.h"
#include "PictureStore.h"

namespace zarvik {
namespace {

ReadBackTamper gTamper = nullptr;

// The first pixel of row `y` whose colour differs; -1 when none does.
int FirstDifference(const QImage& a, const QImage& b, int y) {
    const auto* left = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
    const auto* right = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
    const auto bytes = static_cast<std::size_t>(a.width()) * sizeof(std::uint32_t);
    // Most rows match byte for byte; only a row that does not is looked at pixel by pixel.
    if (std::memcmp(left, right, bytes) == 0) return -1;
    for (int x = 0; x < a.width(); ++x) {
        if (((left[x] ^ right[x]) & kColourMask) != 0) return x;
    }
    return -1;
}

}  // namespace

void SetReadBackTamper(ReadBackTamper tamper) { gTamper = tamper; }

QString CheckReadBack(const QString& path, const QImage& written) {
    PictureStore store;
    const StoreResult loaded = store.LoadPictureFile(path);
    if (!loaded.ok()) {
        return QStringLiteral("\"%1\" was written but does not read back: %2")
            .arg(path, loaded.message());
    }
    QImage readBack = store.picture();
    if (gTamper != nullptr) gTamper(readBack);
    if (readBack.size() != written.size()) {
        return QStringLiteral("\"%1\" was written but reads back as %2 x %3 pixels, not %4 x %5")
            .arg(path)
            .arg(readBack.width())
            .arg(readBack.height())
            .arg(written.width())
            .arg(written.height());
    }
    for (int y = 0; y < written.height(); ++y) {
        if (const int x = FirstDifference(written, readBack, y); x >= 0) {
            return QStringLiteral(
                       "\"%1\" was written but reads back differently, first at pixel (%2, %3): "
                       "the text may not be read from it")
                .arg(path)
                .arg(x)
                .arg(y);
        }
    }
    return {};
}

}  // namespace zarvik
