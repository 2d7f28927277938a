// korvane::PDF::Font: fonts made (standard, from TrueType, OpenType and Type1
// files, CID-keyed, from another font's program, by name) or read from their
// dictionaries, their queries, glyph outlines, Unicode and CIDs, and the raw
// handle.
#include "Headers/PDF/Font.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using korvane::UString;
using korvane::Common::Matrix2D;
using korvane::PDF::Font;
using korvane::PDF::PathData;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {
using Standard = Font::StandardType1Font;

// The two-argument form settles the embed flag itself, as false, so a script that wants the font
// program embedded has to use the three-argument form below.
Font standard(SDFDoc& doc, Standard type) { return Font::Create(doc, type, false); }
Font standard_embedded(SDFDoc& doc, Standard type, bool embed) { return Font::Create(doc, type, embed); }
// This form, named and standard_embedded all take three arguments, so the count cannot tell them
// apart. The second argument decides: a Font comes here, a string goes to named and a standard
// font's number goes to standard_embedded, whose third argument is a flag and not a character set.
Font like(SDFDoc& doc, Font& from, const UString& char_set) { return Font::Create(doc, from, char_set); }
Font named(SDFDoc& doc, const char* name, const UString& char_set) { return Font::Create(doc, name, char_set); }

// A pointer to a function carries no default arguments, so registering the core function directly
// would oblige the script to pass every parameter. One small function per argument count avoids
// that: each passes on what it was given and leaves the rest to the core's own declaration. No
// default is repeated here, so a change of default in the core needs no change in these forms.
Font truetype(SDFDoc& doc, Path path) { return Font::CreateTrueTypeFont(doc, path); }
Font truetype_embed(SDFDoc& doc, Path path, bool embed) { return Font::CreateTrueTypeFont(doc, path, embed); }
Font truetype_subset(SDFDoc& doc, Path path, bool embed, bool subset) {
  return Font::CreateTrueTypeFont(doc, path, embed, subset);
}

// The five CID forms grow by one trailing argument at a time, from two to six. A call with doc,
// path, true and false fits cid_subset, which leaves the encoding and the index to the core.
Font cid(SDFDoc& doc, Path path) { return Font::CreateCIDTrueTypeFont(doc, path); }
Font cid_embed(SDFDoc& doc, Path path, bool embed) { return Font::CreateCIDTrueTypeFont(doc, path, embed); }
Font cid_subset(SDFDoc& doc, Path path, bool embed, bool subset) {
  return Font::CreateCIDTrueTypeFont(doc, path, embed, subset);
}
Font cid_encoding(SDFDoc& doc, Path path, bool embed, bool subset, Font::Encoding encoding) {
  return Font::CreateCIDTrueTypeFont(doc, path, embed, subset, encoding);
}
// Arguments are positional, so a script that wants to give the index must also give embed, subset
// and encoding, even where the core's defaults would have suited it.
Font cid_index(SDFDoc& doc, Path path, bool embed, bool subset, Font::Encoding encoding, unsigned int index) {
  return Font::CreateCIDTrueTypeFont(doc, path, embed, subset, encoding, index);
}

// Type1 fonts have forms with and without the embed flag, but none with a subset flag, unlike the
// TrueType and CID forms.
Font type1(SDFDoc& doc, Path path) { return Font::CreateType1Font(doc, path); }
Font type1_embed(SDFDoc& doc, Path path, bool embed) { return Font::CreateType1Font(doc, path, embed); }

// The shorter form passes a null pointer as the third argument, so the script need not supply one.
// A caller that has something to pass there uses the full method, registered beside this one under
// the same name.
PathData glyph_path(Font& font, unsigned int char_code, bool conics2cubics) {
  return font.GetGlyphPath(char_code, conics2cubics, nullptr);
}
// The core's result is wrapped in a Numbers, the list of doubles that the vector-taking wrappers
// of this binding also use. That is why the entry is registered through this function and not as a
// plain method.
Numbers vertical_advance(Font& font, unsigned int char_code) { return Numbers{font.GetVerticalAdvance(char_code)}; }
}  // namespace

// Queries with a single signature are bound straight to the core's member pointers; calls with
// several forms go through the functions above. The script sees only the quoted names, so renaming
// a function above changes nothing for it, while changing a quoted name breaks existing scripts.
VLM_CLASS(Font) {
  // The font form comes before the standard font with a flag and the name,
  // as the order of the forms has it: PHP null lands on it and is refused.
  c.add(overloaded<"Font_Create", Function<&standard>, Function<&like>, Function<&standard_embedded>,
                   Function<&named>>());
  // These forms share the document and the path and differ only in how many flags follow, so no
  // two of them fit the same call.
  c.add(overloaded<"Font_CreateTrueTypeFont", Function<&truetype>, Function<&truetype_embed>,
                   Function<&truetype_subset>>());
  c.add(overloaded<"Font_CreateCIDTrueTypeFont", Function<&cid>, Function<&cid_embed>, Function<&cid_subset>,
                   Function<&cid_encoding>, Function<&cid_index>>());
  c.add(overloaded<"Font_CreateType1Font", Function<&type1>, Function<&type1_embed>>());
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Font", Ctor<Font>, Ctor<Font, Obj>, Ctor<Font, const Font&>, Ctor<Font, QVX_Font>>());
  c.add(method<"Font_GetType", &Font::GetType>());
  c.add(method<"Font_IsSimple", &Font::IsSimple>());
  c.add(method<"Font_GetSDFObj", &Font::GetSDFObj>());
  c.add(method<"Font_GetDescriptor", &Font::GetDescriptor>());
  c.add(method<"Font_GetName", &Font::GetName>());
  c.add(method<"Font_GetFamilyName", &Font::GetFamilyName>());
  c.add(method<"Font_IsFixedWidth", &Font::IsFixedWidth>());
  c.add(method<"Font_IsSerif", &Font::IsSerif>());
  c.add(method<"Font_IsSymbolic", &Font::IsSymbolic>());
  c.add(method<"Font_IsItalic", &Font::IsItalic>());
  c.add(method<"Font_IsAllCap", &Font::IsAllCap>());
  c.add(method<"Font_IsForceBold", &Font::IsForceBold>());
  c.add(method<"Font_IsHorizontalMode", &Font::IsHorizontalMode>());
  c.add(method<"Font_GetWidth", &Font::GetWidth>());
  c.add(method<"Font_GetMaxWidth", &Font::GetMaxWidth>());
  c.add(method<"Font_GetMissingWidth", &Font::GetMissingWidth>());
  c.add(method<"Font_GetCharCodeIterator", &Font::GetCharCodeIterator>());
  // The wrapper serves calls that give the code and the flag. The member pointer has no defaults,
  // so the full form needs the third argument as well.
  c.add(overloaded<"Font_GetGlyphPath", SelfFunction<&glyph_path>, Method<&Font::GetGlyphPath>>());
  c.add(method<"Font_MapToUnicode", &Font::MapToUnicode>());
  c.add(method<"Font_IsEmbedded", &Font::IsEmbedded>());
  c.add(method<"Font_GetEmbeddedFontName", &Font::GetEmbeddedFontName>());
  c.add(method<"Font_GetEmbeddedFont", &Font::GetEmbeddedFont>());
  c.add(method<"Font_GetEmbeddedFontBufSize", &Font::GetEmbeddedFontBufSize>());
  c.add(method<"Font_GetUnitsPerEm", &Font::GetUnitsPerEm>());
  c.add(method<"Font_GetBBox", &Font::GetBBox>());
  c.add(method<"Font_GetAscent", &Font::GetAscent>());
  c.add(method<"Font_GetDescent", &Font::GetDescent>());
  c.add(method<"Font_GetStandardType1FontType", &Font::GetStandardType1FontType>());
  c.add(method<"Font_IsCFF", &Font::IsCFF>());
  c.add(method<"Font_GetType3FontMatrix", &Font::GetType3FontMatrix>());
  c.add(method<"Font_GetType3GlyphStream", &Font::GetType3GlyphStream>());
  c.add(flat<"Font_GetVerticalAdvance", SelfFunction<&vertical_advance>>());
  c.add(method<"Font_GetDescendant", &Font::GetDescendant>());
  c.add(method<"Font_MapToCID", &Font::MapToCID>());
  c.add(method<"Font_Destroy", &Font::Destroy>());
  // The raw handle field is bound itself, for reading and for writing. Storing into it changes
  // what the Font refers to without going through any of the methods registered above.
  member<"Font_mp_font_set", "Font_mp_font_get", &Font::mp_font>(c);

  // Enumerators that serve as font types, encodings and standard fonts can share one list because
  // each converts implicitly to long. A new constant needs only a new row; an enumerator of a
  // scoped enum would need an explicit cast.
  for (auto [name, value] : std::initializer_list<std::pair<const char*, long>>{
           {"Font_e_times_roman", Font::e_times_roman},
           {"Font_e_times_bold", Font::e_times_bold},
           {"Font_e_times_italic", Font::e_times_italic},
           {"Font_e_times_bold_italic", Font::e_times_bold_italic},
           {"Font_e_helvetica", Font::e_helvetica},
           {"Font_e_helvetica_bold", Font::e_helvetica_bold},
           {"Font_e_helvetica_oblique", Font::e_helvetica_oblique},
           {"Font_e_helvetica_bold_oblique", Font::e_helvetica_bold_oblique},
           {"Font_e_courier", Font::e_courier},
           {"Font_e_courier_bold", Font::e_courier_bold},
           {"Font_e_courier_oblique", Font::e_courier_oblique},
           {"Font_e_courier_bold_oblique", Font::e_courier_bold_oblique},
           {"Font_e_symbol", Font::e_symbol},
           {"Font_e_zapf_dingbats", Font::e_zapf_dingbats},
           {"Font_e_null", Font::e_null},
           {"Font_e_IdentityH", Font::e_IdentityH},
           {"Font_e_Indices", Font::e_Indices},
           {"Font_e_Type1", Font::e_Type1},
           {"Font_e_TrueType", Font::e_TrueType},
           {"Font_e_MMType1", Font::e_MMType1},
           {"Font_e_Type3", Font::e_Type3},
           {"Font_e_Type0", Font::e_Type0},
           {"Font_e_CIDType0", Font::e_CIDType0},
           {"Font_e_CIDType2", Font::e_CIDType2},
       })
    c.constant(name, value);
  c.deletes<Font>();
  // QVX_Font is the raw handle that the last form of new_Font accepts.
  boxes<QVX_Font>();
}

}  // namespace vlm
