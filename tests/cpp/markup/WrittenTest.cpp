// What we write: a document holding every kind of this family and a popup,
// saved in full and as an update, is clean for qpdf --check, and qpdf's
// library reads back what was set: subtype, rectangle, flags, contents, the
// popup and its parent, quadrilaterals, and the embedded file's bytes.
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

// One annotation to make: the type code handed to the creating call, the rectangle it is given and
// read back against, and the handle, null until the first loop fills it.
struct Made {
  int type;
  QVX_Rect rect;
  QVX_Annot annot = nullptr;
};

TEST(Written, QpdfChecksItAndReadsBackWhatWasSet) {
  const std::string dir = doctest::ScratchDir("markup-written");
  const std::string attached = dir + "/attached.bin";
  // The length is passed because the text holds a zero byte, at which a plain C string would stop.
  // The 19 takes in the 18 characters of the literal and its closing null, so the embedded data
  // also ends in a zero byte.
  const std::string bytes("embedded \0\x01\xfe bytes", 19);
  doctest::WriteBytes(attached, bytes);

  pagetest::Doc doc{NewDoc(1)};
  QVX_Page page = PageOf(doc, 1);
  // The order is part of the test: position i here must match position i of the subtypes list
  // below, and the first entry must be the note, since the popup is hung on it.
  std::vector<Made> made = {{0, {10, 10, 30, 30, nullptr}},      {17, {40, 10, 60, 30, nullptr}},
                            {12, {70, 10, 170, 40, nullptr}},    {16, {180, 10, 200, 30, nullptr}},
                            {8, {10, 100, 200, 112, nullptr}},   {9, {10, 120, 200, 132, nullptr}},
                            {10, {10, 140, 200, 152, nullptr}},  {11, {10, 160, 200, 172, nullptr}},
                            {25, {300, 100, 400, 150, nullptr}}, {13, {220, 10, 240, 30, nullptr}}};
  for (std::size_t i = 0; i < made.size(); ++i) {
    Made& m = made[i];
    // The attachment needs a file to embed, so it has its own creating call; icon 2 is expected
    // back as /Paperclip.
    if (m.type == 16) {
      ASSERT_OK(QVX_FileAttachmentAnnotCreateWithIcon(Sdf(doc), &m.rect, Str(attached), 2, &m.annot));
    } else {
      m.annot = Make(doc, m.type, m.rect);
    }
    ASSERT_OK(QVX_AnnotSetContents(m.annot, Str("Contents " + std::to_string(i) + " \xc3\xa9\xe2\x82\xac")));
    // Flag 4 is a bit number, so setting it adds 1 << 4 = 16 to /F, here for odd positions only.
    ASSERT_OK(QVX_AnnotSetFlag(m.annot, 4, i % 2 ? 1 : 0));
    ASSERT_OK(QVX_MarkupAnnotSetTitle(m.annot, ("Title " + std::to_string(i)).c_str()));
    if (m.type >= 8 && m.type <= 11) {
      // A second quadrilateral of the same size, 30 units higher, with the upper corners first. It
      // goes in at index 1, behind the one the annotation already has at index 0.
      const QVX_QuadPoint second{m.rect.x1, m.rect.y2 + 30, m.rect.x2, m.rect.y2 + 30,
                                 m.rect.x1, m.rect.y1 + 30, m.rect.x2, m.rect.y1 + 30};
      ASSERT_OK(QVX_TextMarkupAnnotSetQuadPoint(m.annot, 1, &second));
    }
    ASSERT_OK(QVX_PageAnnotPushBack(page, m.annot));
  }
  QVX_Annot popup = Make(doc, 15, QVX_Rect{400, 400, 500, 500, nullptr});
  ASSERT_OK(QVX_MarkupAnnotSetPopup(made[0].annot, popup));
  // The note is already on the page from the loop. The counts below allow it just once, so pushing
  // it to the front has to move it and bring the popup along.
  ASSERT_OK(QVX_PageAnnotPushFront(page, made[0].annot));  // the popup follows it

  const std::string saved = doctest::SaveBytes(Sdf(doc), 0);
  ASSERT_FALSE(saved.empty());
  // And an update on top: one more note, then the first one's contents changed.
  QVX_Annot late = Make(doc, 0, QVX_Rect{500, 10, 520, 30, nullptr});
  ASSERT_OK(QVX_PageAnnotPushBack(page, late));
  ASSERT_OK(QVX_AnnotSetContents(made[0].annot, Str("changed in the update")));
  // Flag 1 appends to what the save before wrote, so this has to come after the full save.
  const std::string updated = doctest::SaveBytes(Sdf(doc), 1);
  ASSERT_FALSE(updated.empty());

  for (const std::string* file : {&saved, &updated}) {
    const bool update = file == &updated;
    const std::string path = dir + (update ? "/updated.pdf" : "/saved.pdf");
    doctest::WriteBytes(path, *file);
    // Only the command-line check depends on the tool; the reading through qpdf's library below
    // runs without it.
    if (doctest::HaveQpdfTool()) {
      std::string output;
      EXPECT_EQ(doctest::QpdfCheck(path, &output), 0) << output;
    }
    QPDF pdf;
    pdf.processMemoryFile("written", file->data(), file->size());
    std::vector<QPDFAnnotationObjectHelper> annots = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getAnnotations();
    // Ten annotations and the popup make 11 in the full save; the late note makes 12 in the
    // update.
    ASSERT_EQ(annots.size(), made.size() + 1 + (update ? 1 : 0));
    // The note first, its popup right after it, then the others in order.
    EXPECT_EQ(annots[1].getSubtype(), "/Popup");
    // Object numbers are compared, not contents, so each link must lead to the very object that
    // stands in the page's list.
    EXPECT_EQ(annots[0].getObjectHandle().getKey("/Popup").getObjGen(), annots[1].getObjectHandle().getObjGen());
    EXPECT_EQ(annots[1].getObjectHandle().getKey("/Parent").getObjGen(), annots[0].getObjectHandle().getObjGen());
    std::vector<QPDFAnnotationObjectHelper> ordered = {annots[0]};
    // Leaves out the popup at index 1, so that ordered[i] lines up with made[i] again. With ten
    // made, k runs from 2 to 10, and the late note at index 11 of the update is left out too.
    for (std::size_t k = 2; k < made.size() + 1; ++k) ordered.push_back(annots[k]);
    const char* subtypes[] = {"/Text",      "/Sound",    "/Stamp",     "/FileAttachment", "/Highlight",
                              "/Underline", "/Squiggly", "/StrikeOut", "/Redact",         "/Caret"};
    for (std::size_t i = 0; i < made.size(); ++i) {
      QPDFAnnotationObjectHelper& a = ordered[i];
      EXPECT_EQ(a.getSubtype(), subtypes[i]);
      QPDFObjectHandle::Rectangle r = a.getRect();
      EXPECT_EQ(r.llx, made[i].rect.x1);
      EXPECT_EQ(r.ury, made[i].rect.y2);
      // The value 4 is expected on all of them although the loop above never sets it; odd
      // positions add 16, giving 20.
      EXPECT_EQ(a.getFlags(), 4 | (i % 2 ? 16 : 0)) << i;
      const std::string contents =
          update && i == 0 ? "changed in the update" : "Contents " + std::to_string(i) + " \xc3\xa9\xe2\x82\xac";
      EXPECT_EQ(a.getObjectHandle().getKey("/Contents").getUTF8Value(), contents);
      EXPECT_EQ(a.getObjectHandle().getKey("/T").getUTF8Value(), "Title " + std::to_string(i));
      if (made[i].type >= 8 && made[i].type <= 11) {
        QPDFObjectHandle quads = a.getObjectHandle().getKey("/QuadPoints");
        // Two quadrilaterals of eight numbers each. Items 1 and 9 are the first y of each: for the
        // highlight, whose y2 is 112, they are 112 and 142.
        ASSERT_EQ(quads.getArrayNItems(), 16);
        EXPECT_EQ(quads.getArrayItem(1).getNumericValue(), made[i].rect.y2);
        EXPECT_EQ(quads.getArrayItem(9).getNumericValue(), made[i].rect.y2 + 30);
      }
      if (made[i].type == 16) {
        QPDFFileSpecObjectHelper spec(a.getObjectHandle().getKey("/FS"));
        auto data =
            QPDFEFStreamObjectHelper(spec.getEmbeddedFileStream()).getObjectHandle().getStreamData(qpdf_dl_generalized);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), bytes);
        EXPECT_EQ(a.getObjectHandle().getKey("/Name").getName(), "/Paperclip");
      }
    }
  }
}

}  // namespace
