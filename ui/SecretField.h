// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace zarvik {

// A field for a secret in any script: every character masked, nothing of it told to
// assistive tools (SecretAccessible), copying refused as in any password field. Its text is
// taken out once, to be used and wiped; whatever is left is wiped when the field goes.
class SecretField : public QLineEdit {
    Q_OBJECT

  public:
    explicit SecretField(QWidget* parent = nullptr);
    ~SecretField() override;

    // The text, taken out: the field is empty afterwards, and the string returned holds the
    // only copy, for Wipe() once it has served.
    QString takeText();
};

}  // namespace zarvik
