// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace zarvik {

// A copy that nothing reads soon, such as the payload kept in the engine's state while its
// bits go into the picture. An ordinary store first reads the target's cache line from
// memory, only to overwrite it, and that read is as dear as the copy's own: streaming
// stores, which bypass the cache, skip it. They are used only for whole 64-byte lines of
// the target: a line written in part by one call and in part by the next is written by
// ordinary stores both times, as a streaming store of part of a line costs the memory a
// read and a write of its own.
//
// Streaming stores are weakly ordered with respect to other stores. This thread reads the
// copy as it would any other, but before another thread may, EndStreaming() must run.
void StreamingCopy(void* to, const void* from, std::size_t bytes);

// Orders the streaming stores made so far before any store that follows.
void EndStreaming();

}  // namespace zarvik
