#include "QtFeedback.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace zarvik {

void QtFeedback::MessageBox(const QString& text) {
    const bool wasBusy = busy_;
    SetBusy(false);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zarvik"), text, QMessageBox::Ok, window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    SetBusy(wasBusy);
}

void QtFeedback::Beep() { QApplication::beep(); }

void QtFeedback::SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    // Over every control, whatever pointer it shows of its own (the text boxes' I-beam).
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace zarvik
