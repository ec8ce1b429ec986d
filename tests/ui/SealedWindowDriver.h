// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "ScriptedSeal.h"
#include "WindowDriver.h"

namespace zarvik::test {

// The window as WindowDriver drives it, with the seal's questions answered from `script`,
// every key made at the least cost, and a folder of its own for the pictures it loads and
// saves.
class SealedWindowDriver : public WindowDriver {
  protected:
    // The window goes first: its seal prompts answer from `script`.
    ~SealedWindowDriver() { window.reset(); }

    // A new window, shown, whose APPLY writes a plain text by `plain`.
    void OpenSealed(Embedding plain = Embedding::Replacement) {
        ASSERT_TRUE(folder.isValid());
        MakeWindow(
            SealOptions{std::make_unique<ScriptedSealPrompts>(&script), kQuickCost, kQuickCost},
            plain);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QTemporaryDir folder;
    SealScript script;
};

}  // namespace zarvik::test
