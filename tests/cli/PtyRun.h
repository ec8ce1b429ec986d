// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <string>
#include <vector>

namespace zarvik::test {

// One run of the real program on a terminal of its own (a pseudo-terminal), as a person at
// a prompt would see it: all it prints, in one stream, and its exit status.
struct PtyRun {
    int status = -1;
    QByteArray screen;
};

// How the terminal hands on what is typed: a line at a time, as at a shell, where a line
// longer than the terminal's buffer is cut; or each byte as it comes (no line editing), so
// that a line of any length arrives whole.
enum class Typing { Lines, Bytes };

// Runs zarvik-cli with `arguments` on a new terminal without the password and passphrase
// variables, and types each of `lines` (with Enter) once the program has printed `prompt`
// that often.
inline PtyRun RunOnTerminal(const QStringList& arguments, const std::vector<QByteArray>& lines,
                            const QByteArray& prompt, Typing typing = Typing::Lines) {
    std::vector<std::string> words{ZARVIK_CLI};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    PtyRun run;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return run;
    if (child == 0) {
        unsetenv("ZARVIK_PASSWORD");
        unsetenv("ZARVIK_PASSPHRASE");
        termios settings{};
        if (typing == Typing::Bytes && tcgetattr(STDIN_FILENO, &settings) == 0) {
            settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
            tcsetattr(STDIN_FILENO, TCSANOW, &settings);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::size_t typed = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        if (typed < lines.size() && run.screen.count(prompt) > static_cast<qsizetype>(typed)) {
            const QByteArray line = lines[typed++] + '\n';
            if (write(terminal, line.constData(), static_cast<std::size_t>(line.size())) < 0) break;
        }
        pollfd watch{terminal, POLLIN, 0};
        if (poll(&watch, 1, 100) < 0 || std::chrono::steady_clock::now() > deadline) break;
        if ((watch.revents & (POLLIN | POLLHUP)) == 0) continue;
        char buffer[4096];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        // The terminal reports an error once the program has ended and closed its side.
        if (got <= 0) break;
        run.screen.append(buffer, got);
    }
    close(terminal);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace zarvik::test
