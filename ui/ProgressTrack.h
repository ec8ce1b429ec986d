// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QWidget>

namespace zarvik {

// The progress bar's track: a box with a single border that holds the bar (ProgressShape)
// and clips it. Assistive tools hear it as a progress bar.
class ProgressTrack : public QFrame {
    Q_OBJECT

  public:
    explicit ProgressTrack(QWidget* parent = nullptr);
};

}  // namespace zarvik
