// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Feedback.h"

class QWidget;

namespace zarvik {

// The window's feedback on screen: a plain message box, the system's beep, and the busy pointer
// over the whole program (text boxes included) while work runs.
class QtFeedback : public Feedback {
  public:
    explicit QtFeedback(QWidget* window) : window_(window) {}
    ~QtFeedback() override { SetBusy(false); }
    QtFeedback(const QtFeedback&) = delete;
    QtFeedback& operator=(const QtFeedback&) = delete;

    // While the box waits for the user, the pointer is the normal one, busy or not.
    void MessageBox(const QString& text) override;
    void MessageBoxWithHint(const QString& text, const QString& hint) override;
    void Beep() override;
    void SetBusy(bool busy) override;

  private:
    QWidget* window_;
    bool busy_ = false;
};

}  // namespace zarvik
