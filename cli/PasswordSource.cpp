#include "PasswordSource.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "Console.h"
#include "ExitStatus.h"
#include "FileName.h"
#include "InputFile.h"

namespace zarvik {
namespace {

// Longer than any password a picture admits (W - 4 characters) for all but the widest
// pictures, and a bound on what a wrong file can make us read.
constexpr qint64 kLongestLine = 64 * 1024;

// The first line of the file, which is named by its bytes. A named pipe is opened without
// waiting for a writer; one that nothing was written to is refused.
std::optional<QString> FromFile(const FileName& name) {
    InputFile input;
    InputBytes read{{}, input.Open(name, Streams::Read)};
    if (read.result.ok()) read = input.ReadLine(kLongestLine);
    if (!read.result.ok()) {
        console::Fail(exit_status::kFailed,
                      QStringLiteral("Cannot read the password from \"%1\": %2.")
                          .arg(name.shown(), read.result.reason()));
        return std::nullopt;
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

std::optional<QString> FromTerminal(const QString& command, Prompt prompt) {
    const auto first = AskHidden(QStringLiteral("Password: "));
    if (!first) {
        console::Fail(exit_status::kFailed, QStringLiteral("%1 got no password").arg(command));
        return std::nullopt;
    }
    if (prompt == Prompt::Once) return first;
    const auto again = AskHidden(QStringLiteral("Password again: "));
    if (!again || *again != *first) {
        console::Fail(exit_status::kFailed,
                      QStringLiteral("the two passwords typed differ; nothing was written"));
        return std::nullopt;
    }
    return first;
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
        return FromFile(FileName::FromArgument(parser.value(passwordFile)));
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        return qEnvironmentVariable(kPasswordVariable);
    if (console::IsTerminal(stdin)) return FromTerminal(command, prompt);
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
