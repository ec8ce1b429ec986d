#pragma once

#include <QByteArray>
#include <memory>

#include "DescriptorDevice.h"
#include "FileName.h"
#include "FileResult.h"
#include "UniqueFd.h"

namespace zarvik {

// A new file written beside the one it replaces, put in its place only once it is whole, so
// that a failure at any point leaves the old file exactly as it was and no temporary file
// behind. It works on the name's bytes (QSaveFile takes names as text, which cannot spell
// every name a file may have), and it never replaces anything but a regular file: renaming
// over a device or a named pipe would destroy it.
class ReplacingFile {
  public:
    ReplacingFile() = default;
    // Removes the temporary file unless Commit() succeeded.
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // NotAFile when something else than a regular file is there.
    FileResult Open(const FileName& name);
    // Valid after a successful Open().
    DescriptorDevice& device() { return *device_; }
    // Reports a failed write, taking the error from the device.
    FileResult WriteFailed();
    // Makes the data durable, then puts the file in place.
    FileResult Commit();

  private:
    void Discard();

    QByteArray target_;
    QByteArray temporary_;
    UniqueFd descriptor_;
    std::unique_ptr<DescriptorDevice> device_;
};

}  // namespace zarvik
