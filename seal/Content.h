// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarvik::seal {

enum class ContentKind { Text, File };

// What a seal holds: a text in any script, or a file's base name and bytes.
struct Content {
    ContentKind kind = ContentKind::Text;
    std::string name;   // a file's base name as UTF-8; empty for a text
    std::string bytes;  // the text as UTF-8, or the file's bytes

    static Content Text(std::string utf8) { return {ContentKind::Text, {}, std::move(utf8)}; }
    static Content File(std::string name, std::string bytes) {
        return {ContentKind::File, std::move(name), std::move(bytes)};
    }
    friend bool operator==(const Content&, const Content&) = default;
};

// A stored name is a base name the reader can write in the current folder and nowhere else.
inline constexpr std::size_t kMaxNameBytes = 255;
// The most content a seal holds, and so the most a reader ever allocates for one.
inline constexpr std::size_t kMaxContentBytes = std::size_t{256} << 20;

// Why `name` cannot be a stored file name, in words ("it holds a \"/\""); empty when it can.
std::string NameProblem(std::string_view name);

}  // namespace zarvik::seal
