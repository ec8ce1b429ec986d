// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <functional>

namespace zarvik::test {

// How a child process ended, and what it told its parent on the way.
struct ChildEnd {
    bool signalled = false;
    // The exit status, or the signal that ended it.
    int code = -1;
    QByteArray said;
};

// Runs `body` in a forked child, for what a test cannot do to its own process: switch to
// another user, close its standard streams, be killed. `body` gets a descriptor to tell the
// parent things through and returns the exit status; the child never returns to the tests.
inline ChildEnd InChild(const std::function<int(int tell)>& body) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::_exit(body(pipe[1]));
    }
    ::close(pipe[1]);
    ChildEnd end;
    char piece[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe[0], piece, sizeof piece)) > 0) end.said.append(piece, got);
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return end;
    end.signalled = WIFSIGNALED(status);
    end.code = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return end;
}

inline void Tell(int tell, const QByteArray& what) {
    [[maybe_unused]] const ssize_t wrote = ::write(tell, what.constData(), what.size());
}

}  // namespace zarvik::test
