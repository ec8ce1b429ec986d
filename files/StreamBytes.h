#pragma once

#include <QByteArray>
#include <functional>

namespace zarvik {

// How reading a stream ended.
enum class StreamEnd {
    Complete,  // all of it is in
    TooLong,   // it went on past the bound; what was read is dropped
    Refused,   // its first bytes were refused
    Failed,    // the system refused a read; see `error`
};

struct StreamRead {
    QByteArray bytes;
    StreamEnd end = StreamEnd::Complete;
    int error = 0;  // errno when Failed
};

// Reads the descriptor to its end, never past `bound` bytes, so that a pipe or a device
// that never ends (/dev/zero) costs a bounded time and memory. `headOk`, when given, sees the
// first `headBytes` bytes (all of them, if the stream is shorter) and may refuse the stream
// at once, before the rest is read.
StreamRead ReadStream(int descriptor, qint64 bound, qint64 headBytes = 0,
                      const std::function<bool(const QByteArray&)>& headOk = {});

}  // namespace zarvik
