// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <cstddef>
#include <string>

#include "FileName.h"
#include "Result.h"
#include "SecretInput.h"

namespace zarvik {

// The password as the window's password box would hold it.
struct Password {
    std::string codes;  // capital letters and digits only
};

// The variable that holds a password for scripts that keep it out of the command line.
inline constexpr const char* kPasswordVariable = "ZARVIK_PASSWORD";

// --password-file FILE: the password is the file's first line.
QCommandLineOption PasswordFileOption();

// The password from the first of: --password, --password-file, the variable ZARVIK_PASSWORD,
// or a prompt on the terminal that does not echo (when standard input is one), held to the
// password box's rules (ParsePassword()). A Password failure when it cannot be had or breaks
// them; `command` names the command in its words.
Result<Password> ObtainPassword(const QCommandLineParser& parser,
                                const QCommandLineOption& password,
                                const QCommandLineOption& passwordFile, const QString& command,
                                Prompt prompt);

// The box's rules for what is typed: small letters a-z become capitals; any other character
// than A-Z and 0-9 is refused, since it would give a stride outside 1 to 26.
Result<Password> ParsePassword(const QString& typed);

// The box admits at most W - 4 characters for the picture `picture`, W pixels wide: a
// Password failure that names the picture when `length` characters are more.
Result<void> PasswordFits(std::size_t length, int width, const FileName& picture);

}  // namespace zarvik
