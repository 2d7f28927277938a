// korvane::PDF::SearchResult: what a run of a search found, as a value.
//
// The five-value form of new_searchresult takes a boxed result code, which
// no function of the module makes: it ends in the type error for argument 2.
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::Highlights;
using korvane::PDF::SearchResult;

namespace {
SearchResult make_result(int page_num, ResultCodeBox code, UString match, UString ambient, Highlights highlights) {
  return SearchResult(page_num, code.value, match, ambient, highlights);
}
}  // namespace

VLM_CLASS(SearchResult) {
  // The copy is tried for any one argument, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_SearchResult", Ctor<SearchResult>, Ctor<SearchResult, const SearchResult&>,
                   Function<&make_result>>());
  c.add(method<"SearchResult_IsFound", &SearchResult::IsFound>());
  c.add(method<"SearchResult_IsDocEnd", &SearchResult::IsDocEnd>());
  c.add(method<"SearchResult_IsPageEnd", &SearchResult::IsPageEnd>());
  c.add(method<"SearchResult_GetPageNumber", &SearchResult::GetPageNumber>());
  c.add(method<"SearchResult_GetMatch", &SearchResult::GetMatch>());
  c.add(method<"SearchResult_GetAmbientString", &SearchResult::GetAmbientString>());
  c.add(method<"SearchResult_GetHighlights", &SearchResult::GetHighlights>());
  c.deletes<SearchResult>();
  boxes<ResultCodeBox>();
}

}  // namespace vlm
