#pragma once

#include <cstdint>
#include <string_view>

namespace zarvik {

// A pixel carries `level` message bits, the first of them in the highest of its low bits.
// These two turn a byte stream into such per-pixel chunks and back. Both have a general
// path for any level and table or byte paths for the levels that divide a byte or are
// whole bytes, which is where pictures spend most of their time.

// Cuts a byte stream into chunks of `level` bits, most significant first. After the end
// of the bytes come zero bits, which is what a pixel that outlasts the payload gets. The
// bytes are not copied: they must outlive the cutter.
class ChunkCutter {
  public:
    ChunkCutter(std::string_view bytes, int level) : bytes_(bytes), level_(level) {}

    void Cut(std::uint32_t* out, std::int64_t count);

  private:
    std::uint32_t TakeAny();

    std::string_view bytes_;
    int level_;
    std::int64_t position_ = 0;  // in bits
};

// Joins chunks of `level` bits back into bytes. Bits of an unfinished byte wait for the
// next chunks.
class ChunkJoiner {
  public:
    explicit ChunkJoiner(int level) : level_(level) {}

    // Writes the bytes that `count` chunks complete to `out`; returns how many. `out` must
    // hold count * level / 8 + 4 bytes.
    std::size_t Join(const std::uint32_t* chunks, std::int64_t count, unsigned char* out);

    // The bits gathered towards the next byte: how many, and their value.
    int pendingBits() const { return bits_; }
    std::uint32_t pendingValue() const {
        return static_cast<std::uint32_t>(pending_ & ((std::uint64_t{1} << bits_) - 1));
    }

  private:
    int level_;
    std::uint64_t pending_ = 0;
    int bits_ = 0;
};

}  // namespace zarvik
