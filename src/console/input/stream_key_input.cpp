#include "console/input/stream_key_input.h"

#include <cstring>

#include "console/control_bytes.h"

namespace console {
namespace {

constexpr std::uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
// Raw UTF-16 bytes are read into the second half of the buffer: their UTF-8 form, at
// most three bytes for every two, then fits from the start of the buffer on.
constexpr std::size_t kRawStart = 256;

// The UTF-8 form of a code point (below 0x110000) at `out`; returns its length.
std::size_t Utf8Form(std::uint32_t c, std::uint8_t* out) {
  if (c < 0x80) {
    out[0] = static_cast<std::uint8_t>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<std::uint8_t>(0xC0 | c >> 6);
    out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<std::uint8_t>(0xE0 | c >> 12);
    out[1] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<std::uint8_t>(0xF0 | c >> 18);
  out[1] = static_cast<std::uint8_t>(0x80 | (c >> 12 & 0x3F));
  out[2] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
  out[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  return 4;
}

bool IsHighSurrogate(std::uint32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

bool StreamKeyInput::TakeEvent(KeyEvent& event) {
  while (begin_ < end_) {
    const std::uint8_t b = buffer_[begin_++];
    const bool lf_of_crlf = after_cr_ && b == kLineFeed;
    after_cr_ = b == kCarriageReturn;
    if (lf_of_crlf) continue;
    event = KeyEvent::Byte(b == kLineFeed ? kCarriageReturn : b);
    if (b == kCarriageReturn || b == kLineFeed) event.scan_code = kScanEnter;
    return true;
  }
  return false;
}

bool StreamKeyInput::InputArrivedAlready() {
  return begin_ < end_ || raw_end_ - raw_begin_ >= 2 || (!ended_ && platform::InputReady(handle_));
}

bool StreamKeyInput::WaitForEvents() {
  if (begin_ < end_) return true;
  if (encoding_ == Encoding::kUnknown) return ReadStart();
  if (encoding_ != Encoding::kBytes) return FillFromUtf16();
  if (ended_) return false;
  const std::size_t n = platform::ReadFromHandle(handle_, buffer_, sizeof buffer_);
  if (n == 0) {
    ended_ = true;
    return false;
  }
  begin_ = 0;
  end_ = n;
  return true;
}

bool StreamKeyInput::ReadStart() {
  std::size_t n = 0;
  // A read may stop inside a mark: more is read while the bytes so far begin one.
  for (;;) {
    const std::size_t got = platform::ReadFromHandle(handle_, buffer_ + n, sizeof buffer_ - n);
    if (got == 0) ended_ = true;
    n += got;
    const bool utf8_mark_so_far = n < sizeof kUtf8Mark && std::memcmp(buffer_, kUtf8Mark, n) == 0;
    const bool utf16_mark_so_far = n == 1 && (buffer_[0] == 0xFF || buffer_[0] == 0xFE);
    if (ended_ || !(utf8_mark_so_far || utf16_mark_so_far)) break;
  }
  encoding_ = Encoding::kBytes;
  begin_ = 0;
  end_ = n;
  if (n >= sizeof kUtf8Mark && std::memcmp(buffer_, kUtf8Mark, sizeof kUtf8Mark) == 0) {
    begin_ = sizeof kUtf8Mark;
  } else if (n >= 2 && ((buffer_[0] == 0xFF && buffer_[1] == 0xFE) ||
                        (buffer_[0] == 0xFE && buffer_[1] == 0xFF))) {
    encoding_ = buffer_[0] == 0xFF ? Encoding::kUtf16Little : Encoding::kUtf16Big;
    raw_begin_ = 2;
    raw_end_ = n;
    begin_ = end_ = 0;
    return FillFromUtf16();
  }
  return begin_ < end_ || WaitForEvents();  // a mark alone so far: the next read
}

bool StreamKeyInput::FillFromUtf16() {
  begin_ = end_ = 0;
  while (!ConvertUnits()) {
    if (ended_) return false;  // an odd byte or a lone high surrogate at the end: nothing
    // Fewer than four bytes are left: they go just before the next read's bytes.
    const std::size_t left = raw_end_ - raw_begin_;
    std::memmove(buffer_ + kRawStart - left, buffer_ + raw_begin_, left);
    const std::size_t n =
        platform::ReadFromHandle(handle_, buffer_ + kRawStart, sizeof buffer_ - kRawStart);
    if (n == 0) ended_ = true;
    raw_begin_ = kRawStart - left;
    raw_end_ = kRawStart + n;
  }
  return true;
}

bool StreamKeyInput::ConvertUnits() {
  const bool little = encoding_ == Encoding::kUtf16Little;
  const auto unit_at = [&](std::size_t i) -> std::uint32_t {
    return little ? buffer_[i] | buffer_[i + 1] << 8 : buffer_[i] << 8 | buffer_[i + 1];
  };
  const std::size_t start = end_;
  while (raw_end_ - raw_begin_ >= 2) {
    std::uint32_t c = unit_at(raw_begin_);
    std::size_t size = 2;
    if (IsHighSurrogate(c)) {
      if (raw_end_ - raw_begin_ < 4) {
        if (!ended_) break;  // its low half is still to come
      } else if (IsLowSurrogate(unit_at(raw_begin_ + 2))) {
        c = 0x10000 + ((c - 0xD800) << 10) + (unit_at(raw_begin_ + 2) - 0xDC00);
        size = 4;
      }
    }
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) c = 0xFFFD;
    std::uint8_t form[4];
    const std::size_t length = Utf8Form(c, form);
    // The form must not overwrite raw bytes not yet converted.
    if (end_ + length > raw_begin_ + size) break;
    raw_begin_ += size;
    std::memcpy(buffer_ + end_, form, length);
    end_ += length;
  }
  return end_ > start;
}

}  // namespace console
