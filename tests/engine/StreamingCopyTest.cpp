// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming copy against memcpy, wherever the target starts.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "StreamingCopy.h"

namespace zarvik {
namespace {

// Lengths around one and two lines, from every place in a line: the copy must hold the
// bytes, and nothing before or after the target may change.
TEST(StreamingCopyTest, CopiesAsMemcpyFromAnyPlaceInALine) {
    std::string from(1000, '\0');
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<char>(i * 37 + 11);
    for (const std::size_t length : {0, 1, 63, 64, 65, 127, 128, 129, 200, 1000}) {
        for (std::size_t at = 0; at < 64; ++at) {
            alignas(64) char area[1200];
            std::fill(std::begin(area), std::end(area), '#');
            StreamingCopy(area + at, from.data(), length);
            EndStreaming();
            const std::string copy(area, sizeof area);
            ASSERT_EQ(copy.substr(0, at), std::string(at, '#')) << length << " at " << at;
            ASSERT_EQ(copy.substr(at, length), from.substr(0, length)) << length << " at " << at;
            ASSERT_EQ(copy.substr(at + length), std::string(sizeof area - at - length, '#'))
                << length << " at " << at;
        }
    }
}

}  // namespace
}  // namespace zarvik
