#pragma once

#include "Feedback.h"

class QWidget;

namespace zarvik {

class QtFeedback : public Feedback {
  public:
    explicit QtFeedback(QWidget* window) : window_(window) {}
    void MessageBox(const QString& text) override;
    void Beep() override;
    void SetBusy(bool busy) override;

  private:
    QWidget* window_;
};

}  // namespace zarvik
