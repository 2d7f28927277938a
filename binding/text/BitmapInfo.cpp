// korvane::PDF::BitmapInfo: a rendered image's bytes with its width,
// height, stride and resolution.
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

#include <climits>
#include <new>
#include <stdexcept>
#include <string>

namespace vlm {
using korvane::PDF::BitmapInfo;

namespace {

// The five-value form: height × stride is taken in 64 bits, a negative
// count is the allocation failure, one above 2^31 - 1 or more than the
// string holds is refused, each before anything is read or made.
BitmapInfo make_bitmap(int width, int height, int stride, double dpi, CountedBytes bytes) {
  const long long size = static_cast<long long>(height) * stride;
  if (size < 0) throw std::bad_alloc();
  if (size > INT_MAX)
    throw std::length_error("height x stride, " + std::to_string(size) +
                            " bytes, is above the largest bitmap of 2,147,483,647 bytes");
  if (static_cast<unsigned long long>(size) > bytes.length)
    throw std::length_error("height x stride is " + std::to_string(size) + " bytes; the string holds " +
                            std::to_string(bytes.length));
  return BitmapInfo(width, height, stride, dpi, const_cast<char*>(bytes.bytes));
}

std::string get_buffer(BitmapInfo& bitmap) {
  const std::vector<unsigned char> bytes = bitmap.GetBuffer();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

VLM_CLASS(BitmapInfo) {
  member<"BitmapInfo_width_set", "BitmapInfo_width_get", &BitmapInfo::width>(c);
  member<"BitmapInfo_height_set", "BitmapInfo_height_get", &BitmapInfo::height>(c);
  member<"BitmapInfo_stride_set", "BitmapInfo_stride_get", &BitmapInfo::stride>(c);
  member<"BitmapInfo_dpi_set", "BitmapInfo_dpi_get", &BitmapInfo::dpi>(c);
  c.add(overloaded<"new_BitmapInfo", Ctor<BitmapInfo, const BitmapInfo&>, Function<&make_bitmap>>());
  c.add(flat<"BitmapInfo_GetBuffer", SelfFunction<&get_buffer>>());
  c.deletes<BitmapInfo>();
}

}  // namespace vlm
