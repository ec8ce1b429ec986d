#include <QApplication>

#include "frmMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarvik"));
    zarvik::frmMain window;
    window.show();
    return QApplication::exec();
}
