#include "Twips.h"

#include <QScreen>
#include <QtMath>

namespace zarvik {

Twips Twips::ForScreen(const QScreen* screen) {
    if (screen == nullptr) return {15.0, 15.0};
    return {1440.0 / screen->logicalDotsPerInchX(), 1440.0 / screen->logicalDotsPerInchY()};
}

int Twips::ToPixelsX(int twips) const { return qRound(twips / perPixelX_); }
int Twips::ToPixelsY(int twips) const { return qRound(twips / perPixelY_); }

QRect Twips::ToPixels(int left, int top, int width, int height) const {
    return {ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), ToPixelsY(height)};
}

}  // namespace zarvik
