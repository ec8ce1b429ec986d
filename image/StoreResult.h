#pragma once

#include <QString>

namespace zarvik {

// The outcome of loading or saving a picture file. Failures are expected events (a damaged
// file, a full disk), so they come back as values for the window to show, never as exceptions.
class [[nodiscard]] StoreResult {
  public:
    enum class Kind {
        Ok,
        NoPicture,    // nothing loaded yet, so nothing to save
        NotFound,     // no file at that path
        Unreadable,   // the file exists but cannot be opened or read (rights, a folder)
        Truncated,    // the file ends before its pixel data does
        Undecodable,  // not a picture format that can be read, or damaged data
        TooLarge,     // more pixels than the limit, or more than memory holds
        NotWritable,  // the file could not be written; an existing one is unchanged
        NotVerified,  // the file was written, but reading it back does not give the picture
    };

    StoreResult() = default;

    bool ok() const { return kind_ == Kind::Ok; }
    Kind kind() const { return kind_; }
    // Plain words for the user that name the file and the reason; empty when ok().
    const QString& message() const { return message_; }

    // Every message the store can give is made here, so that they read alike.
    static StoreResult NotFound(const QString& path);
    static StoreResult IsFolder(const QString& path);
    static StoreResult CannotOpen(const QString& path, const QString& reason);
    static StoreResult ReadFailed(const QString& path, const QString& reason);
    static StoreResult Empty(const QString& path);
    static StoreResult Truncated(const QString& path, qint64 bytesNeeded, qint64 bytesPresent);
    static StoreResult NotAPicture(const QString& path);
    // `reason` may be empty when the decoder gives none worth showing.
    static StoreResult Damaged(const QString& path, const QString& reason);
    static StoreResult TooLarge(const QString& path, qint64 width, qint64 height, qint64 maxPixels);
    static StoreResult NoMemory(const QString& path, qint64 width, qint64 height);
    static StoreResult NoPicture(const QString& path);
    static StoreResult CannotWrite(const QString& path, const QString& reason);
    static StoreResult NotVerified(const QString& path, const QString& reason);

  private:
    StoreResult(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}

    Kind kind_ = Kind::Ok;
    QString message_;
};

}  // namespace zarvik
