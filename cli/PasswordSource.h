#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

#include "PasswordRules.h"
#include "SecretInput.h"

namespace zarvik {

// The variable that holds a password for scripts that keep it out of the command line.
inline constexpr const char* kPasswordVariable = "ZARVIK_PASSWORD";

// --password-file FILE: the password is the file's first line.
QCommandLineOption PasswordFileOption();

// The password from the first of: --password, --password-file, the variable ZARVIK_PASSWORD,
// or a prompt on the terminal that does not echo (when standard input is one), held to the
// password box's rules. None when it cannot be had or breaks them, which has then been said
// on standard error; `command` names the command in that message.
std::optional<Password> ObtainPassword(const QCommandLineParser& parser,
                                       const QCommandLineOption& password,
                                       const QCommandLineOption& passwordFile,
                                       const QString& command, Prompt prompt);

}  // namespace zarvik
