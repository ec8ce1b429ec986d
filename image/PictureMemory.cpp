// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel memory for working pictures, backed by huge pages where it is large.
#include "PictureMemory.h"

#include <cstdlib>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace zarvik {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// The pixels come from aligned_alloc, which only free may release; QImage calls this when
// the last image sharing them goes.
void FreePixels(void* pixels) { std::free(pixels); }  // NOLINT(cppcoreguidelines-no-malloc)

}  // namespace

QImage PictureMemory::Allocate(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const qsizetype bytesPerLine = qsizetype{width} * 4;
    const auto bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    // Below one huge page there is nothing to gain; QImage's own allocation will do.
    if (bytes < kHugePageBytes) return {width, height, QImage::Format_RGBX8888};

    const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    // Aligned to a huge page, so that every huge page the range spans can be used.
    void* pixels =
        std::aligned_alloc(kHugePageBytes, rounded);  // NOLINT(cppcoreguidelines-no-malloc)
    if (pixels == nullptr) return {};
#ifdef Q_OS_LINUX
    // Only advice: without it (or when the kernel declines) the memory still works.
    madvise(pixels, rounded, MADV_HUGEPAGE);
#endif
    return {static_cast<uchar*>(pixels), width,      height, bytesPerLine,
            QImage::Format_RGBX8888,     FreePixels, pixels};
}

QImage PictureMemory::Copy(const QImage& picture) {
    return CopyInto(picture, Allocate(picture.width(), picture.height()));
}

QImage PictureMemory::CopyInto(const QImage& picture, QImage into) {
    Q_ASSERT(picture.isNull() || picture.format() == QImage::Format_RGBX8888);
    if (into.isNull() || into.size() != picture.size() || into.format() != picture.format() ||
        !into.isDetached())
        return {};
    const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(into.scanLine(y), picture.constScanLine(y), rowBytes);
    }
    return into;
}

}  // namespace zarvik
