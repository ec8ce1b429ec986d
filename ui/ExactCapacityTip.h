// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "StepSequence.h"

namespace zarvik {

// The estimate label's tooltip: how many characters fit exactly for a password and a level,
// from a count of the pixels the password's walk visits. That count depends on the picture's
// width and height and the password's strides alone, so it is made once per password and
// picture size and kept for every level and every hover. A count that takes longer than a
// frame goes on in a thread of its own, which reads nothing but those numbers; meanwhile the
// tooltip says "counting…", and `counted()` tells when the figure is there.
class ExactCapacityTip : public QObject {
    Q_OBJECT

  public:
    // How long the window waits for a count before it says "counting…": about one frame.
    static constexpr int kFrameMilliseconds = 16;

    explicit ExactCapacityTip(QObject* parent = nullptr);
    // Stops a count that still runs, and waits for its thread.
    ~ExactCapacityTip() override;
    ExactCapacityTip(const ExactCapacityTip&) = delete;
    ExactCapacityTip& operator=(const ExactCapacityTip&) = delete;

    // How the figure is said, or its want of a password (none): the caption "Exact Max
    // Chars", unless the window speaks of something else, such as a seal's bytes.
    using Words = std::function<QString(std::optional<std::int64_t> chars)>;
    static QString CaptionWords(std::optional<std::int64_t> chars);

    // The tooltip for `password` (Windows-1252 codes) at `level` on a `width` x `height`
    // picture; starts the count when this password and size have none yet.
    QString Text(const std::string& password, int level, int width, int height,
                 const Words& words = CaptionWords);

    // The pixels the walk visits, waiting for the count however long it takes.
    std::int64_t Visited(const std::string& password, int width, int height);

    // Lets go of the password, so that nothing of it stays once the box is empty.
    void Forget();

    // How many counts were started since the tip was made.
    int counts() const { return counts_; }

  Q_SIGNALS:
    // A count that went on in its own thread has its figure: the tooltip may say it now.
    void counted();

  private:
    struct Key {
        StepSequence steps;
        int width = 0;
        int height = 0;
        bool operator==(const Key& other) const {
            return steps.strides() == other.steps.strides() && width == other.width &&
                   height == other.height;
        }
    };

    // Makes sure the count for `key` is known or under way.
    void Want(const Key& key);
    // Takes the figure of the count under way if it is there within `wait`.
    void Collect(std::chrono::milliseconds wait);
    void Stop();

    std::optional<Key> key_;
    std::optional<std::int64_t> visited_;
    std::future<std::optional<std::int64_t>> pending_;
    std::jthread worker_;
    int counts_ = 0;
};

}  // namespace zarvik
