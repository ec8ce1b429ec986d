#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "HideCommand.h"

namespace {

// Flips one bit of the second pixel of the BMP just saved, as a disk that changed the file
// would leave it.
void FlipABit(const zarvik::FileName& saved) {
    QFile file(QFile::decodeName(saved.bytes()));
    if (!file.open(QIODevice::ReadWrite) || !file.seek(54 + 3)) return;
    char byte = 0;
    file.getChar(&byte);
    file.seek(54 + 3);
    file.putChar(static_cast<char>(byte ^ 1));
}

}  // namespace

// `hide` as zarvik-cli runs it, but the file saved changes between the save and its check:
// arguments as after "hide".
int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    return zarvik::RunHide(QCoreApplication::arguments(),
                           [](const zarvik::PictureStore& store, const zarvik::FileName& saved) {
                               FlipABit(saved);
                               return store.CheckSavedFile(saved);
                           });
}
