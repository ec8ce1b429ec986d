#include "PasswordSource.h"

#include "Console.h"
#include "ExitStatus.h"
#include "FileName.h"

namespace zarvik {
namespace {

const SecretNames kPasswordNames{QStringLiteral("password"), QStringLiteral("Password")};

// The walk password is text: it is held to the password box's rules next.
std::optional<QString> AsText(const std::optional<SecretBytes>& secret) {
    if (!secret) return std::nullopt;
    return QString::fromUtf8(secret->bytes());
}

}  // namespace

QCommandLineOption PasswordFileOption() {
    return {QStringLiteral("password-file"),
            QStringLiteral("Take the password from the first line of FILE."),
            QStringLiteral("FILE")};
}

namespace {

std::optional<QString> Typed(const QCommandLineParser& parser, const QCommandLineOption& password,
                             const QCommandLineOption& passwordFile, const QString& command,
                             Prompt prompt) {
    if (parser.isSet(password) && parser.isSet(passwordFile)) {
        console::Fail(exit_status::kFailed,
                      QStringLiteral("give the password with --password or --password-file, "
                                     "not both"));
        return std::nullopt;
    }
    if (parser.isSet(password)) return parser.value(password);
    if (parser.isSet(passwordFile))
        return AsText(SecretFromFile(FileName::FromArgument(parser.value(passwordFile)),
                                     kPasswordNames.noun));
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        return qEnvironmentVariable(kPasswordVariable);
    if (console::IsTerminal(stdin))
        return AsText(SecretFromTerminal(kPasswordNames, command, prompt));
    console::Fail(exit_status::kFailed,
                  QStringLiteral("%1 needs a password: give --password-file FILE, set %2, or run "
                                 "it on a terminal to type it")
                      .arg(command, QLatin1String(kPasswordVariable)));
    return std::nullopt;
}

}  // namespace

std::optional<Password> ObtainPassword(const QCommandLineParser& parser,
                                       const QCommandLineOption& password,
                                       const QCommandLineOption& passwordFile,
                                       const QString& command, Prompt prompt) {
    const std::optional<QString> typed = Typed(parser, password, passwordFile, command, prompt);
    if (!typed) return std::nullopt;
    Password parsed = ParsePassword(*typed);
    if (!parsed.problem.isEmpty()) {
        console::Fail(exit_status::kFailed, parsed.problem);
        return std::nullopt;
    }
    return parsed;
}

}  // namespace zarvik
