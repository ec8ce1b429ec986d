// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <functional>

namespace zarvik {

// How reading a stream ended.
enum class StreamEnd {
    Complete,  // all of it is in, or all that its watcher needs
    TooLong,   // it went on past the bound; what was read is dropped
    Refused,   // its watcher refused it; what was read is dropped
    Failed,    // the system refused a read; see `error`
};

struct StreamRead {
    QByteArray bytes;
    StreamEnd end = StreamEnd::Complete;
    int error = 0;  // errno when Failed
};

// What a stream's watcher says after each piece that is read.
enum class StreamVerdict {
    More,      // read on
    Complete,  // all that is needed is in: the rest is left unread
    Refuse,    // stop at once
};

// Sees all that a stream gave so far, and whether it has ended, after every piece.
using StreamWatch = std::function<StreamVerdict(const QByteArray& soFar, bool ended)>;

// Reads the descriptor to its end, never past `bound` bytes, so that a pipe or a device
// that never ends (/dev/zero) costs a bounded time and memory. `watch`, when given, may end
// the reading sooner: once the bytes stop being what they should be, or once all that is
// needed is in.
StreamRead ReadStream(int descriptor, qint64 bound, const StreamWatch& watch = {});

}  // namespace zarvik
