// Every annotation of the corpus files read through the flat interface as
// qpdf's QPDFPageObjectHelper::getAnnotations and QPDFAnnotationObjectHelper
// read it: type, rectangle, flags, /Contents and the normal appearance; a
// note and its popup linked both ways; attached files exported with the
// bytes qpdf's QPDFEFStreamObjectHelper gives.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <string>
#include <vector>

#include "AnnotSupport.h"
#include "DocumentSupport.h"

namespace {

using namespace annottest;

// The position of a name is its type number in the flat interface: /Text is 0, /Popup 15, /Redact
// 25. Moving an entry or inserting one changes the types the corpus test expects.
const char* const kSubtypes[] = {
    "/Text",        "/Link",      "/FreeText",       "/Line",     "/Square",    "/Circle",     "/Polygon",
    "/PolyLine",    "/Highlight", "/Underline",      "/Squiggly", "/StrikeOut", "/Stamp",      "/Caret",
    "/Ink",         "/Popup",     "/FileAttachment", "/Sound",    "/Movie",     "/Widget",     "/Screen",
    "/PrinterMark", "/TrapNet",   "/Watermark",      "/3D",       "/Redact",    "/Projection", "/RichMedia"};

int TypeOfName(const std::string& subtype) {
  for (int i = 0; i < 28; ++i)
    if (subtype == kSubtypes[i]) return i;
  // One past the last index, the type expected for a subtype the table does not name.
  return 28;
}

unsigned NumberOf(QVX_Obj obj) {
  QVX_UInt32 number = 0;
  EXPECT_OK(QVX_ObjGetObjNum(obj, &number));
  return number;
}

// Pairs the two readers page by page and annotation by annotation, by position. Files that cannot
// be opened or paired are passed over without a failure, so the totals at the end are what notices
// a file dropping out.
TEST(Corpus, EveryAnnotationReadsAsQpdfReadsIt) {
  std::size_t compared = 0, files = 0;
  for (const std::string& path : doctest::CorpusFiles()) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // Declared before the QPDF object, which reads from this memory without copying it, so the
    // bytes must outlive it.
    const std::string bytes = doctest::ReadBytes(path);
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    std::vector<QPDFPageObjectHelper> pages;
    try {
      pdf.processMemoryFile(name.c_str(), bytes.data(), bytes.size());
      pages = QPDFPageDocumentHelper(pdf).getAllPages();
    } catch (const std::exception&) {
      continue;
    }
    QVX_PDFDoc opened = nullptr;
    // A result other than zero is an error; such a file is skipped here, just as one that qpdf
    // cannot parse is skipped above.
    if (QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &opened)) continue;
    pagetest::Doc doc{opened};
    int count = 0;
    // Pages are matched by index below, so both readers must agree on how many there are.
    if (QVX_PDFDocGetPageCount(doc, &count) || count != static_cast<int>(pages.size())) continue;
    bool any = false;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      std::vector<QPDFAnnotationObjectHelper> theirs = pages[p].getAnnotations();
      // The flat interface numbers pages from 1, while qpdf's vector starts at 0.
      QVX_Page page = PageOf(doc, static_cast<unsigned>(p + 1));
      QVX_UInt32 n = 0;
      ASSERT_OK(QVX_PageGetNumAnnots(page, &n));
      // Stops the test on a mismatch, because the loop indexes qpdf's vector with a count that
      // came from the other reader.
      ASSERT_EQ(n, theirs.size()) << name << " page " << p + 1;
      for (QVX_UInt32 i = 0; i < n; ++i) {
        const std::string where = name + " page " + std::to_string(p + 1) + " annotation " + std::to_string(i);
        QPDFAnnotationObjectHelper& their = theirs[i];
        QVX_Annot annot = nullptr;
        ASSERT_OK(QVX_PageGetAnnot(page, i, &annot));
        EXPECT_EQ(Type(annot), TypeOfName(their.getSubtype())) << where;
        QVX_Rect rect{};
        ASSERT_OK(QVX_AnnotGetRect(annot, &rect));
        QPDFObjectHandle::Rectangle r = their.getRect();
        EXPECT_EQ(rect.x1, r.llx) << where;
        EXPECT_EQ(rect.y1, r.lly) << where;
        EXPECT_EQ(rect.x2, r.urx) << where;
        EXPECT_EQ(rect.y2, r.ury) << where;
        const int flags = their.getFlags();
        for (int flag = 0; flag < 10; ++flag) {
          // Starts at 2 so that a call leaving it untouched would read as set and differ wherever
          // qpdf has the bit clear.
          QVX_Bool value = 2;
          ASSERT_OK(QVX_AnnotGetFlag(annot, flag, &value));
          // Flag n is bit n of /F, counted from the lowest: with /F 4 only flag 2 is set, as (4 >>
          // 2) & 1 is 1.
          EXPECT_EQ(value != 0, ((flags >> flag) & 1) != 0) << where << " flag " << flag;
        }
        QVX_UString contents = nullptr;
        ASSERT_OK(QVX_AnnotGetContents(annot, &contents));
        QPDFObjectHandle c = their.getObjectHandle().getKey("/Contents");
        // A /Contents that is absent or no string is expected to read as empty text. Text also
        // destroys the handle.
        EXPECT_EQ(Text(contents), c.isString() ? c.getUTF8Value() : "") << where;
        QVX_Obj normal = nullptr;
        // No state is named here. Where /N is a dictionary of states, qpdf picks the stream that
        // /AS names, and the call must come to the same one.
        ASSERT_OK(QVX_AnnotGetAppearance(annot, 0, nullptr, &normal));
        QPDFObjectHandle stream = their.getAppearanceStream("/N");
        if (stream.isStream()) {
          ASSERT_NE(normal, nullptr) << where;
          // Compared by object number, so both readers must name the same stream object and not
          // merely streams with equal content.
          EXPECT_EQ(static_cast<int>(NumberOf(normal)), stream.getObjectID()) << where;
        } else {
          EXPECT_EQ(normal, nullptr) << where;
        }
        ++compared;
        any = true;
      }
    }
    // Adds one for a file with at least one annotation compared, so files that open but hold none
    // do not count.
    files += any;
  }
  // Must come before the totals, which a run without corpus files could not meet.
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  EXPECT_EQ(compared, 106u);
  EXPECT_EQ(files, 5u);
}

// Follows the link from note to popup and back. The parent is compared as a handle, so the
// interface must give the same handle for an annotation whether it is reached through the page's
// list or through its popup.
TEST(Corpus, TheNoteAndItsPopupAreLinkedBothWays) {
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  const std::string bytes = doctest::ReadBytes(doctest::CorpusDir() + "/qpdf__qtest__qpdf__need-appearances-more.pdf");
  pagetest::Doc doc{pagetest::Open(bytes)};
  int linked = 0;
  for (int p = 1; p <= pagetest::Count(doc); ++p) {
    QVX_Page page = PageOf(doc, static_cast<unsigned>(p));
    QVX_UInt32 n = 0;
    ASSERT_OK(QVX_PageGetNumAnnots(page, &n));
    for (QVX_UInt32 i = 0; i < n; ++i) {
      QVX_Annot annot = nullptr;
      ASSERT_OK(QVX_PageGetAnnot(page, i, &annot));
      if (Type(annot) != 0) continue;
      QVX_Annot popup = nullptr;
      ASSERT_OK(QVX_MarkupAnnotGetPopup(annot, &popup));
      QVX_Bool valid = 0;
      ASSERT_OK(QVX_AnnotIsValid(popup, &valid));
      // A note without a popup is no failure; the count at the end makes sure that at least one
      // linked pair was seen.
      if (!valid) continue;
      EXPECT_EQ(Type(popup), 15);
      QVX_Annot parent = nullptr;
      ASSERT_OK(QVX_PopupAnnotGetParent(popup, &parent));
      EXPECT_EQ(parent, annot);
      ++linked;
    }
  }
  EXPECT_GE(linked, 1);
}

// Lets qpdf decode the embedded file of each file attachment, exports the same annotation through
// the flat interface to a scratch file, and compares the bytes. Both readers find the annotation
// by the same page and list position.
TEST(Corpus, AttachedFilesExportTheBytesQpdfReads) {
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  const std::string dir = doctest::ScratchDir("markup-corpus-export");
  int exported = 0;
  for (const char* name :
       {"examples__qtest__overlay-page__annotations-out.pdf", "qpdf__qtest__qpdf__annotations-foreign-file.out.pdf"}) {
    const std::string bytes = doctest::ReadBytes(doctest::CorpusDir() + "/" + name);
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile(name, bytes.data(), bytes.size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    pagetest::Doc doc{pagetest::Open(bytes)};
    for (std::size_t p = 0; p < pages.size(); ++p) {
      std::vector<QPDFAnnotationObjectHelper> theirs = pages[p].getAnnotations();
      QVX_Page page = PageOf(doc, static_cast<unsigned>(p + 1));
      for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (theirs[i].getSubtype() != "/FileAttachment") continue;
        QPDFFileSpecObjectHelper spec(theirs[i].getObjectHandle().getKey("/FS"));
        QPDFEFStreamObjectHelper embedded(spec.getEmbeddedFileStream());
        // Decodes general filters such as Flate, so the expected bytes are those of the attached
        // file and not of its compressed stream.
        auto data = embedded.getObjectHandle().getStreamData(qpdf_dl_generalized);
        const std::string expected(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        QVX_Annot annot = nullptr;
        ASSERT_OK(QVX_PageGetAnnot(page, static_cast<QVX_UInt32>(i), &annot));
        // The counter runs on across both documents, so no export overwrites an earlier one.
        const std::string path = dir + "/" + std::to_string(exported) + ".out";
        QVX_Bool written = 0;
        // The temporary Str lives until the end of the full statement, so its handle is still
        // valid during the call.
        ASSERT_OK(QVX_FileAttachmentAnnotExport(annot, Str(path), &written));
        EXPECT_EQ(written, 1);
        EXPECT_EQ(doctest::ReadBytes(path), expected) << name;
        // The empty path writes nothing and answers false.
        ASSERT_OK(QVX_FileAttachmentAnnotExport(annot, Str(""), &written));
        // The variable still held 1 from the export before, so 0 shows that the second call wrote
        // its answer.
        EXPECT_EQ(written, 0);
        ++exported;
      }
    }
  }
  EXPECT_GE(exported, 2);
}

}  // namespace
