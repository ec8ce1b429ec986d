#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include "FileName.h"
#include "StoreResult.h"

namespace zarvik {

// Whether a load may read what is not a regular file. The window never does: a named pipe
// without a writer would freeze it, and a device can go on for ever. The command line reads
// pipes, process substitutions and its standard input as streams, up to a bound.
enum class Streams { Refuse, Read };

// A picture file opened for the decoder: a regular file, read where it lies, or the bytes of
// a stream, read whole up to a bound. Every loader opens its file here, so that the window
// and the command line give the same reasons.
class PictureSource {
  public:
    PictureSource() = default;
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // `streamBound` is the most bytes a stream may have: what the largest picture within the
    // pixel limit can take.
    StoreResult Open(const FileName& name, Streams streams, qint64 streamBound);

    // Valid after a successful Open(): the file, or a buffer over the stream's bytes.
    QIODevice& device() { return isFile_ ? static_cast<QIODevice&>(file_) : buffer_; }
    // A regular file, whose size is known before reading.
    bool isFile() const { return isFile_; }
    QFile& file() { return file_; }

  private:
    StoreResult ReadAsStream(int descriptor, const QString& shown, qint64 bound, bool namedPipe);

    QFile file_;
    QByteArray bytes_;
    QBuffer buffer_;
    bool isFile_ = false;
};

}  // namespace zarvik
