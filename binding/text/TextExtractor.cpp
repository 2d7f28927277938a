// korvane::PDF::TextExtractor: a page's text, its words and lines, as plain
// text and as XML, the text under an annotation, with the extraction and
// XML flags as constants.
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Page;
using korvane::PDF::Rect;
using korvane::PDF::TextExtractor;

namespace {
// Begins on the page with no clip named, leaving the clip and the arguments after it to the
// defaults in Begin's declaration.
void begin_page(TextExtractor& x, Page page) { x.Begin(page); }
// The clip is a pointer handed on unchanged, null included; what follows it in Begin keeps the
// core's default.
void begin_clip(TextExtractor& x, Page page, const Rect* clip) { x.Begin(page, clip); }
// Calls GetAsText with its defaults, which a pointer to the method could not supply. The text
// comes back as a UString by value, so it does not hang on the extractor's storage. as_xml works
// the same way.
korvane::UString as_text(TextExtractor& x) { return x.GetAsText(); }
korvane::UString as_xml(TextExtractor& x) { return x.GetAsXML(); }
}  // namespace

VLM_CLASS(TextExtractor) {
  c.add(flat<"new_TextExtractor", Ctor<TextExtractor>>());
  // The short forms stand before the method, which needs every argument spelled out. The count
  // decides between them, as each form takes more than the one before it.
  c.add(overloaded<"TextExtractor_Begin", SelfFunction<&begin_page>, SelfFunction<&begin_clip>,
                   Method<&TextExtractor::Begin>>());
  c.add(method<"TextExtractor_GetWordCount", &TextExtractor::GetWordCount>());
  c.add(method<"TextExtractor_SetRightToLeftLanguage", &TextExtractor::SetRightToLeftLanguage>());
  c.add(method<"TextExtractor_GetRightToLeftLanguage", &TextExtractor::GetRightToLeftLanguage>());
  // Without an argument the call lands on as_text; with one it goes to the method, and the
  // script's value replaces the default.
  c.add(overloaded<"TextExtractor_GetAsText", SelfFunction<&as_text>, Method<&TextExtractor::GetAsText>>());
  c.add(method<"TextExtractor_GetTextUnderAnnot", &TextExtractor::GetTextUnderAnnot>());
  // The same split as for the plain text: as_xml for the bare call, the method when the script
  // passes its own value.
  c.add(overloaded<"TextExtractor_GetAsXML", SelfFunction<&as_xml>, Method<&TextExtractor::GetAsXML>>());
  c.add(method<"TextExtractor_GetNumLines", &TextExtractor::GetNumLines>());
  c.add(method<"TextExtractor_GetFirstLine", &TextExtractor::GetFirstLine>());
  c.add(method<"TextExtractor_Destroy", &TextExtractor::Destroy>());
  c.deletes<TextExtractor>();

  // The constants are the class's own values under the class name as prefix, since PHP constants
  // registered this way share one set of names.
  c.constant("TextExtractor_e_no_ligature_exp", TextExtractor::e_no_ligature_exp);
  c.constant("TextExtractor_e_no_dup_remove", TextExtractor::e_no_dup_remove);
  c.constant("TextExtractor_e_punct_break", TextExtractor::e_punct_break);
  c.constant("TextExtractor_e_remove_hidden_text", TextExtractor::e_remove_hidden_text);
  c.constant("TextExtractor_e_no_invisible_text", TextExtractor::e_no_invisible_text);
  c.constant("TextExtractor_e_words_as_elements", TextExtractor::e_words_as_elements);
  c.constant("TextExtractor_e_output_bbox", TextExtractor::e_output_bbox);
  c.constant("TextExtractor_e_output_style_info", TextExtractor::e_output_style_info);
}

}  // namespace vlm
