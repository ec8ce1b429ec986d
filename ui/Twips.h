#pragma once

#include <QRect>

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

    int ToPixelsX(int twips) const;
    int ToPixelsY(int twips) const;
    QRect ToPixels(int left, int top, int width, int height) const;

  private:
    double perPixelX_;
    double perPixelY_;
};

}  // namespace zarvik
