// SPDX-License-Identifier: GPL-3.0-or-later
// The one opener of files to read: regular files and streams, never waiting on a node.
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "StandardStreams.h"
#include "StreamBytes.h"

namespace zarvik {

namespace {

// What a name may be opened as: a folder never, a stream only when streams are read.
bool Readable(mode_t mode, Streams streams) {
    if (S_ISREG(mode)) return true;
    return streams == Streams::Read && (S_ISFIFO(mode) || S_ISCHR(mode));
}

}  // namespace

InputFile::InputFile(InputFile&& other) noexcept { *this = std::move(other); }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    owned_ = std::move(other.owned_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    named_ = std::exchange(other.named_, false);
    mode_ = std::exchange(other.mode_, 0);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

FileResult InputFile::Refuse(FileResult why) {
    *this = InputFile();
    return why;
}

FileResult InputFile::Open(const FileName& name, Streams streams) {
    *this = InputFile();
    const bool readStreams = streams == Streams::Read;
    struct stat info {};
    if (name.isStream()) {
        // It reads as empty: /dev/null stands in for it.
        if (StandardStreamWasClosed(name.descriptor()))
            return Refuse(FileResult::Closed(name.descriptor()));
        if (::fstat(name.descriptor(), &info) != 0) return Refuse(FileResult::FromError(errno));
        if (S_ISDIR(info.st_mode) || (!S_ISREG(info.st_mode) && !readStreams))
            return Refuse(FileResult::WrongKind(info.st_mode));
        descriptor_ = name.descriptor();
    } else {
        const char* path = name.bytes().constData();
        if (::stat(path, &info) != 0) return Refuse(FileResult::FromError(errno, name));
        if (!Readable(info.st_mode, streams))
            return Refuse(FileResult::WrongKind(info.st_mode, readStreams));
        // Without waiting, should it have become a named pipe since.
        owned_.reset(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!owned_.valid()) return Refuse(FileResult::FromError(errno));
        if (::fstat(owned_.get(), &info) != 0) return Refuse(FileResult::FromError(errno));
        if (!Readable(info.st_mode, streams))
            return Refuse(FileResult::WrongKind(info.st_mode, readStreams));
        // From here on reads wait for data. A named pipe without a writer still reads as
        // empty at once, rather than waiting for a writer that may never come.
        const int flags = ::fcntl(owned_.get(), F_GETFL);
        if (flags < 0 || ::fcntl(owned_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            return Refuse(FileResult::FromError(errno));
        descriptor_ = owned_.get();
        named_ = true;
    }
    mode_ = info.st_mode;
    size_ = info.st_size;
    return {};
}

bool InputFile::isRegular() const { return descriptor_ >= 0 && S_ISREG(mode_); }

bool InputFile::isPipe() const { return descriptor_ >= 0 && S_ISFIFO(mode_); }

InputBytes InputFile::Nothing() const {
    if (named_ && isPipe()) return {{}, FileResult::NoWriter()};
    return {};
}

bool InputFile::OpenAsQFile(QFile& file, QIODevice::OpenMode mode) const {
    return file.open(descriptor_, mode | QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
}

ReadAtPlace InputFile::ReadAt(qint64 offset, std::span<unsigned char> buffer) const {
    qint64 had = 0;
    const auto wanted = static_cast<qint64>(buffer.size());
    while (had < wanted) {
        const ssize_t got = ::pread(descriptor_, buffer.data() + had,
                                    static_cast<size_t>(wanted - had), offset + had);
        const int error = errno;
        if (got < 0 && error == EINTR) continue;
        if (got < 0) return {had, FileResult::FromError(error)};
        if (got == 0) break;
        had += got;
    }
    return {had, {}};
}

InputBytes InputFile::ReadAll(qint64 bound) {
    StreamRead read = ReadStream(descriptor_, bound);
    switch (read.end) {
        case StreamEnd::Complete:
        case StreamEnd::Refused:
            break;
        case StreamEnd::TooLong:
            return {{}, FileResult::TooLong(bound)};
        case StreamEnd::Failed:
            return {{}, FileResult::FromError(read.error)};
    }
    if (read.bytes.isEmpty()) return Nothing();
    return {std::move(read.bytes), {}};
}

InputBytes InputFile::ReadLine(qint64 bound) {
    QByteArray line(bound + 1, Qt::Uninitialized);
    const LineRead read = ReadLineInto({line.data(), static_cast<std::size_t>(line.size())});
    if (!read.result.ok() || read.length == 0) return {{}, read.result};
    line.truncate(read.length);
    return {std::move(line), {}};
}

LineRead InputFile::ReadLineInto(std::span<char> buffer) {
    constexpr qint64 kPieceBytes = 4096;
    const auto bound = static_cast<qint64>(buffer.size()) - 1;
    qint64 had = 0;
    for (;;) {
        // One byte past the bound tells a line that ends there from one that goes on.
        const qint64 room = std::min(kPieceBytes, bound + 1 - had);
        if (room <= 0) break;
        const ssize_t got = ::read(descriptor_, buffer.data() + had, static_cast<size_t>(room));
        const int error = errno;
        if (got < 0 && error == EINTR) continue;
        if (got < 0) return {0, FileResult::FromError(error)};
        if (got == 0) break;
        const char* piece = buffer.data() + had;
        had += got;
        if (const char* end = std::find(piece, piece + got, '\n'); end != piece + got) {
            had = end + 1 - buffer.data();
            break;
        }
    }
    if (had > bound) return {0, FileResult::LineTooLong(bound)};
    if (had == 0) return {0, Nothing().result};
    return {had, {}};
}

InputBytes ReadBounded(const FileName& name, Streams streams, qint64 bound) {
    InputFile input;
    if (FileResult opened = input.Open(name, streams); !opened.ok()) return {{}, opened};
    if (input.isRegular() && input.size() > bound) return {{}, FileResult::TooLong(bound)};
    return input.ReadAll(bound);
}

}  // namespace zarvik
