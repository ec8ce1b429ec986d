// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include "FileName.h"
#include "InputFile.h"
#include "StoreResult.h"

namespace zarvik {

// A picture file opened for the decoder: a regular file, read where it lies, or the bytes of
// a stream, read as far as its picture reaches (PictureStreamWatch), up to a bound. Every loader
// opens its file here, so that the window and the command line give the same reasons. The window
// never reads streams (`streams` Refuse): a named pipe without a writer would freeze it, and a
// device can go on for ever.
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
    StoreResult ReadAsStream(const QString& shown, qint64 bound);

    // Declared first, so that it closes the descriptor after the file has let go of it.
    InputFile input_;
    QFile file_;
    QByteArray bytes_;
    QBuffer buffer_;
    bool isFile_ = false;
};

}  // namespace zarvik
