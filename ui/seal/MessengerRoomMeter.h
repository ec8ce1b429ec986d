// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <cstddef>
#include <optional>

namespace zarvik {

// What this picture in particular carries for messengers (commands::MessengerRoom of it),
// measured on a worker thread: a large picture takes a plain JPEG's time at each of the
// writer's qualities, which no keystroke or click may wait for. One measurement runs at a
// time; a picture or size asked for meanwhile is measured next, and only the latest one
// asked for.
class MessengerRoomMeter : public QObject {
    Q_OBJECT

  public:
    MessengerRoomMeter();
    ~MessengerRoomMeter() override;

    // The bytes of `picture` written at `longSide`, when measured; none while it is being
    // measured, and the measurement starts if it has not.
    std::optional<std::size_t> Room(const QImage& picture, int longSide);

  Q_SIGNALS:
    // A measurement ended: Room() may have its figure now.
    void measured();

  private:
    struct Key {
        qint64 picture = 0;  // QImage::cacheKey(), which changes with each change of pixels
        int longSide = 0;
        bool operator==(const Key&) const = default;
    };
    struct Asked {
        QImage picture;  // shared, not copied: a write to the store's picture detaches it
        Key key;
    };
    void Start(Asked asked);
    void Finished();

    QFutureWatcher<std::size_t> watcher_;
    std::optional<Key> running_;
    std::optional<Asked> next_;
    std::optional<Key> measuredKey_;
    std::size_t measuredBytes_ = 0;
};

}  // namespace zarvik
