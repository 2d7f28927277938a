// korvane::PDF::BitmapInfo: a rendered image as a value: a private copy of
// its pixel bytes with width, height, row stride and resolution. It makes no
// core call; copies are deep.
#pragma once

#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {
namespace PDF {

class BitmapInfo {
 private:
  std::vector<unsigned char> buffer;

 public:
  // Copies height × stride bytes from `bytes`, which the caller makes sure
  // hold that many. The count is taken in 64 bits: a negative one cannot be
  // allocated, and one above 2^31 - 1 is refused before anything is read.
  BitmapInfo(int w, int h, int s, double resolution, char* bytes)
      : width(w), height(h), stride(s), dpi(resolution) {
    const long long size = static_cast<long long>(h) * s;
    if (size < 0) throw std::bad_alloc();
    if (size > INT_MAX)
      throw std::length_error("height x stride, " + std::to_string(size) +
                              " bytes, is above the largest bitmap of 2,147,483,647 bytes");
    buffer.assign(bytes, bytes + size);
  }
  BitmapInfo(const BitmapInfo& other)
      : width(other.width), height(other.height), stride(other.stride), dpi(other.dpi) {
    buffer = other.GetBuffer();
  }
  // A value about to go hands its bytes on.
  BitmapInfo(BitmapInfo&& other) noexcept = default;

  std::vector<unsigned char> GetBuffer() const { return buffer; }

  int width;
  int height;
  int stride;
  double dpi;
};

}  // namespace PDF
}  // namespace korvane
