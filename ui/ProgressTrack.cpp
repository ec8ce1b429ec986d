// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressTrack.h"

#include "ProgressAccessible.h"

namespace zarvik {

ProgressTrack::ProgressTrack(QWidget* parent) : QFrame(parent) {
    ProgressAccessible::Install();
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

}  // namespace zarvik
