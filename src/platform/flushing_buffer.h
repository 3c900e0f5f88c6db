// A fixed buffer in front of a byte sink: bytes collect until the buffer is full, which
// hands them on in one write. After a failed write nothing more is written or kept: the
// output has ended, and the program goes on without it.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/byte_sink.h"

namespace platform {

// kSlack bytes past the capacity let a writer copy pieces of a fixed size whose unused end
// falls beyond the pending bytes (see Storage).
template <std::size_t kCapacity, std::size_t kSlack = 0>
class FlushingBuffer {
 public:
  static constexpr std::size_t kSize = kCapacity;

  constexpr FlushingBuffer() = default;
  constexpr explicit FlushingBuffer(ByteSink sink) : sink_(sink) {}

  // Appends the bytes; whenever the buffer is full and bytes remain, it is flushed first.
  void Append(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0 && !failed_) {
      if (count_ == kCapacity) Flush();
      const std::size_t room = kCapacity - count_;
      const std::size_t n = size < room ? size : room;
      std::memcpy(bytes_ + count_, bytes, n);
      count_ += n;
      bytes += n;
      size -= n;
    }
  }

  // Hands the pending bytes to the sink, unless a write has failed before; empty afterwards.
  void Flush() {
    if (count_ > 0 && !failed_) failed_ = !sink_.Write(bytes_, count_);
    count_ = 0;
  }

  // Drops the pending bytes and starts a new output (after a failure too).
  void Restart() {
    count_ = 0;
    failed_ = false;
  }

  bool Failed() const { return failed_; }
  std::size_t Count() const { return count_; }

  // For a writer that fills the buffer itself: the start of the storage (kCapacity + kSlack
  // bytes) and the count of pending bytes it has placed there.
  char* Storage() { return bytes_; }
  void SetCount(std::size_t count) { count_ = count; }

 private:
  ByteSink sink_;
  std::size_t count_ = 0;
  bool failed_ = false;
  // After the counters, so that a short run touches only the start of the object.
  char bytes_[kCapacity + kSlack] = {};
};

}  // namespace platform
