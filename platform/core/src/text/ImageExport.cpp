// The encoders of page export. libjpeg reports its errors by longjmp: the
// function calling it holds only objects made before its setjmp.
#include "ImageExport.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "Call.h"
#include "DictRead.h"
#include "ImageCodecs.h"
#include "ObjectModel.h"

namespace qvx::render {

// Reads the caller's export format and parameters into a request, and encodes rendered 8-bit
// pixels into the bytes of an image file. ReadExport checks names and values up front; PixelFormat
// and Channels then say how the pixels must be laid out, and EncodeImage reads them by that same
// channel count, so the pixels have to be rendered from the same request. JPEG and BMP drop alpha
// even when it was asked for, which is why their encoders see just 1 or 3 channels. PNG and TIFF
// go through a codec raster, and RAW returns the pixels unchanged.
int ExportRequest::PixelFormat() const {
  const bool with_alpha = alpha && format != ExportFormat::Jpeg && format != ExportFormat::Bmp;
  if (gray) return with_alpha ? 5 : 4;
  return with_alpha ? 0 : 2;
}

// Derived from PixelFormat so that the two cannot disagree: 0 is colour with alpha, 2 colour, 4
// gray, and the remaining value, 5, gray with alpha.
int ExportRequest::Channels() const {
  switch (PixelFormat()) {
    case 0: return 4;
    case 2: return 3;
    case 4: return 1;
    default: return 2;
  }
}

namespace {

constexpr const char* kFormats = "PNG, JPEG (or JPG), TIFF (or TIF), BMP and RAW";

// A missing key counts as false, but a value of another type is refused, so a number given for
// /Gray is reported and not silently ignored.
bool Flag(Node* params, const char* key) {
  Node* value = dict::Get(params, key);
  if (!value) return false;
  if (value->type == NodeType::Bool) return value->boolean;
  throw Failure{std::string("the export parameter /") + key + " is no boolean"};
}

// `pub` must stay the first member: libjpeg knows just its address, and JpegExit casts that
// address back to the whole JpegError.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's standard handler, which ends the process. libjpeg does not expect this
// function to return, so it saves the message first, while `info` is still intact, and then jumps
// back into RunJpegEncode.
void JpegExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// The JPEG file of 8-bit gray or RGB rows; an empty string with `failure`
// set when libjpeg gives up.
void RunJpegEncode(const std::uint8_t* pixels, int width, int height, int channels, int quality, double dpi,
                   unsigned char** out, unsigned long* size, char* failure) {
  jpeg_compress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = JpegExit;
  // setjmp returns 0 when first called and 1 after JpegExit's jump. It has to be in place before
  // jpeg_create_compress, because even that call may report an error.
  if (setjmp(error.jump)) {
    std::snprintf(failure, JMSG_LENGTH_MAX, "%s", error.message);
    jpeg_destroy_compress(&cinfo);
    return;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = channels;
  // One channel means gray and anything else is taken as RGB. The input space has to be set before
  // jpeg_set_defaults, which chooses the file's colour space and sampling from it.
  cinfo.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // The density fields are 16 bits wide, so the value is clamped to 1 to 65535 before rounding;
  // 299.6 is stored as 300. Unit 1 below means dots per inch.
  const long density = std::lround(std::clamp(dpi, 1.0, 65535.0));
  cinfo.density_unit = 1;
  cinfo.X_density = static_cast<UINT16>(density);
  cinfo.Y_density = static_cast<UINT16>(density);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop. The
    // product is widened to size_t before multiplying so that large images do not overflow int.
    // The const_cast is there because libjpeg's row type is not const.
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(cinfo.next_scanline) * width * channels);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
}

std::string EncodeJpeg(const std::vector<std::uint8_t>& pixels, int width, int height, int channels, int quality,
                       double dpi) {
  unsigned char* out = nullptr;
  unsigned long size = 0;
  char failure[JMSG_LENGTH_MAX] = "";
  RunJpegEncode(pixels.data(), width, height, channels, quality, dpi, &out, &size, failure);
  std::string bytes;
  // Bytes are taken over just when no failure message was written, so part of an image is not
  // returned as a whole one. The throw waits until the C function has returned normally.
  if (!failure[0] && out) bytes.assign(reinterpret_cast<const char*>(out), size);
  std::free(out);
  if (failure[0]) throw Failure{std::string("writing the JPEG image: ") + failure};
  return bytes;
}

// Writes the low byte first, as BMP fields require, whatever the byte order of the machine; Put32
// builds on it with the low half first.
void Put16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A 24-bit BMP: BITMAPFILEHEADER, BITMAPINFOHEADER, rows bottom first in
// B G R order, each padded to four bytes.
std::string EncodeBmp(const std::vector<std::uint8_t>& pixels, int width, int height, int channels, double dpi) {
  // Rounds the row up to a multiple of four: a width of 5 takes 15 bytes, (15 + 3) / 4 * 4 = 16,
  // so one zero byte is added. With a height of 2 the data is 32 bytes and the file 86.
  const std::uint64_t row = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
  const std::uint64_t data = row * static_cast<std::uint64_t>(height);
  // The file size is a 32-bit field and includes 54 bytes of headers, 14 and 40. The sum is made
  // in 64 bits and tested before any memory is reserved.
  if (data + 54 > 0xFFFFFFFFu) throw Failure{"the image is too large for a BMP file"};
  std::string out;
  out.reserve(static_cast<std::size_t>(data + 54));
  out += "BM";
  Put32(out, static_cast<std::uint32_t>(data + 54));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, static_cast<std::uint32_t>(data));
  // BMP stores pixels per metre, and an inch is 0.0254 metres: 72 dpi gives 2834.6, written as
  // 2835.
  const auto ppm = static_cast<std::uint32_t>(std::lround(std::clamp(dpi, 1.0, 1e6) / 0.0254));
  Put32(out, ppm);
  Put32(out, ppm);
  Put32(out, 0);
  Put32(out, 0);
  // A positive height in the header means that the bottom row comes first, so the rows are taken
  // from the last to the first.
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* p = pixels.data() + static_cast<std::size_t>(y) * width * channels;
    for (int x = 0; x < width; ++x, p += channels) {
      // With fewer than three channels the one gray value serves for all three colours, since this
      // file has 24 bits a pixel.
      const std::uint8_t r = p[0], g = channels >= 3 ? p[1] : p[0], b = channels >= 3 ? p[2] : p[0];
      out.push_back(static_cast<char>(b));
      out.push_back(static_cast<char>(g));
      out.push_back(static_cast<char>(r));
    }
    out.append(static_cast<std::size_t>(row - static_cast<std::uint64_t>(width) * 3), '\0');
  }
  return out;
}

// PNG and TIFF through the graphics area's writers: colour and alpha as
// their raster holds them.
codec::Raster RasterOf(const std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
  codec::Raster r;
  r.width = width;
  r.height = height;
  r.bits = 8;
  // Even channel counts carry alpha as their last channel: 2 is gray with alpha, 4 is colour with
  // alpha.
  const bool alpha = channels == 2 || channels == 4;
  r.components = channels >= 3 ? 3 : 1;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // Without alpha the pixels already have the raster's layout and are copied in one go. Otherwise
  // the loop below separates them: with 4 channels, bytes 4 to 6 of pixel 1 go to samples 3 to 5
  // and byte 7 to alpha 1.
  if (!alpha) {
    r.samples.assign(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return r;
  }
  r.samples.resize(count * r.components);
  r.alpha.resize(count);
  r.alpha_bits = 8;
  for (std::size_t i = 0; i < count; ++i) {
    for (int c = 0; c < r.components; ++c) r.samples[i * r.components + c] = static_cast<char>(pixels[i * channels + c]);
    r.alpha[i] = static_cast<char>(pixels[i * channels + channels - 1]);
  }
  return r;
}

}  // namespace

// The format name is matched without regard to case, and a null one fails like an unknown one.
// Absent or null parameters leave the request's own defaults for quality, gray and alpha.
ExportRequest ReadExport(const char* format, QVX_Obj parameters) {
  ExportRequest request;
  std::string name = format ? format : "";
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "PNG") request.format = ExportFormat::Png;
  else if (name == "JPEG" || name == "JPG") request.format = ExportFormat::Jpeg;
  else if (name == "TIFF" || name == "TIF") request.format = ExportFormat::Tiff;
  else if (name == "BMP") request.format = ExportFormat::Bmp;
  else if (name == "RAW") request.format = ExportFormat::Raw;
  else
    throw Failure{"the export format \"" + std::string(format ? format : "") + "\" is none of " + kFormats};
  if (!parameters) return request;
  Node* params = dict::Resolved(&NodeOf(parameters));
  if (params->type == NodeType::Null) return request;
  if (!dict::IsDict(params)) throw Failure{"the export parameters are no dictionary"};
  if (Node* quality = dict::Get(params, "Quality")) {
    double q = 0;
    // A real number such as 90.0 is accepted and 90.5 is not. NaN passes both range tests but
    // differs from its own floor, so the last test turns it away.
    if (!dict::Number(quality, q) || q < 1 || q > 100 || q != std::floor(q))
      throw Failure{"the export parameter /Quality is no whole number from 1 to 100"};
    request.quality = static_cast<int>(q);
  }
  request.gray = Flag(params, "Gray");
  request.alpha = Flag(params, "Alpha");
  return request;
}

std::string EncodeImage(const ExportRequest& request, const std::vector<std::uint8_t>& pixels, int width, int height,
                        double dpi) {
  // `pixels` must hold width * height * channels bytes with no padding between rows, as the
  // encoders compute their offsets that way.
  const int channels = request.Channels();
  switch (request.format) {
    case ExportFormat::Png: return codec::EncodePng(RasterOf(pixels, width, height, channels));
    case ExportFormat::Tiff: return codec::EncodeTiff(RasterOf(pixels, width, height, channels));
    // The resolution is handed to JPEG and BMP, which record it in the file; the PNG, TIFF and RAW
    // branches do not use it.
    case ExportFormat::Jpeg: return EncodeJpeg(pixels, width, height, channels, request.quality, dpi);
    case ExportFormat::Bmp: return EncodeBmp(pixels, width, height, channels, dpi);
    // RAW has no header, so the caller must know width, height and channel count in order to read
    // the bytes back.
    case ExportFormat::Raw: return std::string(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  }
  return {};
}

}  // namespace qvx::render
