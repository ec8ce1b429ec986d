// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the tests drive it, as a user would.
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <utility>

#include "CommonDialog.h"
#include "PasswordBox.h"
#include "RecordingFeedback.h"
#include "ScriptedPaths.h"

namespace zarvik::test {

void WindowDriver::MakeWindow(SealOptions seal, Embedding plain) {
    window.reset();
    window = std::make_unique<frmMain>(
        std::make_unique<RecordingFeedback>(&events),
        std::make_unique<CommonDialog>(std::make_unique<ScriptedPaths>(&answers, &requests)),
        std::move(seal), plain);
}

void WindowDriver::OpenWindow() {
    MakeWindow();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowDriver::Load(const QString& path) {
    answers.append(path);
    window->cmdLoad_Click();
}

void WindowDriver::TypePassword(const QString& keys) {
    window->txtPassword->setFocus();
    QTest::keyClicks(window->txtPassword, keys);
}

}  // namespace zarvik::test
