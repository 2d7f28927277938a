// Image codecs of the core, each through its Debian library: JPEG through
// libjpeg-turbo, JPEG 2000 through openjpeg, CCITT fax through libtiff (the
// data read as an in-memory TIFF), PNG through libpng and TIFF through
// libtiff. The stream decoders (DCTDecode, JPXDecode, CCITTFaxDecode), image
// creation and export use them. Every size a file chooses is checked before
// anything is allocated for it; bad data are a Failure, never a crash.
#ifndef QVX_CORE_IMAGECODECS_H
#define QVX_CORE_IMAGECODECS_H

#include <cstdint>
#include <string>
#include <vector>

namespace qvx::codec {

inline constexpr std::uint64_t kMaxSamples = std::uint64_t{1} << 30;  // decoded bytes
inline constexpr int kMaxSide = 1 << 24;

// Checks width, height and the bytes of their samples (1 to 2^24 each side,
// bits 1, 2, 4, 8 or 16, at most 1 GiB) and gives the bytes of a row.
std::uint64_t RowBytes(long long width, int components, int bits);
std::uint64_t CheckedSize(long long width, long long height, int components, int bits, const char* what);

// Decoded samples: rows of RowBytes(width, components, bits) bytes from the
// top, 16-bit samples big-endian.
struct Raster {
  int width = 0, height = 0;
  int components = 0;  // 1 gray, 3 RGB, 4 CMYK; 1 for palette images
  int bits = 8;
  std::string samples;
  std::string palette;             // palette images: RGB triplets
  std::string alpha;               // an alpha plane, rows of RowBytes(width, 1, alpha_bits)
  int alpha_bits = 0;
  std::vector<unsigned> color_key;  // a colour key: one sample value per component
  std::string icc;                 // an embedded profile
  bool min_is_white = false;       // TIFF gray with 0 as white
};

// ---- JPEG
struct JpegInfo {
  int width = 0, height = 0, components = 0;
  bool adobe = false;
};
JpegInfo JpegHeader(const std::string& data);
// The samples of JPEG data (8 bits per component); color_transform as PDF's
// /ColorTransform (-1: as the file's markers say).
Raster DecodeJpeg(const std::string& data, int color_transform = -1);

// ---- JPEG 2000 (JP2 files and bare codestreams)
struct JpxInfo {
  int width = 0, height = 0, components = 0, bits = 8;  // colour components, without alpha
  bool alpha = false;
};
JpxInfo JpxHeader(const std::string& data);
// Colour components as 8- or 16-bit samples; an alpha channel as the alpha plane.
Raster DecodeJpx(const std::string& data);

// ---- CCITT fax (PDF's CCITTFaxDecode parameters)
struct FaxParams {
  int k = 0;
  int columns = 1728;
  int rows = 0;  // 0: as many as the data hold
  bool black_is_1 = false;
  bool byte_align = false;
};
// 1-bit rows; 0 is black unless black_is_1.
std::string DecodeFax(const std::string& data, const FaxParams& params);
// Whether data begin with the signature of each kind of file.
bool IsJpeg(const std::string& data);
bool IsJpx(const std::string& data);
bool IsPng(const std::string& data);
bool IsTiff(const std::string& data);

// ---- PNG and TIFF files
Raster DecodePng(const std::string& data);
Raster DecodeTiff(const std::string& data);
// A raster as a PNG file: gray (1, 2, 4, 8, 16 bits), RGB (8, 16), palette
// (1 to 8 bits), with its alpha plane when it has one; zlib level 6 and
// libpng's default filters.
std::string EncodePng(const Raster& raster);
// A raster as a TIFF file (Deflate): gray, RGB, CMYK (separated), palette,
// with its alpha plane as an unassociated extra sample.
std::string EncodeTiff(const Raster& raster);

}  // namespace qvx::codec

#endif
