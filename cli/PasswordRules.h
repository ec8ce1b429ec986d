#pragma once

#include <QString>
#include <cstddef>
#include <string>

namespace zarvik {

// The password as the window's password box would hold it, or why it would not.
struct Password {
    std::string codes;  // capital letters and digits only
    QString problem;    // empty when the password can be used
};

// The box's rules for what is typed: small letters a-z become capitals; any other character
// than A-Z and 0-9 is refused, since it would give a stride outside 1 to 26.
Password ParsePassword(const QString& typed);

// The box admits at most W - 4 characters for a picture W pixels wide; empty when
// `length` characters are admitted, otherwise why not.
QString PasswordLengthProblem(std::size_t length, int width);

}  // namespace zarvik
