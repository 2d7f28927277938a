// korvane::PDF::TextSearch: searching a document's text one match at a
// time, with the search modes as constants.
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::PDFDoc;
using korvane::PDF::TextSearch;

namespace {
// The document is taken by reference, so the search begins on the script's own object and not on a
// copy. The page arguments are left to Begin's defaults, and its bool answer goes back unchanged.
bool begin_all(TextSearch& s, PDFDoc& doc, UString pattern, unsigned int mode) { return s.Begin(doc, pattern, mode); }
// Adds the page to start from, passed on with no shift or check of its own; the arguments after it
// keep their defaults.
bool begin_from(TextSearch& s, PDFDoc& doc, UString pattern, unsigned int mode, int start_page) {
  return s.Begin(doc, pattern, mode, start_page);
}
}  // namespace

VLM_CLASS(TextSearch) {
  c.add(flat<"new_TextSearch", Ctor<TextSearch>>());
  // Three ways into one method: without pages, with a start page, and with the full list. Were the
  // two short forms dropped, scripts would have to give every argument.
  c.add(overloaded<"TextSearch_Begin", SelfFunction<&begin_all>, SelfFunction<&begin_from>,
                   Method<&TextSearch::Begin>>());
  c.add(method<"TextSearch_Run", &TextSearch::Run>());
  c.add(method<"TextSearch_SetPattern", &TextSearch::SetPattern>());
  c.add(method<"TextSearch_GetMode", &TextSearch::GetMode>());
  c.add(method<"TextSearch_SetMode", &TextSearch::SetMode>());
  c.add(method<"TextSearch_SetRightToLeftLanguage", &TextSearch::SetRightToLeftLanguage>());
  c.add(method<"TextSearch_GetCurrentPage", &TextSearch::GetCurrentPage>());
  c.add(method<"TextSearch_Destroy", &TextSearch::Destroy>());
  // Ties the search object's life to its resource: releasing the resource deletes it.
  c.deletes<TextSearch>();

  // The mode reaches Begin as a plain unsigned integer, so these names are how a script spells it
  // without knowing the numbers.
  c.constant("TextSearch_e_reg_expression", TextSearch::e_reg_expression);
  c.constant("TextSearch_e_case_sensitive", TextSearch::e_case_sensitive);
  c.constant("TextSearch_e_whole_word", TextSearch::e_whole_word);
  c.constant("TextSearch_e_search_up", TextSearch::e_search_up);
  c.constant("TextSearch_e_page_stop", TextSearch::e_page_stop);
  c.constant("TextSearch_e_highlight", TextSearch::e_highlight);
  c.constant("TextSearch_e_ambient_string", TextSearch::e_ambient_string);
}

}  // namespace vlm
