// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QIODevice>
#include <functional>

namespace zarvik {

// An open file, read through this device, that tells a progress bar how far the reading
// has got: a picture of hundreds of megapixels takes seconds to load, longer than anything
// the engine does with it. Reads go straight to the file, without a buffer in between.
class ProgressFile final : public QIODevice {
  public:
    // Called after each read with the file's position; it decides whether the bar moves.
    using Reached = std::function<void(qint64 position)>;

    // `file` must be open for reading and outlive this device.
    ProgressFile(QFile& file, Reached reached);

    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override;

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

  private:
    QFile& file_;
    Reached reached_;
};

}  // namespace zarvik
