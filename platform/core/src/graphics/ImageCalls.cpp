// The calls of images and image-to-RGB filters (QVX_graphics.h): creation
// from files, samples and encoded data, the queries, masks, and export.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Call.h"
#include "ColorSpaces.h"
#include "Document.h"
#include "Filters.h"
#include "GraphicsHandles.h"
#include "ImageCodecs.h"
#include "Images.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Resources.h"

namespace qvx::gfx {
namespace {

// Turns image files, raw samples and already encoded data into image XObject streams of a
// document, and reads such streams back as properties, samples, RGB data or exported files. A
// creation call checks its arguments, lets a builder make the stream and its dictionary, merges
// the caller's extra entries where it takes them, and returns a handle that views the stream's
// node. The image's facts stay in that dictionary, so the queries inspect it anew and see later
// changes to it. A null handle stands for the empty image, which copying, validity and object
// queries accept and ImageNode refuses. The exported calls run their bodies through qvx::Call, and
// checks fail by throwing Failure.
constexpr const char* kWhat = "image";

QVX_Image ViewOf(Node& stream) { return nav::ViewHandle<QVX_Image>(Kind::Image, stream); }
// Resolves a handle to its stream node. The null test comes first and has its own message, so a
// call that allows the empty image has to test for null before coming here.
Node& ImageNode(QVX_Image image) {
  if (!image) throw Failure{"the image is the empty image (made of nothing)"};
  return nav::Viewed(image, Kind::Image, kWhat);
}
// Parses the dictionary again on each call; nothing is cached, so a caller needing several facts
// should keep one Info.
img::Info InfoOf(QVX_Image image) { return img::Inspect(ImageNode(image)); }

std::unique_ptr<Node> Name(ObjectStore& store, std::string_view name) {
  return NewBytes(store, NodeType::Name, std::string(name));
}
// The value passes through a double, which holds whole numbers exactly up to 2^53, far above the
// sizes, depths and key values written here.
std::unique_ptr<Node> Int(ObjectStore& store, long long v) { return NewNumber(store, static_cast<double>(v), true); }

// Used for data that arrive decoded: samples, alpha planes and ICC profiles. Data that arrive
// encoded skip this and go into an Encoded with their own filter name.
filters::Encoded Flate(std::string bytes) {
  return Encode(std::move(bytes), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536));
}

// The value of /ColorSpace for a colour space handed in: its object when it
// was read from this document, else the name of a device space.
std::unique_ptr<Node> SpaceValue(Document& doc, const color::Space& space) {
  // These two families are refused before the object is looked at, because even one read from this
  // very document could not colour an image.
  if (space.family == color::Family::Null) throw Failure{"the null colour space has no colours for an image"};
  if (space.family == color::Family::Pattern) throw Failure{"an image has no Pattern colour space"};
  if (space.object) {
    Node& node = Visible(NodeOf(token::To<QVX_Obj>(space.object)));
    // The space may sit deep inside another object, so ownership is judged at the topmost
    // ancestor: its store must be the target document.
    Node* root = &node;
    while (root->parent) root = root->parent;
    if (root->store != &doc) throw Failure{"the colour space belongs to another document"};
    return ValueFor(doc, node);
  }
  // Without an object only the three device spaces can be written, since a bare name describes
  // them fully. A CalRGB or Indexed space needs its parameters and ends in the Failure below.
  if (space.family == color::Family::DeviceGray) return Name(doc, "DeviceGray");
  if (space.family == color::Family::DeviceRGB) return Name(doc, "DeviceRGB");
  if (space.family == color::Family::DeviceCMYK) return Name(doc, "DeviceCMYK");
  throw Failure{std::string("the ") + color::FamilyName(space.family) + " colour space has no object to refer to"};
}

// Entries of the extra dictionary copied into the image's.
void Merge(Document& doc, Node& image, QVX_Obj extra) {
  // Both a null handle and a PDF null object mean that there are no extra entries; any other type
  // than a dictionary is an error.
  if (!extra) return;
  Node& dict = objcalls::Of(extra);
  if (dict.type == NodeType::Null) return;
  if (dict.type != NodeType::Dict) throw Failure{"the extra object is no dictionary"};
  for (auto& [key, entry] : dict.entries) PutEntry(image, key, ValueFor(doc, Visible(*entry.value)));
}

// A new image XObject holding the data with the entries given.
Node& NewImage(Document& doc, filters::Encoded data, int width, int height) {
  // The stream becomes an indirect object of the document at once. Callers therefore do their
  // checks first, so that a refused argument leaves no orphan stream behind.
  Node& stream = NodeOf(NewIndirectStream(doc, std::move(data)));
  PutEntry(stream, "Type", Name(doc, "XObject"));
  PutEntry(stream, "Subtype", Name(doc, "Image"));
  PutEntry(stream, "Width", Int(doc, width));
  PutEntry(stream, "Height", Int(doc, height));
  return stream;
}

// The node must be an indirect object itself, as its number is what gets written. Generation 0
// fits the callers here, which pass streams they have just created.
std::unique_ptr<Node> Reference(Node& indirect) { return NewReference(*indirect.store, indirect.number, 0); }

// The ICCBased space of a profile lcms2 takes (null when it refuses it).
std::unique_ptr<Node> ProfileSpace(Document& doc, const std::string& profile, int components) {
  // An unusable profile is no error for the image: the null result makes FromRaster fall back to
  // the device space with the same number of components.
  try {
    // The count has to match the samples, because /N tells a reader how many values make up one
    // pixel.
    if (color::ProfileComponents(profile) != components) return nullptr;
    // The space built here is dropped; the call only finds out whether the profile can be used,
    // before a stream is made for it.
    color::FromProfile(profile, 0);
  } catch (const Failure&) {
    return nullptr;
  }
  Node& stream = NodeOf(NewIndirectStream(doc, Flate(profile)));
  PutEntry(stream, "N", Int(doc, components));
  auto array = NewNode(doc, NodeType::Array);
  InsertItem(*array, 0, Name(doc, "ICCBased"));
  InsertItem(*array, 1, Reference(stream));
  return array;
}

// Expects 1, 3 or 4 components; whatever is neither 1 nor 3 is named DeviceCMYK.
std::unique_ptr<Node> DeviceName(Document& doc, int components) {
  return Name(doc, components == 1 ? "DeviceGray" : components == 3 ? "DeviceRGB" : "DeviceCMYK");
}

// An image of a decoded PNG or TIFF file: samples Flate-encoded, alpha as a
// soft mask, a colour key as /Mask, a palette as Indexed, a profile as ICCBased.
Node& FromRaster(Document& doc, codec::Raster r) {
  // Called for its check alone, before the first object is added to the document.
  codec::CheckedSize(r.width, r.height, r.components, r.bits, "the image");
  Node* smask = nullptr;
  if (!r.alpha.empty()) {
    // The alpha plane becomes an image of its own with the same width and height but its own
    // depth, made first so that the main image can refer to it at the end.
    smask = &NewImage(doc, Flate(std::move(r.alpha)), r.width, r.height);
    PutEntry(*smask, "ColorSpace", Name(doc, "DeviceGray"));
    PutEntry(*smask, "BitsPerComponent", Int(doc, r.alpha_bits));
  }
  std::unique_ptr<Node> space;
  if (!r.palette.empty()) {
    auto indexed = NewNode(doc, NodeType::Array);
    // Three bytes make one entry, and an Indexed space holds at most 256. A palette of 768 bytes
    // gives 256 entries; an incomplete last entry is cut off by the substr below.
    const std::size_t entries = std::min<std::size_t>(r.palette.size() / 3, 256);
    InsertItem(*indexed, 0, Name(doc, "Indexed"));
    InsertItem(*indexed, 1, Name(doc, "DeviceRGB"));
    // Indexed stores the highest index, not the count: 16 entries are written as 15.
    InsertItem(*indexed, 2, Int(doc, static_cast<long long>(entries) - 1));
    InsertItem(*indexed, 3, NewBytes(doc, NodeType::String, r.palette.substr(0, entries * 3)));
    // A palette wins over a profile: the samples are then indices, and an embedded profile is not
    // written.
    space = std::move(indexed);
  } else if (!r.icc.empty()) {
    space = ProfileSpace(doc, r.icc, r.components);
  }
  // Reached without a palette when there is no profile or ProfileSpace refused it.
  if (!space) space = DeviceName(doc, r.components);
  Node& image = NewImage(doc, Flate(std::move(r.samples)), r.width, r.height);
  PutEntry(image, "ColorSpace", std::move(space));
  PutEntry(image, "BitsPerComponent", Int(doc, r.bits));
  // Decode [1 0] flips the meaning of the samples, so they can be stored as they came. One pair is
  // enough for a single component. Palette images are left out, since their samples are indices
  // and not brightness.
  if (r.min_is_white && r.palette.empty()) {
    auto decode = NewNode(doc, NodeType::Array);
    InsertItem(*decode, 0, Int(doc, 1));
    InsertItem(*decode, 1, Int(doc, 0));
    PutEntry(image, "Decode", std::move(decode));
  }
  if (!r.color_key.empty()) {
    auto key = NewNode(doc, NodeType::Array);
    // A colour key mask wants a lowest and a highest value for each component, so one exact colour
    // writes each value twice: 10, 20, 30 becomes [10 10 20 20 30 30].
    for (unsigned v : r.color_key) {
      InsertItem(*key, key->items.size(), Int(doc, v));
      InsertItem(*key, key->items.size(), Int(doc, v));
    }
    PutEntry(image, "Mask", std::move(key));
  }
  if (smask) PutEntry(image, "SMask", Reference(*smask));
  return image;
}

// An image of a file's bytes, told by its signature.
Node& FromFileBytes(Document& doc, std::string bytes) {
  if (codec::IsJpeg(bytes)) {
    codec::DecodeJpeg(bytes);  // refuses truncated and corrupt data before anything is written
    // The header has to be read before the bytes are moved into the stream on the next line.
    const codec::JpegInfo info = codec::JpegHeader(bytes);
    // The file itself becomes the stream data under DCTDecode, so nothing is compressed a second
    // time and no quality is lost.
    Node& image = NewImage(doc, filters::Encoded{std::move(bytes), {"DCTDecode"}}, info.width, info.height);
    PutEntry(image, "ColorSpace", DeviceName(doc, info.components));
    PutEntry(image, "BitsPerComponent", Int(doc, 8));
    return image;
  }
  if (codec::IsJpx(bytes)) {
    // Decoded for its size, depth, component count and alpha; the samples are dropped and the
    // original bytes are stored.
    const codec::Raster decoded = codec::DecodeJpx(bytes);
    Node& image = NewImage(doc, filters::Encoded{std::move(bytes), {"JPXDecode"}}, decoded.width, decoded.height);
    PutEntry(image, "ColorSpace", DeviceName(doc, decoded.components));
    PutEntry(image, "BitsPerComponent", Int(doc, decoded.bits));
    // The alpha stays inside the JPEG 2000 data, and the value 1 tells a reader to use it as the
    // soft mask. No separate /SMask is made as for PNG and TIFF.
    if (!decoded.alpha.empty()) PutEntry(image, "SMaskInData", Int(doc, 1));
    return image;
  }
  // PNG and TIFF files cannot be stream data as they stand, so these are decoded and their samples
  // compressed anew.
  if (codec::IsPng(bytes)) return FromRaster(doc, codec::DecodePng(bytes));
  if (codec::IsTiff(bytes)) return FromRaster(doc, codec::DecodeTiff(bytes));
  throw Failure{"the data are no JPEG, JPEG 2000, PNG or TIFF image"};
}

// The extra entries go in after those of the builder and through the same PutEntry, so for a key
// that both set the caller's value is the later one.
QVX_Image Done(Document& doc, Node& image, QVX_Obj extra) {
  Merge(doc, image, extra);
  return ViewOf(image);
}

// Samples of a given geometry from a buffer: at least height rows of the
// row size; the rest is ignored.
std::string SampleBytes(const char* buffer, QVX_UInt64 size, int width, int height, int components, int bits,
                        const char* what = "the buffer holds") {
  // For 4 x 2 RGB samples of 8 bits the need is 24 bytes: a buffer of 30 is cut to its first 24,
  // one of 20 is refused.
  const std::uint64_t need = codec::CheckedSize(width, height, components, bits, "the image");
  // Tested before the copy; a null buffer is only let through with size 0, which then has to pass
  // the length test below.
  if (!buffer && size) throw Failure{"null buffer"};
  if (size < need)
    throw Failure{std::string(what) + " " + std::to_string(size) + " bytes, fewer than the " + std::to_string(need) +
                  " of " + std::to_string(width) + " x " + std::to_string(height) + " samples"};
  return std::string(buffer, static_cast<std::size_t>(need));
}

// Drains the reader completely, so callers check the image's geometry or colour space before they
// call this.
std::string ReaderBytes(QVX_FilterReader reader) {
  if (!reader) throw Failure{"null filter reader"};
  return filters::ReadToEnd(reader);
}

Node& FromSamples(Document& doc, std::string samples, int width, int height, int bits, QVX_ColorSpace cs) {
  const color::Space& space = LiveSpace(cs);
  // Palette indices reach 255 at most, so 16-bit samples make no sense here.
  if (space.family == color::Family::Indexed && bits > 8)
    throw Failure{"an Indexed image has at most 8 bits per component"};
  // Settled before NewImage, because a space that cannot be written must fail while the document
  // is still unchanged.
  std::unique_ptr<Node> value = SpaceValue(doc, space);
  Node& image = NewImage(doc, Flate(std::move(samples)), width, height);
  PutEntry(image, "ColorSpace", std::move(value));
  PutEntry(image, "BitsPerComponent", Int(doc, bits));
  return image;
}

// Encoded data stored as they are, after a check that they decode to the
// samples of the geometry.
Node& Direct(Document& doc, std::string data, int width, int height, int bits, QVX_ColorSpace cs, int kind) {
  const color::Space& space = LiveSpace(cs);
  const std::uint64_t need = codec::CheckedSize(width, height, space.components, bits, "the image");
  // Like the checks that follow, this comes before NewImage, so refused data add no image to the
  // document.
  std::unique_ptr<Node> value = SpaceValue(doc, space);
  // Indexed by kind. 0 means raw data without a filter; 4 and 5 share one filter and differ only
  // in the K parameter set below.
  static const char* const names[] = {nullptr, "DCTDecode", "JPXDecode", "FlateDecode", "CCITTFaxDecode",
                                      "CCITTFaxDecode", "ASCIIHexDecode"};
  // Keeps the index into names within its seven entries, so it must stay ahead of the lookups.
  if (kind < 0 || kind > 6) throw Failure{"input filter " + std::to_string(kind) + " is outside 0 to 6"};
  if ((kind == 4 || kind == 5) && (bits != 1 || space.components != 1))
    throw Failure{"CCITT data have one component of 1 bit"};
  if ((kind == 1) && bits != 8) throw Failure{"JPEG data have 8 bits per component"};
  filters::DecodeParams params;
  // K selects the CCITT scheme: -1 is pure two-dimensional coding (Group 4) for kind 5, 0 is
  // one-dimensional Group 3 for kind 4.
  params.k = kind == 5 ? -1 : 0;
  params.columns = width;
  params.columns_given = true;
  params.rows = height;
  // Raw data are cut to the exact size, as no filter marks their end.
  if (kind == 0) {
    if (data.size() < need)
      throw Failure{"the data hold " + std::to_string(data.size()) + " bytes, fewer than the " + std::to_string(need) +
                    " of the image"};
    data.resize(static_cast<std::size_t>(need));
  } else {
    // A trial run: the decoded bytes are counted and then dropped, and the original data are
    // stored. The chain ends with this block, before data is moved into the stream.
    std::unique_ptr<filters::Filter> chain = filters::Decoder(names[kind], params, filters::MemorySource(data));
    std::string decoded(static_cast<std::size_t>(need), '\0');
    std::size_t got = 0;
    // One Read may deliver less than asked for, so reading goes on until the need is met or a read
    // of 0 bytes signals the end. Output beyond the need is not read.
    while (got < need) {
      const std::size_t n = chain->Read(reinterpret_cast<std::uint8_t*>(decoded.data()) + got, need - got);
      if (n == 0) break;
      got += n;
    }
    if (got < need)
      throw Failure{std::string("the ") + names[kind] + " data decode to " + std::to_string(got) +
                    " bytes, fewer than the " + std::to_string(need) + " of the image"};
  }
  filters::Encoded encoded{std::move(data), {}};
  if (kind) encoded.filters.push_back(names[kind]);
  Node& image = NewImage(doc, std::move(encoded), width, height);
  PutEntry(image, "ColorSpace", std::move(value));
  PutEntry(image, "BitsPerComponent", Int(doc, bits));
  // These values cannot be found in the data. Without /Columns a reader would assume 1728 pixels a
  // row and garble images of another width. They equal the parameters used in the trial run.
  if (kind == 4 || kind == 5) {
    auto parms = NewNode(doc, NodeType::Dict);
    PutEntry(*parms, "K", Int(doc, params.k));
    PutEntry(*parms, "Columns", Int(doc, width));
    PutEntry(*parms, "Rows", Int(doc, height));
    PutEntry(image, "DecodeParms", std::move(parms));
  }
  return image;
}

// Builds a stencil mask. It gets no /ColorSpace, because its single bits say where to paint and
// not in which colour.
Node& Mask(Document& doc, std::string samples, int width, int height) {
  Node& image = NewImage(doc, Flate(std::move(samples)), width, height);
  PutEntry(image, "ImageMask", [&] {
    auto b = NewNode(doc, NodeType::Bool);
    b->boolean = true;
    return b;
  }());
  PutEntry(image, "BitsPerComponent", Int(doc, 1));
  return image;
}

// Fixes the space to DeviceGray, which is also what QVX_ImageSetSoftMask demands of its mask.
Node& SoftMask(Document& doc, std::string samples, int width, int height, int bits) {
  Node& image = NewImage(doc, Flate(std::move(samples)), width, height);
  PutEntry(image, "ColorSpace", Name(doc, "DeviceGray"));
  PutEntry(image, "BitsPerComponent", Int(doc, bits));
  return image;
}

// ---- Export

enum Format { kPng = 0, kJpeg = 1, kJpx = 2, kTiff = 3 };

// The stored data of an image whose last filter is `last`: the filters
// before it undone.
std::string StoredData(const img::Info& info) {
  Node& stream = *info.node;
  Node* filter = gfx::Entry(stream, "Filter");
  // With [ASCII85Decode DCTDecode] only the first filter may be undone, which leaves a plain JPEG
  // file. A single filter, as a name or an array of one, means that the stored bytes are already
  // that file.
  if (filter && filter->type == NodeType::Array && filter->items.size() > 1) {
    // A temporary stream that takes the same bytes but the shortened filter list; the image in the
    // document stays untouched.
    Node copy(*stream.store, NodeType::Stream);
    copy.bytes = stream.bytes;
    auto names = NewNode(*stream.store, NodeType::Array);
    // Stops one short of the end, so the image filter itself is left out.
    for (std::size_t i = 0; i + 1 < filter->items.size(); ++i)
      names->items.push_back(DeepCopy(*stream.store, Visible(*filter->items[i])));
    PutEntry(copy, "Filter", std::move(names));
    return gfx::DecodedData(copy, codec::kMaxSamples * 2, "image data");
  }
  return stream.bytes;
}

// An ICCBased space counts by its four components, whatever its profile describes. DeviceN is not
// included; callers that want it test for it themselves.
bool IsCmyk(const color::Space& space) {
  return space.family == color::Family::DeviceCMYK || (space.family == color::Family::ICCBased && space.components == 4);
}

// Whether samples are written as they are (gray and RGB keep their depth).
bool KeepsSamples(const color::Space& space, bool tiff) {
  using F = color::Family;
  const F f = space.family;
  if (f == F::DeviceGray || f == F::DeviceRGB || f == F::CalGray || f == F::CalRGB) return true;
  if (f == F::ICCBased && (space.components == 1 || space.components == 3)) return true;
  // CMYK samples can be kept for TIFF alone, as PNG has no CMYK colour type.
  return tiff && IsCmyk(space);
}

// Picks the form that loses least: a mask as 1-bit gray, gray and RGB (CMYK too for TIFF) with
// unchanged samples, an Indexed image with its palette, and the rest converted to 8 bits per
// component. The order matters: masks return before the colour space is touched.
codec::Raster ExportRaster(const img::Info& info, bool tiff) {
  codec::Raster r;
  r.width = info.width;
  r.height = info.height;
  std::string samples = img::Samples(info);
  const std::uint64_t row = info.RowBytes();
  if (info.image_mask) {
    // A 1-bit gray image, black (0) where the mask paints.
    const bool inverted = info.decode[0] > info.decode[1];
    // Under the default [0 1] a 0 paints and is already black. Under [1 0] a 1 paints, so the bits
    // are flipped to make it 0.
    if (inverted)
      for (char& c : samples) c = static_cast<char>(~c);
    r.components = 1;
    r.bits = 1;
    r.samples = std::move(samples);
    return r;
  }
  const color::Space& space = *info.space;
  // Another decode can be kept only if it is an exact inversion, and that is tried only for
  // samples that fill whole bytes.
  if (KeepsSamples(space, tiff) && (info.default_decode || info.bits == 8 || info.bits == 16)) {
    bool inverted = !info.default_decode;
    // Each component must have its range swapped; the first that has not ends the loop and sends
    // the image to the conversions below.
    for (int c = 0; c < info.components && inverted; ++c)
      inverted = info.decode[2 * c] == space.range[2 * c + 1] && info.decode[2 * c + 1] == space.range[2 * c];
    if (info.default_decode || inverted) {
      // Flipping all bits of a byte gives 255 - v. It also holds for 16 bits, where both bytes
      // flip together: 0x1234 becomes 0xEDCB, which is 65535 - 0x1234.
      if (inverted)
        for (char& c : samples) c = static_cast<char>(~c);
      r.components = info.components;
      r.bits = info.bits;
      r.samples = std::move(samples);
      return r;
    }
  }
  // The indices are kept and only the palette is turned into RGB. With another decode array the
  // samples no longer name the entries directly, so such an image goes on to the pixel conversion.
  if (space.family == color::Family::Indexed && info.default_decode) {
    const int entries = space.hival + 1;
    for (int i = 0; i < entries; ++i) {
      const std::vector<double> base = color::BaseColor(space, i);
      double rgb[3];
      color::Convert(*space.base, base.data(), color::Device::RGB, rgb);
      // Clamped before scaling, as a value outside 0 to 1 would not fit the byte. 0.5 becomes 128.
      for (double v : rgb) r.palette.push_back(static_cast<char>(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
    }
    r.components = 1;
    r.bits = info.bits;
    r.samples = std::move(samples);
    return r;
  }
  // Everything else as 8-bit RGB (CMYK for TIFF of CMYK and DeviceN).
  const bool cmyk = tiff && (IsCmyk(space) || space.family == color::Family::DeviceN);
  const std::string rgb = img::Pixels(*info.node, false, false);
  if (!cmyk) {
    r.components = 3;
    r.bits = 8;
    r.samples = rgb;
    return r;
  }
  // Components converted to CMYK, one run per row.
  r.components = 4;
  r.bits = 8;
  r.samples.resize(static_cast<std::size_t>(r.width) * r.height * 4);
  const int n = info.components;
  // The largest sample value, 15 for 4 bits, which is mapped to the upper end of the decode range.
  const double max = std::ldexp(1.0, info.bits) - 1;
  // Both buffers hold one row and are reused for the next.
  std::vector<double> in(static_cast<std::size_t>(r.width) * n), out(static_cast<std::size_t>(r.width) * 4);
  for (int y = 0; y < r.height; ++y) {
    const char* s = samples.data() + y * row;
    for (int x = 0; x < r.width; ++x)
      for (int c = 0; c < n; ++c) {
        // Counts samples from the start of the row, not of the image, because s has already moved
        // down y rows of row bytes.
        const std::uint64_t index = static_cast<std::uint64_t>(x) * n + c;
        unsigned v;
        if (info.bits == 8) v = static_cast<std::uint8_t>(s[index]);
        else if (info.bits == 16) v = (static_cast<unsigned>(static_cast<std::uint8_t>(s[2 * index])) << 8) | static_cast<std::uint8_t>(s[2 * index + 1]);
        else {
          // Samples are packed from the high bit down. With 4 bits, index 3 starts at bit 12: byte
          // 1, shift 8 - 4 - 4 = 0, so the low half is taken. Depths of 1, 2 and 4 never cross a
          // byte.
          const std::uint64_t bit = index * info.bits;
          v = (static_cast<std::uint8_t>(s[bit >> 3]) >> (8 - info.bits - (bit & 7))) & ((1u << info.bits) - 1);
        }
        // Linear mapping into the decode range: the 4-bit value 5 gives 5/15 = 0.333 under [0 1]
        // and 1 - 0.333 = 0.667 under [1 0].
        in[static_cast<std::size_t>(x) * n + c] = info.decode[2 * c] + v * (info.decode[2 * c + 1] - info.decode[2 * c]) / max;
      }
    color::ConvertMany(space, in.data(), static_cast<std::size_t>(r.width), color::Device::CMYK, out.data());
    for (std::size_t i = 0; i < out.size(); ++i)
      r.samples[static_cast<std::size_t>(y) * r.width * 4 + i] = static_cast<char>(std::lround(std::clamp(out[i], 0.0, 1.0) * 255));
  }
  return r;
}

// The file of an image in the format given, or chosen (-1) as Export does.
std::string ExportBytes(QVX_Image image, int format, int& chosen) {
  const img::Info info = InfoOf(image);
  // JPEG and JPEG 2000 images keep their format, CMYK and DeviceN go to TIFF, and the rest, masks
  // included, to PNG. The mask test stands ahead of the colour space, which is therefore not read
  // for a mask.
  if (format < 0) {
    if (info.last_filter == "DCTDecode") format = kJpeg;
    else if (info.last_filter == "JPXDecode") format = kJpx;
    else if (!info.image_mask && (IsCmyk(*info.space) || info.space->family == color::Family::DeviceN)) format = kTiff;
    else format = kPng;
  }
  chosen = format;
  // These two are never encoded here: the stored data already are the file. The exporters reach
  // them only through the automatic choice.
  if (format == kJpeg || format == kJpx) return StoredData(info);
  const codec::Raster r = ExportRaster(info, format == kTiff);
  return format == kTiff ? codec::EncodeTiff(r) : codec::EncodePng(r);
}

// The bytes are complete before this is called, so an image that cannot be exported leaves the
// target path untouched.
void WriteOut(QVX_UString path, const std::string& bytes) {
  const std::string file = PathOf(path);
  WriteFileSafely(file, bytes);
}

// All pixels are computed here and then served from memory, so an image that cannot be decoded
// fails when the filter is created and not while it is read. Memory use grows with the pixel
// count.
std::unique_ptr<filters::Filter> RgbFilter(Node& stream, bool alpha, bool premultiply) {
  return filters::MemorySource(img::Pixels(stream, alpha, premultiply));
}

}  // namespace

Node& ImageNodeOf(QVX_Image image) { return ImageNode(image); }

}  // namespace qvx::gfx

using namespace qvx::gfx;
using qvx::Document;
using qvx::Failure;
using qvx::Node;
using qvx::objcalls::Out;

extern "C" {

// A null object gives the empty image and is no error.
QVX_exception_ QVX_ImageCreateFromObj(QVX_Obj obj, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    if (!obj) {
      out = nullptr;
      return;
    }
    Node& node = qvx::objcalls::Of(obj);
    // Run for its Failure alone, so no handle is made for an object that is no readable image.
    qvx::img::Inspect(node);
    out = ViewOf(node);
  });
}

// Returns the same handle, not a second image: a mask set through one is seen through the other. A
// source that is not null must still resolve.
QVX_exception_ QVX_ImageCopy(QVX_Image source, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    if (source) ImageNode(source);
    out = source;
  });
}

QVX_exception_ QVX_ImageCreateFromFile(QVX_SDFDoc doc, QVX_UString path, QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    std::string bytes = qvx::ReadFile(qvx::PathOf(path));
    out = Done(d, FromFileBytes(d, std::move(bytes)), extra);
  });
}

QVX_exception_ QVX_ImageCreateFromMemory2(QVX_SDFDoc doc, const QVX_UChar* buffer, QVX_UInt64 size, QVX_Obj extra,
                                          QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    if (!buffer && size) throw Failure{"null buffer"};
    // Tested before the copy into a string, so an oversized length costs no memory.
    if (size > qvx::codec::kMaxSamples * 2) throw Failure{"image files longer than 2 GiB are not read"};
    out = Done(d, FromFileBytes(d, std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size))), extra);
  });
}

QVX_exception_ QVX_ImageCreateFromStream2(QVX_SDFDoc doc, QVX_Filter filter, QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    // Taken before anything can throw, so the filter is released on every path, also when the
    // result pointer or the document is refused.
    std::unique_ptr<qvx::filters::Filter> source = filter ? qvx::filters::Take(filter) : nullptr;
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    if (!source) throw Failure{"null filter"};
    if (!source->IsInput()) throw Failure{"the filter is an output filter"};
    std::string bytes = qvx::filters::ReadRest(*source, nullptr);
    out = Done(d, FromFileBytes(d, std::move(bytes)), extra);
  });
}

QVX_exception_ QVX_ImageCreateFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width, int height, int bits,
                                         QVX_ColorSpace cs, QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    const qvx::color::Space& space = LiveSpace(cs);
    // Checked before the reader is drained, so wrong arguments leave its data unread. SampleBytes
    // computes the same size again for the length test.
    qvx::codec::CheckedSize(width, height, space.components, bits, "the image");
    const std::string data = ReaderBytes(reader);
    std::string samples = SampleBytes(data.data(), data.size(), width, height, space.components, bits, "the reader delivers");
    out = Done(d, FromSamples(d, std::move(samples), width, height, bits, cs), extra);
  });
}

QVX_exception_ QVX_ImageCreateDirectFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width, int height,
                                               int bits, QVX_ColorSpace cs, int kind, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    // Only a check, made while the reader is still unread; Direct resolves the handle again.
    LiveSpace(cs);
    out = ViewOf(Direct(d, ReaderBytes(reader), width, height, bits, cs, kind));
  });
}

QVX_exception_ QVX_ImageCreateFromMemory(QVX_SDFDoc doc, const QVX_UChar* buffer, QVX_UInt64 size, int width,
                                         int height, int bits, QVX_ColorSpace cs, QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    const qvx::color::Space& space = LiveSpace(cs);
    std::string samples =
        SampleBytes(reinterpret_cast<const char*>(buffer), size, width, height, space.components, bits);
    out = Done(d, FromSamples(d, std::move(samples), width, height, bits, cs), extra);
  });
}

QVX_exception_ QVX_ImageCreateDirectFromMemory(QVX_SDFDoc doc, const char* buffer, QVX_UInt64 size, int width,
                                               int height, int bits, QVX_ColorSpace cs, int kind, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    // Refuses a bad colour space before the data are copied; Direct resolves the handle again.
    LiveSpace(cs);
    if (!buffer && size) throw Failure{"null buffer"};
    if (size > qvx::codec::kMaxSamples * 2) throw Failure{"image data longer than 2 GiB are not read"};
    out = ViewOf(Direct(d, std::string(buffer, static_cast<std::size_t>(size)), width, height, bits, cs, kind));
  });
}

QVX_exception_ QVX_ImageCreateImageMaskFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width, int height,
                                                  QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    // A mask has one component of 1 bit. As in the sample calls, the geometry is checked before
    // the reader is drained.
    qvx::codec::CheckedSize(width, height, 1, 1, "the image mask");
    const std::string data = ReaderBytes(reader);
    out = Done(d, Mask(d, SampleBytes(data.data(), data.size(), width, height, 1, 1, "the reader delivers"), width, height), extra);
  });
}

QVX_exception_ QVX_ImageCreateImageMask(QVX_SDFDoc doc, const char* buffer, QVX_UInt64 size, int width, int height,
                                        QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    out = Done(d, Mask(d, SampleBytes(buffer, size, width, height, 1, 1), width, height), extra);
  });
}

QVX_exception_ QVX_ImageCreateSoftMaskFromStream(QVX_SDFDoc doc, QVX_FilterReader reader, int width, int height,
                                                 int bits, QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    // The depth is the caller's, but the component count is fixed at 1, matching the DeviceGray
    // space that SoftMask writes.
    qvx::codec::CheckedSize(width, height, 1, bits, "the soft mask");
    const std::string data = ReaderBytes(reader);
    out = Done(d, SoftMask(d, SampleBytes(data.data(), data.size(), width, height, 1, bits, "the reader delivers"), width, height, bits),
               extra);
  });
}

QVX_exception_ QVX_ImageCreateSoftMask(QVX_SDFDoc doc, const char* buffer, QVX_UInt64 size, int width, int height,
                                       int bits, QVX_Obj extra, QVX_Image* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Image& out = Out(result);
    Document& d = qvx::DocumentOf(doc);
    out = Done(d, SoftMask(d, SampleBytes(buffer, size, width, height, 1, bits), width, height, bits), extra);
  });
}

QVX_exception_ QVX_ImageGetSDFObj(QVX_Image image, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = image ? qvx::Publish(ImageNode(image)) : nullptr;
  });
}

// A Failure becomes the answer 0 instead of an error, whether the handle does not resolve or the
// object is no readable image. The empty image counts as not valid.
QVX_exception_ QVX_ImageIsValid(QVX_Image image, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    if (!image) {
      out = 0;
      return;
    }
    try {
      qvx::img::Inspect(ImageNode(image));
      out = 1;
    } catch (const Failure&) {
      out = 0;
    }
  });
}

// Delivers the samples in the image's own colour space and depth; the Image2RGB filters give
// converted pixels instead.
QVX_exception_ QVX_ImageGetImageData(QVX_Image image, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    out = qvx::filters::Give(qvx::filters::MemorySource(qvx::img::Samples(InfoOf(image))));
  });
}

QVX_exception_ QVX_ImageGetImageDataSize(QVX_Image image, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const std::uint64_t size = InfoOf(image).DataSize();
    // The size is computed in 64 bits, and one above 2147483647 is reported as an error instead of
    // wrapping to a negative number.
    if (size > INT32_MAX) throw Failure{"the image data of " + std::to_string(size) + " bytes do not fit an int"};
    out = static_cast<int>(size);
  });
}

QVX_exception_ QVX_ImageGetImageColorSpace(QVX_Image image, QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorSpace& out = Out(result);
    // Makes a new handle on each call, which belongs to the caller.
    out = NewSpace(InfoOf(image).space);
  });
}

QVX_exception_ QVX_ImageGetImageWidth(QVX_Image image, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = InfoOf(image).width; });
}
QVX_exception_ QVX_ImageGetImageHeight(QVX_Image image, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = InfoOf(image).height; });
}
QVX_exception_ QVX_ImageGetDecodeArray(QVX_Image image, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    // Gives the entry as it stands in the dictionary. Null means that the default decoding
    // applies; no array is made up for it.
    Node* decode = qvx::gfx::Entry(ImageNode(image), "Decode");
    out = decode ? qvx::Publish(*decode) : nullptr;
  });
}
QVX_exception_ QVX_ImageGetBitsPerComponent(QVX_Image image, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = InfoOf(image).bits; });
}
QVX_exception_ QVX_ImageGetComponentNum(QVX_Image image, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = InfoOf(image).components; });
}
QVX_exception_ QVX_ImageIsImageMask(QVX_Image image, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = InfoOf(image).image_mask; });
}
QVX_exception_ QVX_ImageIsImageInterpolate(QVX_Image image, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = InfoOf(image).interpolate; });
}
QVX_exception_ QVX_ImageGetMask(QVX_Image image, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    // The entry may be a stencil stream or a colour key array, so callers have to look at its
    // type.
    Node* mask = qvx::gfx::Entry(ImageNode(image), "Mask");
    out = mask ? qvx::Publish(*mask) : nullptr;
  });
}
QVX_exception_ QVX_ImageGetSoftMask(QVX_Image image, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* mask = qvx::gfx::Entry(ImageNode(image), "SMask");
    out = mask ? qvx::Publish(*mask) : nullptr;
  });
}
QVX_exception_ QVX_ImageGetImageRenderingIntent(QVX_Image image, QVX_UInt32* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = static_cast<QVX_UInt32>(InfoOf(image).intent); });
}

QVX_exception_ QVX_ImageSetMask(QVX_Image image, QVX_Image mask) {
  return qvx::Call(__func__, {}, [&] {
    Node& target = ImageNode(image);
    Node& stencil = ImageNode(mask);
    // The target is not inspected, only the mask: it has to be a stencil, since /Mask does not
    // take an ordinary image.
    if (!qvx::img::Inspect(stencil).image_mask) throw Failure{"the mask is no image mask"};
    // A reference is only a number within one document, so a mask from another one could not be
    // found from here.
    if (stencil.store != target.store) throw Failure{"the mask belongs to another document"};
    qvx::PutEntry(target, "Mask", qvx::ValueFor(*target.store, stencil));
  });
}

QVX_exception_ QVX_ImageSetMaskWithObj(QVX_Image image, QVX_Obj mask) {
  return qvx::Call(__func__, {}, [&] {
    Node& target = ImageNode(image);
    Node& value = qvx::objcalls::Of(mask);
    // An array is taken as a colour key, and anything else has to be a stencil stream.
    if (value.type == qvx::NodeType::Array) {
      const std::vector<double> key = qvx::gfx::Numbers(&value, "the colour key");
      // A lowest and a highest value for each component of the target: 6 numbers for RGB, 2 for
      // gray or Indexed.
      if (key.size() != 2 * static_cast<std::size_t>(qvx::img::Inspect(target).components))
        throw Failure{"the colour key holds no range for each component"};
    } else if (value.type != qvx::NodeType::Stream || !qvx::img::Inspect(value).image_mask) {
      throw Failure{"the mask is neither an image mask nor a colour key array"};
    }
    qvx::PutEntry(target, "Mask", qvx::ValueFor(*target.store, value));
  });
}

QVX_exception_ QVX_ImageSetSoftMask(QVX_Image image, QVX_Image mask) {
  return qvx::Call(__func__, {}, [&] {
    Node& target = ImageNode(image);
    Node& soft = ImageNode(mask);
    const qvx::img::Info info = qvx::img::Inspect(soft);
    // The mask test comes first, so the colour space is not touched for a stencil. CalGray and
    // gray ICCBased images are refused too.
    if (info.image_mask || info.space->family != qvx::color::Family::DeviceGray)
      throw Failure{"a soft mask is a DeviceGray image"};
    if (soft.store != target.store) throw Failure{"the soft mask belongs to another document"};
    qvx::PutEntry(target, "SMask", qvx::ValueFor(*target.store, soft));
  });
}

// Writes the file in the format chosen for the image and reports it: 0 PNG, 1 JPEG, 2 JPEG 2000, 3
// TIFF.
QVX_exception_ QVX_ImageExportFromStream(QVX_Image image, QVX_FilterWriter writer, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    int format = 0;
    const std::string bytes = ExportBytes(image, -1, format);
    qvx::filters::WriteThrough(writer, bytes);
    // Set only after the writing has succeeded, so a failed export reports no format.
    out = format;
  });
}

QVX_exception_ QVX_ImageExport(QVX_Image image, QVX_UString path, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    int format = 0;
    const std::string bytes = ExportBytes(image, -1, format);
    WriteOut(path, bytes);
    out = format;
  });
}

// Asks for format 3 (kTiff) outright, so even a stored JPEG is decoded and written anew. CMYK
// samples stay CMYK.
QVX_exception_ QVX_ImageExportAsTiffFromStream(QVX_Image image, QVX_FilterWriter writer) {
  return qvx::Call(__func__, {}, [&] {
    int format = 0;
    qvx::filters::WriteThrough(writer, ExportBytes(image, 3, format));
  });
}
QVX_exception_ QVX_ImageExportAsTiff(QVX_Image image, QVX_UString path) {
  return qvx::Call(__func__, {}, [&] {
    int format = 0;
    WriteOut(path, ExportBytes(image, 3, format));
  });
}
// Asks for format 0 (kPng) outright. CMYK and DeviceN images are turned into RGB on the way.
QVX_exception_ QVX_ImageExportAsPngFromStream(QVX_Image image, QVX_FilterWriter writer) {
  return qvx::Call(__func__, {}, [&] {
    int format = 0;
    qvx::filters::WriteThrough(writer, ExportBytes(image, 0, format));
  });
}
QVX_exception_ QVX_ImageExportAsPng(QVX_Image image, QVX_UString path) {
  return qvx::Call(__func__, {}, [&] {
    int format = 0;
    WriteOut(path, ExportBytes(image, 0, format));
  });
}

// Works straight on an object, without an image handle; the colours come without alpha.
QVX_exception_ QVX_FilterCreateImage2RGBFromObj(QVX_Obj obj, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    out = qvx::filters::Give(RgbFilter(qvx::objcalls::Of(obj), false, false));
  });
}
QVX_exception_ QVX_FilterCreateImage2RGB(QVX_Image image, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    out = qvx::filters::Give(RgbFilter(ImageNode(image), false, false));
  });
}
// The pixels carry alpha as well. A nonzero premultiply asks for colours already multiplied by it.
QVX_exception_ QVX_FilterCreateImage2RGBAFromObj(QVX_Obj obj, QVX_Bool premultiply, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    out = qvx::filters::Give(RgbFilter(qvx::objcalls::Of(obj), true, premultiply != 0));
  });
}
QVX_exception_ QVX_FilterCreateImage2RGBA(QVX_Image image, QVX_Bool premultiply, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    out = qvx::filters::Give(RgbFilter(ImageNode(image), true, premultiply != 0));
  });
}

}  // extern "C"
