// korvane::PDF::Image: a view of one image XObject of a document. It owns
// nothing and releases nothing; copies go through the core (the same view);
// it is usable only while its document is open.
#pragma once

#include <cstddef>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/Filters/Filter.h"
#include "Headers/Filters/FilterReader.h"
#include "Headers/Filters/FilterWriter.h"
#include "Headers/PDF/ColorSpace.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

// Wraps the core's C image functions around a single piece of state, the handle mp_image. The
// creators pass the document's handle and the source data to the core and keep the handle that
// comes back; the other methods hand that handle on and receive their answers through out
// parameters. Check sees the outcome of a core call before its out value is used, so a failed
// creation never yields an Image. Made, Integer and Object hold this pattern for new images, ints
// and objects, and methods whose result needs other treatment spell it out themselves.
class Image {
 public:
  // The numbers go to the core as plain ints, so they must stay in step with the values it
  // expects.
  enum InputFilter : int {
    e_none = 0,
    e_jpeg = 1,
    e_jp2 = 2,
    e_flate = 3,
    e_g3 = 4,
    e_g4 = 5,
    e_ascii_hex = 6,
  };

  // ---- Creation: a new image XObject in the document.
  // An image file's bytes through a filter, which the core consumes.
  static Image Create(SDF::SDFDoc& doc, Filters::Filter image_data, SDF::Obj encoder_hints = SDF::Obj()) {
    // Ownership is given up before the call, not after it: if Check leaves early, the by-value
    // parameter is already marked as not owning the filter that the core consumes.
    image_data.m_owner = false;
    QVX_Image image = nullptr;
    Check(QVX_ImageCreateFromStream2(doc.mp_doc, image_data.m_impl, encoder_hints.mp_obj, &image));
    // Drops the handle as well, so the parameter holds no pointer to the consumed filter while it
    // is destroyed.
    image_data.m_impl = nullptr;
    return Image(image);
  }
  static Image Create(SDF::SDFDoc& doc, const UString& filename, SDF::Obj encoder_hints = SDF::Obj()) {
    // The lambda captures the parameters by reference. That holds because Made runs it before this
    // function returns; it must not be stored for later.
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateFromFile(doc.mp_doc, filename.mp_string, encoder_hints.mp_obj, out);
    });
  }
  static Image Create(SDF::SDFDoc& doc, const unsigned char* image_data, size_t image_data_size,
                      SDF::Obj encoder_hints = SDF::Obj()) {
    // No dimensions are passed here, unlike in the longer overload for unsigned char data, so the
    // core has to find them in the bytes themselves.
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateFromMemory2(doc.mp_doc, image_data, image_data_size, encoder_hints.mp_obj, out);
    });
  }
  // For samples that do not describe themselves: size, depth and colour space come from the caller
  // and must match the data. With PDF's byte-aligned rows, 10 pixels of 3 components at 4 bits are
  // 120 bits, so 15 bytes a row.
  static Image Create(SDF::SDFDoc& doc, Filters::FilterReader& image_data, int width, int height, int bpc,
                      ColorSpace color_space, SDF::Obj encoder_hints = SDF::Obj()) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateFromStream(doc.mp_doc, image_data.m_impl, width, height, bpc, color_space.mp_cs,
                                       encoder_hints.mp_obj, out);
    });
  }
  // The last argument's type selects between this overload and the one above. An InputFilter names
  // the encoding the data already has and leaves no place for encoder hints.
  static Image Create(SDF::SDFDoc& doc, Filters::FilterReader& image_data, int width, int height, int bpc,
                      ColorSpace color_space, InputFilter input_format) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateDirectFromStream(doc.mp_doc, image_data.m_impl, width, height, bpc, color_space.mp_cs,
                                             static_cast<int>(input_format), out);
    });
  }
  static Image Create(SDF::SDFDoc& doc, const unsigned char* image_data, size_t image_data_size, int width,
                      int height, int bpc, ColorSpace color_space, SDF::Obj encoder_hints = SDF::Obj()) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateFromMemory(doc.mp_doc, image_data, image_data_size, width, height, bpc,
                                       color_space.mp_cs, encoder_hints.mp_obj, out);
    });
  }
  // The pointer type matters: char data leads here and requires an input_format, while unsigned
  // char data leads to the overload above with its optional encoder hints.
  static Image Create(SDF::SDFDoc& doc, const char* image_data, size_t image_data_size, int width, int height,
                      int bpc, ColorSpace color_space, InputFilter input_format) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateDirectFromMemory(doc.mp_doc, image_data, image_data_size, width, height, bpc,
                                             color_space.mp_cs, static_cast<int>(input_format), out);
    });
  }
  // Takes neither depth nor colour space, because PDF fixes an image mask at one bit per sample
  // and gives it no colour space. A row 10 pixels wide therefore fills 2 bytes.
  static Image CreateImageMask(SDF::SDFDoc& doc, Filters::FilterReader& image_data, int width, int height,
                               SDF::Obj encoder_hints = SDF::Obj()) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateImageMaskFromStream(doc.mp_doc, image_data.m_impl, width, height, encoder_hints.mp_obj,
                                                out);
    });
  }
  static Image CreateImageMask(SDF::SDFDoc& doc, const char* image_data, size_t image_data_size, int width,
                               int height, SDF::Obj encoder_hints = SDF::Obj()) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateImageMask(doc.mp_doc, image_data, image_data_size, width, height, encoder_hints.mp_obj,
                                      out);
    });
  }
  // Depth is a parameter but colour space is not: PDF requires a soft mask to be DeviceGray. At 8
  // bits, a 10 by 4 mask is 40 bytes of samples.
  static Image CreateSoftMask(SDF::SDFDoc& doc, Filters::FilterReader& image_data, int width, int height, int bpc,
                              SDF::Obj encoder_hints = SDF::Obj()) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateSoftMaskFromStream(doc.mp_doc, image_data.m_impl, width, height, bpc,
                                               encoder_hints.mp_obj, out);
    });
  }
  static Image CreateSoftMask(SDF::SDFDoc& doc, const char* image_data, size_t image_data_size, int width,
                              int height, int bpc, SDF::Obj encoder_hints = SDF::Obj()) {
    return Made([&](QVX_Image* out) {
      return QVX_ImageCreateSoftMask(doc.mp_doc, image_data, image_data_size, width, height, bpc,
                                     encoder_hints.mp_obj, out);
    });
  }

  // Not explicit, so an SDF::Obj converts to an Image on its own. The default argument still makes
  // the core call, with a null object's handle.
  Image(SDF::Obj image_xobject = SDF::Obj()) : mp_image(nullptr) {
    Check(QVX_ImageCreateFromObj(image_xobject.mp_obj, &mp_image));
  }
  Image(const Image& other) : mp_image(nullptr) { Check(QVX_ImageCopy(other.mp_image, &mp_image)); }
  // Stores the handle as given, with no core call and no test for null; Made relies on this to
  // wrap what a creator returned.
  Image(QVX_Image impl) : mp_image(impl) {}
  Image& operator=(const Image& other) {
    Check(QVX_ImageCopy(other.mp_image, &mp_image));
    return *this;
  }

  SDF::Obj GetSDFObj() const { return Object(QVX_ImageGetSDFObj); }
  bool IsValid() const { return Answer(QVX_ImageIsValid, mp_image); }
  Filters::Filter GetImageData() const {
    QVX_Filter filter = nullptr;
    Check(QVX_ImageGetImageData(mp_image, &filter));
    // Passing true makes the returned Filter the owner of the handle, so the caller's object
    // releases it, unlike the views the other getters return.
    return Filters::Filter(filter, true);
  }
  int GetImageDataSize() const { return Integer(QVX_ImageGetImageDataSize); }
  ColorSpace GetImageColorSpace() const {
    QVX_ColorSpace cs = nullptr;
    Check(QVX_ImageGetImageColorSpace(mp_image, &cs));
    return ColorSpace(cs);
  }
  int GetImageWidth() const { return Integer(QVX_ImageGetImageWidth); }
  int GetImageHeight() const { return Integer(QVX_ImageGetImageHeight); }
  SDF::Obj GetDecodeArray() const { return Object(QVX_ImageGetDecodeArray); }
  int GetBitsPerComponent() const { return Integer(QVX_ImageGetBitsPerComponent); }
  int GetComponentNum() const { return Integer(QVX_ImageGetComponentNum); }
  bool IsImageMask() const { return Answer(QVX_ImageIsImageMask, mp_image); }
  bool IsImageInterpolate() const { return Answer(QVX_ImageIsImageInterpolate, mp_image); }
  SDF::Obj GetMask() const { return Object(QVX_ImageGetMask); }
  // Takes a non-const reference, so a temporary Image cannot bind to it. An SDF::Obj argument
  // therefore reaches the overload below instead of being converted to an Image first.
  void SetMask(Image& image_mask) { Check(QVX_ImageSetMask(mp_image, image_mask.mp_image)); }
  void SetMask(SDF::Obj mask) { Check(QVX_ImageSetMaskWithObj(mp_image, mask.mp_obj)); }
  SDF::Obj GetSoftMask() { return Object(QVX_ImageGetSoftMask); }
  void SetSoftMask(Image& soft_mask) { Check(QVX_ImageSetSoftMask(mp_image, soft_mask.mp_image)); }
  // A GState::RenderingIntent value (0 absolute, 1 relative colorimetric, 2
  // saturation, 3 perceptual).
  unsigned int GetImageRenderingIntent() const {
    QVX_UInt32 intent = 0;
    Check(QVX_ImageGetImageRenderingIntent(mp_image, &intent));
    return intent;
  }
  // 0 PNG, 1 JPEG, 2 JPEG 2000, 3 TIFF.
  int Export(Filters::FilterWriter& writer) {
    int format = 0;
    Check(QVX_ImageExportFromStream(mp_image, writer.m_impl, &format));
    return format;
  }
  int Export(const UString& filename) {
    // The starting 0 is also the number for PNG, but it cannot be mistaken for an answer after a
    // failure, since Check leaves before the return.
    int format = 0;
    Check(QVX_ImageExport(mp_image, filename.mp_string, &format));
    return format;
  }
  // The method fixes the format, so there is none to report, in contrast to Export.
  void ExportAsTiff(Filters::FilterWriter& writer) { Check(QVX_ImageExportAsTiffFromStream(mp_image, writer.m_impl)); }
  void ExportAsTiff(const UString& filename) { Check(QVX_ImageExportAsTiff(mp_image, filename.mp_string)); }
  void ExportAsPng(Filters::FilterWriter& writer) { Check(QVX_ImageExportAsPngFromStream(mp_image, writer.m_impl)); }
  void ExportAsPng(const UString& filename) { Check(QVX_ImageExportAsPng(mp_image, filename.mp_string)); }

  // Public because other wrappers, such as the Image2RGB filters, pass it straight to the core.
  // With no destructor here, the handle is simply dropped when the object ends.
  QVX_Image mp_image;

 private:
  // Runs one core creator: the callable receives the address of a null handle, fills it and
  // returns the core's status. A template, so that lambdas with captures fit, which a plain
  // function pointer could not take.
  template <class Call>
  static Image Made(Call&& call) {
    QVX_Image image = nullptr;
    Check(call(&image));
    return Image(image);
  }
  // Serves getters whose core function has exactly this signature: GetImageWidth passes
  // QVX_ImageGetImageWidth, and the number written to value comes back.
  int Integer(QVX_exception_ (*call)(QVX_Image, int*)) const {
    int value = 0;
    Check(call(mp_image, &value));
    return value;
  }
  SDF::Obj Object(QVX_exception_ (*call)(QVX_Image, QVX_Obj*)) const {
    QVX_Obj obj = nullptr;
    Check(call(mp_image, &obj));
    return SDF::Obj(obj);
  }
};

}  // namespace PDF
}  // namespace korvane
