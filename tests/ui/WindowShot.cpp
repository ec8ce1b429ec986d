// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the window with a picture loaded through LOAD IMAGE and saves a screenshot of the
// screen it is on, for the README. Usage: zarvik_window_shot PICTURE OUTPUT.png
// `zarvik_window_shot --make-sample OUTPUT.png` writes a sample picture to load.
// Before the other arguments, `--point-size N` sets the program's font to N points, as a user
// with a larger font would have it, `--focus NAME` gives the focus to the control of that
// name, to show its focus mark, and `--apply 1` applies the text, to show the status line.
// `--seal set` sets a seal up, `--seal dialog` shows the seal dialog over the window with two
// passphrases that differ, `--seal weak` with a weak one, `--seal reopened` as it shows again
// while a file seal is set up, `--seal hidden` and `--seal messenger` with those ways chosen.
// `--widen N` makes the window N
// pixels wider once it is shown, as a user dragging its edge. `--read-back F` applies one
// paragraph of a million characters in place of the text (the picture must hold them), reads
// it back into the emptied box and drags the box's scroll bar to F (0 to 1) of its way down.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QThread>

#include "PasswordBox.h"
#include "PictureView.h"
#include "RecordingFeedback.h"
#include "ScriptedPaths.h"
#include "ScriptedSeal.h"
#include "SealDialog.h"
#include "SecretField.h"
#include "TextBox.h"
#include "frmMain.h"

namespace {

// A sunset over hills: something to look at, with smooth colours where hidden bits hide well.
bool MakeSample(const QString& path) {
    QImage image(228, 170, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(40, 60, 140));
    sky.setColorAt(1, QColor(250, 150, 90));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(150, 105, 30);
    sun.setColorAt(0, QColor(255, 240, 180));
    sun.setColorAt(1, QColor(255, 170, 80, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(150, 105), 30, 30);
    painter.setBrush(QColor(40, 90, 60));
    painter.drawEllipse(QRectF(-60, 110, 240, 120));
    painter.setBrush(QColor(30, 70, 50));
    painter.drawEllipse(QRectF(90, 120, 240, 120));
    painter.end();
    return image.save(path);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QString focus;
    QString sealShown;
    QPoint drag;
    bool apply = false;
    int widen = 0;
    double readBack = -1;
    while (argc >= 5 && QString::fromLocal8Bit(argv[1]).startsWith(QLatin1String("--"))) {
        const QString option = QString::fromLocal8Bit(argv[1]);
        const QString value = QString::fromLocal8Bit(argv[2]);
        if (option == QLatin1String("--point-size")) {
            QFont font = QApplication::font();
            font.setPointSize(value.toInt());
            QApplication::setFont(font);
        } else if (option == QLatin1String("--focus")) {
            focus = value;
        } else if (option == QLatin1String("--seal")) {
            sealShown = value;
        } else if (option == QLatin1String("--apply")) {
            apply = value == QLatin1String("1");
        } else if (option == QLatin1String("--read-back")) {
            readBack = value.toDouble();
        } else if (option == QLatin1String("--widen")) {
            widen = value.toInt();
        } else if (option == QLatin1String("--drag")) {
            drag = QPoint(value.section(QLatin1Char(','), 0, 0).toInt(),
                          value.section(QLatin1Char(','), 1, 1).toInt());
        }
        argv += 2;
        argc -= 2;
    }
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--make-sample"))
        return MakeSample(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    // The sample enlarged, for a picture larger than its place.
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--make-large-sample")) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        return MakeSample(path) && QImage(path).scaled(912, 680).save(path) ? 0 : 1;
    }
    if (argc != 3) {
        qWarning("usage: zarvik_window_shot PICTURE OUTPUT.png");
        return 2;
    }
    QStringList answers{QString::fromLocal8Bit(argv[1])};
    QStringList events;
    zarvik::test::SealScript script;
    zarvik::frmMain window(
        std::make_unique<zarvik::test::RecordingFeedback>(&events),
        std::make_unique<zarvik::CommonDialog>(
            std::make_unique<zarvik::test::ScriptedPaths>(&answers)),
        zarvik::SealOptions{std::make_unique<zarvik::test::ScriptedSealPrompts>(&script)});
    window.move(20, 20);
    window.show();
    window.cmdLoad_Click();
    if (!events.contains(QStringLiteral("beep"))) {
        qWarning("the picture did not load: %s", qPrintable(events.join(QLatin1Char(' '))));
        return 1;
    }
    window.txtText->setPlainText(
        QStringLiteral("Meet me by the old mill at nine \u2192 bring the map and the lantern."));
    window.txtPassword->setText(QStringLiteral("MILL"));
    window.txtPassword_KeyUp();
    if (apply) {
        window.cmdApply_Click();
        // The status line as it stays, after the beep's moment of light.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(25);
        }
    }
    if (readBack >= 0) {
        QString paragraph;
        for (int word = 0; paragraph.size() < 1'000'000; ++word)
            paragraph += QStringLiteral("word%1 ").arg(word);
        paragraph.truncate(1'000'000);
        window.txtText->setPlainText(paragraph);
        window.txtPassword->setText(QStringLiteral("A"));
        window.hscInterfere->setValue(8);  // room for the million
        window.cmdApply_Click();
        window.txtText->clear();
        window.txtPassword->setText(QStringLiteral("A"));
        window.cmdRead_Click();
        if (window.txtText->toPlainText() != paragraph) {
            const QString back = window.txtText->toPlainText();
            qWarning("the paragraph did not come back: %s (%lld characters: %s)",
                     qPrintable(events.join(QLatin1Char(' '))), static_cast<long long>(back.size()),
                     qPrintable(back.left(60)));
            return 1;
        }
        QApplication::processEvents();
        QScrollBar* bar = window.txtText->verticalScrollBar();
        bar->setSliderDown(true);
        bar->setValue(static_cast<int>(bar->maximum() * readBack));
        bar->setSliderDown(false);
    }
    if (!drag.isNull()) {
        // As a user drags the picture: press on it, move, release.
        QWidget* view = window.pctPicture;
        const QPointF from(60, 60);
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + drag, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from, Qt::NoButton);
    }
    std::unique_ptr<zarvik::SealDialog> sealDialog;
    if (sealShown == QLatin1String("set")) {
        script.seals.append({zarvik::SealAnswer::Choice::Set, QStringLiteral("x"), false});
        window.cmdSeal->click();
    } else if (sealShown == QLatin1String("dialog") || sealShown == QLatin1String("weak") ||
               sealShown == QLatin1String("reopened") || sealShown == QLatin1String("hidden") ||
               sealShown == QLatin1String("messenger")) {
        const bool reopened = sealShown == QLatin1String("reopened");
        sealDialog = std::make_unique<zarvik::SealDialog>(
            &window, reopened, [] { return std::optional<zarvik::SealFile>(); });
        if (reopened)
            sealDialog->ShowSetUp(QStringLiteral("the file \"notes.txt\" of 1,500 bytes"));
        sealDialog->move(window.x() + 40, window.y() + 200);
        sealDialog->show();
        const bool weak = sealShown == QLatin1String("weak");
        const QString typed = weak ? QStringLiteral("mill9") : QStringLiteral("ключ от мельницы 🔑");
        sealDialog->txtPassphrase->setText(typed);
        sealDialog->txtAgain->setText(weak ? typed : typed.left(12));
        if (sealShown == QLatin1String("hidden")) sealDialog->optHidden->setChecked(true);
        if (sealShown == QLatin1String("messenger")) sealDialog->optMessenger->setChecked(true);
    }
    if (widen > 0) {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(25);
        }
        window.resize(window.width() + widen, window.height());
    }
    if (!focus.isEmpty()) {
        window.activateWindow();
        if (auto* control = window.findChild<QWidget*>(focus)) control->setFocus();
    }
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
    QRect area = window.frameGeometry().adjusted(-20, -20, 20, 20);
    if (sealDialog) area |= sealDialog->frameGeometry().adjusted(-20, -20, 20, 20);
    const QPixmap shot =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return shot.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
