#include "PasswordSource.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>

#include "Console.h"
#include "GroupedNumber.h"
#include "InputFile.h"
#include "PasswordRule.h"

namespace zarvik {
namespace {

// Longer than any password a picture admits (W - 4 characters) for all but the widest
// pictures, and a bound on what a wrong file can make us read.
constexpr qint64 kLongestLine = 64 * 1024;

Failure PasswordFailure(const QString& detail) { return {FailureKind::Password, detail}; }

// The first line of the file, which is named by its bytes. A named pipe is opened without
// waiting for a writer; one that nothing was written to is refused.
Result<QString> FromFile(const FileName& name) {
    InputFile input;
    InputBytes read{{}, input.Open(name, Streams::Read)};
    if (read.result.ok()) read = input.ReadLine(kLongestLine);
    if (!read.result.ok()) {
        return Failure(FailureKind::Password,
                       QStringLiteral("Cannot read the password from \"%1\": %2.")
                           .arg(name.shown(), read.result.reason()),
                       name);
    }
    QByteArray line = std::move(read.bytes);
    // A file written on Windows ends its lines with CR LF.
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

// The terminal's settings while echo is off, so that a signal can give them back.
termios gSaved{};

extern "C" void RestoreAndRaise(int signal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line typed on the terminal without echo; none at the end of input.
std::optional<QString> AskHidden(const QString& prompt) {
    // Echo goes off before the prompt shows, so that nothing typed at the prompt is echoed.
    termios quiet{};
    const bool changed = tcgetattr(STDIN_FILENO, &gSaved) == 0;
    if (changed) {
        quiet = gSaved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // The Enter key still moves to the next line, as the user expects.
        quiet.c_lflag |= ECHONL;
        // An interrupted prompt must not leave the terminal without echo.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, RestoreAndRaise);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QByteArray shown = prompt.toUtf8();
    std::fwrite(shown.constData(), 1, static_cast<std::size_t>(shown.size()), stderr);
    std::fflush(stderr);
    QByteArray line;
    int ch = 0;
    while ((ch = std::fgetc(stdin)) != EOF && ch != '\n') {
        if (line.size() < kLongestLine) line.append(static_cast<char>(ch));
    }
    if (changed) {
        tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
    }
    if (ch == EOF && line.isEmpty()) {
        console::ErrLine(QString());
        return std::nullopt;
    }
    return QString::fromUtf8(line);
}

Result<QString> FromTerminal(const QString& command, Prompt prompt) {
    const auto first = AskHidden(QStringLiteral("Password: "));
    if (!first) return PasswordFailure(QStringLiteral("%1 got no password").arg(command));
    if (prompt == Prompt::Once) return *first;
    const auto again = AskHidden(QStringLiteral("Password again: "));
    if (!again || *again != *first) {
        return PasswordFailure(
            QStringLiteral("the two passwords typed differ; nothing was written"));
    }
    return *first;
}

Result<QString> Typed(const QCommandLineParser& parser, const QCommandLineOption& password,
                      const QCommandLineOption& passwordFile, const QString& command,
                      Prompt prompt) {
    if (parser.isSet(password) && parser.isSet(passwordFile)) {
        return PasswordFailure(
            QStringLiteral("give the password with --password or --password-file, not both"));
    }
    if (parser.isSet(password)) return parser.value(password);
    if (parser.isSet(passwordFile))
        return FromFile(FileName::FromArgument(parser.value(passwordFile)));
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        return qEnvironmentVariable(kPasswordVariable);
    if (console::IsTerminal(stdin)) return FromTerminal(command, prompt);
    return PasswordFailure(QStringLiteral("%1 needs a password: give --password-file FILE, set "
                                          "%2, or run it on a terminal to type it")
                               .arg(command, QLatin1String(kPasswordVariable)));
}

// The character as the user can see it and as its number, for those that cannot be seen.
QString Named(char32_t ch) {
    const QString number =
        QString::number(static_cast<uint>(ch), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("\"%1\" (U+%2)").arg(QString::fromUcs4(&ch, 1), number);
}

}  // namespace

QCommandLineOption PasswordFileOption() {
    return {QStringLiteral("password-file"),
            QStringLiteral("Take the password from the first line of FILE."),
            QStringLiteral("FILE")};
}

Result<Password> ObtainPassword(const QCommandLineParser& parser,
                                const QCommandLineOption& password,
                                const QCommandLineOption& passwordFile, const QString& command,
                                Prompt prompt) {
    const Result<QString> typed = Typed(parser, password, passwordFile, command, prompt);
    if (!typed) return typed.failure();
    return ParsePassword(*typed);
}

Result<Password> ParsePassword(const QString& typed) {
    if (typed.isEmpty()) return PasswordFailure(QStringLiteral("the password is empty"));
    Password password;
    for (const char32_t ch : typed.toStdU32String()) {
        const char32_t kept = PasswordCharacter(ch);
        if (kept == 0) {
            return PasswordFailure(QStringLiteral("the password may hold only the letters A to "
                                                  "Z and the digits 0 to 9, not %1")
                                       .arg(Named(ch)));
        }
        password.codes.push_back(static_cast<char>(kept));
    }
    return password;
}

Result<void> PasswordFits(std::size_t length, int width, const FileName& picture) {
    const std::size_t most = MaxPasswordLength(width);
    if (length <= most) return {};
    const auto count = static_cast<qint64>(length);
    return Failure(
        FailureKind::Password,
        QStringLiteral("the password has %1, but a picture %2 wide admits at most %3")
            .arg(Counted(count, QStringLiteral("character"), QStringLiteral("characters")),
                 Counted(width, QStringLiteral("pixel"), QStringLiteral("pixels")),
                 GroupedNumber(static_cast<qint64>(most))),
        picture);
}

}  // namespace zarvik
