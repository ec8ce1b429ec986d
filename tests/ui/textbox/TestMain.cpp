// SPDX-License-Identifier: GPL-3.0-or-later
// The text control's tests run on Qt Gui alone: a widget that crept into the control would
// not even link.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
