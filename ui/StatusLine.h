// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace zarvik {

// One line of words under the progress track that says what the last command did, in a
// sentence: "24 characters hidden; room for 92,084". It keeps a sentence until the next one
// comes. A sentence longer than the line is cut short with "…" and shown whole in the line's
// tooltip, above any details; assistive tools always hear it whole, and hear each new one.
class StatusLine : public QLabel {
    Q_OBJECT

  public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Puts `sentence` in place of the one shown; an empty one leaves the line empty.
    // `details`, when given, are what the sentence stands on, shown in the line's tooltip
    // below the sentence and told to assistive tools as the line's description.
    void Show(const QString& sentence, const QString& details = {});
    // The sentence shown, whole, and its details.
    const QString& sentence() const { return sentence_; }
    const QString& details() const { return details_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Fits the sentence to the line's width.
    void Fit();

    QString sentence_;
    QString details_;
};

}  // namespace zarvik
