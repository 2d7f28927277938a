// korvane::PDF::ElementBuilder: makes new content elements (images, groups,
// shadings, forms, text begins, runs, ends and new lines, paths whole or
// segment by segment) for the content writer. It owns one core builder, released by
// Destroy or the destructor; the elements it makes are its core builder's and
// live as long as that.
#pragma once

#include <QVX.h>

#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/PDF/Element.h"
#include "Headers/PDF/Font.h"
#include "Headers/PDF/GState.h"
#include "Headers/PDF/Image.h"
#include "Headers/PDF/PDFDoc.h"
#include "Headers/PDF/Page.h"
#include "Headers/PDF/Shading.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class ElementBuilder {
 public:
  ElementBuilder() : mp_builder(nullptr) { Check(QVX_ElementBuilderCreate(&mp_builder)); }
  ElementBuilder(const ElementBuilder&) = delete;
  ElementBuilder& operator=(const ElementBuilder&) = delete;
  ~ElementBuilder() {
    if (mp_builder) QVX_ElementBuilderDestroy(mp_builder);
    mp_builder = nullptr;
  }

  // The state new elements carry: a copy of the one the graphics state
  // views, or (a graphics state over the null handle) the defaults.
  void Reset(GState gs = GState()) { Check(QVX_ElementBuilderReset(mp_builder, gs.mp_state)); }

  Element CreateImage(Image& img) { return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateImage(mp_builder, img.mp_image, e); }); }
  Element CreateImage(Image& img, const Common::Matrix2D& mtx) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateImageFromMatrix(mp_builder, img.mp_image, &mtx, e); });
  }
  Element CreateImage(Image& img, double x, double y, double hscale, double vscale) {
    return Made([&](QVX_Element* e) {
      return QVX_ElementBuilderCreateImageScaled(mp_builder, img.mp_image, x, y, hscale, vscale, e);
    });
  }
  Element CreateGroupBegin() { return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateGroupBegin(mp_builder, e); }); }
  Element CreateGroupEnd() { return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateGroupEnd(mp_builder, e); }); }
  Element CreateShading(Shading& sh) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateShading(mp_builder, sh.mp_shade, e); });
  }
  Element CreateForm(SDF::Obj form) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateFormFromStream(mp_builder, form.mp_obj, e); });
  }
  Element CreateForm(Page page) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateFormFromPage(mp_builder, page.mp_page, e); });
  }
  Element CreateForm(Page page, PDFDoc& doc) {
    return Made([&](QVX_Element* e) {
      return QVX_ElementBuilderCreateFormFromDoc(mp_builder, page.mp_page, doc.mp_doc, e);
    });
  }
  Element CreateTextBegin() { return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateTextBegin(mp_builder, e); }); }
  // The font and size given become the builder's (fonts by value: a copy
  // made for the call).
  Element CreateTextBegin(Font font, double font_sz) {
    return Made([&](QVX_Element* e) {
      return QVX_ElementBuilderCreateTextBeginWithFont(mp_builder, font.mp_font, font_sz, e);
    });
  }
  // A run of the codes as given (the bytes up to the first zero byte), in
  // the builder's font, or in the font and size given, which become the
  // builder's.
  Element CreateTextRun(const char* text_data) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateNewTextRun(mp_builder, text_data, e); });
  }
  Element CreateTextRun(const char* text_data, Font font, double font_sz) {
    return Made([&](QVX_Element* e) {
      return QVX_ElementBuilderCreateTextRun(mp_builder, text_data, font.mp_font, font_sz, e);
    });
  }
  // A run of UTF-16 units encoded through the builder's font.
  Element CreateUnicodeTextRun(const unsigned short* text_data, unsigned int text_data_sz) {
    return Made([&](QVX_Element* e) {
      return QVX_ElementBuilderCreateUnicodeTextRun(mp_builder, text_data, text_data_sz, e);
    });
  }
  Element CreateTextEnd() { return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateTextEnd(mp_builder, e); }); }
  Element CreateTextNewLine() { return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateTextNewLine(mp_builder, e); }); }
  Element CreateTextNewLine(double dx, double dy) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateTextNewLineWithOffset(mp_builder, dx, dy, e); });
  }
  Element CreatePath(const std::vector<double>& points, const std::vector<unsigned char>& seg_types) {
    return Made([&](QVX_Element* e) {
      return QVX_ElementBuilderCreatePath(mp_builder, points.empty() ? nullptr : points.data(),
                                          static_cast<QVX_UInt32>(points.size()),
                                          seg_types.empty() ? nullptr : seg_types.data(),
                                          static_cast<QVX_UInt32>(seg_types.size()), e);
    });
  }
  Element CreateRect(double x, double y, double width, double height) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateRect(mp_builder, x, y, width, height, e); });
  }
  Element CreateEllipse(double cx, double cy, double rx, double ry) {
    return Made([&](QVX_Element* e) { return QVX_ElementBuilderCreateEllipse(mp_builder, cx, cy, rx, ry, e); });
  }

  void PathBegin() { Check(QVX_ElementBuilderPathBegin(mp_builder)); }
  void MoveTo(double x, double y) { Check(QVX_ElementBuilderMoveTo(mp_builder, x, y)); }
  void LineTo(double x, double y) { Check(QVX_ElementBuilderLineTo(mp_builder, x, y)); }
  void CurveTo(double cx1, double cy1, double cx2, double cy2, double x2, double y2) {
    Check(QVX_ElementBuilderCurveTo(mp_builder, cx1, cy1, cx2, cy2, x2, y2));
  }
  // The arc of the ellipse in the box (x, y, width, height) from `start` over
  // `extent` degrees.
  void ArcTo(double x, double y, double width, double height, double start, double extent) {
    Check(QVX_ElementBuilderArcTo(mp_builder, x, y, width, height, start, extent));
  }
  // SVG's elliptical arc from the current point to (x, y).
  void ArcTo(double xr, double yr, double rx, bool is_large_arc, bool sweep, double end_x, double end_y) {
    Check(QVX_ElementBuilderArcTo2(mp_builder, xr, yr, rx, is_large_arc ? 1 : 0, sweep ? 1 : 0, end_x, end_y));
  }
  void Ellipse(double cx, double cy, double rx, double ry) { Check(QVX_ElementBuilderEllipse(mp_builder, cx, cy, rx, ry)); }
  void Rect(double x, double y, double width, double height) {
    Check(QVX_ElementBuilderRect(mp_builder, x, y, width, height));
  }
  void ClosePath() { Check(QVX_ElementBuilderClosePath(mp_builder)); }
  Element PathEnd() { return Made([&](QVX_Element* e) { return QVX_ElementBuilderPathEnd(mp_builder, e); }); }

  // Releases the core builder now (a null handle too); on a core error the
  // handle is kept.
  void Destroy() {
    Check(QVX_ElementBuilderDestroy(mp_builder));
    mp_builder = nullptr;
  }

  QVX_ElementBuilder mp_builder;

 private:
  template <class Call>
  static Element Made(Call&& call) {
    QVX_Element element = nullptr;
    Check(call(&element));
    return Element(element);
  }
};

}  // namespace PDF
}  // namespace korvane
