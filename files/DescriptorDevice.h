// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>

namespace zarvik {

// Writes straight to an open file descriptor and keeps the system's error number, which
// QFile turns into text (and loses on the way, for a failed close).
class DescriptorDevice final : public QIODevice {
  public:
    // The descriptor stays open and belongs to the caller.
    explicit DescriptorDevice(int descriptor);

    int descriptor() const { return descriptor_; }
    // errno of the last failed write; 0 while none failed.
    int error() const { return error_; }
    // The bytes that reached the descriptor, also those of a write that failed part way.
    qint64 written() const { return written_; }

    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* /*data*/, qint64 /*maxSize*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    int descriptor_;
    int error_ = 0;
    qint64 written_ = 0;
};

}  // namespace zarvik
