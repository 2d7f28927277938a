/*
 * Wraps the calls of the flat interface that the annotation tests repeat, checking each with
 * EXPECT_OK, which records a failure but lets the helper run on with the default set beforehand
 * (null, 0 or -1). The readers build on one another: an annotation leads to its dictionary, a key
 * of that to a value, and the value to an object number or serialised text.
 */
#include "AnnotSupport.h"

#include <gtest/gtest.h>

#include "DocumentSupport.h"
#include "QVX_test.h"

namespace annottest {

QVX_PDFDoc NewDoc(int pages) {
  QVX_PDFDoc doc = pagetest::New();
  for (int i = 0; i < pages; ++i) {
    QVX_Rect box{0, 0, 612, 792, nullptr};
    QVX_Page page = nullptr;
    EXPECT_OK(QVX_PDFDocPageCreate(doc, &box, &page));
    EXPECT_OK(QVX_PDFDocPagePushBack(doc, page));
  }
  return doc;
}

QVX_Page PageOf(QVX_PDFDoc doc, unsigned number) { return pagetest::PageAt(doc, number); }

QVX_Annot Make(QVX_PDFDoc doc, int type, QVX_Rect rect) {
  QVX_Annot annot = nullptr;
  EXPECT_OK(QVX_AnnotCreate(Sdf(doc), type, &rect, &annot));
  return annot;
}

int Type(QVX_Annot annot) {
  // No annotation type is -1, so a failed call cannot pass for type 0, a text note.
  int type = -1;
  EXPECT_OK(QVX_AnnotGetType(annot, &type));
  return type;
}

QVX_Obj Dict(QVX_Annot annot) {
  QVX_Obj dict = nullptr;
  EXPECT_OK(QVX_AnnotGetSDFObj(annot, &dict));
  return dict;
}

QVX_Obj Key(QVX_Obj dict, const char* key) {
  QVX_Obj value = nullptr;
  EXPECT_OK(QVX_ObjFindObj(dict, key, &value));
  return value;
}

std::string Serialised(QVX_Obj obj) { return obj ? doctest::Serialised(obj) : std::string(); }

unsigned KeyNumber(QVX_Annot annot, const char* key) {
  QVX_Obj value = Key(Dict(annot), key);
  QVX_UInt32 number = 0;
  if (value) {
    EXPECT_OK(QVX_ObjGetObjNum(value, &number));
  }
  return number;
}

std::string Entry(QVX_Annot annot, const char* key) { return Serialised(Key(Dict(annot), key)); }

// Converts in two passes: the first, without a buffer, only asks for the size, and the second
// fills a string of that size. An empty text skips the second pass. Since the handle is destroyed
// here, passing a Str would destroy it twice.
std::string Text(QVX_UString text) {
  int size = 0;
  EXPECT_OK(QVX_UStringConvertToUtf8(text, nullptr, 0, 0, &size));
  std::string out(static_cast<std::size_t>(size), '\0');
  if (size > 0) {
    EXPECT_OK(QVX_UStringConvertToUtf8(text, out.data(), size, 0, &size));
  }
  QVX_UStringDestroy(text);
  return out;
}

QVX_UString NewText(const std::string& utf8) {
  QVX_UString text = nullptr;
  EXPECT_OK(QVX_UStringCreateFromCharString(utf8.data(), static_cast<int>(utf8.size()), e_qvx_utf8, &text));
  return text;
}

std::vector<unsigned> Listed(QVX_Page page) {
  std::vector<unsigned> numbers;
  QVX_UInt32 count = 0;
  EXPECT_OK(QVX_PageGetNumAnnots(page, &count));
  for (QVX_UInt32 i = 0; i < count; ++i) {
    QVX_Annot annot = nullptr;
    EXPECT_OK(QVX_PageGetAnnot(page, i, &annot));
    numbers.push_back(Number(annot));
  }
  return numbers;
}

unsigned Number(QVX_Annot annot) {
  QVX_UInt32 number = 0;
  EXPECT_OK(QVX_ObjGetObjNum(Dict(annot), &number));
  return number;
}

long long Live(const char* kind) { return QVX_TestLiveHandles(kind); }

}  // namespace annottest
