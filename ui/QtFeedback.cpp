#include "QtFeedback.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace zarvik {

void QtFeedback::MessageBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zarvik"), text, QMessageBox::Ok, window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtFeedback::Beep() { QApplication::beep(); }

void QtFeedback::SetBusy(bool busy) {
    // The pointer belongs to the window, so a message box shown meanwhile keeps the normal one.
    if (busy)
        window_->setCursor(Qt::WaitCursor);
    else
        window_->unsetCursor();
}

}  // namespace zarvik
