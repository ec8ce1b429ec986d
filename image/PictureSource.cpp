#include "PictureSource.h"

#include <QImageReader>
#include <cerrno>

#include "HeifDecoder.h"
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
    return HeifDecoder::Recognises(head) || !QImageReader::imageFormat(&buffer).isEmpty();
}

}  // namespace

StoreResult PictureSource::Open(const FileName& name, Streams streams, qint64 streamBound) {
    const QString shown = name.shown();
    if (const FileResult opened = input_.Open(name, streams); !opened.ok())
        return StoreResult::Opened(shown, opened);
    // A regular file that says it is empty may be one of the system's (/proc) whose size is
    // only known by reading it.
    if (input_.isRegular() && input_.size() > 0) {
        isFile_ =
            file_.open(input_.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        if (!isFile_) return StoreResult::CannotOpen(shown, EBADF);
        return {};
    }
    return ReadAsStream(shown, streamBound);
}

StoreResult PictureSource::ReadAsStream(const QString& shown, qint64 bound) {
    StreamRead read = ReadStream(input_.descriptor(), bound, kHeadBytes, LooksLikeAPicture);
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
    // A named pipe opened while no program writes to it reads as empty at once.
    if (read.bytes.isEmpty())
        return input_.isPipe() ? StoreResult::PipeWithoutWriter(shown) : StoreResult::Empty(shown);
    bytes_ = std::move(read.bytes);
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    return {};
}

}  // namespace zarvik
