// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <utility>

namespace zarvik {

// An open file descriptor that closes itself: every way out of a function that opened a
// file closes it once, and none can forget to.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int descriptor) : descriptor_(descriptor) {}
    ~UniqueFd() { reset(); }

    UniqueFd(UniqueFd&& other) noexcept : descriptor_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    // -1 while it holds none.
    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }

    // Gives the descriptor up without closing it, for a caller that closes it itself (and
    // wants to know whether the close failed).
    int release() { return std::exchange(descriptor_, -1); }

    // Closes what it held and takes `descriptor` instead.
    void reset(int descriptor = -1) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = descriptor;
    }

  private:
    int descriptor_ = -1;
};

}  // namespace zarvik
