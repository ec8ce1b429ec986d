#pragma once

#include <QString>
#include <QStringList>

#include "Feedback.h"

namespace zarvik::test {

// Keeps what the window would have shown, in order: "beep", "box:<text>", "busy", "idle".
class RecordingFeedback : public Feedback {
  public:
    explicit RecordingFeedback(QStringList* events) : events_(events) {}
    void MessageBox(const QString& text) override {
        events_->append(QStringLiteral("box:") + text);
    }
    void Beep() override { events_->append(QStringLiteral("beep")); }
    void SetBusy(bool busy) override {
        events_->append(busy ? QStringLiteral("busy") : QStringLiteral("idle"));
    }

  private:
    QStringList* events_;
};

}  // namespace zarvik::test
