// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "TextBox.h"

namespace zarvik::test {

// A message text box shown in a window of its own, with the keyboard focus.
class TextBoxFixture : public testing::Test {
  protected:
    void SetUp() override {
        box.resize(220, 120);
        box.show();
        QApplication::setActiveWindow(&box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&box, key, modifiers);
    }

    // Where the middle of row `row` in view is, `x` pixels into the text.
    QPoint RowPoint(int row, int x = 1) const {
        const int spacing = box.fontMetrics().lineSpacing();
        return {3 + x, 3 + spacing * row + spacing / 2};
    }

    TextBox box;
};

}  // namespace zarvik::test
