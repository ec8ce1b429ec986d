#pragma once

#include <QImage>
#include <QString>

namespace zarvik {

// Loads the picture file just saved at `path` as any picture is loaded and compares every
// pixel with `written`, the picture that was saved. Empty when they match, otherwise why
// not: a disk, a file system or another program that changed the file under us.
QString CheckReadBack(const QString& path, const QImage& written);

// A seam for tests only: runs on the picture read back before the comparison, standing in
// for a file that changed on its way to the disk and back. Null (the default) does nothing.
using ReadBackTamper = void (*)(QImage& readBack);
void SetReadBackTamper(ReadBackTamper tamper);

}  // namespace zarvik
