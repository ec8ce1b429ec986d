// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace zarvik {

// Overwrites a secret's characters with zeros before the memory goes back, in a way the
// compiler may not leave out, then empties it. Only the string's own memory is wiped: a copy
// that shares it elsewhere is given memory of its own first and keeps the secret, so a
// secret is taken out of its widget (SecretField::takeText) before it is wiped here.
void Wipe(QString& secret);
void Wipe(QByteArray& secret);
void Wipe(std::string& secret);

}  // namespace zarvik
