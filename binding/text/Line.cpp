// korvane::PDF::TextExtractor::Line: a line of the extractor's page, its
// geometry, words, paragraph and flow, and its raw structure
// (line_mp_line_get and _set copy its five words).
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using Line = korvane::PDF::TextExtractor::Line;

namespace {
Numbers get_quad(Line& line) { return Numbers{line.GetQuad()}; }
}  // namespace

VLM_CLASS(Line) {
  c.add(method<"Line_GetNumWords", &Line::GetNumWords>());
  c.add(method<"Line_IsSimpleLine", &Line::IsSimpleLine>());
  c.add(method<"Line_GetBBox", &Line::GetBBox>());
  c.add(flat<"Line_GetQuad", SelfFunction<&get_quad>>());
  c.add(method<"Line_GetFirstWord", &Line::GetFirstWord>());
  c.add(method<"Line_GetWord", &Line::GetWord>());
  c.add(method<"Line_GetNextLine", &Line::GetNextLine>());
  c.add(method<"Line_GetCurrentNum", &Line::GetCurrentNum>());
  c.add(method<"Line_GetStyle", &Line::GetStyle>());
  c.add(method<"Line_GetParagraphID", &Line::GetParagraphID>());
  c.add(method<"Line_GetFlowID", &Line::GetFlowID>());
  c.add(method<"Line_EndsWithHyphen", &Line::EndsWithHyphen>());
  c.add(method<"Line_IsValid", &Line::IsValid>());
  c.add(overloaded<"new_Line", Ctor<Line>, Ctor<Line, QVX_TextExtractorLine>>());
  member<"Line_mp_line_set", "Line_mp_line_get", &Line::mp_line>(c);
  c.deletes<Line>();
  boxes<QVX_TextExtractorLine>();
}

}  // namespace vlm
