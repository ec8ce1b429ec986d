// SPDX-License-Identifier: GPL-3.0-or-later
#include "SealFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "FileName.h"
#include "ReplacingFile.h"
#include "StoreResult.h"
#include "StreamBytes.h"
#include "SystemReason.h"
#include "Wipe.h"

namespace zarvik {
namespace {

// Why `info` is not a file the window reads; empty when it is one.
QString NotAFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return QStringLiteral("it is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is %1, not a regular file").arg(KindOfFile(info.st_mode));
    return {};
}

}  // namespace

QString QuotedPath(const QString& path) {
    return QChar(u'"') + FileName(path).shown() + QChar(u'"');
}

FileBytes ReadRegularFile(const QString& path, std::size_t bound) {
    const FileName name(path);
    FileBytes out;
    // Looked at before it is opened: opening a named pipe would wait for a writer.
    struct stat info {};
    if (::stat(name.bytes().constData(), &info) != 0) {
        out.problem = SystemReason(errno);
        return out;
    }
    if (out.problem = NotAFile(info); !out.problem.isEmpty()) return out;
    // Without waiting, should it have become a pipe since.
    const char* bytes = name.bytes().constData();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system's open() takes a mode so
    const int descriptor = ::open(bytes, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        out.problem = SystemReason(errno);
        return out;
    }
    const bool looked = ::fstat(descriptor, &info) == 0;
    out.problem = looked ? NotAFile(info) : SystemReason(errno);
    if (!out.problem.isEmpty()) {
        ::close(descriptor);
        return out;
    }
    // Read to its end rather than by its size: the system's own files say 0 however much
    // they hold.
    StreamRead read = ReadStream(descriptor, static_cast<qint64>(bound));
    ::close(descriptor);
    switch (read.end) {
        case StreamEnd::Complete:
            out.bytes.assign(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size()));
            Wipe(read.bytes);
            break;
        case StreamEnd::TooLong:
            out.problem = QStringLiteral("it is larger than %1 bytes")
                              .arg(GroupedNumber(static_cast<qint64>(bound)));
            break;
        case StreamEnd::Refused:
        case StreamEnd::Failed:
            out.problem = SystemReason(read.error != 0 ? read.error : EIO);
            break;
    }
    return out;
}

QString WriteFileChecked(const QString& path, std::string_view bytes) {
    ReplacingFile file;
    if (const StoreResult opened = file.Open(FileName(path)); !opened.ok()) return opened.message();
    // In pieces: a device's write may take less than it is given.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const auto piece = static_cast<qint64>(std::min(kPiece, bytes.size() - at));
        if (file.device().write(bytes.data() + at, piece) != piece)
            return file.WriteFailed().message();
    }
    if (const StoreResult committed = file.Commit(); !committed.ok()) return committed.message();

    // Only what is on the disk counts.
    FileBytes back = ReadRegularFile(path, bytes.size() + 1);
    const bool same = back.problem.isEmpty() && back.bytes == bytes;
    Wipe(back.bytes);
    if (!same) {
        const QString why = back.problem.isEmpty() ? QStringLiteral("other bytes") : back.problem;
        return QStringLiteral(
                   "Saved %1, but reading it back found %2: the file does not hold "
                   "the message exactly. Save it again, to another disk if you can.")
            .arg(QuotedPath(path), why);
    }
    return {};
}

}  // namespace zarvik
