// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "StoreResult.h"
#include "StreamBytes.h"

namespace zarvik {

// Watches a picture's bytes as a stream brings them, so that the stream is read only as far
// as its picture can reach: a PNG is followed chunk by chunk and refused as soon as its bytes
// stop being PNG or go past what its pixels can take, and reading stops at its end; a BMP is
// read as far as its headers say; any other format up to what its claimed size could take.
// Without this, a stream would be read to the bound of the largest picture before a decoder
// saw any of it.
class PictureStreamWatch {
  public:
    // `shown` names the stream in messages; `bound` is the most any stream may have.
    PictureStreamWatch(QString shown, qint64 bound) : shown_(std::move(shown)), bound_(bound) {}

    StreamVerdict operator()(const QByteArray& soFar, bool ended);

    // Why the stream was refused, after a Refuse.
    const StoreResult& refusal() const { return refusal_; }

  private:
    enum class Shape { Unknown, Png, Bmp, Other };

    StreamVerdict Recognise(const QByteArray& soFar, bool ended);
    StreamVerdict FollowPng(const QByteArray& soFar);
    StreamVerdict Refuse(StoreResult why);
    // The most bytes that a file of `pixels` pixels can take, and what to say past them.
    StreamVerdict Within(const QByteArray& soFar, qint64 most);

    QString shown_;
    qint64 bound_;
    Shape shape_ = Shape::Unknown;
    StoreResult refusal_;
    qint64 most_ = -1;  // the most bytes the picture can take, once known
    qint64 width_ = 0;
    qint64 height_ = 0;
    qint64 nextChunk_ = 8;  // a PNG's next chunk, after the signature
};

}  // namespace zarvik
