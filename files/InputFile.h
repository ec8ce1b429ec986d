// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QFile>
#include <span>

#include "FileName.h"
#include "FileResult.h"
#include "UniqueFd.h"

namespace zarvik {

// Whether an input may be a stream as well as a regular file. The window never reads one: a
// device can go on for ever. The command line reads named pipes, pipes, process
// substitutions, terminals and its standard input as streams, up to a bound.
enum class Streams { Refuse, Read };

// How many bytes of a line were read into the caller's memory, or why none were.
struct [[nodiscard]] LineRead {
    qint64 length = 0;
    FileResult result;
};

// How many bytes a read at a place in the file gave: fewer than asked for only where the file
// ends, or when `result` says why.
struct [[nodiscard]] ReadAtPlace {
    qint64 length = 0;
    FileResult result;
};

// The bytes of a small file or stream, or why they could not be had.
struct [[nodiscard]] InputBytes {
    QByteArray bytes;
    FileResult result;
};

// A file opened for reading, by its name's bytes, or the standard input that "-" stands for.
// Every input of the program is opened here, so that all of them follow the same rules:
// opening never waits (a named pipe without a writer would wait for ever, and with it the
// window), a folder and what cannot be read as a file or a stream are refused with the
// reason in words, and the descriptor is closed on every way out.
class InputFile {
  public:
    InputFile() = default;
    // The one moved from holds nothing after.
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;

    // Opens `name`. A named file is looked at before it is opened, so that nothing that is
    // refused is ever opened (opening a device may do something), and opened without
    // waiting. Anything but a regular file is refused unless `streams` are read; a stream
    // opened by name is a named pipe or a character device (a terminal), never a block device
    // or a socket. Standard input is read as whatever the caller connected to it, and is
    // Closed when the program found it closed.
    FileResult Open(const FileName& name, Streams streams);

    // Valid after a successful Open(). Reads wait for data, as on any stream: a named pipe
    // opened while no program writes to it reads as empty at once. Standard input stays
    // open when this closes.
    int descriptor() const { return descriptor_; }
    bool isRegular() const;
    // A named pipe or a pipe, standard input included.
    bool isPipe() const;
    // The size that stat() gave; only a regular file's means anything, and the system's own
    // files (/proc) say 0 however much they hold.
    qint64 size() const { return size_; }

    // Opens `file` over the descriptor, for Qt's readers, read only and with `mode` besides;
    // the descriptor stays this one's to close. False when Qt refuses it.
    bool OpenAsQFile(QFile& file, QIODevice::OpenMode mode = {}) const;

    // The bytes of a regular file from `offset` on, into `buffer`, without moving the file's
    // place: a reader that needs only some parts of a large file fetches them one by one.
    ReadAtPlace ReadAt(qint64 offset, std::span<unsigned char> buffer) const;

    // What is left to read, to its end: at most `bound` bytes, or TooLong.
    InputBytes ReadAll(qint64 bound);
    // The first line, with its line break, or all that is left when it has none: at most
    // `bound` bytes, or LineTooLong. Stops reading at the line break.
    InputBytes ReadLine(qint64 bound);
    // The same into `buffer`, which holds a line of at most buffer.size() - 1 bytes, so that
    // a secret goes straight into memory that is wiped. What follows the line break in the
    // buffer is the caller's to wipe.
    LineRead ReadLineInto(std::span<char> buffer);

  private:
    FileResult Refuse(FileResult why);
    // Nothing came: from a named pipe that may only mean that nothing was ever written to it,
    // which is said rather than taken as an empty file.
    InputBytes Nothing() const;

    UniqueFd owned_;
    int descriptor_ = -1;
    bool named_ = false;
    mode_t mode_ = 0;
    qint64 size_ = 0;
};

// The bytes of the file or stream `name`, at most `bound` of them, or TooLong: a regular
// file that tells a larger size is refused before a byte of it is read.
InputBytes ReadBounded(const FileName& name, Streams streams, qint64 bound);

}  // namespace zarvik
