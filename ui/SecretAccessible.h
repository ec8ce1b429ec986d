// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace zarvik {

// What assistive tools learn of a secret's field: an editable password field with its name,
// and nothing of its text. Qt's own line edit reports each typed character in its change
// events, mask or not; with no text interface here, the accessibility bridge drops those
// events, and the text cannot be asked for either.
class SecretAccessible : public QAccessibleWidget {
  public:
    explicit SecretAccessible(QWidget* field);

    // Lets every SecretField answer so; once is enough.
    static void Install();

    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
};

}  // namespace zarvik
