#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "HideCommand.h"
#include "ReadBack.h"

// `hide` as zarvik-cli runs it, but the file saved has one bit of its second pixel flipped
// before it is read back, as a disk that changed the file would leave it: arguments as
// after "hide".
int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    zarvik::SetReadBackTamper([](const QByteArray& path) {
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::ReadWrite) || !file.seek(54 + 3)) return;
        char byte = 0;
        file.getChar(&byte);
        file.seek(54 + 3);
        file.putChar(static_cast<char>(byte ^ 1));
    });
    return zarvik::RunHide(QCoreApplication::arguments());
}
