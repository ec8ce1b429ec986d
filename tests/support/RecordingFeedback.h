// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "Feedback.h"

namespace zarvik::test {

// Keeps what the window would have shown, in order: "beep", "box:<text>" (followed by
// "hint:<hint>" when the box has one), "busy", "idle".
class RecordingFeedback : public Feedback {
  public:
    explicit RecordingFeedback(QStringList* events) : events_(events) {}
    void MessageBox(const QString& text) override {
        events_->append(QStringLiteral("box:") + text);
    }
    void MessageBoxWithHint(const QString& text, const QString& hint) override {
        MessageBox(text);
        events_->append(QStringLiteral("hint:") + hint);
    }
    void Beep() override { events_->append(QStringLiteral("beep")); }
    void SetBusy(bool busy) override {
        events_->append(busy ? QStringLiteral("busy") : QStringLiteral("idle"));
    }

  private:
    QStringList* events_;
};

}  // namespace zarvik::test
