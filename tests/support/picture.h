#pragma once
#include <stb_image.h>

#include <filesystem>
#include <ostream>

namespace testing_support {

struct Pixel {
  int r, g, b;
};

inline std::ostream& operator<<(std::ostream& os, Pixel p) {
  return os << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A PNG screenshot, read back for its pixels.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) { data_ = stbi_load(file.c_str(), &w_, &h_, &n_, 3); }
  ~Picture() { stbi_image_free(data_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return data_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Average over a small square, (x, y) from the top-left corner.
  Pixel at(int x, int y) const {
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx, ++n) {
        const unsigned char* p = data_ + ((y + dy) * w_ + (x + dx)) * 3;
        r += p[0];
        g += p[1];
        b += p[2];
      }
    return {r / n, g / n, b / n};
  }
  // The exact pixel at (x, y), from the top-left corner.
  Pixel exact(int x, int y) const {
    const unsigned char* p = data_ + (y * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // Whether any pixel of the box [x0, x1) x [y0, y1) passes `test`, for things whose place on the
  // screen moves a little (a held tool, a thin line, a flash).
  template <typename Test>
  bool any(int x0, int y0, int x1, int y1, Test test) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (test(exact(x, y))) return true;
    return false;
  }

 private:
  unsigned char* data_ = nullptr;
  int w_ = 0, h_ = 0, n_ = 0;
};

}  // namespace testing_support
