#include "BitChunks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

namespace zarvik {
namespace {

// For a level that divides 8: the chunks of each byte value, 8 / level of them.
template <int Level>
constexpr auto MakeSpreadTable() {
    constexpr int kPerByte = 8 / Level;
    std::array<std::array<std::uint32_t, kPerByte>, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int k = 0; k < kPerByte; ++k)
            table[byte][k] =
                (static_cast<std::uint32_t>(byte) >> (8 - Level * (k + 1))) & ((1u << Level) - 1);
    return table;
}

constexpr auto kSpread1 = MakeSpreadTable<1>();
constexpr auto kSpread2 = MakeSpreadTable<2>();
constexpr auto kSpread4 = MakeSpreadTable<4>();

template <class Table>
void Spread(const Table& table, const unsigned char* bytes, std::int64_t count,
            std::uint32_t* out) {
    constexpr std::size_t kPerByte = std::tuple_size_v<typename Table::value_type>;
    for (std::int64_t b = 0; b < count; ++b)
        std::memcpy(out + b * static_cast<std::int64_t>(kPerByte), table[bytes[b]].data(),
                    sizeof(table[0]));
}

// Joins 8 / Level chunks into each byte.
template <int Level>
void Gather(const std::uint32_t* chunks, std::int64_t bytes, unsigned char* out) {
    constexpr int kPerByte = 8 / Level;
    for (std::int64_t b = 0; b < bytes; ++b) {
        std::uint32_t value = 0;
        for (int k = 0; k < kPerByte; ++k) value = (value << Level) | chunks[b * kPerByte + k];
        out[b] = static_cast<unsigned char>(value);
    }
}

}  // namespace

std::uint32_t ChunkCutter::TakeAny() {
    // Up to 24 bits from any bit position: at most four bytes are involved.
    const auto first = static_cast<std::size_t>(position_ >> 3);
    std::uint64_t window = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t at = first + i;
        window = (window << 8) | (at < bytes_.size() ? static_cast<unsigned char>(bytes_[at]) : 0u);
    }
    const int skip = static_cast<int>(position_ & 7);
    position_ += level_;
    return static_cast<std::uint32_t>((window >> (40 - skip - level_)) & ((1u << level_) - 1));
}

void ChunkCutter::Cut(std::uint32_t* out, std::int64_t count) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
    const auto size = static_cast<std::int64_t>(bytes_.size());
    // A local position lets the loops keep it in a register: `out` could alias a member.
    std::int64_t position = position_;
    if (8 % level_ == 0 && (position & 7) == 0) {
        const int perByte = 8 / level_;
        const std::int64_t start = position >> 3;
        const std::int64_t whole =
            std::min<std::int64_t>(count / perByte, std::max<std::int64_t>(size - start, 0));
        switch (level_) {
            case 1:
                Spread(kSpread1, data + start, whole, out);
                break;
            case 2:
                Spread(kSpread2, data + start, whole, out);
                break;
            case 4:
                Spread(kSpread4, data + start, whole, out);
                break;
            default:
                for (std::int64_t b = 0; b < whole; ++b) out[b] = data[start + b];
        }
        position += whole * 8;
        out += whole * perByte;
        count -= whole * perByte;
    } else if (level_ % 8 == 0 && (position & 7) == 0) {
        // Whole bytes per pixel: read four big-endian bytes and keep the leading ones.
        const int shift = 32 - level_;
        const std::int64_t width = level_ / 8;
        const std::int64_t room = size - (position >> 3) - 4;
        const std::int64_t fits = room < 0 ? 0 : room / width + 1;
        const std::int64_t n = std::min(count, fits);
        const unsigned char* from = data + (position >> 3);
        for (std::int64_t i = 0; i < n; ++i) {
            std::uint32_t word = 0;
            std::memcpy(&word, from + i * width, sizeof word);
            out[i] = __builtin_bswap32(word) >> shift;
        }
        position += n * level_;
        out += n;
        count -= n;
    }
    // Any other level reads a 64-bit window wherever eight bytes remain.
    for (; count > 0 && (position >> 3) + 8 <= size; --count) {
        std::uint64_t window = 0;
        std::memcpy(&window, data + (position >> 3), sizeof window);
        window = __builtin_bswap64(window) << (position & 7);
        *out++ = static_cast<std::uint32_t>(window >> (64 - level_));
        position += level_;
    }
    position_ = position;
    for (; count > 0; --count) *out++ = TakeAny();
}

std::size_t ChunkJoiner::Join(const std::uint32_t* chunks, std::int64_t count, unsigned char* out) {
    std::size_t made = 0;
    if (bits_ == 0) {
        if (8 % level_ == 0) {
            const int perByte = 8 / level_;
            const std::int64_t bytes = count / perByte;
            switch (level_) {
                case 1:
                    Gather<1>(chunks, bytes, out);
                    break;
                case 2:
                    Gather<2>(chunks, bytes, out);
                    break;
                case 4:
                    Gather<4>(chunks, bytes, out);
                    break;
                default:
                    Gather<8>(chunks, bytes, out);
            }
            made = static_cast<std::size_t>(bytes);
            chunks += bytes * perByte;
            count -= bytes * perByte;
        } else if (level_ % 8 == 0) {
            // Whole bytes per pixel: store each chunk big-endian; the spare fourth byte is
            // overwritten by the next chunk, and `out` has room for the last one's.
            const auto width = static_cast<std::size_t>(level_ / 8);
            for (std::int64_t i = 0; i < count; ++i) {
                const std::uint32_t word = __builtin_bswap32(chunks[i] << (32 - level_));
                std::memcpy(out + made, &word, sizeof word);
                made += width;
            }
            return made;
        }
    }
    for (std::int64_t i = 0; i < count; ++i) {
        pending_ = (pending_ << level_) | chunks[i];
        bits_ += level_;
        while (bits_ >= 8) {
            bits_ -= 8;
            out[made++] = static_cast<unsigned char>(pending_ >> bits_);
        }
    }
    return made;
}

}  // namespace zarvik
