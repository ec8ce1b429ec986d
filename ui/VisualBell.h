// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace zarvik {

// The beep made visible: many desktops play no sound, so each beep also lights a widget
// (the status line, whose whole width nothing covers) in the highlight colour for a moment,
// its words in the colour that stands on it. A beep while it is lit starts the moment again.
class VisualBell : public QObject {
    Q_OBJECT

  public:
    static constexpr int kLitMilliseconds = 300;

    // `target` must outlive the bell.
    explicit VisualBell(QWidget* target);

    void Ring();
    bool lit() const { return timer_.isActive(); }

  private:
    void Light(bool on);

    QWidget* target_;
    QTimer timer_;
};

}  // namespace zarvik
