// The QVX_ElementBuilder calls of QVX_contentbuild.h.
#include "Builder.h"
#include "Call.h"
#include "DictRead.h"
#include "GraphicsHandles.h"
#include "Images.h"
#include "Pages.h"
#include "ContentReader.h"

using namespace qvx;
using namespace qvx::content;

namespace {

// Refuses a null result pointer. Calls that bind the reference on their first line do so before
// they look up the builder or change its state.
template <class Out>
Out& Result(Out* out) {
  return Required(out, "null result pointer");
}

// An image element placed by `matrix` in the builder's user space.
QVX_Element ImageElement(ElementBuilder& b, QVX_Image image, const Matrix* matrix) {
  // The handle and the image's size are resolved first, so an unusable image fails before an
  // element exists.
  Node& node = gfx::ImageNodeOf(image);
  const img::Info info = img::Inspect(node);
  // An image fills the unit square, so without a matrix it is scaled to one unit per pixel: 200 by
  // 100 pixels give {200, 0, 0, 100, 0, 0}.
  const Matrix placed = matrix ? *matrix : Matrix{static_cast<double>(info.width), 0, 0, static_cast<double>(info.height), 0, 0};
  // This covers all the image calls, so those that take numbers or a matrix needn't check them
  // first.
  for (double v : {placed.a, placed.b, placed.c, placed.d, placed.h, placed.v}) FiniteNumber(v, "image matrix entry");
  // The element needs a state of its own because its matrix is changed next. With a shared state
  // the placement would carry over to the builder and to everything made after it.
  auto element = b.New(ElementType::Image, true);
  // The placement comes first and the builder's matrix second, so the image is placed in the
  // builder's user space.
  element->state->ctm = placed.Times(b.State().ctm);
  element->object = token::From(Publish(node));
  return b.Give(std::move(element));
}

// For elements that are nothing but a type and the builder's current state, which they share.
QVX_Element Simple(ElementBuilder& b, ElementType type) { return b.Give(b.New(type)); }

// The form is placed by the builder's state alone, which it shares; it gets no matrix of its own
// here. The element keeps a token for the form, not a pointer to its node.
QVX_Element FormElement(ElementBuilder& b, Node& form) {
  auto element = b.New(ElementType::Form);
  element->object = token::From(Publish(form));
  return b.Give(std::move(element));
}

}  // namespace

extern "C" {

// As in the calls below, the work runs in a lambda handed to Call, and errors inside it are thrown
// as Failure. The result pointer is checked before the builder is registered, so a null one leaves
// no builder behind that nobody has a handle to.
QVX_exception_ QVX_ElementBuilderCreate(QVX_ElementBuilder* result) {
  return Call(__func__, {}, [&] {
    QVX_ElementBuilder& out = Result(result);
    out = token::To<QVX_ElementBuilder>(Registry::Instance().Add(Kind::ElementBuilder, std::make_unique<ElementBuilder>()));
  });
}

QVX_exception_ QVX_ElementBuilderDestroy(QVX_ElementBuilder builder) {
  return Call(__func__, {}, [&] {
    // Destroying null does nothing, but a handle destroyed before is an error. Element handles the
    // builder still holds end with it, so they must not be used afterwards.
    if (builder == nullptr) return;
    if (!Registry::Instance().Release(token::From(builder), Kind::ElementBuilder))
      throw Failure{"invalid element builder handle (destroyed already, or never made)"};
  });
}

QVX_exception_ QVX_ElementBuilderReset(QVX_ElementBuilder builder, QVX_GState gs) {
  return Call(__func__, {}, [&] {
    ElementBuilder& b = BuilderOf(builder);
    // A null state means the defaults. Otherwise the state is found through the element it belongs
    // to and copied, so later changes to that element don't reach the builder.
    b.Reset(gs ? ElementOfState(gs).state.get() : nullptr);
  });
}

QVX_exception_ QVX_ElementBuilderCreateImage(QVX_ElementBuilder builder, QVX_Image image, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    out = ImageElement(BuilderOf(builder), image, nullptr);
  });
}

QVX_exception_ QVX_ElementBuilderCreateImageFromMatrix(QVX_ElementBuilder builder, QVX_Image image,
                                                       const QVX_Matrix2D* matrix, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    // Here a null matrix is an error; it doesn't fall back to the image's pixel size as the call
    // without a matrix does.
    const Matrix m = Matrix::Of(Required(matrix, "null matrix"));
    out = ImageElement(b, image, &m);
  });
}

QVX_exception_ QVX_ElementBuilderCreateImageScaled(QVX_ElementBuilder builder, QVX_Image image, double x, double y,
                                                   double width, double height, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    // Maps the unit square to the box at (x, y). With x 50, y 60, width 200 and height 100, the
    // corner (1, 1) lands on (250, 160). A negative width or height mirrors the image.
    const Matrix m{width, 0, 0, height, x, y};
    out = ImageElement(b, image, &m);
  });
}

QVX_exception_ QVX_ElementBuilderCreateGroupBegin(QVX_ElementBuilder builder, QVX_Element* result) {
  // A begin and an end are separate elements and the builder keeps no nesting count, so the caller
  // has to pair them.
  return Call(__func__, {}, [&] { Result(result) = Simple(BuilderOf(builder), ElementType::GroupBegin); });
}

QVX_exception_ QVX_ElementBuilderCreateGroupEnd(QVX_ElementBuilder builder, QVX_Element* result) {
  return Call(__func__, {}, [&] { Result(result) = Simple(BuilderOf(builder), ElementType::GroupEnd); });
}

QVX_exception_ QVX_ElementBuilderCreateShading(QVX_ElementBuilder builder, QVX_Shading shading, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    const shade::ShadingPtr model = gfx::ShadingModelOf(shading);
    // A shading element has to refer to an object in a document, so a model without one is refused
    // too.
    if (model->type == 7 || !model->object) throw Failure{"the null shading is no shading content can paint"};
    // The node is fetched only to make sure that the object still exists. The element stores the
    // token and not this pointer.
    Node* node = NodeOfToken(model->object);
    if (!node) throw Failure{"the shading's object is gone (its document was closed)"};
    auto element = b.New(ElementType::Shading);
    element->object = model->object;
    out = b.Give(std::move(element));
  });
}

QVX_exception_ QVX_ElementBuilderCreateFormFromStream(QVX_ElementBuilder builder, QVX_Obj form, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    Node& node = Visible(NodeOf(form));
    // The stream test comes first, so Subtype is read only from a stream. A missing /Type is
    // accepted.
    if (!dict::IsStream(&node) || dict::Name(dict::Get(&node, "Subtype")) != "Form")
      throw Failure{"the object is no form XObject (a stream of /Subtype /Form)"};
    // The form itself is used, not a copy, so several elements can place the same object.
    out = FormElement(b, node);
  });
}

QVX_exception_ QVX_ElementBuilderCreateFormFromPage(QVX_ElementBuilder builder, QVX_Page page, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    Node& node = PageNode(page);
    // The page's own document is the destination, so FormOfPage copies the resources directly and
    // needs no importer. Each call makes a new form object; to place one form several times, make
    // it once and reuse it.
    out = FormElement(b, b.FormOfPage(node, DocumentOfNode(node)));
  });
}

QVX_exception_ QVX_ElementBuilderCreateFormFromDoc(QVX_ElementBuilder builder, QVX_Page page, QVX_PDFDoc doc,
                                                   QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    Node& node = PageNode(page);
    // The destination may be another document, and the resources are then imported into it. If it
    // is the page's own, the result is the same as from the call above.
    Document& into = DocumentOfToken(token::From(doc));
    out = FormElement(b, b.FormOfPage(node, into));
  });
}

QVX_exception_ QVX_ElementBuilderCreateTextBegin(QVX_ElementBuilder builder, QVX_Element* result) {
  // No font is asked for here. A text run after it fails, though, unless the state has a font by
  // then.
  return Call(__func__, {}, [&] { Result(result) = Simple(BuilderOf(builder), ElementType::TextBegin); });
}

QVX_exception_ QVX_ElementBuilderCreateTextBeginWithFont(QVX_ElementBuilder builder, QVX_Font font, double font_size,
                                                         QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    // The font must be set before the element is made, since New takes the state as it is at that
    // moment. It stays set for later text runs, which is what lets CreateNewTextRun do without a
    // font.
    b.SetFont(font, font_size);
    out = Simple(b, ElementType::TextBegin);
  });
}

QVX_exception_ QVX_ElementBuilderCreateNewTextRun(QVX_ElementBuilder builder, const char* text, QVX_Element* result) {
  // This argument is built before the lambda runs, so null is replaced here and not yet refused;
  // the check inside does that.
  return Call(__func__, {LogText(text ? text : "")}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    if (!text) throw Failure{"null text"};
    // The text ends at its first zero byte, so codes that contain one can't be passed this way.
    // For a font of two-byte codes the length up to there must be even.
    out = b.TextRun(text);
  });
}

QVX_exception_ QVX_ElementBuilderCreateTextRun(QVX_ElementBuilder builder, const char* text, QVX_Font font,
                                               double font_size, QVX_Element* result) {
  return Call(__func__, {LogText(text ? text : "")}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    if (!text) throw Failure{"null text"};
    // If the run is refused, the builder gets its earlier font and size back; if it succeeds, the
    // new ones stay.
    out = b.TextRun(text, font, font_size);
  });
}

QVX_exception_ QVX_ElementBuilderCreateUnicodeTextRun(QVX_ElementBuilder builder, const QVX_Unicode* text,
                                                      QVX_UInt32 count, QVX_Element* result) {
  // With a null text the count is replaced by 0, so logging reads no units before the check below.
  return Call(__func__, {LogText::Units(text, text ? count : 0)}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    // Null is allowed with a count of 0 and gives an empty run, which still needs a font in the
    // state.
    if (count > 0 && !text) throw Failure{"null text"};
    // The count is in 16-bit units, not characters: U+1F600 is a surrogate pair and counts as 2.
    out = b.UnicodeRun(reinterpret_cast<const char16_t*>(text), count);
  });
}

QVX_exception_ QVX_ElementBuilderCreateTextEnd(QVX_ElementBuilder builder, QVX_Element* result) {
  return Call(__func__, {}, [&] { Result(result) = Simple(BuilderOf(builder), ElementType::TextEnd); });
}

QVX_exception_ QVX_ElementBuilderCreateTextNewLine(QVX_ElementBuilder builder, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    auto element = b.New(ElementType::TextNewLine);
    element->line_dx = 0;
    // The leading is a distance downwards while y grows upwards, so it is negated: a leading of 14
    // moves the line by (0, -14).
    element->line_dy = -b.State().leading;
    out = b.Give(std::move(element));
  });
}

QVX_exception_ QVX_ElementBuilderCreateTextNewLineWithOffset(QVX_ElementBuilder builder, double dx, double dy,
                                                             QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    auto element = b.New(ElementType::TextNewLine);
    // The offsets are taken as given, so a negative dy moves down. They belong to this element
    // alone and leave the leading in the builder's state unchanged.
    element->line_dx = FiniteNumber(dx, "offset");
    element->line_dy = FiniteNumber(dy, "offset");
    out = b.Give(std::move(element));
  });
}

QVX_exception_ QVX_ElementBuilderCreatePath(QVX_ElementBuilder builder, const double* points, QVX_UInt32 point_count,
                                            const QVX_UChar* operators, QVX_UInt32 operator_count,
                                            QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    // Null arrays are fine when their count is 0; with both empty the result is a path without
    // segments.
    if (point_count > 0 && !points) throw Failure{"null coordinates"};
    if (operator_count > 0 && !operators) throw Failure{"null operators"};
    // point_count counts single coordinates, not points: a moveto and a lineto need 4. Both limits
    // are checked before the arrays are copied, so an oversized count is never used to read them.
    if (point_count > kMaxPathCoordinates)
      throw Failure{"a path of " + std::to_string(point_count) + " coordinates: at most " +
                    std::to_string(kMaxPathCoordinates)};
    // The operators need a limit of their own, because a closepath takes no coordinates and so the
    // other limit doesn't bound them.
    if (operator_count > kMaxPathCoordinates)
      throw Failure{"a path of " + std::to_string(operator_count) + " operators: at most " +
                    std::to_string(kMaxPathCoordinates)};
    out = b.MakePath(std::vector<std::uint8_t>(operators, operators + operator_count),
                     std::vector<double>(points, points + point_count));
  });
}

QVX_exception_ QVX_ElementBuilderCreateRect(QVX_ElementBuilder builder, double x, double y, double width,
                                            double height, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    // Operator 5 takes the four numbers as they are, and MakePath refuses any that are not finite.
    // A path begun with PathBegin is not touched, as MakePath works on its own vectors.
    out = BuilderOf(builder).MakePath({5}, {x, y, width, height});
  });
}

QVX_exception_ QVX_ElementBuilderCreateEllipse(QVX_ElementBuilder builder, double cx, double cy, double rx, double ry,
                                               QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    ElementBuilder& b = BuilderOf(builder);
    // Checked here so that the error speaks of the ellipse. MakePath checks the computed points
    // again, which matters because finite input can still overflow: 1e308 + 1e308 is infinite.
    for (double v : {cx, cy, rx, ry}) FiniteNumber(v, "ellipse number");
    std::vector<std::uint8_t> ops;
    std::vector<double> pts;
    ElementBuilder::EllipseSegments(ops, pts, cx, cy, rx, ry);
    out = b.MakePath(std::move(ops), std::move(pts));
  });
}

QVX_exception_ QVX_ElementBuilderPathBegin(QVX_ElementBuilder builder) {
  // The path under construction lives in the builder, so the calls from here to PathEnd must use
  // the same one. A second PathBegin before PathEnd is an error and leaves the open path intact.
  return Call(__func__, {}, [&] { BuilderOf(builder).PathBegin(); });
}
QVX_exception_ QVX_ElementBuilderMoveTo(QVX_ElementBuilder builder, double x, double y) {
  return Call(__func__, {}, [&] { BuilderOf(builder).MoveTo(x, y); });
}
QVX_exception_ QVX_ElementBuilderLineTo(QVX_ElementBuilder builder, double x, double y) {
  return Call(__func__, {}, [&] { BuilderOf(builder).LineTo(x, y); });
}
QVX_exception_ QVX_ElementBuilderCurveTo(QVX_ElementBuilder builder, double cx1, double cy1, double cx2, double cy2,
                                         double x2, double y2) {
  // The last pair is the end point and becomes the current point; the first two pairs are the
  // control points.
  return Call(__func__, {}, [&] { BuilderOf(builder).CurveTo(cx1, cy1, cx2, cy2, x2, y2); });
}
QVX_exception_ QVX_ElementBuilderArcTo(QVX_ElementBuilder builder, double x, double y, double width, double height,
                                       double start, double extent) {
  // Angles are in degrees, and the sign of extent gives the direction. The arc is cut from the
  // ellipse inside the box, and a line leads to its start if needed.
  return Call(__func__, {}, [&] { BuilderOf(builder).ArcTo(x, y, width, height, start, extent); });
}
QVX_exception_ QVX_ElementBuilderArcTo2(QVX_ElementBuilder builder, double rx, double ry, double rotation,
                                        QVX_Bool large_arc, QVX_Bool sweep, double x, double y) {
  // This form starts at the current point and ends at (x, y), with the centre worked out from the
  // radii and flags. Any nonzero flag counts as true, and rotation is in degrees.
  return Call(__func__, {}, [&] { BuilderOf(builder).SvgArcTo(rx, ry, rotation, large_arc != 0, sweep != 0, x, y); });
}
QVX_exception_ QVX_ElementBuilderEllipse(QVX_ElementBuilder builder, double cx, double cy, double rx, double ry) {
  // Adds to the open path, unlike CreateEllipse, which makes an element at once.
  return Call(__func__, {}, [&] { BuilderOf(builder).Ellipse(cx, cy, rx, ry); });
}
QVX_exception_ QVX_ElementBuilderRect(QVX_ElementBuilder builder, double x, double y, double width, double height) {
  return Call(__func__, {}, [&] { BuilderOf(builder).Rect(x, y, width, height); });
}
QVX_exception_ QVX_ElementBuilderClosePath(QVX_ElementBuilder builder) {
  // A path may go on after this with further subpaths; closing doesn't end it.
  return Call(__func__, {}, [&] { BuilderOf(builder).ClosePath(); });
}
QVX_exception_ QVX_ElementBuilderPathEnd(QVX_ElementBuilder builder, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    // The result pointer is checked before PathEnd empties the path, so after a null one the path
    // is still open and can be ended again.
    QVX_Element& out = Result(result);
    out = BuilderOf(builder).PathEnd();
  });
}

}  // extern "C"
