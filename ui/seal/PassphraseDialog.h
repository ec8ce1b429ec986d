// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;

namespace zarvik {

class SecretField;

// Asks for the passphrase of a sealed message that READ MESSAGE found.
class PassphraseDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PassphraseDialog(QWidget* parent);

    // The passphrase typed, taken out of its field, for the caller to wipe.
    QString TakePassphrase();

    SecretField* txtPassphrase;
    QPushButton* cmdOk;
};

}  // namespace zarvik
