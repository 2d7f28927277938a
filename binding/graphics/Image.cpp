// korvane::PDF::Image: images made in a document from files, memory,
// filters, samples and encoded data, image masks and soft masks, the image
// queries, masks, export, and the raw handle.
#include "Headers/PDF/Image.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::Filters::Filter;
using korvane::Filters::FilterReader;
using korvane::Filters::FilterWriter;
using korvane::PDF::ColorSpace;
using korvane::PDF::Image;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {
using Kind = Image::InputFilter;

// Buffers stay the script's strings; a count must lie within its string.
const unsigned char* bytes(const CountedBytes& buffer, unsigned long count) {
  // The cast gives within a signed number to compare with the string's length. With a string of
  // 100 bytes, a count of 100 passes and 120 is refused before the core gets a pointer. The result
  // points into the script's string and is not a copy, so it must not be kept longer than that
  // string lives.
  return reinterpret_cast<const unsigned char*>(buffer.within(static_cast<long long>(count)));
}

// The number at the end of each name, 1 to 12, is the form's place in the Image_Create list below.
// Keep the two in step when a form is added or moved.
Image file_1(SDFDoc& doc, Filter data) { return Image::Create(doc, data); }
Image path_2(SDFDoc& doc, Path path) { return Image::Create(doc, path); }
Image file_3(SDFDoc& doc, Filter data, Obj extra) { return Image::Create(doc, data, extra); }
Image path_4(SDFDoc& doc, Path path, Obj extra) { return Image::Create(doc, path, extra); }
// The same count is tested by bytes and then passed to the core, so the length the core receives
// is the one that was checked. Each memory form below follows this pattern.
Image memory_5(SDFDoc& doc, CountedBytes buffer, unsigned long count) {
  return Image::Create(doc, bytes(buffer, count), count);
}
Image memory_6(SDFDoc& doc, CountedBytes buffer, unsigned long count, Obj extra) {
  return Image::Create(doc, bytes(buffer, count), count, extra);
}
Image reader_7(SDFDoc& doc, FilterReader& reader, int width, int height, int bits, ColorSpace cs) {
  return Image::Create(doc, reader, width, height, bits, cs);
}
// This form and reader_9 both take seven arguments and differ only in the last: an object here, a
// filter kind there. samples_10 takes seven too, but has a string where these have a reader.
Image reader_8(SDFDoc& doc, FilterReader& reader, int width, int height, int bits, ColorSpace cs, Obj extra) {
  return Image::Create(doc, reader, width, height, bits, cs, extra);
}
Image reader_9(SDFDoc& doc, FilterReader& reader, int width, int height, int bits, ColorSpace cs, Kind kind) {
  return Image::Create(doc, reader, width, height, bits, cs, kind);
}
Image samples_10(SDFDoc& doc, CountedBytes buffer, unsigned long count, int width, int height, int bits,
                 ColorSpace cs) {
  return Image::Create(doc, bytes(buffer, count), count, width, height, bits, cs);
}
// The buffer goes to the core as const char*, where samples_10 and samples_12 pass const unsigned
// char*. Pointer type and trailing kind together select the core overload for data that is already
// encoded, so dropping the cast would change or break that choice.
Image direct_11(SDFDoc& doc, CountedBytes buffer, unsigned long count, int width, int height, int bits,
                ColorSpace cs, Kind kind) {
  return Image::Create(doc, reinterpret_cast<const char*>(bytes(buffer, count)), count, width, height, bits, cs,
                       kind);
}
Image samples_12(SDFDoc& doc, CountedBytes buffer, unsigned long count, int width, int height, int bits,
                 ColorSpace cs, Obj extra) {
  return Image::Create(doc, bytes(buffer, count), count, width, height, bits, cs, extra);
}

// Neither bits nor a colour space is asked for, since a PDF image mask has one bit per sample and
// no colour space of its own.
Image mask_reader(SDFDoc& doc, FilterReader& reader, int width, int height) {
  return Image::CreateImageMask(doc, reader, width, height);
}
Image mask_reader_extra(SDFDoc& doc, FilterReader& reader, int width, int height, Obj extra) {
  return Image::CreateImageMask(doc, reader, width, height, extra);
}
// With five arguments this form matches mask_reader_extra in count. The second argument, a string
// or a reader, separates them.
Image mask_memory(SDFDoc& doc, CountedBytes buffer, unsigned long count, int width, int height) {
  return Image::CreateImageMask(doc, reinterpret_cast<const char*>(bytes(buffer, count)), count, width, height);
}
Image mask_memory_extra(SDFDoc& doc, CountedBytes buffer, unsigned long count, int width, int height, Obj extra) {
  return Image::CreateImageMask(doc, reinterpret_cast<const char*>(bytes(buffer, count)), count, width, height,
                                extra);
}
// Unlike an image mask, a soft mask takes a bit depth. It still takes no colour space, because PDF
// fixes a soft mask's to DeviceGray.
Image soft_reader(SDFDoc& doc, FilterReader& reader, int width, int height, int bits) {
  return Image::CreateSoftMask(doc, reader, width, height, bits);
}
Image soft_reader_extra(SDFDoc& doc, FilterReader& reader, int width, int height, int bits, Obj extra) {
  return Image::CreateSoftMask(doc, reader, width, height, bits, extra);
}
// Six arguments, as in soft_reader_extra; again the string in second place marks the memory form.
Image soft_memory(SDFDoc& doc, CountedBytes buffer, unsigned long count, int width, int height, int bits) {
  return Image::CreateSoftMask(doc, reinterpret_cast<const char*>(bytes(buffer, count)), count, width, height, bits);
}
Image soft_memory_extra(SDFDoc& doc, CountedBytes buffer, unsigned long count, int width, int height, int bits,
                        Obj extra) {
  return Image::CreateSoftMask(doc, reinterpret_cast<const char*>(bytes(buffer, count)), count, width, height, bits,
                               extra);
}

// Export hands the core's int back to the script, whereas the TIFF and PNG exports return nothing.
// These three exist so that a script can name a file where the core methods registered beside them
// take a FilterWriter.
int export_path(Image& image, Path path) { return image.Export(path); }
void tiff_path(Image& image, Path path) { image.ExportAsTiff(path); }
void png_path(Image& image, Path path) { image.ExportAsPng(path); }
}  // namespace

VLM_CLASS(Image) {
  // Several forms have equal argument counts, so the types must settle the choice: the second
  // argument separates filter, path, string and reader, and the last one separates an object from
  // a filter kind.
  c.add(overloaded<"Image_Create", Function<&file_1>, Function<&path_2>, Function<&file_3>, Function<&path_4>,
                   Function<&memory_5>, Function<&memory_6>, Function<&reader_7>, Function<&reader_8>,
                   Function<&reader_9>, Function<&samples_10>, Function<&direct_11>, Function<&samples_12>>());
  c.add(overloaded<"Image_CreateImageMask", Function<&mask_reader>, Function<&mask_reader_extra>,
                   Function<&mask_memory>, Function<&mask_memory_extra>>());
  c.add(overloaded<"Image_CreateSoftMask", Function<&soft_reader>, Function<&soft_reader_extra>,
                   Function<&soft_memory>, Function<&soft_memory_extra>>());
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Image", Ctor<Image>, Ctor<Image, Obj>, Ctor<Image, const Image&>, Ctor<Image, QVX_Image>>());
  c.add(method<"Image_GetSDFObj", &Image::GetSDFObj>());
  c.add(method<"Image_IsValid", &Image::IsValid>());
  c.add(method<"Image_GetImageData", &Image::GetImageData>());
  c.add(method<"Image_GetImageDataSize", &Image::GetImageDataSize>());
  c.add(method<"Image_GetImageColorSpace", &Image::GetImageColorSpace>());
  c.add(method<"Image_GetImageWidth", &Image::GetImageWidth>());
  c.add(method<"Image_GetImageHeight", &Image::GetImageHeight>());
  c.add(method<"Image_GetDecodeArray", &Image::GetDecodeArray>());
  c.add(method<"Image_GetBitsPerComponent", &Image::GetBitsPerComponent>());
  c.add(method<"Image_GetComponentNum", &Image::GetComponentNum>());
  c.add(method<"Image_IsImageMask", &Image::IsImageMask>());
  c.add(method<"Image_IsImageInterpolate", &Image::IsImageInterpolate>());
  c.add(method<"Image_GetMask", &Image::GetMask>());
  // SetMask is overloaded in the core, so its bare name would be ambiguous as a template argument.
  // Each static_cast picks one signature: another Image as the mask, or an object.
  c.add(overloaded<"Image_SetMask", Method<static_cast<void (Image::*)(Image&)>(&Image::SetMask)>,
                   Method<static_cast<void (Image::*)(Obj)>(&Image::SetMask)>>());
  c.add(method<"Image_GetSoftMask", &Image::GetSoftMask>());
  // The plain member pointer compiles only while SetSoftMask has a single signature. A second
  // overload in the core would call for casts like those of Image_SetMask.
  c.add(method<"Image_SetSoftMask", &Image::SetSoftMask>());
  c.add(method<"Image_GetImageRenderingIntent", &Image::GetImageRenderingIntent>());
  // The writer forms first: PHP null passes their kind test and is refused there.
  c.add(overloaded<"Image_Export", Method<static_cast<int (Image::*)(FilterWriter&)>(&Image::Export)>,
                   SelfFunction<&export_path>>());
  // The cast selects the writer overload, and the path form goes through its wrapper. The PNG
  // entry is built the same way.
  c.add(overloaded<"Image_ExportAsTiff", Method<static_cast<void (Image::*)(FilterWriter&)>(&Image::ExportAsTiff)>,
                   SelfFunction<&tiff_path>>());
  c.add(overloaded<"Image_ExportAsPng", Method<static_cast<void (Image::*)(FilterWriter&)>(&Image::ExportAsPng)>,
                   SelfFunction<&png_path>>());
  // Binds the raw handle field for reading and writing; a stored value replaces the handle without
  // a call to any Image method.
  member<"Image_mp_image_set", "Image_mp_image_get", &Image::mp_image>(c);

  // These are the values a script passes as the last argument of the Image_Create forms reader_9
  // and direct_11, to say how the data it supplies is encoded.
  c.constant("Image_e_none", Image::e_none);
  c.constant("Image_e_jpeg", Image::e_jpeg);
  c.constant("Image_e_jp2", Image::e_jp2);
  c.constant("Image_e_flate", Image::e_flate);
  c.constant("Image_e_g3", Image::e_g3);
  c.constant("Image_e_g4", Image::e_g4);
  c.constant("Image_e_ascii_hex", Image::e_ascii_hex);
  c.deletes<Image>();
  boxes<QVX_Image>();
}

}  // namespace vlm
