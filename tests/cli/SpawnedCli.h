// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <QByteArray>
#include <QStringList>
#include <array>
#include <vector>

extern char** environ;

namespace zarvik::test {

// A standard stream the program starts without, as after the shell's `<&-` or `>&-`.
inline constexpr int kClosed = -1;

// How the program ended: its exit status, or the signal that ended it.
struct SpawnedEnd {
    bool signalled = false;
    int code = -1;
};

// Runs the real program with its standard streams set up by hand, for what QProcess cannot
// give it: a stream that is closed, a pipe whose reader is gone, a file of the test's own.
// `streams` holds a descriptor of the test's for each of 0, 1 and 2, or kClosed.
inline SpawnedEnd SpawnCli(const QStringList& arguments, const std::array<int, 3>& streams) {
    std::vector<QByteArray> bytes{QByteArray(ZARVIK_CLI)};
    for (const QString& argument : arguments) bytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (streams[descriptor] == kClosed)
            posix_spawn_file_actions_addclose(&actions, descriptor);
        else
            posix_spawn_file_actions_adddup2(&actions, streams[descriptor], descriptor);
    }
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    SpawnedEnd end;
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child) return end;
    end.signalled = WIFSIGNALED(status);
    end.code = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return end;
}

}  // namespace zarvik::test
