// korvane::PDF::TextExtractor::Word: a word of the extractor's page, its
// geometry, text and styles, and its raw structure (word_mp_word_get and
// _set copy its six words).
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using Word = korvane::PDF::TextExtractor::Word;

namespace {
Numbers get_quad(Word& word) { return Numbers{word.GetQuad()}; }
Numbers get_glyph_quad(Word& word, int glyph_index) { return Numbers{word.GetGlyphQuad(glyph_index)}; }
}  // namespace

VLM_CLASS(Word) {
  c.add(method<"Word_GetNumGlyphs", &Word::GetNumGlyphs>());
  c.add(method<"Word_GetBBox", &Word::GetBBox>());
  c.add(flat<"Word_GetQuad", SelfFunction<&get_quad>>());
  c.add(flat<"Word_GetGlyphQuad", SelfFunction<&get_glyph_quad>>());
  c.add(method<"Word_GetCharStyle", &Word::GetCharStyle>());
  c.add(method<"Word_GetStyle", &Word::GetStyle>());
  c.add(method<"Word_GetStringLen", &Word::GetStringLen>());
  c.add(method<"Word_GetString", &Word::GetString>());
  c.add(method<"Word_GetNextWord", &Word::GetNextWord>());
  c.add(method<"Word_GetCurrentNum", &Word::GetCurrentNum>());
  c.add(method<"Word_IsValid", &Word::IsValid>());
  c.add(overloaded<"new_Word", Ctor<Word>, Ctor<Word, QVX_TextExtractorWord>>());
  member<"Word_mp_word_set", "Word_mp_word_get", &Word::mp_word>(c);
  c.deletes<Word>();
  boxes<QVX_TextExtractorWord>();
}

}  // namespace vlm
