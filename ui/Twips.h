// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <span>

class QScreen;

namespace zarvik {

// The window is laid out in twips (1/1440 inch); the screen turns them into pixels with
// its twips-per-pixel factors, 15 on an ordinary 96 dpi screen.
class Twips {
  public:
    Twips(double perPixelX, double perPixelY) : perPixelX_(perPixelX), perPixelY_(perPixelY) {}
    static Twips ForScreen(const QScreen* screen);

    double perPixelX() const { return perPixelX_; }
    double perPixelY() const { return perPixelY_; }

    // A control's room in the layout, in twips, and the pixels its caption needs in the font in
    // use; a length of 0 on either side leaves that direction free.
    struct Room {
        QSize twips;
        QSize needed;
    };
    // These factors, both lowered by one ratio just as far as every room needs: the layout
    // grows as a screen of more dots per inch would grow it, and nothing else changes.
    Twips Fitting(std::span<const Room> rooms) const;

    int ToPixelsX(int twips) const;
    int ToPixelsY(int twips) const;
    QRect ToPixels(int left, int top, int width, int height) const;

  private:
    double perPixelX_;
    double perPixelY_;
};

}  // namespace zarvik
