#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "Progress.h"
#include "Raster.h"

namespace zarvik::test {

// Pixel memory as the image store keeps it: the top byte of each word is 0xFF and must
// survive every write.
struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> words;

    Picture(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), words(static_cast<std::size_t>(w) * h, fill) {}

    static Picture Random(int w, int h, std::uint32_t seed) {
        Picture p(w, h);
        std::mt19937 rng(seed);
        for (auto& word : p.words) word = 0xFF000000u | (rng() & 0xFFFFFFu);
        return p;
    }

    Raster raster() { return Raster(words.data(), width, height); }
    ColourValue at(int index) const { return static_cast<ColourValue>(words[index] & 0xFFFFFF); }
};

class RecordingProgress : public ProgressSink {
  public:
    explicit RecordingProgress(int width) : width_(width) {}
    int ProgressWidth() const override { return width_; }
    void SetProgress(double fraction) override { fractions.push_back(fraction); }
    std::vector<double> fractions;

  private:
    int width_;
};

}  // namespace zarvik::test
