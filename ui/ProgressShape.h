// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace zarvik {

// The progress bar: a rectangle without outline, filled with pure green. Only its width
// ever changes; its track (ProgressTrack, the bordered box it sits in) clips it.
class ProgressShape : public QWidget {
    Q_OBJECT

  public:
    explicit ProgressShape(QWidget* track);

    // The track's inner width times `fraction`, in whole pixels, at most the whole track.
    void setFraction(double fraction);
    // How much of the track it fills, in whole percent.
    int percentDone() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zarvik
