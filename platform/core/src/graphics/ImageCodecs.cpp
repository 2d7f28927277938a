// The image codecs over their libraries. libjpeg and libpng report errors
// by longjmp: the functions calling them hold only objects made before the
// jump target, and turn a jump into a Failure once the library's state is
// released.
#include "ImageCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <memory>

#include "Call.h"

namespace qvx::codec {

// Rounds a row's bits up to whole bytes: 10 pixels of one 1-bit component give (10 + 7) / 8 = 2
// bytes. The factors are widened to 64 bits before multiplying, so a large width cannot overflow
// an int.
std::uint64_t RowBytes(long long width, int components, int bits) {
  return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(components) * static_cast<std::uint64_t>(bits) + 7) / 8;
}

// The common gate for untrusted dimensions: it answers the byte count of the packed rows or throws
// a Failure that names `what`. The order matters, because the sides, depth and component count are
// bounded before they are multiplied. At the limits a row takes 2^24 * 32 * 16 / 8 = 2^30 bytes
// and the image 2^54, which still fits 64 bits.
std::uint64_t CheckedSize(long long width, long long height, int components, int bits, const char* what) {
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
    throw Failure{std::string(what) + " of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels is outside 1 to 16777216 on a side"};
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
    throw Failure{std::string(what) + " has " + std::to_string(bits) + " bits per component, not 1, 2, 4, 8 or 16"};
  if (components < 1 || components > 32)
    throw Failure{std::string(what) + " has " + std::to_string(components) + " components"};
  // Each row is padded to a byte on its own: 10 x 3 pixels at one bit take 2 * 3 = 6 bytes, not
  // the 4 that 30 bits would need.
  const std::uint64_t size = RowBytes(width, components, bits) * static_cast<std::uint64_t>(height);
  if (size > kMaxSamples)
    throw Failure{std::string(what) + " of " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                  std::to_string(components) + " samples needs " + std::to_string(size) +
                  " bytes, more than the 1 GiB allowed"};
  return size;
}

// The casts matter where char is signed: 0xFF stored in a char would compare as -1 and not match.
// The size test comes first, so short or empty data answer false without being indexed.
bool IsJpeg(const std::string& d) {
  return d.size() >= 3 && static_cast<unsigned char>(d[0]) == 0xFF && static_cast<unsigned char>(d[1]) == 0xD8 &&
         static_cast<unsigned char>(d[2]) == 0xFF;
}
// Compares by length with memcmp, since the signature starts with zero bytes that a string
// comparison would take for its end.
static bool IsJp2File(const std::string& d) {
  static const unsigned char sig[] = {0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
  return d.size() >= sizeof sig && std::memcmp(d.data(), sig, sizeof sig) == 0;
}
// Recognizes a bare codestream without the JP2 file structure around it. JpxDecoder::Open relies
// on the two forms being told apart, because openjpeg needs a different codec for each.
static bool IsCodestream(const std::string& d) {
  return d.size() >= 4 && static_cast<unsigned char>(d[0]) == 0xFF && static_cast<unsigned char>(d[1]) == 0x4F &&
         static_cast<unsigned char>(d[2]) == 0xFF && static_cast<unsigned char>(d[3]) == 0x51;
}
bool IsJpx(const std::string& d) { return IsJp2File(d) || IsCodestream(d); }
bool IsPng(const std::string& d) { return d.size() >= 8 && std::memcmp(d.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
// Accepts both byte orders, "II" for little-endian and "MM" for big-endian. The length of 4 is
// given explicitly because both patterns contain a NUL.
bool IsTiff(const std::string& d) {
  return d.size() >= 4 && (std::memcmp(d.data(), "II*\0", 4) == 0 || std::memcmp(d.data(), "MM\0*", 4) == 0);
}

// ---- JPEG -------------------------------------------------------------------

namespace {

// Extends libjpeg's error manager with the jump target and the text to report. `pub` must stay the
// first member: the library knows only its address, and the handlers cast that address back to a
// JpegError.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool warned = false;
};

// Replaces libjpeg's default handler, which ends the process. The message is formatted before the
// jump, while `cinfo` still holds the error's parameters; the handler must not return, as the
// library does not expect to go on after an error.
void JpegExit(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

// A warning is a sign of damaged data (a premature end, a corrupt
// segment): the data are refused rather than shown padded.
void JpegMessage(j_common_ptr cinfo, int level) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  // libjpeg passes a negative level for warnings and zero or more for trace messages, which are
  // dropped. Only the first warning is kept as the text. A warning does not jump, so RunJpeg has
  // to look at `warned` itself.
  if (level < 0 && !error->warned) {
    error->warned = true;
    (*cinfo->err->format_message)(cinfo, error->message);
  }
}

// Reads the header and, when `decode` is set, the samples, into `raster`.
// Answers the library's message when it failed (empty on success).
std::string RunJpeg(const std::string& data, int color_transform, bool decode, Raster& raster, bool& adobe) {
  // Both structures come before setjmp, so they are still there when a jump lands. Failures are
  // returned as text rather than thrown, which lets every exit destroy `cinfo` first and leaves
  // throwing to the callers.
  jpeg_decompress_struct cinfo;
  JpegError error;
  // jpeg_std_error fills in all default handlers, so the two replacements have to be assigned
  // after it.
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = JpegExit;
  error.pub.emit_message = JpegMessage;
  // The jump target must be set before jpeg_create_decompress, since that call and those after it
  // can already report an error. setjmp answers 0 when first called and 1 when JpegExit jumps
  // here.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return std::string("corrupt JPEG data: ") + error.message;
  }
  jpeg_create_decompress(&cinfo);
  // The source reads from the caller's bytes without copying them, so `data` must stay unchanged
  // until `cinfo` is destroyed.
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  adobe = cinfo.saw_Adobe_marker;
  // Two-component data and counts above four are refused here, so the colour choices below have to
  // deal with 1, 3 and 4 alone.
  const int n = cinfo.num_components;
  if (n != 1 && n != 3 && n != 4) {
    jpeg_destroy_decompress(&cinfo);
    return "JPEG data of " + std::to_string(n) + " components are not 1, 3 or 4";
  }
  raster.width = static_cast<int>(cinfo.image_width);
  raster.height = static_cast<int>(cinfo.image_height);
  raster.components = n;
  raster.bits = 8;
  // A header request ends before any sample memory is reserved. The size check further down is
  // skipped as well, which is why JpegHeader makes its own.
  if (!decode) {
    jpeg_destroy_decompress(&cinfo);
    return {};
  }
  // The colour spaces can be set only between reading the header and starting decompression. A
  // `color_transform` of 0 or 1 overrides what the library deduced from the markers; another
  // value, such as JpegHeader's -1, keeps its deduction. The output stays at n components: YCbCr
  // becomes RGB and YCCK becomes CMYK.
  if (n == 3) {
    if (color_transform == 0) cinfo.jpeg_color_space = JCS_RGB;
    if (color_transform == 1) cinfo.jpeg_color_space = JCS_YCbCr;
    cinfo.out_color_space = JCS_RGB;
  } else if (n == 4) {
    if (color_transform == 0) cinfo.jpeg_color_space = JCS_CMYK;
    if (color_transform == 1) cinfo.jpeg_color_space = JCS_YCCK;
    cinfo.out_color_space = JCS_CMYK;
  } else {
    cinfo.out_color_space = JCS_GRAYSCALE;
  }
  std::uint64_t size = 0;
  // An exception leaving here would skip the release of `cinfo`, so both kinds are caught, the
  // decoder destroyed and the reason returned as text.
  try {
    size = CheckedSize(raster.width, raster.height, n, 8, "the JPEG image");
    raster.samples.assign(static_cast<std::size_t>(size), '\0');
  } catch (const Failure& failure) {
    jpeg_destroy_decompress(&cinfo);
    return failure.what;
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&cinfo);
    return "out of memory";
  }
  jpeg_start_decompress(&cinfo);
  // One byte per sample and no padding: 100 RGB pixels make a row of 300 bytes. This agrees with
  // CheckedSize at 8 bits, so the last row ends where the buffer ends.
  const std::size_t stride = static_cast<std::size_t>(raster.width) * n;
  auto* base = reinterpret_cast<unsigned char*>(raster.samples.data());
  // Rows are decoded one at a time straight into the raster, with output_scanline as the library's
  // own row counter. Reading stops at the first warning, since the image will be refused anyway.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = base + static_cast<std::size_t>(cinfo.output_scanline) * stride;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    if (error.warned) break;
  }
  // jpeg_finish_decompress raises an error if rows are still unread, which would replace the
  // warning's text after an early stop. It can also raise a warning of its own while reading to
  // the end marker, so `warned` is tested once more below.
  if (!error.warned) jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (error.warned) return std::string("corrupt JPEG data: ") + error.message;
  return {};
}

}  // namespace

// Reads no samples but applies the same size limit as decoding, so dimensions that DecodeJpeg
// would refuse for their size already fail here.
JpegInfo JpegHeader(const std::string& data) {
  Raster raster;
  bool adobe = false;
  const std::string failed = RunJpeg(data, -1, false, raster, adobe);
  if (!failed.empty()) throw Failure{failed};
  CheckedSize(raster.width, raster.height, raster.components, 8, "the JPEG image");
  return JpegInfo{raster.width, raster.height, raster.components, adobe};
}

// The Failure is thrown only after RunJpeg has returned and released the decoder. The Adobe flag
// is discarded: four-component samples are passed on without any inversion, and a caller that
// needs the flag gets it from JpegHeader.
Raster DecodeJpeg(const std::string& data, int color_transform) {
  Raster raster;
  bool adobe = false;
  const std::string failed = RunJpeg(data, color_transform, true, raster, adobe);
  if (!failed.empty()) throw Failure{failed};
  return raster;
}

// ---- JPEG 2000 ------------------------------------------------------------------

namespace {

// The read position over bytes owned by the caller; the three stream callbacks share it through
// openjpeg's user pointer.
struct JpxSource {
  const std::string* data;
  std::size_t at = 0;
};

// Gives what is left when less than `count` remains, and -1 at the end, which is openjpeg's sign
// for no more data. With 1000 bytes and `at` at 900, a request for 200 gets 100 and the next one
// gets -1.
OPJ_SIZE_T JpxRead(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* s = static_cast<JpxSource*>(user);
  if (s->at >= s->data->size()) return static_cast<OPJ_SIZE_T>(-1);
  const std::size_t n = std::min<std::size_t>(count, s->data->size() - s->at);
  std::memcpy(buffer, s->data->data() + s->at, n);
  s->at += n;
  return n;
}
// Moves the position by as much as the data allow and answers the distance really moved. From
// position 10, a skip of -15 goes back to 0 and answers -10.
OPJ_OFF_T JpxSkip(OPJ_OFF_T count, void* user) {
  auto* s = static_cast<JpxSource*>(user);
  if (count < 0) {
    const std::size_t back = std::min<std::size_t>(static_cast<std::size_t>(-count), s->at);
    s->at -= back;
    return -static_cast<OPJ_OFF_T>(back);
  }
  // The inner min keeps the unsigned subtraction from wrapping round should `at` lie beyond the
  // end.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), s->data->size() - std::min(s->at, s->data->size()));
  s->at += n;
  return static_cast<OPJ_OFF_T>(n);
}
// A target equal to the size is allowed and leaves the position at the end. A target outside the
// data is refused without moving.
OPJ_BOOL JpxSeek(OPJ_OFF_T to, void* user) {
  auto* s = static_cast<JpxSource*>(user);
  if (to < 0 || static_cast<std::uint64_t>(to) > s->data->size()) return OPJ_FALSE;
  s->at = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}
void JpxQuiet(const char*, void*) {}
// Keeps the first error, as later ones tend to follow from it. Line ends are trimmed because Fail
// places the text at the end of its own message.
void JpxError(const char* message, void* user) {
  auto* text = static_cast<std::string*>(user);
  if (text->empty() && message) {
    *text = message;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  }
}

// Owns the stream, codec and image for one decoding. openjpeg is given the addresses of `source`
// and `message`, so the object has to stay in place while the handles live, and the data string
// must outlive it.
struct JpxDecoder {
  JpxSource source;
  std::string message;
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;

  // A destructor does not run for an object whose constructor threw, so whatever Open had created
  // by then is released here before the exception goes on.
  explicit JpxDecoder(const std::string& data) : source{&data} {
    try {
      Open(data);
    } catch (...) {
      Release();
      throw;
    }
  }
  ~JpxDecoder() { Release(); }
  // Tests each handle and sets it to null afterwards, so it works on a half-opened decoder and
  // does nothing when called a second time.
  void Release() {
    if (image) opj_image_destroy(image);
    if (codec) opj_destroy_codec(codec);
    if (stream) opj_stream_destroy(stream);
    image = nullptr, codec = nullptr, stream = nullptr;
  }
  // Brings the decoder to the point where the header has been read and `image` describes the
  // components, with no tile decoded yet. The callbacks and the error handler have to be in place
  // before opj_read_header, which already uses them.
  void Open(const std::string& data) {
    if (!IsJpx(data)) throw Failure{"the data are no JPEG 2000 file or codestream"};
    stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    codec = opj_create_decompress(IsJp2File(data) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (!stream || !codec) throw std::bad_alloc();
    opj_stream_set_read_function(stream, JpxRead);
    opj_stream_set_skip_function(stream, JpxSkip);
    opj_stream_set_seek_function(stream, JpxSeek);
    // The null free function leaves `source` to this object; closing the stream does not try to
    // delete it.
    opj_stream_set_user_data(stream, &source, nullptr);
    // openjpeg cannot find the length through the callbacks, so it is told how many bytes there
    // are.
    opj_stream_set_user_data_length(stream, data.size());
    opj_set_info_handler(codec, JpxQuiet, nullptr);
    opj_set_warning_handler(codec, JpxQuiet, nullptr);
    opj_set_error_handler(codec, JpxError, &message);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // The tests run from left to right and stop at the first failure, so the header is read only
    // by a codec that was set up. An image created before a failure is still freed, because
    // `image` is the member that Release looks at.
    if (!opj_setup_decoder(codec, &parameters) || !opj_read_header(stream, codec, &image) || !image)
      Fail("its header");
    if (image->numcomps < 1 || image->numcomps > 32) throw Failure{"the JPEG 2000 image has " + std::to_string(image->numcomps) + " components"};
  }
  // Adds openjpeg's own message when JpxError has caught one. Being noreturn, it lets callers use
  // the handles afterwards without a further test.
  [[noreturn]] void Fail(const char* what) {
    throw Failure{std::string("corrupt JPEG 2000 data in ") + what + (message.empty() ? "" : ": " + message)};
  }
  // The image is an area on a reference grid, so its width is the difference of two edges: x0 =
  // 100 and x1 = 740 give 640. A difference too large for int turns negative and is then refused
  // by CheckedSize.
  int Width() const { return static_cast<int>(image->x1 - image->x0); }
  int Height() const { return static_cast<int>(image->y1 - image->y0); }
};

// Reduces the file's components to what a Raster can hold: 1, 3 or 4 colours, perhaps an alpha
// channel, and 8 or 16 bits. JpxHeader and DecodeJpx both use it, so the announced layout and the
// decoded one agree.
JpxInfo InfoOf(const opj_image_t& image, int width, int height) {
  JpxInfo info;
  info.width = width;
  info.height = height;
  int precision = 1;
  for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
    // Marked alpha counts neither as a colour nor towards the precision, so a 16-bit alpha beside
    // 8-bit colours leaves the image at 8 bits.
    if (image.comps[i].alpha) {
      info.alpha = true;
      continue;
    }
    ++info.components;
    precision = std::max<int>(precision, static_cast<int>(image.comps[i].prec));
  }
  if (info.components == 0) throw Failure{"the JPEG 2000 image has no colour components"};
  if (!image.comps[0].alpha && image.numcomps > 1 && info.components == 2) {
    // Gray with a second channel the file does not mark: taken as alpha.
    info.components = 1;
    info.alpha = true;
  }
  // A count of 2 gets this far only when the first component is alpha, and is then cut to one
  // colour. More than four are cut to four: six unmarked components become the first four.
  if (info.components == 2 || info.components > 4) info.components = info.components == 2 ? 1 : 4;
  if (precision > 16) throw Failure{"the JPEG 2000 image has " + std::to_string(precision) + "-bit components"};
  // The deepest colour component decides: 12-bit data are widened to 16 bits, 5-bit data to 8.
  info.bits = precision <= 8 ? 8 : 16;
  return info;
}

}  // namespace

// Stops after the header, so asking for the size decodes no tiles.
JpxInfo JpxHeader(const std::string& data) {
  JpxDecoder decoder(data);
  const JpxInfo info = InfoOf(*decoder.image, decoder.Width(), decoder.Height());
  CheckedSize(info.width, info.height, info.components, info.bits, "the JPEG 2000 image");
  return info;
}

Raster DecodeJpx(const std::string& data) {
  JpxDecoder decoder(data);
  const int width = decoder.Width(), height = decoder.Height();
  const JpxInfo info = InfoOf(*decoder.image, width, height);
  // Counts all components of the file, not just those that are kept, because openjpeg decodes
  // every one. It also bounds the factors of the product tested next: one component of 16384 x
  // 16384 is exactly the 2^28 samples allowed there, while three such components are refused.
  CheckedSize(width, height, static_cast<int>(decoder.image->numcomps), 8, "the JPEG 2000 image");
  // openjpeg holds each component as 32-bit integers.
  if (static_cast<std::uint64_t>(width) * height * decoder.image->numcomps > kMaxSamples / 4)
    throw Failure{"the JPEG 2000 image is too large to decode"};
  // The tiles must be decoded before the codestream is finished with opj_end_decompress; a failure
  // in either step rejects the whole image.
  if (!opj_decode(decoder.codec, decoder.stream, decoder.image)) decoder.Fail("its tiles");
  if (!opj_end_decompress(decoder.codec, decoder.stream)) decoder.Fail("its end");
  const opj_image_t& image = *decoder.image;
  Raster raster;
  raster.width = width;
  raster.height = height;
  raster.components = info.components;
  raster.bits = info.bits;
  std::vector<int> colors;
  int alpha = -1;
  // Sorts component indexes into colours and alpha by the rules of InfoOf. Two unmarked components
  // give colour 0 and alpha 1, as the colour list is full when the second comes up; RGB with a
  // marked fourth gives colours 0, 1, 2 and alpha 3.
  for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
    if (image.comps[i].alpha || (info.alpha && alpha < 0 && static_cast<int>(colors.size()) == info.components)) {
      if (alpha < 0) alpha = static_cast<int>(i);
    } else if (static_cast<int>(colors.size()) < info.components) {
      colors.push_back(static_cast<int>(i));
    }
  }
  // A colour without samples fails the image, while an alpha channel without samples is simply
  // left out further down.
  for (int c : colors)
    if (!image.comps[c].data) decoder.Fail("its components");
  const int bytes = info.bits / 8;
  // Fetches one component at an image position and brings it to the raster's depth, so the loops
  // below need not know about subsampling, sign or precision.
  auto sample = [&](int c, int x, int y) -> std::uint32_t {
    const opj_image_comp_t& comp = image.comps[c];
    const int dx = std::max<int>(1, static_cast<int>(comp.dx)), dy = std::max<int>(1, static_cast<int>(comp.dy));
    // A subsampled component has fewer samples than the image has pixels. With dx = 2 and an image
    // 5 wide, x = 4 reads column 2; the min repeats the last column or row where the component
    // ends sooner.
    const int cx = std::min<int>(static_cast<int>(comp.w) - 1, x / dx), cy = std::min<int>(static_cast<int>(comp.h) - 1, y / dy);
    // A component of zero width or height gives -1 here and reads as 0 instead of indexing empty
    // data.
    if (cx < 0 || cy < 0) return 0;
    long long v = comp.data[static_cast<std::size_t>(cy) * comp.w + cx];
    // Signed samples are moved up by half their range, so at 8 bits -128 becomes 0 and 127 becomes
    // 255.
    if (comp.sgnd) v += 1LL << (comp.prec - 1);
    const int prec = static_cast<int>(comp.prec);
    const int target = info.bits;
    v = std::clamp<long long>(v, 0, (1LL << prec) - 1);
    // Widening fills the new low bits with the top bits, so full scale stays full scale: 0xFFF at
    // 12 bits becomes 0xFFF0 | 0xF = 0xFFFF at 16. Narrowing can occur only for a marked alpha
    // channel, since the colours' precision chose the target.
    if (prec < target) v = (v << (target - prec)) | (v >> std::max(0, 2 * prec - target));
    else if (prec > target) v >>= prec - target;
    return static_cast<std::uint32_t>(v);
  };
  raster.samples.resize(static_cast<std::size_t>(width) * height * info.components * bytes);
  std::size_t at = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c : colors) {
        const std::uint32_t v = sample(c, x, y);
        // 16-bit samples are written high byte first, the order PNG uses; RunPngEncode hands them
        // to libpng without swapping.
        if (bytes == 2) raster.samples[at++] = static_cast<char>(v >> 8);
        raster.samples[at++] = static_cast<char>(v & 0xFF);
      }
  // Alpha goes into a plane of its own, at the same depth and byte order as the colours but not
  // interleaved with them.
  if (alpha >= 0 && image.comps[alpha].data) {
    raster.alpha_bits = info.bits;
    raster.alpha.resize(static_cast<std::size_t>(width) * height * bytes);
    at = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t v = sample(alpha, x, y);
        if (bytes == 2) raster.alpha[at++] = static_cast<char>(v >> 8);
        raster.alpha[at++] = static_cast<char>(v & 0xFF);
      }
  }
  // The profile is copied because the decoder frees the image, and the buffer with it, on return.
  if (image.icc_profile_buf && image.icc_profile_len)
    raster.icc.assign(reinterpret_cast<const char*>(image.icc_profile_buf), image.icc_profile_len);
  return raster;
}

// ---- TIFF in memory -----------------------------------------------------------

namespace {

// A growing byte buffer that stands in for a file under libtiff. The callbacks below share it
// through the client handle, and it holds the first error reported. It must outlive the Tiff
// opened over it.
struct MemoryTiff {
  std::string bytes;
  std::uint64_t at = 0;
  bool writable = false;
  std::string message;
};

// A position at or past the end reads 0 bytes, which libtiff sees as a short read. TiffSeek allows
// such positions when reading.
tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t count) {
  auto* m = static_cast<MemoryTiff*>(h);
  if (count <= 0 || m->at >= m->bytes.size()) return 0;
  const std::size_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), m->bytes.size() - m->at);
  std::memcpy(buffer, m->bytes.data() + m->at, n);
  m->at += n;
  return static_cast<tmsize_t>(n);
}
// Overwrites at the current position and grows the buffer when the write goes past its end, which
// lets libtiff return to the header and fill in offsets. Buffers that are not writable and sizes
// above twice kMaxSamples are refused with -1.
tmsize_t TiffWrite(thandle_t h, void* buffer, tmsize_t count) {
  auto* m = static_cast<MemoryTiff*>(h);
  if (!m->writable || count < 0) return -1;
  const std::uint64_t end = m->at + static_cast<std::uint64_t>(count);
  if (end > kMaxSamples * 2) return -1;
  if (end > m->bytes.size()) m->bytes.resize(static_cast<std::size_t>(end));
  std::memcpy(m->bytes.data() + m->at, buffer, static_cast<std::size_t>(count));
  m->at = end;
  return count;
}
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* m = static_cast<MemoryTiff*>(h);
  std::uint64_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes.size() : 0;
  // The offset type is unsigned, so a negative offset arrives wrapped round and the addition wraps
  // it back: 100 plus the wrapped -4 is 96. A target below zero comes out enormous and fails the
  // limit test.
  const std::uint64_t to = base + offset;
  if (to > kMaxSamples * 2) return static_cast<toff_t>(-1);
  // Only a writer fills the gap, with zeros, so that TiffWrite can copy to `at` directly.
  if (to > m->bytes.size() && m->writable) m->bytes.resize(static_cast<std::size_t>(to));
  m->at = to;
  return to;
}
// The buffer belongs to the caller, so closing has nothing to free and the bytes stay available
// afterwards.
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<MemoryTiff*>(h)->bytes.size(); }
// Answering 0 declines memory mapping, and libtiff falls back on the read and seek callbacks.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

// Formats the first error into the MemoryTiff, cut to 511 characters, for Tiff::Fail to quote. The
// result 1 tells libtiff that the error is dealt with, so it does not go on to the global handler
// that prints.
int TiffErrorNote(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* m = static_cast<MemoryTiff*>(user);
  if (m->message.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    m->message = (module ? std::string(module) + ": " : std::string()) + text;
  }
  return 1;
}
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// A libtiff handle over memory; its errors are collected, never printed.
class Tiff {
 public:
  // The handlers go in through the open options, so they apply to this handle alone and already
  // catch errors made while opening. The options are freed before the result is tested, so a
  // failed opening does not leak them.
  Tiff(MemoryTiff& memory, const char* mode) : memory_(memory) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) throw std::bad_alloc();
    // Limits any single allocation by libtiff to kMaxSamples, so sizes claimed by a damaged file
    // cannot demand more at once.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxSamples));
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffErrorNote, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, &memory);
    tif_ = TIFFClientOpenExt("memory", mode, &memory, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                             TiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tif_) Fail("the TIFF data");
  }
  Tiff(const Tiff&) = delete;
  Tiff& operator=(const Tiff&) = delete;
  // For a writer, TIFFClose can still flush data through TiffWrite. The encoder's bytes are
  // therefore complete only after the Tiff has gone out of scope.
  ~Tiff() {
    if (tif_) TIFFClose(tif_);
  }
  TIFF* get() { return tif_; }
  void Close() {
    if (tif_) TIFFClose(tif_);
    tif_ = nullptr;
  }
  [[noreturn]] void Fail(const std::string& what) {
    throw Failure{"corrupt " + what + (memory_.message.empty() ? "" : ": " + memory_.message)};
  }

 private:
  MemoryTiff& memory_;
  TIFF* tif_ = nullptr;
};

}  // namespace

// Lets libtiff decode bare CCITT data by wrapping them as the only strip of a TIFF in memory and
// reading that back by rows. A negative `k` means Group 4, 0 one-dimensional Group 3 and a
// positive one mixed Group 3. The answer is packed one-bit rows, each padded to a byte.
std::string DecodeFax(const std::string& data, const FaxParams& params) {
  if (params.columns < 1 || params.columns > kMaxSide)
    throw Failure{"CCITT /Columns " + std::to_string(params.columns) + " is outside 1 to 16777216"};
  if (params.rows < 0 || params.rows > kMaxSide)
    throw Failure{"CCITT /Rows " + std::to_string(params.rows) + " is outside 0 to 16777216"};
  if (params.k < 0 && params.byte_align)
    throw Failure{"CCITT Group 4 data with /EncodedByteAlign are not decoded"};
  const std::uint64_t row_bytes = RowBytes(params.columns, 1, 1);
  // Unknown rows: as many as the data can hold (one bit a row at least).
  const std::uint64_t most = params.rows ? static_cast<std::uint64_t>(params.rows)
                                         : std::min<std::uint64_t>(kMaxSide, data.size() * 8 + 1);
  // With a known row count the full size can be checked beforehand. Otherwise the rows are
  // gathered as they decode, up to `most`: 100 bytes of data allow 801 attempts.
  if (params.rows) CheckedSize(params.columns, params.rows, 1, 1, "the CCITT image");
  MemoryTiff memory;
  memory.writable = true;
  {
    Tiff writer(memory, "w");
    TIFF* t = writer.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(params.columns));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(most));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    // With this photometric a 0 bit is white, so decoded rows have 1 for black; the inversion at
    // the end depends on it.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    // All rows go in one strip because the coded data are one continuous run with no known place
    // to divide them.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(most));
    if (params.k < 0) {
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else {
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
      std::uint32_t options = params.k > 0 ? GROUP3OPT_2DENCODING : 0;
      // Tells the Group 3 decoder that fill bits stand before the end-of-line codes to bring them
      // to a byte boundary.
      if (params.byte_align) options |= GROUP3OPT_FILLBITS;
      TIFFSetField(t, TIFFTAG_GROUP3OPTIONS, options);
    }
    // The raw write stores the coded bytes as they are; the compression tag set above only tells
    // the reader how to decode them.
    if (TIFFWriteRawStrip(t, 0, const_cast<char*>(data.data()), static_cast<tmsize_t>(data.size())) < 0)
      writer.Fail("CCITT data");
    // Without the directory the reader would find neither the strip nor its tags. The block then
    // ends so that the writer is closed before the same buffer is opened for reading.
    if (!TIFFWriteDirectory(t)) writer.Fail("CCITT data");
  }
  // The reader starts again at the first byte, can no longer change the buffer, and does not
  // inherit messages from the writer.
  memory.writable = false;
  memory.at = 0;
  memory.message.clear();
  Tiff reader(memory, "r");
  std::string rows;
  std::string line(static_cast<std::size_t>(row_bytes), '\0');
  for (std::uint64_t y = 0; y < most; ++y) {
    // Clearing for each row makes the message belong to the row that failed, not to an earlier
    // complaint the decoder recovered from.
    memory.message.clear();
    // With a given row count any failing row is an error. Without one, a failure after the first
    // row marks the end of the image: if row 500 fails, rows 0 to 499 are the result. The rows
    // must be read in order, since the strip is compressed.
    if (TIFFReadScanline(reader.get(), line.data(), static_cast<std::uint32_t>(y), 0) < 0) {
      if (params.rows || y == 0) reader.Fail("CCITT data at row " + std::to_string(y));
      break;
    }
    rows += line;
  }
  // Turns the decoder's 1 for black into 0 for black, so an all-black byte 0xFF becomes 0x00. The
  // padding bits at the end of a row are flipped as well.
  if (!params.black_is_1)
    for (char& c : rows) c = static_cast<char>(~c);
  return rows;
}

// ---- PNG ----------------------------------------------------------------------

namespace {

// Serves as both the I/O and the error pointer of libpng; reading uses `in` and `at`, writing uses
// `out`. The message is a fixed array, so the error handler can fill it without allocating just
// before it jumps.
struct PngIo {
  const std::string* in = nullptr;
  std::size_t at = 0;
  std::string* out = nullptr;
  char message[256] = {};
};

// libpng expects exactly `count` bytes and has no short read, so running out is an error.
// png_error does not return, and the copy below it runs only when the bytes are there.
void PngRead(png_structp png, png_bytep data, png_size_t count) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  if (io->at + count > io->in->size()) png_error(png, "the PNG data end too early");
  std::memcpy(data, io->in->data() + io->at, count);
  io->at += count;
}
void PngWrite(png_structp png, png_bytep data, png_size_t count) {
  static_cast<PngIo*>(png_get_io_ptr(png))->out->append(reinterpret_cast<const char*>(data), count);
}
// An empty function is needed because libpng replaces a null flush callback with its default,
// which would treat the PngIo as a FILE.
void PngFlush(png_structp) {}
// Saves the text, then jumps to the setjmp of the running encoder or decoder. libpng requires that
// this handler does not return.
void PngError(png_structp png, png_const_charp message) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  std::snprintf(io->message, sizeof io->message, "%s", message ? message : "error");
  png_longjmp(png, 1);
}
// Warnings are dropped and the image is still accepted, unlike the JPEG decoder, which refuses
// data that raise one.
void PngWarning(png_structp, png_const_charp) {}

// Splits interleaved samples of `channels` (the last one alpha) into colour
// samples and the alpha plane; bits 8 or 16.
void SplitAlpha(Raster& r, const std::string& raw, int channels) {
  // Expects width, height and bits to be set and `raw` to hold unpadded rows. Two 8-bit RGBA
  // pixels, 8 bytes in `raw`, become 6 bytes of samples and 2 of alpha.
  const int bytes = r.bits / 8;
  const std::size_t pixels = static_cast<std::size_t>(r.width) * r.height;
  r.samples.resize(pixels * (channels - 1) * bytes);
  r.alpha.resize(pixels * bytes);
  r.alpha_bits = r.bits;
  const char* p = raw.data();
  char* s = r.samples.data();
  char* a = r.alpha.data();
  for (std::size_t i = 0; i < pixels; ++i) {
    std::memcpy(s, p, static_cast<std::size_t>((channels - 1) * bytes));
    s += (channels - 1) * bytes;
    p += (channels - 1) * bytes;
    std::memcpy(a, p, static_cast<std::size_t>(bytes));
    a += bytes;
    p += bytes;
  }
}

// Fills `r` and answers an empty string, or a message on failure, when `r` may be partly filled.
// No transformation is requested from libpng, so samples keep the file's depth and palette images
// keep their indexes.
std::string RunPngDecode(const std::string& data, Raster& r) {
  PngIo io;
  io.in = &data;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
  if (!png) return "out of memory";
  png_infop info = png_create_info_struct(png);
  // These are constructed before setjmp because a longjmp runs no destructors; an object made
  // after it would be lost on an error.
  std::string raw, palette_alpha;
  std::vector<png_bytep> rows;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "out of memory";
  }
  // Errors in the libpng calls below land here. The structures are freed first, and the text comes
  // from `io`, which they do not own.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::string("corrupt PNG data: ") + io.message;
  }
  png_set_read_fn(png, &io, PngRead);
  // Makes libpng itself refuse larger sides while it reads the header; the next line limits the
  // memory for a single chunk to 64 MiB.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, 64u << 20);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, color = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &color, &interlace, nullptr, nullptr);
  const int channels = png_get_channels(png, info);
  std::uint64_t size = 0;
  // The Failure is caught so that libpng's structures are released before the reason goes back as
  // text.
  try {
    size = CheckedSize(width, height, channels, depth, "the PNG image");
  } catch (const Failure& failure) {
    png_destroy_read_struct(&png, &info, nullptr);
    return failure.what;
  }
  r.width = static_cast<int>(width);
  r.height = static_cast<int>(height);
  r.bits = depth;
  // Must be asked for before png_read_update_info, so that png_read_image delivers whole rows with
  // the interlace passes already combined.
  if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t stride = png_get_rowbytes(png, info);
  // `raw` is sized with RowBytes while libpng writes rows of `stride` bytes. If the two differed,
  // the row pointers below could run outside the buffer.
  if (stride != RowBytes(width, channels, depth)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "the PNG image's rows are not of the size its header says";
  }
  try {
    raw.assign(static_cast<std::size_t>(size), '\0');
    rows.resize(height);
  } catch (const std::bad_alloc&) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "out of memory";
  }
  // The pointers lead into `raw`, so it must not be resized from here until the image has been
  // read.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(raw.data()) + y * stride;
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so data cut off after the last row fail too.
  png_read_end(png, nullptr);
  png_colorp palette = nullptr;
  int palette_size = 0;
  // The entries are flattened to RGB triples, three bytes each, and copied because the palette
  // belongs to `info`.
  if (color == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &palette_size)) {
    for (int i = 0; i < palette_size; ++i) {
      r.palette.push_back(static_cast<char>(palette[i].red));
      r.palette.push_back(static_cast<char>(palette[i].green));
      r.palette.push_back(static_cast<char>(palette[i].blue));
    }
  }
  png_bytep trans_alpha = nullptr;
  int trans_count = 0;
  png_color_16p trans_color = nullptr;
  // Transparency comes in two forms: one alpha per palette entry, or a single colour of a gray or
  // RGB image that counts as transparent. The latter is kept as a colour key and makes no alpha
  // plane.
  if (png_get_tRNS(png, info, &trans_alpha, &trans_count, &trans_color)) {
    if (color == PNG_COLOR_TYPE_PALETTE && trans_alpha) {
      palette_alpha.assign(reinterpret_cast<const char*>(trans_alpha), static_cast<std::size_t>(trans_count));
    } else if (trans_color && color == PNG_COLOR_TYPE_GRAY) {
      r.color_key = {trans_color->gray};
    } else if (trans_color && color == PNG_COLOR_TYPE_RGB) {
      r.color_key = {trans_color->red, trans_color->green, trans_color->blue};
    }
  }
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profile_size = 0;
  if (png_get_iCCP(png, info, &name, &compression, &profile, &profile_size) && profile)
    r.icc.assign(reinterpret_cast<const char*>(profile), profile_size);
  // The palette, transparency and profile pointers die here, so everything needed from them has
  // been copied above. No libpng call follows, so the objects below cannot be skipped by a jump.
  png_destroy_read_struct(&png, &info, nullptr);

  if (color == PNG_COLOR_TYPE_PALETTE && r.palette.empty()) return "the palette PNG image has no palette";
  if (color == PNG_COLOR_TYPE_GRAY_ALPHA || color == PNG_COLOR_TYPE_RGB_ALPHA) {
    r.components = channels - 1;
    SplitAlpha(r, raw, channels);
  } else {
    r.components = channels;
    r.samples = std::move(raw);
  }
  if (!palette_alpha.empty()) {
    // Palette transparency as an alpha plane of 8 bits per pixel.
    r.alpha_bits = 8;
    r.alpha.resize(static_cast<std::size_t>(r.width) * r.height);
    const std::size_t row = RowBytes(r.width, 1, r.bits);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        // Finds an index inside packed pixels, the leftmost in the high bits. At 2 bits, x = 5
        // gives bit 10: byte 1 of the row, shifted right by 8 - 2 - 2 = 4 and masked with 3.
        const int bit = x * r.bits;
        const unsigned byte = static_cast<unsigned char>(r.samples[y * row + bit / 8]);
        const unsigned index = (byte >> (8 - r.bits - bit % 8)) & ((1u << r.bits) - 1);
        // The file may list fewer alpha values than palette entries; the entries beyond the list
        // are opaque.
        r.alpha[static_cast<std::size_t>(y) * r.width + x] =
            index < palette_alpha.size() ? palette_alpha[index] : static_cast<char>(0xFF);
      }
  }
  return {};
}

// Appends the PNG to `out` and answers an empty string, or the reason on failure, when `out` may
// hold a partial file that EncodePng discards.
std::string RunPngEncode(const Raster& r, std::string& out) {
  PngIo io;
  io.out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
  if (!png) return "out of memory";
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp, though only the alpha branch uses it, so that a jump does not bypass
  // its destructor.
  std::string interleaved;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "out of memory";
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string("the PNG writer failed: ") + io.message;
  }
  const bool palette = !r.palette.empty();
  // A palette image is written without its alpha plane, as the PNG palette type has no alpha
  // channel.
  const bool alpha = !r.alpha.empty() && !palette;
  int color = palette ? PNG_COLOR_TYPE_PALETTE : r.components == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
  if (alpha) color |= PNG_COLOR_MASK_ALPHA;
  png_set_write_fn(png, &io, PngWrite, PngFlush);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(r.width), static_cast<png_uint_32>(r.height), r.bits, color,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    png_color entries[256];
    // PNG allows at most 256 entries, which is also the size of the array; an incomplete triple at
    // the end is ignored.
    const int count = static_cast<int>(std::min<std::size_t>(256, r.palette.size() / 3));
    for (int i = 0; i < count; ++i) {
      entries[i].red = static_cast<png_byte>(r.palette[3 * i]);
      entries[i].green = static_cast<png_byte>(r.palette[3 * i + 1]);
      entries[i].blue = static_cast<png_byte>(r.palette[3 * i + 2]);
    }
    png_set_PLTE(png, info, entries, count);
  }
  if (!r.icc.empty())
    png_set_iCCP(png, info, "ICC profile", 0, reinterpret_cast<png_const_bytep>(r.icc.data()),
                 static_cast<png_uint_32>(r.icc.size()));
  // Writes the chunks that precede the image data, so the header, palette and profile must all be
  // set by now.
  png_write_info(png, info);
  const int bytes = r.bits / 8;
  const std::size_t row = RowBytes(r.width, r.components, r.bits);
  if (alpha) {
    // The reverse of SplitAlpha, one row at a time in a reused buffer: three colour bytes and one
    // alpha byte give 4 bytes per pixel at 8 bits. `bytes` is at least 1 here because EncodePng
    // refuses alpha at lower depths.
    const std::size_t row_out = static_cast<std::size_t>(r.width) * (r.components + 1) * bytes;
    interleaved.resize(row_out);
    for (int y = 0; y < r.height; ++y) {
      const char* s = r.samples.data() + y * row;
      const char* a = r.alpha.data() + static_cast<std::size_t>(y) * r.width * bytes;
      char* o = interleaved.data();
      for (int x = 0; x < r.width; ++x) {
        std::memcpy(o, s, static_cast<std::size_t>(r.components * bytes));
        o += r.components * bytes;
        s += r.components * bytes;
        std::memcpy(o, a, static_cast<std::size_t>(bytes));
        o += bytes;
        a += bytes;
      }
      png_write_row(png, reinterpret_cast<png_const_bytep>(interleaved.data()));
    }
  } else {
    for (int y = 0; y < r.height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(r.samples.data() + y * row));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return {};
}

}  // namespace

Raster DecodePng(const std::string& data) {
  Raster r;
  const std::string failed = RunPngDecode(data, r);
  if (!failed.empty()) throw Failure{failed};
  return r;
}

// Alpha is interleaved as whole bytes at the samples' own depth, so another depth is refused
// before writing starts. With a palette the test is skipped, because the alpha plane is not
// written then.
std::string EncodePng(const Raster& r) {
  if (!r.alpha.empty() && r.palette.empty() && (r.alpha_bits != r.bits || r.bits < 8))
    throw Failure{"a PNG image's alpha has the depth of its samples, 8 or 16 bits"};
  std::string out;
  const std::string failed = RunPngEncode(r, out);
  if (!failed.empty()) throw Failure{failed};
  return out;
}

// ---- TIFF files -----------------------------------------------------------------

Raster DecodeTiff(const std::string& data) {
  // Common strip layouts are read directly and keep their colour space and depth; the rest go
  // through libtiff's RGBA conversion and come out as 8-bit RGB. The input is copied, since
  // MemoryTiff owns its bytes.
  MemoryTiff memory;
  memory.bytes = data;
  Tiff tiff(memory, "r");
  TIFF* t = tiff.get();
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG, inkset = INKSET_CMYK;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset);
  // The photometric tag has no default in libtiff, so a file without it is taken as gray with 0
  // for black.
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISBLACK;
  std::uint16_t extra_count = 0;
  std::uint16_t* extra_kinds = nullptr;
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extra_count, &extra_kinds);
  // A depth above 16 is passed as 32, which CheckedSize does not accept, so such files are refused
  // before anything is allocated for the pixels.
  CheckedSize(width, height, std::max<int>(1, spp), std::max<int>(1, bits) <= 16 ? bits : 32, "the TIFF image");
  Raster r;
  r.width = static_cast<int>(width);
  r.height = static_cast<int>(height);
  std::uint32_t profile_size = 0;
  void* profile = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &profile_size, &profile) && profile)
    r.icc.assign(static_cast<const char*>(profile), profile_size);

  // Stays 0 for a photometric that the direct path does not handle, which sends the image to the
  // RGBA reader.
  int colors = 0;
  if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_PALETTE)
    colors = 1;
  else if (photometric == PHOTOMETRIC_RGB)
    colors = 3;
  else if (photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK && spp - extra_count == 4)
    colors = 4;
  // Direct reading needs strips, interleaved samples and at most one sample beyond the colours:
  // 8-bit RGB with spp = 4 qualifies, a tiled file does not. The extra sample requires 8 bits or
  // more because SplitAlpha moves whole bytes.
  const bool direct = colors && !TIFFIsTiled(t) && planar == PLANARCONFIG_CONTIG && spp >= colors &&
                      spp <= colors + 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16) &&
                      (spp == colors || bits >= 8);
  if (!direct) {
    // Other layouts through libtiff's RGBA reader.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (!TIFFReadRGBAImageOriented(t, width, height, pixels.data(), ORIENTATION_TOPLEFT, 0)) tiff.Fail("TIFF data");
    r.components = 3;
    r.bits = 8;
    r.samples.resize(pixels.size() * 3);
    const bool alpha = extra_count > 0;
    if (alpha) {
      r.alpha.resize(pixels.size());
      r.alpha_bits = 8;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      r.samples[3 * i] = static_cast<char>(TIFFGetR(pixels[i]));
      r.samples[3 * i + 1] = static_cast<char>(TIFFGetG(pixels[i]));
      r.samples[3 * i + 2] = static_cast<char>(TIFFGetB(pixels[i]));
      if (alpha) r.alpha[i] = static_cast<char>(TIFFGetA(pixels[i]));
    }
    // The samples are RGB now, so a profile made for another colour space, such as CMYK, would no
    // longer describe them.
    if (photometric != PHOTOMETRIC_RGB) r.icc.clear();
    return r;
  }
  r.components = colors;
  r.bits = bits;
  // The samples are left as stored; the flag tells the caller that 0 means white.
  r.min_is_white = photometric == PHOTOMETRIC_MINISWHITE;
  // The raster needs rows without extra padding, so libtiff's row size has to equal RowBytes
  // before it is used to lay out `raw`.
  const std::size_t line = static_cast<std::size_t>(TIFFScanlineSize64(t));
  if (line != RowBytes(width, spp, bits)) tiff.Fail("TIFF data (scanlines of an unexpected size)");
  std::string raw(line * height, '\0');
  for (std::uint32_t y = 0; y < height; ++y)
    if (TIFFReadScanline(t, raw.data() + y * line, y, 0) < 0) tiff.Fail("TIFF data at row " + std::to_string(y));
  if (photometric == PHOTOMETRIC_PALETTE) {
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue)) tiff.Fail("TIFF palette image without a colour map");
    // A colour map has one entry per possible index, 4 at 2 bits; the limit keeps a 16-bit image
    // to its first 256.
    const int entries = 1 << std::min<int>(bits, 8);
    for (int i = 0; i < entries; ++i) {
      // The map stores 16 bits per channel and the raster 8, so the high byte is kept: 0xFFFF
      // becomes 0xFF.
      r.palette.push_back(static_cast<char>(red[i] >> 8));
      r.palette.push_back(static_cast<char>(green[i] >> 8));
      r.palette.push_back(static_cast<char>(blue[i] >> 8));
    }
  }
  if (spp == colors + 1) {
    SplitAlpha(r, raw, spp);
    // Associated alpha: the colours carry it already; take it back out.
    if (extra_count && extra_kinds && extra_kinds[0] == EXTRASAMPLE_ASSOCALPHA && bits == 8) {
      for (std::size_t i = 0; i < r.alpha.size(); ++i) {
        const unsigned a = static_cast<unsigned char>(r.alpha[i]);
        for (int c = 0; c < colors; ++c) {
          auto& s = r.samples[i * colors + c];
          const unsigned v = static_cast<unsigned char>(s);
          // Divides the colour by its alpha, rounded to nearest: v = 64 with a = 128 gives (16320
          // + 64) / 128 = 128. Zero alpha gives 0 instead of a division by zero, and a colour
          // larger than its alpha is held at 255.
          s = static_cast<char>(a ? std::min(255u, (v * 255 + a / 2) / a) : 0);
        }
      }
    }
  } else {
    r.samples = std::move(raw);
  }
  return r;
}

std::string EncodeTiff(const Raster& r) {
  // The buffer is declared outside the block, so it outlives the writer and can be returned once
  // the writer is closed.
  MemoryTiff memory;
  memory.writable = true;
  {
    Tiff tiff(memory, "w");
    TIFF* t = tiff.get();
    const bool palette = !r.palette.empty();
    // Alpha that does not match the samples' depth, or is below 8 bits, is left out without an
    // error, where EncodePng would throw.
    const bool alpha = !r.alpha.empty() && !palette && r.alpha_bits == r.bits && r.bits >= 8;
    const int spp = r.components + (alpha ? 1 : 0);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(r.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(r.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(r.bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(spp));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    const std::uint64_t row = RowBytes(r.width, spp, r.bits);
    // Aims at strips of about 64 KiB: rows of 3000 bytes give 21 rows a strip. A row longer than
    // that still gets a strip of its own, since the count must not be 0.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(std::max<std::uint64_t>(1, 65536 / std::max<std::uint64_t>(1, row))));
    std::uint16_t photometric = palette ? PHOTOMETRIC_PALETTE
                                : r.components == 1 ? PHOTOMETRIC_MINISBLACK
                                : r.components == 3 ? PHOTOMETRIC_RGB
                                                    : PHOTOMETRIC_SEPARATED;
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
    if (alpha) {
      // The raster's colours are not multiplied by alpha, and DecodeTiff undoes that for 8-bit
      // files, so the channel is declared unassociated.
      std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    std::vector<std::uint16_t> red, green, blue;
    if (palette) {
      // The colour map must have exactly 2^bits entries per channel; those the palette does not
      // reach stay zero, which is black.
      const std::size_t entries = std::size_t{1} << r.bits;
      red.resize(entries), green.resize(entries), blue.resize(entries);
      for (std::size_t i = 0; i < entries && 3 * i + 2 < r.palette.size(); ++i) {
        // Multiplying by 257 repeats the byte in both halves: 255 becomes 65535 and 0x80 becomes
        // 0x8080. DecodeTiff's shift by 8 gets the same byte back.
        red[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(r.palette[3 * i]) * 257);
        green[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(r.palette[3 * i + 1]) * 257);
        blue[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(r.palette[3 * i + 2]) * 257);
      }
      TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (!r.icc.empty()) TIFFSetField(t, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(r.icc.size()), r.icc.data());
    // The input row lacks the alpha channel, so it is shorter than `row` when alpha is written and
    // equal to it otherwise. The plain copy below relies on that equality to fill the line.
    const std::size_t in_row = RowBytes(r.width, r.components, r.bits);
    std::string line(static_cast<std::size_t>(row), '\0');
    const int bytes = r.bits / 8;
    for (int y = 0; y < r.height; ++y) {
      const char* s = r.samples.data() + y * in_row;
      if (alpha) {
        const char* a = r.alpha.data() + static_cast<std::size_t>(y) * r.width * bytes;
        char* o = line.data();
        for (int x = 0; x < r.width; ++x) {
          std::memcpy(o, s, static_cast<std::size_t>(r.components * bytes));
          o += r.components * bytes;
          s += r.components * bytes;
          std::memcpy(o, a, static_cast<std::size_t>(bytes));
          o += bytes;
          a += bytes;
        }
      } else {
        std::memcpy(line.data(), s, in_row);
      }
      if (TIFFWriteScanline(t, line.data(), static_cast<std::uint32_t>(y), 0) < 0) tiff.Fail("TIFF writing");
    }
    if (!TIFFWriteDirectory(t)) tiff.Fail("TIFF writing");
  }
  // Taken only after the block has closed the writer, whose last flush may still change the
  // buffer. The move is spelled out because a member of a local object would otherwise be copied.
  return std::move(memory.bytes);
}

}  // namespace qvx::codec
