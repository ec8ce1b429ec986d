#include <QCoreApplication>
#include <QImage>
#include <QStringList>

#include "HideCommand.h"
#include "ReadBack.h"

// `hide` as zarvik-cli runs it, but the picture read back after the save has one bit of one
// pixel flipped, as a disk that changed the file would leave it: arguments as after "hide".
int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    zarvik::SetReadBackTamper(
        [](QImage& picture) { picture.setPixel(1, 0, picture.pixel(1, 0) ^ 1u); });
    return zarvik::RunHide(QCoreApplication::arguments());
}
