#include "StreamBytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zarvik {

StreamRead ReadStream(int descriptor, qint64 bound, qint64 headBytes,
                      const std::function<bool(const QByteArray&)>& headOk) {
    constexpr qint64 kPieceBytes = qint64{1} << 20;
    StreamRead read;
    bool headSeen = !headOk;
    for (;;) {
        // One byte past the bound tells a stream that ends there from one that goes on.
        const qint64 room = std::min(kPieceBytes, bound + 1 - read.bytes.size());
        const qsizetype had = read.bytes.size();
        read.bytes.resize(had + room);
        const ssize_t got = ::read(descriptor, read.bytes.data() + had, static_cast<size_t>(room));
        if (got < 0 && errno == EINTR) {
            read.bytes.resize(had);
            continue;
        }
        read.bytes.resize(had + std::max<qsizetype>(got, 0));
        if (got < 0) {
            read.error = errno;
            read.end = StreamEnd::Failed;
            read.bytes.clear();
            return read;
        }
        const bool ended = got == 0;
        if (!headSeen && (ended || read.bytes.size() >= headBytes)) {
            headSeen = true;
            if (!headOk(read.bytes.left(headBytes))) {
                read.end = StreamEnd::Refused;
                read.bytes.clear();
                return read;
            }
        }
        if (ended) break;
        if (read.bytes.size() > bound) {
            read.end = StreamEnd::TooLong;
            read.bytes.clear();
            return read;
        }
    }
    return read;
}

}  // namespace zarvik
