// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <functional>

namespace zarvik {

// The password box: capital letters and digits only, typed lower-case letters raised,
// every character masked. The length limit follows the picture: a character is refused
// while the box already holds more than `limit() - 1` characters. Pasted or dropped text
// passes the same rules, so nothing but A-Z and 0-9 ever reaches the walk. A refused
// character is not dropped without a word: a tip by the box says why, for a moment.
// Assistive tools hear only mask characters.
class PasswordBox : public QLineEdit {
    Q_OBJECT

  public:
    // How long the tip about a refused character stays.
    static constexpr int kTipMilliseconds = 2500;

    explicit PasswordBox(QWidget* parent = nullptr);

    // The most characters the box admits; negative or zero admits none.
    void setLimit(int limit) { limit_ = limit; }
    int limit() const { return limit_; }

    // The rule for one typed character code: the code to type instead, or 0 to refuse it.
    static int FilterKey(int code, int lengthNow, int limit);

  Q_SIGNALS:
    // After every key release, and after any other edit by the user (a paste or drop).
    void estimateWanted();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void Sanitize();
    // Says by the box why the character `code` was refused.
    void TellRefused(int code);

    int limit_ = 0;
};

}  // namespace zarvik
