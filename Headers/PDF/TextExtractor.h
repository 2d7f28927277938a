// korvane::PDF::TextExtractor: the text of one page as the core analyses it
// (optionally within a clip, steered by flags): words and lines, the whole
// text as plain text or XML, and the walk over lines, words and styles. It
// owns one core extractor, released by Destroy or the destructor.
//
// Style, Word and Line are the core's plain structures by value; they name
// what the extractor's last Begin found and carry no reference to it, so
// they are used while their extractor lives (the core refuses stale ones).
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/Annot.h"
#include "Headers/PDF/Page.h"
#include "Headers/PDF/Rect.h"
#include "Headers/SDF/Obj.h"

#include <cstring>
#include <vector>

namespace korvane {
namespace PDF {

// Runs the core's text analysis on a page and hands out the result as whole strings or as a walk.
// Begin comes first, since the other results describe the page it was given. The walk starts at
// GetFirstLine, goes on with Line::GetNextLine, and inside a line uses GetFirstWord and
// Word::GetNextWord, with IsValid as the test after each step. Lines and words lead on to a Style.
// Core errors go through Check, so a result is returned only when its call succeeded.
class TextExtractor {
 public:
  // Single bits to be joined with | for the flags of Begin: e_no_dup_remove | e_remove_hidden_text
  // is 2 | 8 = 10.
  enum ProcessingFlags : unsigned int {
    e_no_ligature_exp = 1,
    e_no_dup_remove = 2,
    e_punct_break = 4,
    e_remove_hidden_text = 8,
    e_no_invisible_text = 16,
  };
  // Bits for GetAsXML only. They reuse the numbers 1, 2 and 4 of ProcessingFlags, and both
  // parameters are plain unsigned int, so the compiler accepts a flag from the wrong set:
  // e_output_bbox given to Begin would act as e_no_dup_remove.
  enum XMLOutputFlags : unsigned int {
    e_words_as_elements = 1,
    e_output_bbox = 2,
    e_output_style_info = 4,
  };

  // Font and colour details of a piece of text. Construction and copying go through the core, so
  // either can raise an error.
  class Style {
   public:
    Style() { Check(QVX_TextExtractorStyleCreate(&mp_style)); }
    Style(QVX_TextExtractorStyle impl) { Check(QVX_TextExtractorStyleCopy(&impl, &mp_style)); }
    Style(const Style& other) { Check(QVX_TextExtractorStyleCopy(&other.mp_style, &mp_style)); }
    // Copies the structure directly, without the core call that the copy constructor makes, so
    // there is no error to check.
    Style& operator=(const Style& other) {
      mp_style = other.mp_style;
      return *this;
    }

    SDF::Obj GetFont() {
      QVX_Obj obj = nullptr;
      Check(QVX_TextExtractorStyleGetFont(&mp_style, &obj));
      return SDF::Obj(obj);
    }
    // Here the core gives out a string handle that is then wrapped; the extractor's own text
    // methods instead pass in the handle of an existing UString to be filled.
    UString GetFontName() {
      QVX_UString str = nullptr;
      Check(QVX_TextExtractorStyleGetFontName(&mp_style, &str));
      return UString(str);
    }
    double GetFontSize() { return Out<double>(QVX_TextExtractorStyleGetFontSize); }
    int GetWeight() { return Out<int>(QVX_TextExtractorStyleGetWeight); }
    bool IsItalic() { return Out<QVX_Bool>(QVX_TextExtractorStyleIsItalic) != 0; }
    bool IsSerif() { return Out<QVX_Bool>(QVX_TextExtractorStyleIsSerif) != 0; }
    // Red, green and blue, 0 to 255.
    std::vector<int> GetColor() {
      std::vector<int> rgb(3, 0);
      // The core writes three single bytes, so they need a byte buffer of their own; the loop then
      // widens each one to an int.
      QVX_UInt8 bytes[3] = {0, 0, 0};
      Check(QVX_TextExtractorStyleGetColor(&mp_style, bytes));
      for (int i = 0; i < 3; ++i) rgb[static_cast<size_t>(i)] = bytes[i];
      return rgb;
    }

    QVX_TextExtractorStyle mp_style;

   private:
    // Shared body of the getters with one plain result. T must match the out-parameter of the core
    // function exactly, which is why yes/no questions ask for QVX_Bool and compare with 0. The
    // core takes a non-const pointer to the structure, so the getters built on this cannot be
    // const.
    template <class T>
    T Out(QVX_exception_ (*call)(QVX_TextExtractorStyle*, T*)) {
      T result{};
      Check(call(&mp_style, &result));
      return result;
    }
  };

  // One word of a line, held as the core's structure. Unlike Style, it is built from a given
  // structure and copied without a core call.
  class Word {
   public:
    Word() { Check(QVX_TextExtractorWordCreate(&mp_word)); }
    Word(QVX_TextExtractorWord impl) : mp_word(impl) {}

    int GetNumGlyphs() { return Out<int>(QVX_TextExtractorWordGetNumGlyphs); }
    Rect GetBBox() {
      double box[4] = {0, 0, 0, 0};
      Check(QVX_TextExtractorWordGetBBox(&mp_word, box));
      return Rect(box[0], box[1], box[2], box[3]);
    }
    std::vector<double> GetQuad() {
      // The core writes eight doubles, an x and a y for each of four corners, through the bare
      // pointer, so the vector must have its full size before the call.
      std::vector<double> quad(8, 0.0);
      Check(QVX_TextExtractorWordGetQuad(&mp_word, quad.data()));
      return quad;
    }
    std::vector<double> GetGlyphQuad(int glyph_index) {
      std::vector<double> quad(8, 0.0);
      // The index is passed on unchecked; judging its range is left to the core.
      Check(QVX_TextExtractorWordGetGlyphQuad(&mp_word, glyph_index, quad.data()));
      return quad;
    }
    Style GetCharStyle(int char_index) {
      QVX_TextExtractorStyle style{};
      Check(QVX_TextExtractorWordGetCharStyle(&mp_word, char_index, &style));
      // Building the Style makes a second core call, so an error can still arise after the style
      // has been fetched.
      return Style(style);
    }
    Style GetStyle() {
      QVX_TextExtractorStyle style{};
      Check(QVX_TextExtractorWordGetStyle(&mp_word, &style));
      return Style(style);
    }
    int GetStringLen() { return Out<int>(QVX_TextExtractorWordGetStringLen); }
    UString GetString() {
      // The core gives the characters as a bare pointer, so the length is asked for separately and
      // the string is built from both, without relying on a terminator.
      int length = 0;
      Check(QVX_TextExtractorWordGetStringLen(&mp_word, &length));
      const QVX_Unicode* units = nullptr;
      Check(QVX_TextExtractorWordGetString(&mp_word, &units));
      return UString(units, length);
    }
    // Leaves this word where it is and returns the following one, so a loop assigns the result
    // back to its variable and tests IsValid before using it.
    Word GetNextWord() {
      QVX_TextExtractorWord next{};
      Check(QVX_TextExtractorWordGetNextWord(&mp_word, &next));
      return Word(next);
    }
    int GetCurrentNum() { return Out<int>(QVX_TextExtractorWordGetCurrentNum); }
    bool IsValid() { return Out<QVX_Bool>(QVX_TextExtractorWordIsValid) != 0; }

    QVX_TextExtractorWord mp_word;

   private:
    template <class T>
    T Out(QVX_exception_ (*call)(QVX_TextExtractorWord*, T*)) {
      T result{};
      Check(call(&mp_word, &result));
      return result;
    }
  };

  // One line of the analysed page and the way to its words; like Word, it is copied as a plain
  // structure.
  class Line {
   public:
    Line() { Check(QVX_TextExtractorLineCreate(&mp_line)); }
    Line(QVX_TextExtractorLine impl) : mp_line(impl) {}

    int GetNumWords() { return Out<int>(QVX_TextExtractorLineGetNumWords); }
    bool IsSimpleLine() { return Out<QVX_Bool>(QVX_TextExtractorLineIsSimpleLine) != 0; }
    Rect GetBBox() {
      // Unlike the word's box, which is written into a local array, this one is reached through a
      // pointer the core sets; its four values are read at once, so the caller never holds that
      // pointer.
      const double* box = nullptr;
      Check(QVX_TextExtractorLineGetBBox(&mp_line, &box));
      return Rect(box[0], box[1], box[2], box[3]);
    }
    std::vector<double> GetQuad() {
      std::vector<double> quad(8, 0.0);
      Check(QVX_TextExtractorLineGetQuad(&mp_line, quad.data()));
      return quad;
    }
    Word GetFirstWord() {
      QVX_TextExtractorWord word{};
      Check(QVX_TextExtractorLineGetFirstWord(&mp_line, &word));
      return Word(word);
    }
    Word GetWord(int word_index) {
      QVX_TextExtractorWord word{};
      Check(QVX_TextExtractorLineGetWord(&mp_line, word_index, &word));
      return Word(word);
    }
    // Returns the following line and leaves this one unchanged; test the result with IsValid
    // before reading from it.
    Line GetNextLine() {
      QVX_TextExtractorLine next{};
      Check(QVX_TextExtractorLineGetNextLine(&mp_line, &next));
      return Line(next);
    }
    int GetCurrentNum() { return Out<int>(QVX_TextExtractorLineGetCurrentNum); }
    Style GetStyle() {
      QVX_TextExtractorStyle style{};
      Check(QVX_TextExtractorLineGetStyle(&mp_line, &style));
      return Style(style);
    }
    int GetParagraphID() { return Out<int>(QVX_TextExtractorLineGetParagraphID); }
    int GetFlowID() { return Out<int>(QVX_TextExtractorLineGetFlowID); }
    bool EndsWithHyphen() { return Out<QVX_Bool>(QVX_TextExtractorLineEndsWithHyphen) != 0; }
    bool IsValid() { return Out<QVX_Bool>(QVX_TextExtractorLineIsValid) != 0; }

    QVX_TextExtractorLine mp_line;

   private:
    template <class T>
    T Out(QVX_exception_ (*call)(QVX_TextExtractorLine*, T*)) {
      T result{};
      Check(call(&mp_line, &result));
      return result;
    }
  };

  TextExtractor() : mp_extractor(nullptr) { Check(QVX_TextExtractorCreate(&mp_extractor)); }
  // Copies are ruled out because two objects holding the same handle would both release it.
  TextExtractor(const TextExtractor&) = delete;
  TextExtractor& operator=(const TextExtractor&) = delete;
  ~TextExtractor() {
    // Skipped after a successful Destroy, which leaves the handle null. The core's result is
    // dropped, since a destructor must not throw.
    if (mp_extractor) QVX_TextExtractorDestroy(mp_extractor);
    mp_extractor = nullptr;
  }
  // Releases the core extractor now; on a core error the handle is kept.
  void Destroy() {
    Check(QVX_TextExtractorDestroy(mp_extractor));
    mp_extractor = nullptr;
  }

  // Analyses the page; a null clip sets no limit and flags is a sum of ProcessingFlags bits.
  // Calling it again makes the new page the subject, so lines, words and styles taken earlier
  // should be dropped first.
  void Begin(Page page, const Rect* clip = nullptr, unsigned int flags = 0) {
    Check(QVX_TextExtractorBegin(mp_extractor, page.mp_page, clip, flags));
  }
  int GetWordCount() {
    int count = 0;
    Check(QVX_TextExtractorGetWordCount(mp_extractor, &count));
    return count;
  }
  void SetRightToLeftLanguage(bool rtl) { Check(QVX_TextExtractorSetRightToLeftLanguage(mp_extractor, rtl ? 1 : 0)); }
  bool GetRightToLeftLanguage() {
    QVX_Bool flag = 0;
    Check(QVX_TextExtractorGetRightToLeftLanguage(mp_extractor, &flag));
    return flag != 0;
  }
  UString GetAsText(bool dehyphen = true) {
    // The UString is made first because the core writes into its existing handle.
    UString text;
    Check(QVX_TextExtractorGetAsText(mp_extractor, dehyphen ? 1 : 0, text.mp_string));
    return text;
  }
  // Reads only the annotation's dictionary; the annotation is not changed.
  UString GetTextUnderAnnot(const Annot& annot) {
    UString text;
    Check(QVX_TextExtractorGetTextUnderAnnot(mp_extractor, annot.mp_annot, text.mp_string));
    return text;
  }
  UString GetAsXML(unsigned int xml_output_flags = 0) {
    UString text;
    Check(QVX_TextExtractorGetAsXML(mp_extractor, xml_output_flags, text.mp_string));
    return text;
  }
  int GetNumLines() {
    int count = 0;
    Check(QVX_TextExtractorGetNumLines(mp_extractor, &count));
    return count;
  }
  // Start of the walk over the lines. Test the result with IsValid before use, as a page may hold
  // no text.
  Line GetFirstLine() {
    QVX_TextExtractorLine line{};
    Check(QVX_TextExtractorGetFirstLine(mp_extractor, &line));
    return Line(line);
  }

 private:
  QVX_TextExtractor mp_extractor;
};

}  // namespace PDF
}  // namespace korvane
