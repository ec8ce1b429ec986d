#include "PictureSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImageReader>
#include <cerrno>

#include "StreamBytes.h"
#include "SystemReason.h"

namespace zarvik {

namespace {

// Enough for every format's signature and the headers that Qt's readers look at to know it.
constexpr qint64 kHeadBytes = qint64{64} << 10;

// An empty stream is not refused here, so that it is called empty rather than no picture.
bool LooksLikeAPicture(const QByteArray& head) {
    if (head.isEmpty()) return true;
    QByteArray bytes = head;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&buffer).isEmpty();
}

StoreResult OpenFailed(const QString& shown, int errorNumber) {
    return errorNumber == ENOENT ? StoreResult::NotFound(shown)
                                 : StoreResult::CannotOpen(shown, errorNumber);
}

}  // namespace

StoreResult PictureSource::Open(const FileName& name, Streams streams, qint64 streamBound) {
    const QString shown = name.shown();
    int descriptor = name.descriptor();
    if (!name.isStream()) {
        // Looked at before it is opened: opening a named pipe would wait for a writer.
        struct stat info {};
        if (::stat(name.bytes().constData(), &info) != 0) return OpenFailed(shown, errno);
        if (S_ISDIR(info.st_mode)) return StoreResult::IsFolder(shown);
        if (!S_ISREG(info.st_mode) && streams == Streams::Refuse)
            return StoreResult::NotAFile(shown, KindOfFile(info.st_mode));
        // Without waiting, should it have become a pipe since.
        descriptor = ::open(name.bytes().constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (descriptor < 0) return OpenFailed(shown, errno);
    }
    const bool owned = !name.isStream();
    const auto closeOwned = [&] {
        if (owned) ::close(descriptor);
    };

    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        const int error = errno;
        closeOwned();
        return StoreResult::CannotOpen(shown, error);
    }
    if (S_ISDIR(info.st_mode)) {
        closeOwned();
        return StoreResult::IsFolder(shown);
    }
    if (!S_ISREG(info.st_mode) && streams == Streams::Refuse) {
        closeOwned();
        return StoreResult::NotAFile(shown, KindOfFile(info.st_mode));
    }
    // A stream is read as it comes. A named pipe opened while no program writes to it reads
    // as empty at once, rather than waiting for a writer that may never come.
    if (owned) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);

    // A regular file that says it is empty may be one of the system's (/proc) whose size is
    // only known by reading it.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        isFile_ = file_.open(descriptor, QIODevice::ReadOnly,
                             owned ? QFileDevice::AutoCloseHandle : QFileDevice::DontCloseHandle);
        if (!isFile_) {
            closeOwned();
            return StoreResult::CannotOpen(shown, EBADF);
        }
        return {};
    }
    StoreResult read = ReadAsStream(descriptor, shown, streamBound, S_ISFIFO(info.st_mode));
    closeOwned();
    return read;
}

StoreResult PictureSource::ReadAsStream(int descriptor, const QString& shown, qint64 bound,
                                        bool namedPipe) {
    StreamRead read = ReadStream(descriptor, bound, kHeadBytes, LooksLikeAPicture);
    switch (read.end) {
        case StreamEnd::Complete:
            break;
        case StreamEnd::TooLong:
            return StoreResult::StreamTooLong(shown, bound);
        case StreamEnd::Refused:
            return StoreResult::NotAPicture(shown);
        case StreamEnd::Failed:
            return StoreResult::ReadFailed(shown, SystemReason(read.error));
    }
    if (read.bytes.isEmpty())
        return namedPipe ? StoreResult::PipeWithoutWriter(shown) : StoreResult::Empty(shown);
    bytes_ = std::move(read.bytes);
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    return {};
}

}  // namespace zarvik
