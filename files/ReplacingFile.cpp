#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zarvik {

namespace {

// The folder part of a path, with its slash ("" for a bare name).
QByteArray FolderOf(const QByteArray& path) { return path.left(path.lastIndexOf('/') + 1); }

// A symbolic link is followed, so that the file it names is replaced and the link stays.
QByteArray Resolved(const QByteArray& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) != nullptr ? QByteArray(resolved) : path;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
    device_.reset();
    descriptor_.reset();
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
}

FileResult ReplacingFile::Open(const FileName& name) {
    target_ = name.bytes();
    struct stat old {};
    const bool exists = ::stat(target_.constData(), &old) == 0;
    if (!exists && errno != ENOENT) return FileResult::FromError(errno);
    if (exists) {
        if (!S_ISREG(old.st_mode)) return FileResult::WrongKind(old.st_mode);
        target_ = Resolved(target_);
    }

    // A short name of our own: the target's name with a suffix could pass the longest name
    // the folder allows. 0666 lets the umask decide, as for any new file.
    for (int attempt = 0; !descriptor_.valid(); ++attempt) {
        temporary_ = FolderOf(target_) + ".zarvik-" +
                     QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        descriptor_.reset(
            ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!descriptor_.valid() && (errno != EEXIST || attempt > 16)) {
            const int error = errno;
            temporary_.clear();
            return FileResult::InFolder(error, FileName::FromBytes(FolderOf(target_)));
        }
    }
    // The replacement keeps the old file's rights and, where allowed, its owner.
    if (exists) {
        ::fchmod(descriptor_.get(), old.st_mode & 07777);
        [[maybe_unused]] const int kept = ::fchown(descriptor_.get(), old.st_uid, old.st_gid);
    }
    device_ = std::make_unique<DescriptorDevice>(descriptor_.get());
    return {};
}

FileResult ReplacingFile::WriteFailed() {
    const int error = device_ != nullptr && device_->error() != 0 ? device_->error() : EIO;
    Discard();
    return FileResult::FromError(error);
}

FileResult ReplacingFile::Commit() {
    // Some file systems tell of a full disk only when the data goes out; close() is asked
    // too, so the descriptor is taken from its owner.
    if (::fsync(descriptor_.get()) != 0 || ::close(descriptor_.release()) != 0) {
        const int error = errno;
        Discard();
        return FileResult::FromError(error);
    }
    // Looked at once more: it may have become a device or a pipe while the data was written.
    if (struct stat now{}; ::stat(target_.constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
        Discard();
        return FileResult::WrongKind(now.st_mode);
    }
    if (::rename(temporary_.constData(), target_.constData()) != 0) {
        const int error = errno;
        Discard();
        return FileResult::FromError(error);
    }
    temporary_.clear();
    device_.reset();
    return {};
}

}  // namespace zarvik
