// Which slot of the type table each native class crosses PHP as. A class that a
// binding file passes or returns is listed here once.
#pragma once

#include <QVX.h>

#include "binding/runtime/Registry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace korvane {
class UString;
class Velmora;
namespace SDF {
class Obj;
class DictIterator;
class ObjSet;
class SDFDoc;
class NameTree;
class NumberTree;
class SecurityHandler;
class SignatureHandler;
}  // namespace SDF
namespace FDF {
class FDFDoc;
class FDFField;
}  // namespace FDF
namespace Filters {
class Filter;
class FilterReader;
class FilterWriter;
class ASCII85Encode;
class FlateEncode;
class MappedFile;
}  // namespace Filters
namespace Common {
class Matrix2D;
template <class T>
class Iterator;
}  // namespace Common
namespace PDF {
class Date;
class Point;
class Rect;
class QuadPoint;
class Callback;
class Selection;
class Page;
class PageSet;
class PDFDoc;
class PageLabel;
class PDFDocInfo;
class PDFDocViewPrefs;
class Destination;
class Action;
class Bookmark;
class FileSpec;
class KeyStrokeActionResult;
struct KeyStrokeEventData;
class Element;
class PathData;
class GState;
class ElementReader;
class ElementWriter;
class ElementBuilder;
class ColorPt;
class ColorSpace;
class PDFFunction;
class Shading;
class PatternColor;
class Image;
class Image2RGB;
class Image2RGBA;
class Font;
class Annot;
namespace Annots {
class Markup;
class Popup;
class Text;
class Sound;
class RubberStamp;
class FileAttachment;
class TextMarkup;
class HighlightAnnot;
class Underline;
class Squiggly;
class StrikeOut;
class RedactionAnnot;
class Caret;
class LineAnnot;
class PolyLine;
class Polygon;
class Circle;
class Square;
class Watermark;
class Ink;
class FreeText;
class Movie;
class Link;
class Widget;
class Screen;
}  // namespace Annots
class Field;
class ViewChangeCollection;
class PDFRasterizer;
class PDFDraw;
namespace OCG {
class Config;
class Group;
class Context;
class OCMD;
}  // namespace OCG
namespace Struct {
class STree;
class RoleMap;
class ClassMap;
class SElement;
class ContentItem;
class AttrObj;
}  // namespace Struct
namespace PDFA {
class PDFACompliance;
}  // namespace PDFA
}  // namespace PDF
}  // namespace korvane

namespace vlm {

template <class C>
struct Wrapped;

#define VLM_WRAPPED(Class, id)            \
  template <>                             \
  struct Wrapped<Class> {                 \
    static constexpr Ty slot = T_##id;    \
  };

VLM_WRAPPED(QVX_matrix2d, p_QVX_matrix2d)
VLM_WRAPPED(QVX_rect, p_QVX_rect)
VLM_WRAPPED(QVX_date, p_QVX_date)
VLM_WRAPPED(QVX_chardata, p_QVX_chardata)
VLM_WRAPPED(QVX_point, p_QVX_point)
VLM_WRAPPED(QVX_quadpoint, p_QVX_quadpoint)
VLM_WRAPPED(korvane::UString, p_korvane__UString)
VLM_WRAPPED(korvane::SDF::Obj, p_korvane__SDF__Obj)
VLM_WRAPPED(korvane::SDF::DictIterator, p_korvane__SDF__DictIterator)
VLM_WRAPPED(korvane::SDF::ObjSet, p_korvane__SDF__ObjSet)
VLM_WRAPPED(korvane::SDF::SDFDoc, p_korvane__SDF__SDFDoc)
VLM_WRAPPED(korvane::SDF::NameTree, p_korvane__SDF__NameTree)
VLM_WRAPPED(korvane::SDF::NumberTree, p_korvane__SDF__NumberTree)
VLM_WRAPPED(korvane::SDF::SecurityHandler, p_korvane__SDF__SecurityHandler)
VLM_WRAPPED(korvane::SDF::SignatureHandler, p_korvane__SDF__SignatureHandler)
VLM_WRAPPED(korvane::Common::Matrix2D, p_korvane__Common__Matrix2D)
VLM_WRAPPED(korvane::PDF::Date, p_korvane__PDF__Date)
VLM_WRAPPED(korvane::PDF::Point, p_korvane__PDF__Point)
VLM_WRAPPED(korvane::PDF::Rect, p_korvane__PDF__Rect)
VLM_WRAPPED(korvane::PDF::QuadPoint, p_korvane__PDF__QuadPoint)

// Filters: the filter (its five subclass types convert to it through the
// type table's casts), its reader and writer, encoders and mapped files.
VLM_WRAPPED(korvane::Filters::Filter, p_korvane__Filters__Filter)
VLM_WRAPPED(korvane::Filters::FilterReader, p_korvane__Filters__FilterReader)
VLM_WRAPPED(korvane::Filters::FilterWriter, p_korvane__Filters__FilterWriter)
VLM_WRAPPED(korvane::Filters::ASCII85Encode, p_korvane__Filters__ASCII85Encode)
VLM_WRAPPED(korvane::Filters::FlateEncode, p_korvane__Filters__FlateEncode)
VLM_WRAPPED(korvane::Filters::MappedFile, p_korvane__Filters__MappedFile)

// The library-wide class, callbacks (directors travel under Callback's type)
// and selections.
VLM_WRAPPED(korvane::Velmora, p_korvane__Velmora)
VLM_WRAPPED(korvane::PDF::Callback, p_korvane__PDF__Callback)
VLM_WRAPPED(korvane::PDF::Selection, p_korvane__PDF__Selection)

// Documents and pages.
VLM_WRAPPED(korvane::PDF::PDFDoc, p_korvane__PDF__PDFDoc)
VLM_WRAPPED(korvane::PDF::Page, p_korvane__PDF__Page)
VLM_WRAPPED(korvane::PDF::PageSet, p_korvane__PDF__PageSet)
VLM_WRAPPED(korvane::PDF::PageLabel, p_korvane__PDF__PageLabel)
VLM_WRAPPED(QVX_pagelabel, p_QVX_PageLabel)
VLM_WRAPPED(korvane::PDF::PDFDocInfo, p_korvane__PDF__PDFDocInfo)
VLM_WRAPPED(korvane::PDF::PDFDocViewPrefs, p_korvane__PDF__PDFDocViewPrefs)
VLM_WRAPPED(korvane::PDF::Destination, p_korvane__PDF__Destination)
VLM_WRAPPED(korvane::PDF::Action, p_korvane__PDF__Action)
VLM_WRAPPED(korvane::PDF::Bookmark, p_korvane__PDF__Bookmark)
VLM_WRAPPED(korvane::PDF::FileSpec, p_korvane__PDF__FileSpec)
VLM_WRAPPED(korvane::PDF::KeyStrokeActionResult, p_KeyStrokeActionResult)
VLM_WRAPPED(korvane::PDF::KeyStrokeEventData, p_KeyStrokeEventData)

// Optional content, the structure tree and PDF/A.
VLM_WRAPPED(korvane::PDF::OCG::Config, p_korvane__PDF__OCG__Config)
VLM_WRAPPED(korvane::PDF::Struct::STree, p_korvane__PDF__Struct__STree)
VLM_WRAPPED(korvane::PDF::OCG::Group, p_korvane__PDF__OCG__Group)
VLM_WRAPPED(korvane::PDF::OCG::Context, p_korvane__PDF__OCG__Context)
VLM_WRAPPED(korvane::PDF::OCG::OCMD, p_korvane__PDF__OCG__OCMD)
VLM_WRAPPED(korvane::PDF::Struct::RoleMap, p_korvane__PDF__Struct__RoleMap)
VLM_WRAPPED(korvane::PDF::Struct::ClassMap, p_korvane__PDF__Struct__ClassMap)
VLM_WRAPPED(korvane::PDF::Struct::SElement, p_korvane__PDF__Struct__SElement)
VLM_WRAPPED(korvane::PDF::Struct::ContentItem, p_korvane__PDF__Struct__ContentItem)
VLM_WRAPPED(korvane::PDF::Struct::AttrObj, p_korvane__PDF__Struct__AttrObj)
VLM_WRAPPED(korvane::PDF::PDFA::PDFACompliance, p_korvane__PDF__PDFA__PDFACompliance)

// Page content: elements, paths, graphics states, the content reader, writer
// and builder.
VLM_WRAPPED(korvane::PDF::Element, p_korvane__PDF__Element)
VLM_WRAPPED(korvane::PDF::PathData, p_korvane__PDF__PathData)
VLM_WRAPPED(korvane::PDF::GState, p_korvane__PDF__GState)
VLM_WRAPPED(korvane::PDF::ElementReader, p_korvane__PDF__ElementReader)
VLM_WRAPPED(korvane::PDF::ElementWriter, p_korvane__PDF__ElementWriter)
VLM_WRAPPED(korvane::PDF::ElementBuilder, p_korvane__PDF__ElementBuilder)
// Graphics resources.
VLM_WRAPPED(korvane::PDF::ColorPt, p_korvane__PDF__ColorPt)
VLM_WRAPPED(korvane::PDF::ColorSpace, p_korvane__PDF__ColorSpace)
VLM_WRAPPED(korvane::PDF::PDFFunction, p_korvane__PDF__PDFFunction)
VLM_WRAPPED(korvane::PDF::Shading, p_korvane__PDF__Shading)
VLM_WRAPPED(korvane::PDF::PatternColor, p_korvane__PDF__PatternColor)
VLM_WRAPPED(korvane::PDF::Image, p_korvane__PDF__Image)
VLM_WRAPPED(korvane::PDF::Image2RGB, p_korvane__PDF__Image2RGB)
VLM_WRAPPED(korvane::PDF::Image2RGBA, p_korvane__PDF__Image2RGBA)
VLM_WRAPPED(korvane::PDF::Font, p_korvane__PDF__Font)
// Rendering.
VLM_WRAPPED(korvane::PDF::PDFRasterizer, p_korvane__PDF__PDFRasterizer)
VLM_WRAPPED(korvane::PDF::PDFDraw, p_korvane__PDF__PDFDraw)

// Annotations, base and markup (the border style, a nested class, is
// declared with it: binding/markup/Annots.h).
VLM_WRAPPED(korvane::PDF::Annot, p_korvane__PDF__Annot)
VLM_WRAPPED(korvane::PDF::Annots::Markup, p_korvane__PDF__Annots__Markup)
VLM_WRAPPED(korvane::PDF::Annots::Popup, p_korvane__PDF__Annots__Popup)
VLM_WRAPPED(korvane::PDF::Annots::Text, p_korvane__PDF__Annots__Text)
VLM_WRAPPED(korvane::PDF::Annots::Sound, p_korvane__PDF__Annots__Sound)
VLM_WRAPPED(korvane::PDF::Annots::RubberStamp, p_korvane__PDF__Annots__RubberStamp)
VLM_WRAPPED(korvane::PDF::Annots::FileAttachment, p_korvane__PDF__Annots__FileAttachment)
VLM_WRAPPED(korvane::PDF::Annots::TextMarkup, p_korvane__PDF__Annots__TextMarkup)
VLM_WRAPPED(korvane::PDF::Annots::HighlightAnnot, p_korvane__PDF__Annots__HighlightAnnot)
VLM_WRAPPED(korvane::PDF::Annots::Underline, p_korvane__PDF__Annots__Underline)
VLM_WRAPPED(korvane::PDF::Annots::Squiggly, p_korvane__PDF__Annots__Squiggly)
VLM_WRAPPED(korvane::PDF::Annots::StrikeOut, p_korvane__PDF__Annots__StrikeOut)
VLM_WRAPPED(korvane::PDF::Annots::RedactionAnnot, p_korvane__PDF__Annots__RedactionAnnot)
VLM_WRAPPED(korvane::PDF::Annots::Caret, p_korvane__PDF__Annots__Caret)
// Widgets and screens.
VLM_WRAPPED(korvane::PDF::Annots::Widget, p_korvane__PDF__Annots__Widget)
VLM_WRAPPED(korvane::PDF::Annots::Screen, p_korvane__PDF__Annots__Screen)

// Annotations, geometric, ink, free text, movies, watermarks and links.
VLM_WRAPPED(korvane::PDF::Annots::LineAnnot, p_korvane__PDF__Annots__LineAnnot)
VLM_WRAPPED(korvane::PDF::Annots::PolyLine, p_korvane__PDF__Annots__PolyLine)
VLM_WRAPPED(korvane::PDF::Annots::Polygon, p_korvane__PDF__Annots__Polygon)
VLM_WRAPPED(korvane::PDF::Annots::Circle, p_korvane__PDF__Annots__Circle)
VLM_WRAPPED(korvane::PDF::Annots::Square, p_korvane__PDF__Annots__Square)
VLM_WRAPPED(korvane::PDF::Annots::Watermark, p_korvane__PDF__Annots__Watermark)
VLM_WRAPPED(korvane::PDF::Annots::Ink, p_korvane__PDF__Annots__Ink)
VLM_WRAPPED(korvane::PDF::Annots::FreeText, p_korvane__PDF__Annots__FreeText)
VLM_WRAPPED(korvane::PDF::Annots::Movie, p_korvane__PDF__Annots__Movie)
VLM_WRAPPED(korvane::PDF::Annots::Link, p_korvane__PDF__Annots__Link)

// Form fields, the view changes of a value change, FDF documents and fields.
VLM_WRAPPED(korvane::PDF::Field, p_korvane__PDF__Field)
VLM_WRAPPED(korvane::PDF::ViewChangeCollection, p_ViewChangeCollection)
VLM_WRAPPED(korvane::FDF::FDFDoc, p_korvane__FDF__FDFDoc)
VLM_WRAPPED(korvane::FDF::FDFField, p_korvane__FDF__FDFField)

// Containers: the vector classes and the iterator classes.
VLM_WRAPPED(std::vector<double>, p_std__vectorT_double_t)
VLM_WRAPPED(std::vector<korvane::SDF::Obj>, p_std__vectorT_korvane__SDF__Obj_t)
VLM_WRAPPED(std::vector<korvane::PDF::Page>, p_std__vectorT_korvane__PDF__Page_t)
VLM_WRAPPED(std::vector<unsigned char>, p_std__vectorT_unsigned_char_t)
VLM_WRAPPED(std::vector<char>, p_std__vectorT_char_t)
VLM_WRAPPED(std::vector<int>, p_std__vectorT_int_t)
VLM_WRAPPED(std::vector<std::string>, p_std__vectorT_std__string_t)
VLM_WRAPPED(std::vector<korvane::PDF::QuadPoint>, p_std__vectorT_korvane__PDF__QuadPoint_t)
// A list of annotations: no function makes one; another module sharing the
// type table may hand one to PDFDoc_FDFExtract.
VLM_WRAPPED(std::vector<korvane::PDF::Annot>, p_std__vectorT_korvane__PDF__Annot_t)
VLM_WRAPPED(korvane::Common::Iterator<int>, p_korvane__Common__IteratorT_int_t)
VLM_WRAPPED(korvane::Common::Iterator<unsigned int>, p_korvane__Common__IteratorT_unsigned_int_t)
VLM_WRAPPED(korvane::Common::Iterator<korvane::PDF::Page>, p_korvane__Common__IteratorT_korvane__PDF__Page_t)
VLM_WRAPPED(korvane::Common::Iterator<QVX_chardata>, p_korvane__Common__IteratorT_QVX_chardata_t)
VLM_WRAPPED(korvane::Common::Iterator<korvane::FDF::FDFField>, p_korvane__Common__IteratorT_korvane__FDF__FDFField_t)
VLM_WRAPPED(korvane::Common::Iterator<korvane::PDF::Field>, p_korvane__Common__IteratorT_korvane__PDF__Field_t)

#undef VLM_WRAPPED

template <class C>
concept WrappedClass = requires { Wrapped<C>::slot; };

// Boxed values: types that cross PHP only as a heap cell holding the value
// (core handles other than the raw object handle, positions, 64-bit values).
// A result is a new cell in an owning resource of the cell's type; releasing
// that resource frees the cell and never what the value designates.
template <class T>
struct Boxed;

// A stream position or offset (ptrdiff_t: tell, seek and the handle
// accessors of several classes). It crosses PHP only in a box, never as an
// integer, so it is a type of its own; the cell holds the ptrdiff_t alone.
struct Position {
  std::ptrdiff_t value;
};
static_assert(sizeof(Position) == sizeof(std::ptrdiff_t));

#define VLM_BOXED(Type, id)               \
  template <>                             \
  struct Boxed<Type> {                    \
    static constexpr Ty slot = T_##id;    \
  };

VLM_BOXED(QVX_Iterator, p_QVX_Iterator)
VLM_BOXED(QVX_DictIterator, p_QVX_DictIterator)
VLM_BOXED(QVX_Filter, p_QVX_Filter)
VLM_BOXED(QVX_FilterReader, p_QVX_FilterReader)
VLM_BOXED(QVX_FilterWriter, p_QVX_FilterWriter)
VLM_BOXED(Position, p_ptrdiff_t)
VLM_BOXED(QVX_SDFDoc, p_QVX_SDFDoc)
VLM_BOXED(QVX_SecurityHandler, p_QVX_SecurityHandler)
VLM_BOXED(QVX_PDFDoc, p_QVX_PDFDoc)
VLM_BOXED(QVX_Page, p_QVX_Page)
VLM_BOXED(QVX_PageSet, p_QVX_PageSet)
VLM_BOXED(QVX_PDFDocInfo, p_QVX_PDFDocInfo)
VLM_BOXED(QVX_PDFDocViewPrefs, p_QVX_PDFDocViewPrefs)
VLM_BOXED(QVX_Destination, p_QVX_Destination)
VLM_BOXED(QVX_Action, p_QVX_Action)
VLM_BOXED(QVX_Bookmark, p_QVX_Bookmark)
VLM_BOXED(QVX_FileSpec, p_QVX_FileSpec)
VLM_BOXED(QVX_Element, p_QVX_Element)
VLM_BOXED(QVX_GState, p_QVX_GState)
VLM_BOXED(QVX_ElementReader, p_QVX_ElementReader)
VLM_BOXED(QVX_ElementWriter, p_QVX_ElementWriter)
VLM_BOXED(QVX_ElementBuilder, p_QVX_ElementBuilder)
// The colour value's plain structure travels in a cell as the handles do.
VLM_BOXED(QVX_ColorPt, p_QVX_ColorPt)
VLM_BOXED(QVX_ColorSpace, p_QVX_ColorSpace)
VLM_BOXED(QVX_Function, p_QVX_Function)
VLM_BOXED(QVX_Shading, p_QVX_Shading)
VLM_BOXED(QVX_PatternColor, p_QVX_PatternColor)
VLM_BOXED(QVX_Image, p_QVX_Image)
VLM_BOXED(QVX_OCGConfig, p_QVX_OCGConfig)
VLM_BOXED(QVX_OCG, p_QVX_OCG)
VLM_BOXED(QVX_OCGContext, p_QVX_OCGContext)
VLM_BOXED(QVX_OCMD, p_QVX_OCMD)
VLM_BOXED(QVX_STree, p_QVX_STree)
VLM_BOXED(QVX_RoleMap, p_QVX_RoleMap)
VLM_BOXED(QVX_ClassMap, p_QVX_ClassMap)
VLM_BOXED(QVX_SElement, p_QVX_SElement)
VLM_BOXED(QVX_ContentItem, p_QVX_ContentItem)
VLM_BOXED(QVX_PDFACompliance, p_QVX_PDFACompliance)
VLM_BOXED(QVX_Font, p_QVX_Font)
VLM_BOXED(QVX_Annot, p_QVX_Annot)
VLM_BOXED(QVX_AnnotBorderStyle, p_QVX_AnnotBorderStyle)
// The form field's two-word structure travels in a cell as the handles do.
VLM_BOXED(QVX_Field, p_QVX_Field)
VLM_BOXED(QVX_FDFDoc, p_QVX_FDFDoc)
VLM_BOXED(QVX_PDFRasterizer, p_QVX_PDFRasterizer)
VLM_BOXED(QVX_PDFDraw, p_QVX_PDFDraw)

#undef VLM_BOXED

template <class T>
concept BoxedValue = requires { Boxed<T>::slot; };

}  // namespace vlm
