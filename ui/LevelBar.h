// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

namespace zarvik {

// The interference level's horizontal scroll bar. Its keys move it as on any horizontal
// scroll bar: Right, Down, Page Down and End raise the value; Left, Up, Page Up and Home lower
// it. (Qt's scroll bars turn Left and Right around for horizontal ones.)
class LevelBar : public QScrollBar {
    Q_OBJECT

  public:
    explicit LevelBar(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zarvik
