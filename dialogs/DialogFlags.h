// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The flag bits of the open/save request record, numbered as the platform's common dialogs
// number them, so that an options word means the same here as there.
namespace zarvik::dialog_flags {

inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kOverwritePrompt = 0x2;
inline constexpr std::uint32_t kHideReadOnly = 0x4;
inline constexpr std::uint32_t kNoChangeDir = 0x8;
inline constexpr std::uint32_t kNoValidate = 0x100;
inline constexpr std::uint32_t kAllowMultiSelect = 0x200;
inline constexpr std::uint32_t kPathMustExist = 0x800;
inline constexpr std::uint32_t kFileMustExist = 0x1000;
inline constexpr std::uint32_t kCreatePrompt = 0x2000;
inline constexpr std::uint32_t kShareAware = 0x4000;
inline constexpr std::uint32_t kNoTestFileCreate = 0x10000;
inline constexpr std::uint32_t kNoNetworkButton = 0x20000;
inline constexpr std::uint32_t kNoDereferenceLinks = 0x100000;

}  // namespace zarvik::dialog_flags
