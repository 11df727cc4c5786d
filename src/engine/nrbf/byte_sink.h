#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "engine/nrbf/record_type.h"

namespace engine::nrbf {

static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

// The bytes of a stream as a writer makes them. The buffer is sized ahead from the writer's estimate and
// trimmed at the end, so most writes are a bounds check and a store.
class ByteSink {
 public:
  explicit ByteSink(std::size_t capacity = 0) : out_(capacity, '\0') {}

  // Room for about `capacity` bytes before the buffer must grow.
  void reserveBytes(std::size_t capacity) { out_.resize(std::max(capacity, size_)); }
  // The bytes written so far; the sink is empty afterwards.
  std::string takeBytes() {
    out_.resize(size_);
    size_ = 0;
    return std::exchange(out_, {});
  }

  // Length prefixed with seven bits per byte, low bits first.
  void string(std::string_view s) {
    auto length = static_cast<std::uint32_t>(s.size());
    while (length >= 0x80) {
      u8(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    u8(static_cast<std::uint8_t>(length));
    if (!s.empty()) std::memcpy(space(s.size()), s.data(), s.size());
  }
  template <class T>
  void raw(T x) {
    std::memcpy(space(sizeof(T)), &x, sizeof(T));
  }
  void record(RecordType type) { u8(static_cast<std::uint8_t>(type)); }
  void u8(std::uint8_t x) { *space(1) = static_cast<char>(x); }
  void i32(std::int32_t x) { raw(x); }
  // A run of nulls in an array, shrunk to one record as BinaryFormatter writes them.
  void nulls(std::size_t run) {
    if (run == 1) {
      record(RecordType::ObjectNull);
    } else if (run < 256) {
      record(RecordType::ObjectNullMultiple256);
      u8(static_cast<std::uint8_t>(run));
    } else {
      record(RecordType::ObjectNullMultiple);
      i32(static_cast<std::int32_t>(run));
    }
  }

  // The next n bytes of the output.
  char* space(std::size_t n) {
    if (out_.size() - size_ < n) grow(n);
    char* p = out_.data() + size_;
    size_ += n;
    return p;
  }

 private:
  [[gnu::noinline]] void grow(std::size_t n) { out_.resize(std::max(out_.size() + out_.size() / 2, size_ + n)); }

  std::string out_;
  std::size_t size_ = 0;
};

}  // namespace engine::nrbf
