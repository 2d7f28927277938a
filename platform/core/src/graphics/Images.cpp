// Reading image XObjects: entries, samples and pixels.
#include "Images.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Call.h"
#include "ImageCodecs.h"
#include "ObjectModel.h"
#include "Resources.h"

namespace qvx::img {
namespace {

// An empty or unlisted name, so also a missing /Intent, gives 1, the same as relative
// colorimetric.
int IntentOf(const std::string& name) {
  if (name == "AbsoluteColorimetric") return 0;
  if (name == "Saturation") return 2;
  if (name == "Perceptual") return 3;
  return 1;
}

// The data before a JPXDecode (the filters ahead of it undone).
std::string JpxData(Node& stream) {
  Node* filter = gfx::Entry(stream, "Filter");
  // Only an array of two or more filters has something to undo. With a single filter the stream's
  // own bytes are already the JPEG 2000 data and are returned as they stand.
  if (filter && filter->type == NodeType::Array && filter->items.size() > 1) {
    // Decode all but the last filter: a copy of the stream without it.
    Node copy(*stream.store, NodeType::Stream);
    copy.bytes = stream.bytes;
    auto names = NewNode(*stream.store, NodeType::Array);
    // The loop stops one short of the end, so [FlateDecode JPXDecode] leaves [FlateDecode]. The
    // names are deep copies that go into the temporary stream, and the image's own /Filter is not
    // touched.
    for (std::size_t i = 0; i + 1 < filter->items.size(); ++i) names->items.push_back(DeepCopy(*stream.store, Visible(*filter->items[i])));
    PutEntry(copy, "Filter", std::move(names));
    if (Node* parms = gfx::Entry(stream, "DecodeParms")) PutEntry(copy, "DecodeParms", DeepCopy(*stream.store, *parms));
    return gfx::DecodedData(copy, codec::kMaxSamples * 2, "JPEG 2000 data");
  }
  return stream.bytes;
}

// Gives a sample as at most 8 bits, a 16-bit one by its high byte alone, so the result can index
// the colour table in Pixels. Packed samples count from the top bit: with 2 bits, index 5 starts
// at bit 10, which is byte 1 shifted right by 8 - 2 - 2 = 4 and masked with 3.
std::uint8_t Sample8(const std::string& row, std::uint64_t index, int bits) {
  if (bits == 8) return static_cast<std::uint8_t>(row[index]);
  if (bits == 16) return static_cast<std::uint8_t>(row[2 * index]);
  const std::uint64_t bit = index * bits;
  const unsigned byte = static_cast<std::uint8_t>(row[bit >> 3]);
  return static_cast<std::uint8_t>((byte >> (8 - bits - (bit & 7))) & ((1u << bits) - 1));
}

// Unlike Sample8 this keeps both bytes of a 16-bit sample, high byte first. Masks and colour keys
// need the full value: 0x1234 stays 4660 and is not cut to 18.
unsigned SampleRaw(const char* row, std::uint64_t index, int bits) {
  if (bits == 8) return static_cast<std::uint8_t>(row[index]);
  if (bits == 16)
    return (static_cast<unsigned>(static_cast<std::uint8_t>(row[2 * index])) << 8) |
           static_cast<std::uint8_t>(row[2 * index + 1]);
  const std::uint64_t bit = index * bits;
  const unsigned byte = static_cast<std::uint8_t>(row[bit >> 3]);
  return (byte >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

// Clamps first, so a colour slightly out of range cannot wrap around in the cast; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// One 8-bit value a pixel: gray of a soft mask or 255 / 0 of a stencil,
// resampled (nearest) to width x height.
std::string AlphaPlane(Node& mask_stream, int width, int height, bool soft) {
  const Info m = Inspect(mask_stream);
  const std::string samples = Samples(m);
  const std::uint64_t row = m.RowBytes();
  std::string plane(static_cast<std::size_t>(width) * height, '\0');
  const int bits = m.bits;
  // The largest sample value, 1 for 1 bit and 65535 for 16 bits; dividing by it spreads the
  // samples over the whole /Decode range.
  const double max = std::ldexp(1.0, bits) - 1;
  const double d0 = m.decode.size() >= 2 ? m.decode[0] : 0, d1 = m.decode.size() >= 2 ? m.decode[1] : 1;
  for (int y = 0; y < height; ++y) {
    // Since y is below height, the result stays below the mask's height. A mask of 2 rows under an
    // image of 5 gives row 0 for y = 0 to 2 and row 1 for y = 3 and 4. The product is taken in 64
    // bits because two sides of up to 2^24 overflow an int.
    const int my = static_cast<int>(static_cast<long long>(y) * m.height / height);
    const char* r = samples.data() + my * row;
    for (int x = 0; x < width; ++x) {
      const int mx = static_cast<int>(static_cast<long long>(x) * m.width / width);
      const unsigned s = SampleRaw(r, static_cast<std::uint64_t>(mx), bits);
      std::uint8_t a;
      // A soft mask that is itself marked /ImageMask is read as a stencil, by the branch below.
      if (soft && !m.image_mask) {
        // The decoded gray is the opacity: with /Decode [1 0] and 8 bits, sample 255 gives 0 and
        // sample 0 gives 255.
        a = Byte(d0 + s * (d1 - d0) / max);
      } else {
        // A stencil paints where its decoded sample is 0.
        const double v = d0 + s * (d1 - d0) / max;
        a = v < 0.5 ? 255 : 0;
      }
      plane[static_cast<std::size_t>(y) * width + x] = static_cast<char>(a);
    }
  }
  return plane;
}

}  // namespace

std::uint64_t Info::RowBytes() const { return codec::RowBytes(width, components, bits); }

// Gathers and checks what Samples and Pixels rely on, so they can index by width, bits and
// components without checking again. The Info keeps a plain pointer to the node and must not
// outlive it.
Info Inspect(Node& given, color::SpacePtr given_space) {
  Node& node = Visible(given);
  if (node.type != NodeType::Stream || gfx::NameEntry(node, "Subtype") != "Image")
    throw Failure{"the object is no image XObject (a stream of /Subtype /Image)"};
  Info info;
  info.node = &node;
  // The fallback of -1 lies outside the range, so a missing /Width or /Height fails in the same
  // way as a bad one.
  info.width = gfx::Whole(gfx::NumberEntry(node, "Width", -1), 1, codec::kMaxSide, "image /Width");
  info.height = gfx::Whole(gfx::NumberEntry(node, "Height", -1), 1, codec::kMaxSide, "image /Height");
  info.image_mask = gfx::BoolEntry(node, "ImageMask", false);
  info.interpolate = gfx::BoolEntry(node, "Interpolate", false);
  info.intent = IntentOf(gfx::NameEntry(node, "Intent"));
  if (Node* filter = gfx::Entry(node, "Filter")) {
    if (filter->type == NodeType::Name) info.last_filter = filter->bytes;
    else if (filter->type == NodeType::Array && !filter->items.empty()) {
      // The last filter is the one that yields the samples, so it alone decides the JPEG 2000 and
      // JBIG2 cases. An empty array leaves the name empty.
      Node& last = Visible(*filter->items.back());
      if (last.type == NodeType::Name) info.last_filter = last.bytes;
    }
  }
  // The short names are widened so that later comparisons need to know one spelling only.
  if (info.last_filter == "DCT") info.last_filter = "DCTDecode";
  if (info.last_filter == "CCF") info.last_filter = "CCITTFaxDecode";
  const bool jpx = info.last_filter == "JPXDecode";
  // A mask has no colours: /ColorSpace and a given space are both ignored here, and
  // /BitsPerComponent may be missing but must be 1 if it is there.
  if (info.image_mask) {
    info.bits = 1;
    if (Node* bpc = gfx::Entry(node, "BitsPerComponent"))
      if (bpc->type != NodeType::Number || bpc->value != 1) throw Failure{"an image mask has 1 bit per component"};
    info.components = 1;
    info.space = color::NullSpace();
  } else {
    // With a given space the image's own /ColorSpace is not even looked up, so an unreadable one
    // does no harm.
    Node* cs = given_space ? nullptr : gfx::Entry(node, "ColorSpace");
    Node* bpc = gfx::Entry(node, "BitsPerComponent");
    // JPEG 2000 data carry their own colour and depth, so the dictionary may leave these out. The
    // header is read only when one of them is not in hand, as the filters ahead of it may first
    // have to be undone.
    if (jpx && (!cs || !bpc)) {
      const codec::JpxInfo header = codec::JpxHeader(JpxData(node));
      if (!cs)
        info.space = color::DeviceSpace(header.components == 1 ? color::Device::Gray
                                        : header.components == 4 ? color::Device::CMYK
                                                                 : color::Device::RGB);
      info.bits = bpc ? gfx::Whole(bpc->value, 1, 16, "image /BitsPerComponent") : header.bits;
    }
    // A given space comes last and replaces one taken from the JPEG 2000 header.
    if (given_space) info.space = std::move(given_space);
    else if (cs) info.space = color::Read(*cs);
    if (!info.space) throw Failure{"the image has no /ColorSpace"};
    if (info.space->family == color::Family::Pattern || info.space->components < 1)
      throw Failure{"the colour space of an image cannot be " + gfx::A(color::FamilyName(info.space->family)) + " space"};
    if (bpc) {
      if (bpc->type != NodeType::Number) throw Failure{"image /BitsPerComponent is no number"};
      info.bits = gfx::Whole(bpc->value, 1, 16, "image /BitsPerComponent");
    } else if (!jpx) {
      throw Failure{"the image has no /BitsPerComponent"};
    }
    // At these depths a sample never crosses a byte boundary unless it fills whole bytes, which
    // Sample8 and SampleRaw depend on; a 12-bit sample would be split across two bytes.
    if (info.bits != 1 && info.bits != 2 && info.bits != 4 && info.bits != 8 && info.bits != 16)
      throw Failure{"image /BitsPerComponent " + std::to_string(info.bits) + " is not 1, 2, 4, 8 or 16"};
    info.components = info.space->components;
    if (info.space->family == color::Family::Indexed && info.bits > 8)
      throw Failure{"an Indexed image has at most 8 bits per component"};
  }
  // Called for its check alone, before Samples allocates anything; the size it returns is not
  // needed here.
  codec::CheckedSize(info.width, info.height, info.components, info.bits, "the image");
  // The default decode: the space's ranges; for Indexed 0 to 2^bits - 1.
  std::vector<double> decode;
  if (info.space->family == color::Family::Indexed) {
    // With this range a sample decodes to itself as the palette index: at 4 bits, 5 gives 0 + 5 *
    // 15 / 15 = 5.
    decode = {0, std::ldexp(1.0, info.bits) - 1};
  } else if (info.image_mask) {
    decode = {0, 1};
  } else {
    decode = info.space->range;
  }
  info.decode = decode;
  if (Node* d = gfx::Entry(node, "Decode")) {
    std::vector<double> given_decode = gfx::Numbers(d, "image /Decode");
    // An array with too few numbers is ignored and the default stays; surplus numbers are cut off,
    // so the comparison below sees only the pairs in use.
    if (given_decode.size() >= 2 * static_cast<std::size_t>(info.components)) {
      given_decode.resize(2 * static_cast<std::size_t>(info.components));
      info.decode = given_decode;
    }
  }
  // Compares values, so a /Decode that spells out the default still lets Pixels take its direct
  // path.
  info.default_decode = info.decode == decode;
  return info;
}

// Returns exactly DataSize() bytes or fails. Surplus bytes at the end are dropped, and the row
// loops of the callers need no bounds check of their own.
std::string Samples(const Info& info) {
  const std::uint64_t size = info.DataSize();
  std::string data;
  if (info.last_filter == "JBIG2Decode")
    throw Failure{"the JBIG2Decode filter is not supported (no decoder this library may link is at hand)"};
  // Data stored without a filter are the samples themselves.
  if (!gfx::Entry(*info.node, "Filter"))
    data = info.node->bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, info.node->bytes.size())));
  else
    data = gfx::DecodedPrefix(*info.node, size, "image data");
  if (data.size() < size)
    throw Failure{"the image data hold " + std::to_string(data.size()) + " bytes, fewer than the " +
                  std::to_string(size) + " of " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                  " pixels"};
  return data;
}

// Works in two steps: colour first, by one of four ways (stencil, direct copy, table, runs), then
// alpha over the finished pixels. In the colour step the fourth byte of a pixel stays 0, except
// for stencils, which set it themselves and return early.
std::string Pixels(Node& stream, bool alpha, bool premultiply, color::SpacePtr given_space) {
  const Info info = Inspect(stream, std::move(given_space));
  const int w = info.width, h = info.height;
  const int channels = alpha ? 4 : 3;
  const std::uint64_t out_size = static_cast<std::uint64_t>(w) * h * channels;
  // The check in Inspect covers the samples, not the output. A 1-bit image of 32768 x 32768 has
  // 128 MiB of samples but needs 4 GiB as RGBA. Failing here also saves the decoding.
  if (out_size > codec::kMaxSamples)
    throw Failure{"the image's " + std::to_string(w) + " x " + std::to_string(h) +
                  " pixels need more than the 1 GiB allowed"};
  const std::string samples = Samples(info);
  const std::uint64_t row = info.RowBytes();
  std::string out(static_cast<std::size_t>(out_size), '\0');
  auto* o = reinterpret_cast<std::uint8_t*>(out.data());
  const int n = info.components;
  const int bits = info.bits;
  // Bits a component as the conversion sees them: 16-bit samples by their high byte.
  const int bits8 = bits == 16 ? 8 : bits;
  const double max8 = std::ldexp(1.0, bits8) - 1;
  std::string mask_plane;

  if (info.image_mask) {
    const double d0 = info.decode[0], d1 = info.decode[1];
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned s = SampleRaw(samples.data() + y * row, static_cast<std::uint64_t>(x), 1);
        // With /Decode [0 1] sample 0 paints, with [1 0] sample 1 does.
        const bool paints = d0 + s * (d1 - d0) < 0.5;
        std::uint8_t* p = o + (static_cast<std::size_t>(y) * w + x) * channels;
        // Without alpha the painted pixels are black on white. With alpha every pixel is black and
        // only the opacity differs, so the result is the same premultiplied or not.
        const std::uint8_t v = paints ? 0 : (alpha ? 0 : 255);
        p[0] = p[1] = p[2] = v;
        if (alpha) p[3] = paints ? 255 : 0;
      }
    return out;
  }

  const color::Space& space = *info.space;
  const color::Family family = space.family;
  // The samples are already the output values here, or their high bytes at 16 bits. A /Decode
  // other than the default has to go through the conversion below.
  const bool device_direct = info.default_decode && bits8 == 8 &&
                             (family == color::Family::DeviceGray || family == color::Family::DeviceRGB);
  if (device_direct) {
    for (int y = 0; y < h; ++y) {
      const char* r = samples.data() + y * row;
      std::uint8_t* p = o + static_cast<std::size_t>(y) * w * channels;
      // Only in this case do input and output rows have the same layout, three bytes a pixel, so a
      // whole row is copied at once.
      if (family == color::Family::DeviceRGB && bits == 8 && !alpha) {
        std::memcpy(p, r, static_cast<std::size_t>(w) * 3);
        continue;
      }
      for (int x = 0; x < w; ++x, p += channels) {
        if (family == color::Family::DeviceGray) {
          p[0] = p[1] = p[2] = bits == 16 ? static_cast<std::uint8_t>(r[2 * x]) : static_cast<std::uint8_t>(r[x]);
        } else {
          for (int c = 0; c < 3; ++c)
            p[c] = bits == 16 ? static_cast<std::uint8_t>(r[2 * (3 * x + c)]) : static_cast<std::uint8_t>(r[3 * x + c]);
        }
      }
    }
  } else if (bits8 <= 8) {
    // A table of the colour of every sample value where one component
    // decides it (gray, Indexed, Separation); else colours converted in runs.
    const std::size_t values = std::size_t{1} << bits8;
    // Maps a sample linearly onto its component's /Decode pair: 2-bit samples with [0 1] give 0,
    // 1/3, 2/3 and 1. For 16-bit images s is the high byte, which is why the divisor is max8, 255.
    auto component = [&](int c, unsigned s) {
      return info.decode[2 * c] + s * (info.decode[2 * c + 1] - info.decode[2 * c]) / max8;
    };
    if (n == 1) {
      // At most 256 colours are converted, however many pixels there are; each pixel then costs
      // one lookup.
      std::vector<double> in(values);
      for (std::size_t s = 0; s < values; ++s) in[s] = component(0, static_cast<unsigned>(s));
      std::vector<double> rgb(values * 3);
      color::ConvertMany(space, in.data(), values, color::Device::RGB, rgb.data());
      std::vector<std::uint8_t> table(values * 3);
      for (std::size_t i = 0; i < values * 3; ++i) table[i] = Byte(rgb[i]);
      for (int y = 0; y < h; ++y) {
        const std::string r(samples.data() + y * row, static_cast<std::size_t>(row));
        std::uint8_t* p = o + static_cast<std::size_t>(y) * w * channels;
        for (int x = 0; x < w; ++x, p += channels) {
          const unsigned s = Sample8(r, static_cast<std::uint64_t>(x), bits);
          std::memcpy(p, &table[s * 3], 3);
        }
      }
    } else {
      // Pixels converted in one call, which bounds the two buffers whatever the width. A row of
      // 5000 pixels takes a run of 4096 and one of 904.
      constexpr std::size_t kRun = 4096;
      std::vector<double> in(kRun * n), rgb(kRun * 3);
      for (int y = 0; y < h; ++y) {
        const std::string r(samples.data() + y * row, static_cast<std::size_t>(row));
        for (int x0 = 0; x0 < w; x0 += static_cast<int>(kRun)) {
          const int count = std::min<int>(static_cast<int>(kRun), w - x0);
          for (int i = 0; i < count; ++i)
            for (int c = 0; c < n; ++c)
              in[i * n + c] = component(c, Sample8(r, static_cast<std::uint64_t>(x0 + i) * n + c, bits));
          color::ConvertMany(space, in.data(), static_cast<std::size_t>(count), color::Device::RGB, rgb.data());
          std::uint8_t* p = o + (static_cast<std::size_t>(y) * w + x0) * channels;
          for (int i = 0; i < count; ++i, p += channels)
            for (int c = 0; c < 3; ++c) p[c] = Byte(rgb[i * 3 + c]);
        }
      }
    }
  }

  if (!alpha) return out;
  // Alpha: the soft mask, a stencil mask, a colour key, else opaque.
  std::string plane;
  // A soft mask stream takes precedence and /Mask is then not looked at; an /SMask of another type
  // counts as absent.
  if (Node* smask = gfx::Entry(stream, "SMask"); smask && smask->type == NodeType::Stream) {
    plane = AlphaPlane(*smask, w, h, true);
  } else if (Node* mask = gfx::Entry(stream, "Mask")) {
    if (mask->type == NodeType::Stream) {
      plane = AlphaPlane(*mask, w, h, false);
    } else if (mask->type == NodeType::Array) {
      const std::vector<double> key = gfx::Numbers(mask, "image /Mask");
      // One pair of lowest and highest value for each component. A key too short for that is
      // ignored, and the image stays opaque.
      if (key.size() >= 2 * static_cast<std::size_t>(n)) {
        plane.assign(static_cast<std::size_t>(w) * h, static_cast<char>(0xFF));
        for (int y = 0; y < h; ++y) {
          const char* r = samples.data() + y * row;
          for (int x = 0; x < w; ++x) {
            bool inside = true;
            // A pixel vanishes only if all its components lie in their ranges, bounds included.
            // With [250 255 250 255 250 255] the pixel 252, 255, 251 is transparent and 252, 255,
            // 240 is not. The test uses the samples as stored, before /Decode and colour
            // conversion.
            for (int c = 0; c < n && inside; ++c) {
              const unsigned s = SampleRaw(r, static_cast<std::uint64_t>(x) * n + c, bits);
              inside = s >= key[2 * c] && s <= key[2 * c + 1];
            }
            if (inside) plane[static_cast<std::size_t>(y) * w + x] = 0;
          }
        }
      }
    }
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    std::uint8_t* p = o + i * 4;
    // An empty plane means that no mask applied, so the pixel is opaque.
    const std::uint8_t a = plane.empty() ? 255 : static_cast<std::uint8_t>(plane[i]);
    p[3] = a;
    if (premultiply && a != 255)
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
  }
  return out;
}

}  // namespace qvx::img
