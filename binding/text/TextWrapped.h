// Which slot of the type table the text area's classes cross PHP as: the
// extractor with its nested Style, Word and Line (named without namespace),
// highlight sets and their Highlight record, searches and their results,
// bitmaps, and the core's raw structures and handles in boxes.
#pragma once

#include "Headers/PDF/BitmapInfo.h"
#include "Headers/PDF/Highlights.h"
#include "Headers/PDF/SearchResult.h"
#include "Headers/PDF/TextExtractor.h"
#include "Headers/PDF/TextSearch.h"
#include "binding/runtime/Wrapped.h"

namespace vlm {

template <>
struct Wrapped<korvane::PDF::TextExtractor> {
  static constexpr Ty slot = T_p_korvane__PDF__TextExtractor;
};
template <>
struct Wrapped<korvane::PDF::TextExtractor::Style> {
  static constexpr Ty slot = T_p_Style;
};
template <>
struct Wrapped<korvane::PDF::TextExtractor::Word> {
  static constexpr Ty slot = T_p_Word;
};
template <>
struct Wrapped<korvane::PDF::TextExtractor::Line> {
  static constexpr Ty slot = T_p_Line;
};
template <>
struct Wrapped<korvane::PDF::Highlights> {
  static constexpr Ty slot = T_p_korvane__PDF__Highlights;
};
template <>
struct Wrapped<korvane::PDF::Highlights::Highlight> {
  static constexpr Ty slot = T_p_Highlight;
};
template <>
struct Wrapped<korvane::PDF::TextSearch> {
  static constexpr Ty slot = T_p_korvane__PDF__TextSearch;
};
template <>
struct Wrapped<korvane::PDF::SearchResult> {
  static constexpr Ty slot = T_p_korvane__PDF__SearchResult;
};
template <>
struct Wrapped<korvane::PDF::BitmapInfo> {
  static constexpr Ty slot = T_p_korvane__PDF__BitmapInfo;
};

// A search result code crosses PHP only in a box (no function of the module
// makes one); the cell holds the code alone.
struct ResultCodeBox {
  QVX_TextSearchResultCode value;
};
static_assert(sizeof(ResultCodeBox) == sizeof(QVX_TextSearchResultCode));

template <>
struct Boxed<QVX_TextExtractorStyle> {
  static constexpr Ty slot = T_p_QVX_TextExtractorStyle;
};
template <>
struct Boxed<QVX_TextExtractorWord> {
  static constexpr Ty slot = T_p_QVX_TextExtractorWord;
};
template <>
struct Boxed<QVX_TextExtractorLine> {
  static constexpr Ty slot = T_p_QVX_TextExtractorLine;
};
template <>
struct Boxed<QVX_Highlights> {
  static constexpr Ty slot = T_p_QVX_Highlights;
};
template <>
struct Boxed<ResultCodeBox> {
  static constexpr Ty slot = T_p_QVX_TextSearchResultCode;
};

}  // namespace vlm
