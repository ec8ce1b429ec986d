// SPDX-License-Identifier: GPL-3.0-or-later
// This picture's bytes that survive messengers, measured away from the window's thread.
#include "MessengerRoomMeter.h"

#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <utility>

#include "Capacity.h"
#include "QtEngine.h"

namespace zarvik {

MessengerRoomMeter::MessengerRoomMeter() {
    connect(&watcher_, &QFutureWatcherBase::finished, this, &MessengerRoomMeter::Finished);
}

// A measurement still running ends on its own: the pool keeps its picture until then, and
// nobody hears of its figure.
MessengerRoomMeter::~MessengerRoomMeter() = default;

std::optional<std::size_t> MessengerRoomMeter::Room(const QImage& picture, int longSide) {
    const Key key{picture.cacheKey(), longSide};
    if (measuredKey_ == key) return measuredBytes_;
    if (running_ == key) {
        next_.reset();
    } else if (running_) {
        next_ = Asked{picture, key};
    } else {
        Start(Asked{picture, key});
    }
    return std::nullopt;
}

void MessengerRoomMeter::Start(Asked asked) {
    running_ = asked.key;
    auto promise = std::make_shared<QPromise<std::size_t>>();
    watcher_.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, picture = std::move(asked.picture), longSide = asked.key.longSide] {
            // Short of memory for the measurement, say, the label keeps the size's figure,
            // which writing checks as it does any.
            std::size_t bytes = 0;
            try {
                bytes = commands::MessengerRoom(ReadOnlyRasterOf(picture), longSide);
            } catch (const std::exception&) {
                bytes = commands::MessengerRoom(picture.width(), picture.height(), longSide);
            }
            promise->addResult(bytes);
            promise->finish();
        });
}

void MessengerRoomMeter::Finished() {
    const std::optional<Key> ran = std::exchange(running_, std::nullopt);
    // A pool that shut down before running it leaves no figure: the label keeps the size's.
    if (watcher_.future().resultCount() > 0) {
        measuredKey_ = ran;
        measuredBytes_ = watcher_.result();
    }
    if (next_) Start(*std::exchange(next_, std::nullopt));
    Q_EMIT measured();
}

}  // namespace zarvik
