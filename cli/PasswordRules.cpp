#include "PasswordRules.h"

#include "PasswordRule.h"

namespace zarvik {
namespace {

// The character as the user can see it and as its number, for those that cannot be seen.
QString Named(char32_t ch) {
    const QString number =
        QString::number(static_cast<uint>(ch), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("\"%1\" (U+%2)").arg(QString::fromUcs4(&ch, 1), number);
}

}  // namespace

Password ParsePassword(const QString& typed) {
    Password password;
    if (typed.isEmpty()) {
        password.problem = QStringLiteral("the password is empty");
        return password;
    }
    for (const char32_t ch : typed.toStdU32String()) {
        if (const char32_t kept = PasswordCharacter(ch); kept != 0) {
            password.codes.push_back(static_cast<char>(kept));
            continue;
        }
        password.codes.clear();
        password.problem =
            QStringLiteral(
                "the password may hold only the letters A to Z and the digits 0 to 9, "
                "not %1")
                .arg(Named(ch));
        return password;
    }
    return password;
}

QString PasswordLengthProblem(std::size_t length, int width) {
    const std::size_t most = MaxPasswordLength(width);
    if (length <= most) return {};
    return QStringLiteral(
               "the password has %1 characters, but a picture %2 pixels wide admits "
               "at most %3")
        .arg(length)
        .arg(width)
        .arg(most);
}

}  // namespace zarvik
