#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/nrbf/format_error.h"
#include "engine/nrbf/record_type.h"

namespace engine::nrbf {

// A bounded cursor over bytes that ByteSink wrote: every read checks what is left, and a short or
// malformed input ends in FormatError (its message starts with the source's `context`).
class ByteSource {
 public:
  ByteSource(std::string_view in, std::string_view context) : in_(in), context_(context) {}

  [[noreturn]] void fail(std::string_view why) const { throw FormatError(std::string(context_) + std::string(why)); }

  template <class T>
  T raw() {
    if (sizeof(T) > remaining()) fail("unexpected end of stream");
    T x;
    std::memcpy(&x, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return x;
  }
  RecordType record() { return static_cast<RecordType>(u8()); }
  std::uint8_t u8() { return raw<std::uint8_t>(); }
  std::int32_t i32() { return raw<std::int32_t>(); }
  // A count or length, which is never negative.
  std::int32_t count() {
    std::int32_t n = i32();
    if (n < 0) fail("negative count");
    return n;
  }

  // Length prefixed with seven bits per byte, at most five bytes; a view into the input.
  std::string_view text() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b = u8();
      if (shift == 28 && b > 0x07) fail("string length out of range");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (length > remaining()) fail("string runs past the end");
    return bytes(length);
  }
  std::string_view bytes(std::size_t n) {
    if (n > remaining()) fail("runs past the end");
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }

  std::size_t remaining() const { return in_.size() - pos_; }
  std::size_t position() const { return pos_; }
  // Goes back (or on) to a position read before, such as where a string met before starts.
  void seek(std::size_t position) {
    if (position > in_.size()) fail("seek past the end");
    pos_ = position;
  }

 private:
  std::string_view in_;
  std::string_view context_;
  std::size_t pos_ = 0;
};

}  // namespace engine::nrbf
