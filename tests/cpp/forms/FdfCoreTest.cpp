// FDF documents, FDF fields and XFDF in the core through the flat
// interface: made, saved (%FDF-1.2, a cross-reference table, no object
// streams) and opened again from every source; their dictionary, file name,
// identifier and fields; XFDF read with expat and written; extraction from
// forms and merging back by flag and page set; annotations exchanged
// through FDF, XFDF and MergeAnnots.
#include <gtest/gtest.h>

#include "FieldSupport.h"

namespace fieldtest {
namespace {

using pagetest::Open;

// A null exception means success. The marker "<ok>" lets a test say EXPECT_NE(..., "<ok>") when
// some failure is enough, or search the message for a part of it.
std::string Error(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

// A failed create is recorded by EXPECT_OK and null comes back. The handle is the caller's: most
// tests give it to an Fdf, while HandlesCopiesAndTheirEnd destroys it by hand.
QVX_FDFDoc NewFdf() {
  QVX_FDFDoc doc = nullptr;
  EXPECT_OK(QVX_FDFDocCreate(&doc));
  return doc;
}

// The buffer is copied at once, so the result does not depend on how long the document keeps it.
// Passing the size keeps zero bytes, and the empty literal spares the string constructor a null
// pointer. A save also clears the modified flag, so the order of this call and
// QVX_FDFDocIsModified matters.
std::string SaveFdf(QVX_FDFDoc doc) {
  const char* bytes = nullptr;
  QVX_Size size = 0;
  EXPECT_OK(QVX_FDFDocSaveMemoryBuffer(doc, &bytes, &size));
  return std::string(bytes ? bytes : "", size);
}

QVX_FDFDoc FdfFromBytes(const std::string& bytes) {
  QVX_FDFDoc doc = nullptr;
  EXPECT_OK(QVX_FDFDocCreateFromMemoryBuffer(bytes.data(), bytes.size(), &doc));
  return doc;
}

// An error becomes part of the returned text, so a failing call shows up as a mismatch in the
// caller's comparison with the message in it.
std::string FdfName(const QVX_FDFField& field) {
  QVX_UString s = nullptr;
  if (QVX_exception_ e = QVX_FDFFieldGetName(&field, &s)) return "<error: " + Error(e) + ">";
  return Taken(s);
}

// The written form shows the type as well as the value: "u:Ann" is a string, "/Yes" a name,
// "[u:one,u:two]" an array and "null" no value at all. Tests rely on this to tell a text value
// from a button state.
std::string FdfValue(const QVX_FDFField& field) {
  QVX_Obj v = nullptr;
  if (QVX_exception_ e = QVX_FDFFieldGetValue(&field, &v)) return "<error: " + Error(e) + ">";
  return Written(v);
}

// "name=value" of each terminal FDF field, in tree order.
std::vector<std::string> FdfFields(QVX_FDFDoc doc) {
  std::vector<std::string> fields;
  QVX_Iterator it = nullptr;
  EXPECT_OK(QVX_FDFDocGetFieldIteratorBegin(doc, &it));
  QVX_Bool more = 0;
  // Two things end the loop: an exception from HasNext, or success with more at 0. An error here
  // therefore gives a shorter list, which the caller's comparison has to catch.
  while (QVX_IteratorHasNext(it, &more) == nullptr && more) {
    void* current = nullptr;
    QVX_IteratorCurrent(it, &current);
    // The iterator hands out an untyped pointer to its current field. Name and value are read
    // before QVX_IteratorNext, while that pointer still refers to this field.
    const auto& field = *static_cast<QVX_FDFField*>(current);
    fields.push_back(FdfName(field) + "=" + FdfValue(field));
    QVX_IteratorNext(it);
  }
  QVX_IteratorDestroy(it);
  return fields;
}

// The type number decides how the value is stored: with 3 "Ann" becomes the string u:Ann, with 1
// or 2 "Yes" or "On" becomes the name /Yes or /On. Dots in the name build the tree, so
// "person.name" is a field under "person". On failure the two null pointers come back, which is
// the empty field.
QVX_FDFField MakeFdfField(QVX_FDFDoc doc, const std::string& name, int type, const std::string& value) {
  QVX_FDFField field{nullptr, nullptr};
  EXPECT_OK(QVX_FDFDocFieldCreateFromString(doc, Text(name), type, Text(value), &field));
  return field;
}

TEST(Fdf, MadeSavedAndOpenedAgainFromEverySource) {
  Fdf doc(NewFdf());
  // It starts at 1 so that the check below passes only if the call really wrote 0. Later checks in
  // these tests set the opposite of the expected value in the same way.
  QVX_Bool modified = 1;
  ASSERT_OK(QVX_FDFDocIsModified(doc, &modified));
  EXPECT_FALSE(modified);
  MakeFdfField(doc, "person.name", 3, "Ann");
  MakeFdfField(doc, "person.agrees", 1, "Yes");
  // Name and value hold UTF-8 outside ASCII, so each source below also checks the text encoding.
  // The hex escape ends at "s" because that is no hexadecimal digit; a letter from a to f in its
  // place would be taken into the escape.
  MakeFdfField(doc, "t\xC3\xA9st", 3, "\xE2\x82\xAC 5");
  ASSERT_OK(QVX_FDFDocSetPDFFileName(doc, Text("form.pdf")));
  ASSERT_OK(QVX_FDFDocIsModified(doc, &modified));
  EXPECT_TRUE(modified);
  const std::vector<std::string> expected = {"person.name=u:Ann", "person.agrees=/Yes",
                                             "t\xC3\xA9st=u:\xE2\x82\xAC 5"};
  EXPECT_EQ(FdfFields(doc), expected);
  const std::string bytes = SaveFdf(doc);
  // Saving to memory counts as a save: the flag was true three steps above and must be false now.
  ASSERT_OK(QVX_FDFDocIsModified(doc, &modified));
  EXPECT_FALSE(modified);
  // Searching backwards from position 0 can match at position 0 only, so this is a test for a
  // prefix.
  EXPECT_EQ(bytes.rfind("%FDF-1.2\n", 0), 0u);
  EXPECT_NE(bytes.find("\nxref\n"), std::string::npos);
  EXPECT_EQ(bytes.find("/ObjStm"), std::string::npos);
  EXPECT_EQ(bytes.find("/XRef"), std::string::npos);
  // From memory, a file, a filter and an SDF document.
  const std::string path = TempPath("made.fdf");
  ASSERT_OK(QVX_FDFDocSave(doc, Text(path)));
  // This is the second save of the same document, so equal bytes also show that saving to memory
  // changed nothing in what gets written.
  EXPECT_EQ(ReadFile(path), bytes);
  Fdf from_memory(FdfFromBytes(bytes));
  EXPECT_EQ(FdfFields(from_memory), expected);
  // One variable receives the handle of several opens below. Each handle goes to its own Fdf
  // before the next call overwrites raw.
  QVX_FDFDoc raw = nullptr;
  ASSERT_OK(QVX_FDFDocCreateFromUFilePath(Text(path), &raw));
  Fdf from_path(raw);
  EXPECT_EQ(FdfFields(from_path), expected);
  ASSERT_OK(QVX_FDFDocCreateFromFilePath(path.c_str(), &raw));
  Fdf from_bytes_path(raw);
  EXPECT_EQ(FdfFields(from_bytes_path), expected);
  QVX_Filter input = nullptr;
  ASSERT_OK(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &input));
  // After a successful open the test does not destroy the filter, unlike the next test, where the
  // open fails and the filter is still the caller's to destroy. The SDF document opened below is
  // likewise not destroyed here once the FDF document is made from it.
  ASSERT_OK(QVX_FDFDocCreateFromStream(input, &raw));
  Fdf from_filter(raw);
  EXPECT_EQ(FdfFields(from_filter), expected);
  QVX_SDFDoc sdf = nullptr;
  ASSERT_OK(QVX_SDFDocCreateFromMemoryBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &sdf));
  ASSERT_OK(QVX_FDFDocCreateFromSDFDoc(sdf, &raw));
  Fdf from_sdf(raw);
  EXPECT_EQ(FdfFields(from_sdf), expected);
  QVX_UString name = nullptr;
  ASSERT_OK(QVX_FDFDocGetPDFFileName(from_sdf, &name));
  EXPECT_EQ(Taken(name), "form.pdf");
  // Opened is not modified; qpdf reads it as we wrote it.
  ASSERT_OK(QVX_FDFDocIsModified(from_path, &modified));
  EXPECT_FALSE(modified);
  QVX_Bool repaired = 1;
  // An FDF document handle also works where an SDF document is expected, and other tests here use
  // the same cast. A false answer means the table was used as written and not rebuilt by scanning
  // the file.
  ASSERT_OK(QVX_SDFDocHasRepairedXRef(reinterpret_cast<QVX_SDFDoc>(from_path.handle), &repaired));
  EXPECT_FALSE(repaired);
  // qpdf finds our cross-reference table (it warns of the FDF header, which
  // is no PDF header, and of a catalog without pages).
  const fieldtest::Run xref = Command("qpdf --show-xref '" + path + "'");
  // qpdf ends with 3 when it succeeded with warnings and with 2 on errors, so both 0 and 3 mean
  // that the table was found.
  EXPECT_TRUE(xref.status == 0 || xref.status == 3);
  // The header line "%FDF-1.2\n" takes bytes 0 to 8, so object 1 at offset 15 leaves 6 bytes
  // between the two. A change to what is written ahead of the first object changes this number.
  EXPECT_NE(xref.out.find("1/0: uncompressed; offset = 15"), std::string::npos) << xref.out;
}

TEST(Fdf, AStreamThatDoesNotReadStaysTheCallersWhereItStood) {
  const std::string junk = "this is no FDF file at all";
  QVX_Filter input = nullptr;
  ASSERT_OK(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>(junk.data()), junk.size(), &input));
  // The count is taken after the filter is made. An equal count after the failed open therefore
  // rules out both a leaked inner filter and a destroyed input.
  const long long filters = pagetest::Live("Filter");
  QVX_FDFDoc raw = nullptr;
  EXPECT_NE(Error(QVX_FDFDocCreateFromStream(input, &raw)), "<ok>");
  EXPECT_EQ(pagetest::Live("Filter"), filters);
  // Starting at -1 makes the 0 below meaningful: whatever the attempt read, the stream is back at
  // its beginning and can be tried with another reader.
  QVX_Ptrdiff at = -1;
  ASSERT_OK(QVX_FilterTell(input, &at));
  EXPECT_EQ(at, 0);
  // This succeeds only because the failed open left the filter with the caller.
  ASSERT_OK(QVX_FilterDestroy(input));
}

TEST(Fdf, HandlesCopiesAndTheirEnd) {
  QVX_FDFDoc doc = NewFdf(), second = nullptr;
  // Both handles refer to one document. The field is added through the second, then the first is
  // destroyed, and the second must still see the field: the document lives until its last handle
  // goes.
  ASSERT_OK(QVX_FDFDocCreateShallowCopy(doc, &second));
  MakeFdfField(second, "a", 3, "x");
  ASSERT_OK(QVX_FDFDocDestroy(doc));
  EXPECT_EQ(FdfFields(second), (std::vector<std::string>{"a=u:x"}));
  EXPECT_NE(Error(QVX_FDFDocDestroy(doc)), "<ok>");  // released already
  QVX_Bool modified = 0;
  // A released handle is recognised and gives an error in other calls too, not just in a second
  // destroy.
  EXPECT_NE(Error(QVX_FDFDocIsModified(doc, &modified)), "<ok>");
  EXPECT_EQ(Error(QVX_FDFDocIsModified(nullptr, &modified)), "QVX_FDFDocIsModified: null FDF document");
  // Null is accepted by destroy, as with free, although the call above refuses it.
  ASSERT_OK(QVX_FDFDocDestroy(nullptr));
  ASSERT_OK(QVX_FDFDocDestroy(second));
}

TEST(Fdf, ItsDictionaryFileNameAndIdentifier) {
  Fdf doc(NewFdf());
  QVX_Obj root = nullptr, fdf = nullptr, trailer = nullptr, id = nullptr;
  ASSERT_OK(QVX_FDFDocGetRoot(doc, &root));
  ASSERT_OK(QVX_FDFDocGetFDF(doc, &fdf));
  ASSERT_OK(QVX_FDFDocGetTrailer(doc, &trailer));
  // These compare handles, not contents: asking for the same dictionary by two ways must give the
  // same object pointer.
  EXPECT_EQ(Key(root, "FDF"), fdf);
  EXPECT_EQ(Key(trailer, "Root"), root);
  ASSERT_OK(QVX_FDFDocGetID(doc, &id));
  // A new document has no identifier. That is a successful call with a null result, so callers
  // must check the object and not just the exception.
  EXPECT_EQ(id, nullptr);
  QVX_Obj array = nullptr, item = nullptr;
  ASSERT_OK(QVX_SDFDocCreateIndirectArray(reinterpret_cast<QVX_SDFDoc>(doc.handle), &array));
  QVX_ObjPushBackString(array, "first", &item);
  QVX_ObjPushBackString(array, "second", &item);
  ASSERT_OK(QVX_FDFDocSetID(doc, array));
  ASSERT_OK(QVX_FDFDocGetID(doc, &id));
  EXPECT_EQ(Written(id), "[u:first,u:second]");
  // A dictionary is passed where an array is required, and the message must say which type was
  // wanted.
  EXPECT_NE(Error(QVX_FDFDocSetID(doc, fdf)).find("array"), std::string::npos);
  ASSERT_OK(QVX_FDFDocSetPDFFileName(doc, Text("C:\\forms\\f\xC3\xBCr.pdf")));
  QVX_UString name = nullptr;
  ASSERT_OK(QVX_FDFDocGetPDFFileName(doc, &name));
  EXPECT_EQ(Taken(name), "C:\\forms\\f\xC3\xBCr.pdf");
  // A file specification: its /UF.
  QVX_Obj spec = nullptr, entry = nullptr;
  // This replaces the string that SetPDFFileName stored under /F with a dictionary. The getter
  // must cope with both forms, and with both entries present it takes "new.pdf" from /UF over
  // "old.pdf" from /F.
  ASSERT_OK(QVX_ObjPutDict(fdf, "F", &spec));
  QVX_ObjPutString(spec, "F", "old.pdf", &entry);
  QVX_ObjPutText(spec, "UF", Text("new.pdf"), &entry);
  ASSERT_OK(QVX_FDFDocGetPDFFileName(doc, &name));
  EXPECT_EQ(Taken(name), "new.pdf");
  // An empty name removes the /F entry instead of storing an empty string.
  ASSERT_OK(QVX_FDFDocSetPDFFileName(doc, Text("")));
  EXPECT_EQ(Key(fdf, "F"), nullptr);
}

TEST(Fdf, FieldsByNameTheirParentsAndTheEmptyField) {
  Fdf doc(NewFdf());
  QVX_FDFField b = MakeFdfField(doc, "a.b", 3, "1");
  QVX_FDFField c = MakeFdfField(doc, "a.c", 2, "On");
  EXPECT_EQ(FdfName(b), "a.b");
  EXPECT_EQ(FdfValue(c), "/On");
  QVX_FDFField made{nullptr, nullptr};
  EXPECT_EQ(Error(QVX_FDFDocFieldCreateFromString(doc, Text("a.b"), 3, Text(""), &made)),
            "QVX_FDFDocFieldCreateFromString: an FDF field named \"a.b\" exists already");
  // "a.b" already holds the value "1", so it is terminal and cannot be given a child "c".
  EXPECT_NE(Error(QVX_FDFDocFieldCreateFromString(doc, Text("a.b.c"), 3, Text(""), &made)).find("has a value"),
            std::string::npos);
  EXPECT_NE(Error(QVX_FDFDocFieldCreateFromString(doc, Text("x"), 9, Text(""), &made)).find("none of 0 to 6"),
            std::string::npos);
  // "a" exists only as the parent of "a.b" and "a.c". Lookup by name finds it, while the iterator
  // passes over such fields and yields terminal ones.
  QVX_FDFField a{nullptr, nullptr};
  ASSERT_OK(QVX_FDFDocGetField(doc, Text("a"), &a));
  EXPECT_EQ(FdfName(a), "a");
  // The named iterator starts at the first terminal field at or after it.
  QVX_Iterator it = nullptr;
  ASSERT_OK(QVX_FDFDocGetFieldIterator(doc, Text("a.c"), &it));
  void* current = nullptr;
  ASSERT_OK(QVX_IteratorCurrent(it, &current));
  EXPECT_EQ(FdfName(*static_cast<QVX_FDFField*>(current)), "a.c");
  QVX_IteratorDestroy(it);
  // A value object: copied in, from this or another document.
  Doc pdf(pagetest::New());
  QVX_Obj foreign = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectStringFromUString(pdf, Text("from afar"), &foreign));
  // Creating a field accepts an object of another document and copies it. QVX_FDFFieldSetValue
  // below gets the same object and refuses it, so the two calls differ in this rule.
  ASSERT_OK(QVX_FDFDocFieldCreate(doc, Text("far"), 3, foreign, &made));
  EXPECT_EQ(FdfValue(made), "u:from afar");
  // A field the tree does not reach takes its parent for its name.
  QVX_Obj loose = nullptr, parent = nullptr, t = nullptr;
  QVX_SDFDoc sdf = reinterpret_cast<QVX_SDFDoc>(doc.handle);
  ASSERT_OK(QVX_SDFDocCreateIndirectDict(sdf, &loose));
  ASSERT_OK(QVX_SDFDocCreateIndirectDict(sdf, &parent));
  QVX_ObjPutString(loose, "T", "kid", &t);
  QVX_ObjPutString(parent, "T", "mom", &t);
  QVX_FDFField built{nullptr, nullptr};
  // Neither dictionary is in the /Fields tree, so the name can come only from the two arguments:
  // "mom" and "kid" give "mom.kid", and without the parent just "kid".
  ASSERT_OK(QVX_FDFFieldCreate(loose, parent, &built));
  EXPECT_EQ(FdfName(built), "mom.kid");
  ASSERT_OK(QVX_FDFFieldCreate(loose, nullptr, &built));
  EXPECT_EQ(FdfName(built), "kid");
  QVX_Obj value = nullptr;
  ASSERT_OK(QVX_SDFDocCreateIndirectName(sdf, "N", &value));
  ASSERT_OK(QVX_FDFFieldSetValue(&built, value));
  EXPECT_EQ(FdfValue(built), "/N");
  EXPECT_NE(Error(QVX_FDFFieldSetValue(&built, foreign)).find("another document"), std::string::npos);
  QVX_Obj found = nullptr;
  ASSERT_OK(QVX_FDFFieldFindAttribute(&built, "T", &found));
  EXPECT_EQ(Written(found), "u:kid");
  EXPECT_EQ(Error(QVX_FDFFieldFindAttribute(&built, nullptr, &found)), "QVX_FDFFieldFindAttribute: null attribute name");
  // The empty FDF field: an unknown name, or two null objects.
  QVX_FDFField empty{nullptr, nullptr};
  // An unknown name is no error: the call succeeds and hands back a field whose pointers are null.
  ASSERT_OK(QVX_FDFDocGetField(doc, Text("nothing"), &empty));
  EXPECT_EQ(empty.field, nullptr);
  ASSERT_OK(QVX_FDFFieldCreate(nullptr, nullptr, &empty));
  EXPECT_EQ(FdfName(empty), "");
  EXPECT_EQ(FdfValue(empty), "null");
  ASSERT_OK(QVX_FDFFieldGetSDFObj(&empty, &found));
  EXPECT_EQ(found, nullptr);
  // Reading from the empty field is allowed and gives an empty name and a null value, but writing
  // to it has no dictionary to go to and is refused.
  EXPECT_EQ(Error(QVX_FDFFieldSetValue(&empty, value)), "QVX_FDFFieldSetValue: the FDF field is empty");
}

// The names, authors and contents of an FDF document's annotations.
std::vector<std::string> FdfAnnots(QVX_FDFDoc doc) {
  std::vector<std::string> out;
  QVX_Obj fdf = nullptr;
  QVX_FDFDocGetFDF(doc, &fdf);
  QVX_Obj annots = Key(fdf, "Annots");
  QVX_Size size = 0;
  // Without /Annots the size stays 0 and the result is empty, so a missing array and an empty one
  // look alike to callers.
  if (annots) QVX_ObjSize(annots, &size);
  for (QVX_Size i = 0; i < size; ++i) {
    QVX_Obj annot = nullptr;
    QVX_ObjGetAt(annots, i, &annot);
    // A missing entry is written as "null", so Bob's square without contents reads "Square u:b
    // u:Bob null".
    out.push_back(NameAt(annot, "Subtype") + " " + Written(Key(annot, "NM")) + " " + Written(Key(annot, "T")) + " " +
                  Written(Key(annot, "Contents")));
  }
  return out;
}

TEST(Fdf, MergeAnnotsAddsAndReplacesByNameAndAuthor) {
  Fdf doc(NewFdf());
  // XFDF without annotations is valid input and leaves the document without any.
  ASSERT_OK(QVX_FDFDocMergeAnnots(doc, Text("<xfdf/>"), Text("")));
  EXPECT_TRUE(FdfAnnots(doc).empty());
  // Four elements go in and two annotations come out: the widget and the unknown element are
  // dropped without an error.
  ASSERT_OK(QVX_FDFDocMergeAnnots(
      doc, Text("<xfdf><annots><text page=\"0\" name=\"a\" title=\"Ann\"><contents>first</contents></text>"
                "<square page=\"1\" name=\"b\" title=\"Bob\"/><widget page=\"0\"/><nothing/></annots></xfdf>"),
      Text("")));
  EXPECT_EQ(FdfAnnots(doc), (std::vector<std::string>{"Text u:a u:Ann u:first", "Square u:b u:Bob null"}));
  // From a file: only Bob's own annotation is replaced when Bob may merge.
  const std::string path = TempPath("merge.xfdf");
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    const std::string xfdf = "<xfdf><annots><text page=\"0\" name=\"a\" title=\"Bob\"><contents>second</contents>"
                             "</text><square page=\"1\" name=\"b\" title=\"Bob\"><contents>mine</contents></square>"
                             "<circle page=\"0\" name=\"c\"/></annots></xfdf>";
    std::fwrite(xfdf.data(), 1, xfdf.size(), file);
    std::fclose(file);
  }
  // Note "a" belongs to Ann in the document, so it stays although the incoming one claims Bob as
  // its author: the stored author decides. Circle "c" matches nothing by name and is added
  // although it has no author.
  ASSERT_OK(QVX_FDFDocMergeAnnots(doc, Text(path), Text("Bob")));
  EXPECT_EQ(FdfAnnots(doc), (std::vector<std::string>{"Text u:a u:Ann u:first", "Square u:b u:Bob u:mine",
                                                      "Circle u:c null null"}));
  // Anyone's, when no user is named.
  ASSERT_OK(QVX_FDFDocMergeAnnots(doc, Text(path), Text("")));
  EXPECT_EQ(FdfAnnots(doc), (std::vector<std::string>{"Text u:a u:Bob u:second", "Square u:b u:Bob u:mine",
                                                      "Circle u:c null null"}));
  QVX_Bool modified = 0;
  ASSERT_OK(QVX_FDFDocIsModified(doc, &modified));
  EXPECT_TRUE(modified);
  // Both merges above read this file, so it can go only now.
  std::remove(path.c_str());
  // What XFDF refuses, MergeAnnots refuses, changing nothing.
  EXPECT_NE(Error(QVX_FDFDocMergeAnnots(doc, Text("<!DOCTYPE x><xfdf/>"), Text(""))).find("DOCTYPE"), std::string::npos);
  EXPECT_NE(Error(QVX_FDFDocMergeAnnots(doc, Text("<xfdf><annots><text>"), Text(""))).find("well-formed"),
            std::string::npos);
  EXPECT_EQ(FdfAnnots(doc).size(), 3u);
}

// ---- XFDF ----

QVX_FDFDoc FromXfdf(const std::string& text, std::string* error = nullptr) {
  // The handle stays null when reading fails. Without an error string nothing is recorded here, so
  // a test that expects success notices the failure by what it checks next.
  QVX_FDFDoc doc = nullptr;
  QVX_exception_ e = QVX_FDFDocCreateFromXFDF(Text(text), &doc);
  if (error) *error = Error(e);
  return doc;
}

std::string AsXfdf(QVX_FDFDoc doc) {
  QVX_UString text = nullptr;
  // A refusal is returned as text, which lets the caller search for the message just as it
  // searches for XML.
  if (QVX_exception_ e = QVX_FDFDocSaveAsXFDFAsString(doc, &text)) return "<error: " + Error(e) + ">";
  return Taken(text);
}

TEST(Xfdf, ReadAsDataOrAsAPath) {
  const std::string xfdf =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\"><f href=\"form.pdf\"/>"
      "<ids original=\"0A0b\" modified=\"FF\"/><fields>"
      "<field name=\"p\"><field name=\"name\"><value>Ann &amp; Bob</value></field>"
      "<field name=\"many\"><value>one</value><value>two</value></field></field>"
      "<field name=\"p\"><field name=\"more\"><value>&#x20AC;</value></field></field>"
      "</fields></xfdf>";
  // The two elements named "p" both lead to fields under "p". One <value> gives a string, two give
  // an array in document order, and the numeric reference &#x20AC; becomes the euro sign.
  const std::vector<std::string> expected = {"p.name=u:Ann & Bob", "p.many=[u:one,u:two]", "p.more=u:\xE2\x82\xAC"};
  // Data: after a byte-order mark and white space, "<".
  for (const std::string& text : {xfdf, "\xEF\xBB\xBF \n\t" + xfdf}) {
    Fdf doc(FromXfdf(text));
    EXPECT_EQ(FdfFields(doc), expected);
    QVX_UString name = nullptr;
    ASSERT_OK(QVX_FDFDocGetPDFFileName(doc, &name));
    EXPECT_EQ(Taken(name), "form.pdf");
    QVX_Obj id = nullptr;
    ASSERT_OK(QVX_FDFDocGetID(doc, &id));
    QVX_Obj first = nullptr;
    // The original identifier is element 0 of the array. "0A0b" is hexadecimal in mixed case and
    // must decode to the two bytes 0x0A and 0x0B, not stay as four characters.
    QVX_ObjGetAt(id, 0, &first);
    const QVX_UChar* bytes = nullptr;
    QVX_ObjGetBuffer(first, &bytes);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0x0B);
    // Building the fields from XFDF must not leave the new document marked as modified.
    QVX_Bool modified = 1;
    ASSERT_OK(QVX_FDFDocIsModified(doc, &modified));
    EXPECT_FALSE(modified);
  }
  // A path: a file holding XFDF (in its own encoding).
  const std::string path = TempPath("data.xfdf");
  // The single byte E9 is "é" in ISO-8859-1 and would be invalid in UTF-8. The expected value C3
  // A9 shows that the encoding declared in the file was used.
  WriteFile(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><xfdf><fields><field name=\"a\"><value>\xE9</value>"
                  "</field></fields></xfdf>");
  Fdf from_file(FromXfdf(path));
  EXPECT_EQ(FdfFields(from_file), (std::vector<std::string>{"a=u:\xC3\xA9"}));
  // Text that is no XFDF data is a path, never data.
  std::string error;
  // The text contains markup but does not begin with "<", so it is tried as a file name, and the
  // error quotes it.
  EXPECT_EQ(FromXfdf("xfdf> <fields/>", &error), nullptr);
  EXPECT_NE(error.find("xfdf> <fields/>"), std::string::npos) << error;
}

TEST(Xfdf, RefusesWhatItShouldNotRead) {
  // Each row pairs an input with a part of the message it must cause. The DOCTYPE rows are refused
  // before any entity or external file could matter, and an undefined entity is refused inside
  // annotations as well as inside fields.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"<!DOCTYPE xfdf [<!ENTITY a \"aaaa\">]><xfdf/>", "DOCTYPE"},
      {"<!DOCTYPE xfdf SYSTEM \"file:///etc/passwd\"><xfdf/>", "DOCTYPE"},
      {"<xfdf><fields><field name=\"a\"><value>&nope;</value></field></fields></xfdf>", "undefined entity"},
      {"<xfdf><fields><field name=\"a\"><value>open", "no well-formed XML"},
      {"<xfdf><fields><field name=\"a\">", "no well-formed XML"},
      {"<form/>", "not <xfdf>"},
      {"<xfdf><fields><field><value>x</value></field></fields></xfdf>", "has no name"},
      {"<xfdf><annots><text page=\"0\"><contents>&x;</contents></text></annots></xfdf>", "undefined entity"},
      {"<xfdf><ids original=\"zz\"/></xfdf>", "hexadecimal"},
  };
  for (const auto& [text, message] : rows) {
    SCOPED_TRACE(text);
    std::string error;
    // A document begun before the error was found must be gone again, so the count is taken before
    // the attempt and compared after it.
    const long long docs = pagetest::Live("FDFDoc");
    EXPECT_EQ(FromXfdf(text, &error), nullptr);
    EXPECT_NE(error.find(message), std::string::npos) << error;
    EXPECT_EQ(pagetest::Live("FDFDoc"), docs);
  }
  // Elements XFDF does not know, and empty annotations, are passed over.
  Fdf doc(FromXfdf("<xfdf><annots/><extra><value>x</value></extra><fields><field name=\"a\"><value>1</value>"
                   "<value-richtext><b>1</b></value-richtext></field></fields></xfdf>"));
  EXPECT_EQ(FdfFields(doc), (std::vector<std::string>{"a=u:1"}));
}

TEST(Xfdf, WrittenFromFdfAndReadBackTheSame) {
  Fdf doc(NewFdf());
  // The text mixes characters that need escaping in XML with a tab and a carriage return. An XML
  // parser turns a literal CR LF into LF, so the return is written as &#13; to survive the way
  // back; the tab and the quotes can stand as they are in element text.
  MakeFdfField(doc, "g.text", 3, "<a & \"b\">\ttab\r\nline");
  MakeFdfField(doc, "g.box", 1, "Yes");
  MakeFdfField(doc, "top", 3, "\xF0\x9F\x98\x80");
  ASSERT_OK(QVX_FDFDocSetPDFFileName(doc, Text("a&b.pdf")));
  const std::string xfdf = AsXfdf(doc);
  EXPECT_NE(xfdf.find("<f href=\"a&amp;b.pdf\"/>"), std::string::npos) << xfdf;
  EXPECT_NE(xfdf.find("<value>&lt;a &amp; \"b\"&gt;\ttab&#13;\nline</value>"), std::string::npos) << xfdf;
  EXPECT_NE(xfdf.find("<field name=\"box\">\n<value>Yes</value>"), std::string::npos) << xfdf;
  // XFDF carries no value types, so the name /Yes comes back as the string u:Yes. Apart from that,
  // fields, order and text are the same.
  Fdf back(FromXfdf(xfdf));
  EXPECT_EQ(FdfFields(back), (std::vector<std::string>{"g.text=u:<a & \"b\">\ttab\r\nline", "g.box=u:Yes",
                                                        "top=u:\xF0\x9F\x98\x80"}));
  const std::string path = TempPath("written.xfdf");
  ASSERT_OK(QVX_FDFDocSaveAsXFDF(doc, Text(path)));
  EXPECT_EQ(ReadFile(path), xfdf);
  // Where xmllint is not installed this check is skipped and the comparison with the string above
  // remains.
  if (HaveTool("xmllint")) EXPECT_EQ(Command("xmllint --noout '" + path + "'").status, 0);
  // A character XML 1.0 cannot carry is refused, naming the field.
  MakeFdfField(doc, "bad", 3, std::string("a\x01z", 3));
  EXPECT_NE(AsXfdf(doc).find("the value of the FDF field \"bad\" holds a character XML 1.0 cannot carry (U+0001)"),
            std::string::npos);
}

// ---- Extraction and merging ----

std::string ExchangeForm() {
  // The dictionaries become objects 4 to 11 in the order given, and the references inside them are
  // written as plain numbers, so inserting one in the middle means renumbering. The last argument
  // lists the widgets of page 1; the widget of object 9 is missing there because it sits on the
  // second page, object 11.
  return MakeForm(
      "4 0 R 5 0 R 8 0 R 9 0 R",
      {"<< /T (name) /FT /Tx /V (Ann) /Subtype /Widget /P 3 0 R /Rect [0 0 1 1] >>",   // 4, page 1
       "<< /T (group) /Kids [6 0 R 7 0 R] >>",                                        // 5
       "<< /T (box) /FT /Btn /Parent 5 0 R /V /On /Subtype /Widget /Rect [0 0 1 1] /AP << /N << /On 10 0 R /Off 10 0 R >> >> >>",
       "<< /T (secret) /FT /Tx /Parent 5 0 R /V (x) /Ff 4 /Subtype /Widget /Rect [0 0 1 1] >>",  // NoExport
       "<< /T (empty) /FT /Tx /Subtype /Widget /Rect [0 0 1 1] >>",                             // 8: no value
       "<< /T (other) /FT /Tx /V (on page 2) /Subtype /Widget /Rect [0 0 1 1] /P 11 0 R >>",      // 9
       "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>stream\n\nendstream",       // 10
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [9 0 R] >>"},                // 11
      "4 0 R 6 0 R 7 0 R 8 0 R");
}

QVX_PDFDoc OpenExchange() {
  std::string bytes = ExchangeForm();
  // The second page joins the tree.
  const std::size_t at = bytes.find("/Kids [3 0 R] /Count 1");
  // The searched text is exactly 22 characters long, and the new one is 7 longer, so everything
  // behind it moves. If MakeForm wrote the page tree differently, find would give npos and replace
  // would throw.
  bytes.replace(at, 22, "/Kids [3 0 R 11 0 R] /Count 2");
  return pagetest::Open(bytes);
}

TEST(Exchange, FormsOnlyExtractionTakesTheFieldsWithValues) {
  Doc doc(OpenExchange());
  // This confirms that the second page really joined the tree; the page set checks below depend on
  // it.
  ASSERT_EQ(pagetest::Count(doc), 2);
  QVX_FDFDoc raw = nullptr;
  ASSERT_OK(QVX_PDFDocFDFExtract(doc, 0, &raw));
  Fdf fdf(raw);
  // Five terminal fields go in and three come out: "group.secret" has the NoExport flag and
  // "empty" has no value.
  EXPECT_EQ(FdfFields(fdf), (std::vector<std::string>{"name=u:Ann", "group.box=/On", "other=u:on page 2"}));
  // A page set narrows it to the fields with widgets on its pages.
  QVX_PageSet second = nullptr;
  // Page sets count from 1, whereas /Page in an FDF annotation counts from 0.
  ASSERT_OK(QVX_PageSetCreateSinglePage(2, &second));
  ASSERT_OK(QVX_PDFDocFDFExtractPageSet(doc, second, 0, &raw));
  Fdf narrow(raw);
  EXPECT_EQ(FdfFields(narrow), (std::vector<std::string>{"other=u:on page 2"}));
  QVX_PageSetDestroy(second);
  // Flags that take annotations: this form has none but widgets, which stay
  // out; 1 and 5 make no /Fields. 3 and 4 are none.
  for (int flag : {1, 2, 5}) {
    ASSERT_OK(QVX_PDFDocFDFExtract(doc, flag, &raw));
    Fdf with(raw);
    QVX_Obj fdf_dict = nullptr;
    QVX_FDFDocGetFDF(with, &fdf_dict);
    EXPECT_EQ(Key(fdf_dict, "Annots"), nullptr) << flag;
    // Of the three flags just 2 asks for fields as well as annotations, so /Fields must exist for
    // it and be absent for 1 and 5.
    EXPECT_EQ(Key(fdf_dict, "Fields") != nullptr, flag == 2) << flag;
  }
  for (int flag : {3, 4, 6, -1})
    EXPECT_NE(Error(QVX_PDFDocFDFExtract(doc, flag, &raw)).find("is none of 0"), std::string::npos) << flag;
  // Saved, the FDF reads in qpdf; its /F names the file the form came from.
  const std::string form_path = TempPath("exchange.pdf");
  ASSERT_OK(QVX_PDFDocSave(doc, Text(form_path), 0));
  // The extraction is repeated after the save, because that gives the form the path which /F is
  // expected to name.
  ASSERT_OK(QVX_PDFDocFDFExtract(doc, 0, &raw));
  Fdf named(raw);
  QVX_UString file = nullptr;
  ASSERT_OK(QVX_FDFDocGetPDFFileName(named, &file));
  EXPECT_EQ(Taken(file), form_path);
}

TEST(Exchange, MergeSetsValuesAndFlagsAndChecksEverythingFirst) {
  Doc doc(OpenExchange());
  Fdf fdf(NewFdf());
  QVX_FDFField name = MakeFdfField(fdf, "name", 3, "Bea");
  MakeFdfField(fdf, "group.box", 3, "Off");  // text: converted to the field's state
  MakeFdfField(fdf, "nobody", 3, "ignored");
  QVX_Obj dict = nullptr, n = nullptr;
  QVX_FDFFieldGetSDFObj(&name, &dict);
  // The entries are put straight into the FDF field's dictionary. SetFf 1 turns on bit 0 of the
  // field's flags, and SetF 2 turns on the bit of value 2 in its widget's /F.
  QVX_ObjPutNumber(dict, "SetFf", 1, &n);   // read-only
  QVX_ObjPutNumber(dict, "SetF", 2, &n);    // hidden widget
  ASSERT_OK(QVX_PDFDocFDFMerge(doc, fdf));
  EXPECT_EQ(Value(Get(doc, "name")), "u:Bea");
  EXPECT_TRUE(Flag(Get(doc, "name"), 0));
  EXPECT_EQ(NumberAt(Widgets(Get(doc, "name"))[0], "F"), 2);
  EXPECT_EQ(Value(Get(doc, "group.box")), "/Off");
  EXPECT_EQ(NameAt(Widgets(Get(doc, "group.box"))[0], "AS"), "Off");
  // SetFf and SetF are still in the dictionary, so the next merge meets both a set and a clear for
  // the same bits. The clear must win: the flag ends false and the widget's /F ends at 0.
  QVX_ObjPutNumber(dict, "ClrFf", 1, &n);
  QVX_ObjPutNumber(dict, "ClrF", 2, &n);
  ASSERT_OK(QVX_PDFDocFDFMerge(doc, fdf));
  EXPECT_FALSE(Flag(Get(doc, "name"), 0));
  EXPECT_EQ(NumberAt(Widgets(Get(doc, "name"))[0], "F"), 0);
  // One value that does not fit: nothing changes.
  Fdf bad(NewFdf());
  // "name" would be valid by itself and comes first. That it keeps "Bea" after the second field
  // fails shows that values are checked before the first one is written.
  MakeFdfField(bad, "name", 3, "Cy");
  MakeFdfField(bad, "group.box", 1, "Maybe");
  EXPECT_NE(Error(QVX_PDFDocFDFMerge(doc, bad)).find("\"Maybe\" is no state"), std::string::npos);
  EXPECT_EQ(Value(Get(doc, "name")), "u:Bea");
  // An entry of /FDF /Annots that is no annotation is passed over.
  QVX_Obj fdf_dict = nullptr, annots = nullptr, item = nullptr;
  QVX_FDFDocGetFDF(fdf, &fdf_dict);
  QVX_ObjPutArray(fdf_dict, "Annots", &annots);
  QVX_ObjPushBackDict(annots, &item);
  ASSERT_OK(QVX_PDFDocFDFMerge(doc, fdf));
  // The empty dictionary is passed over by the XFDF writer too: the <annots> element appears with
  // nothing in it.
  EXPECT_EQ(AsXfdf(fdf).find("<annots>\n</annots>") != std::string::npos, true);
  QVX_ObjEraseAt(annots, 0);
  // Round trip: extracted, merged into a fresh copy.
  QVX_FDFDoc raw = nullptr;
  ASSERT_OK(QVX_PDFDocFDFExtract(doc, 0, &raw));
  Fdf out(raw);
  // The fresh copy starts with "Ann" and /On, so "Bea" and /Off can have come only through the
  // FDF. It also shows that an Off state is extracted as a value.
  Doc fresh(OpenExchange());
  ASSERT_OK(QVX_PDFDocFDFMerge(fresh, out));
  EXPECT_EQ(Value(Get(fresh, "name")), "u:Bea");
  EXPECT_EQ(Value(Get(fresh, "group.box")), "/Off");
}


// ---- Annotations exchanged ----

// A two-page document: a note (with a popup) and a link on page 1, a square
// and a field's widget on page 2.
struct AnnotatedDoc {
  Doc doc;
  QVX_Annot note = nullptr, popup = nullptr, link = nullptr, square = nullptr, widget = nullptr;
  AnnotatedDoc() {
    QVX_PDFDoc raw = nullptr;
    QVX_PDFDocCreate(&raw);
    // The default-made Doc is given the handle by hand; from here on it holds the document, and
    // raw is just a shorter name for it.
    doc.handle = raw;
    QVX_SDFDoc sdf = reinterpret_cast<QVX_SDFDoc>(raw);
    const QVX_Rect box{0, 0, 612, 792, nullptr}, r{10, 10, 50, 50, nullptr};
    QVX_Page pages[2];
    for (QVX_Page& page : pages) {
      QVX_Page made = nullptr;
      QVX_PDFDocPageCreate(raw, &box, &made);
      QVX_PDFDocPagePushBack(raw, made);
    }
    // The handles for adding annotations are fetched by number, counted from 1, once both pages
    // are in the document.
    QVX_PDFDocGetPage(raw, 1, &pages[0]);
    QVX_PDFDocGetPage(raw, 2, &pages[1]);
    QVX_AnnotCreate(sdf, 0, &r, &note);
    QVX_AnnotSetUniqueID(note, "n1", 2);
    QVX_AnnotSetContents(note, Text("hello"));
    QVX_AnnotCreate(sdf, 15, &r, &popup);
    // This gives the note a link to its popup, so that the extraction tests can check that the
    // copy drops it.
    QVX_MarkupAnnotSetPopup(note, popup);
    QVX_AnnotCreate(sdf, 1, &r, &link);
    QVX_AnnotCreate(sdf, 4, &r, &square);
    // The order of these calls fixes the order in which extraction lists the annotations, and it
    // puts the note at index 0 of page 1, where the merge test looks for it.
    QVX_PageAnnotPushBack(pages[0], note);
    QVX_PageAnnotPushBack(pages[0], popup);
    QVX_PageAnnotPushBack(pages[0], link);
    QVX_PageAnnotPushBack(pages[1], square);
    QVX_Field field{nullptr, nullptr};
    QVX_PDFDocFieldCreate(raw, Text("f"), 3, nullptr, nullptr, &field);
    QVX_WidgetAnnotCreate(sdf, &r, &field, &widget);
    QVX_PageAnnotPushBack(pages[1], widget);
  }
};

// Subtype, /Page and whether the copy kept /P or /Popup, per annotation.
std::vector<std::string> ExtractedAnnots(QVX_FDFDoc doc) {
  std::vector<std::string> out;
  QVX_Obj fdf = nullptr;
  QVX_FDFDocGetFDF(doc, &fdf);
  QVX_Obj annots = Key(fdf, "Annots");
  QVX_Size size = 0;
  if (annots) QVX_ObjSize(annots, &size);
  for (QVX_Size i = 0; i < size; ++i) {
    QVX_Obj annot = nullptr;
    QVX_ObjGetAt(annots, i, &annot);
    // An FDF copy names its page by number, so a kept /P or /Popup would point back into the
    // source document. Such a copy gets " linked" and fails the comparison, since no expected list
    // contains that word.
    out.push_back(NameAt(annot, "Subtype") + " " + Written(Key(annot, "Page")) +
                  (Key(annot, "P") || Key(annot, "Popup") ? " linked" : ""));
  }
  return out;
}

TEST(Exchange, AnnotationsExtractedByFlagPagesAndListThenMerged) {
  AnnotatedDoc a;
  struct Row {
    int flag;
    std::vector<std::string> annots;
    bool fields;
  };
  // The popup and the widget are in none of the lists, and flag 5 leaves out the link as well. The
  // last column asks only whether /Fields exists, not whether it holds anything: field "f" was
  // made without a value.
  const std::vector<Row> rows = {
      {0, {}, true},
      {1, {"Text 0", "Link 0", "Square 1"}, false},
      {2, {"Text 0", "Link 0", "Square 1"}, true},
      {5, {"Text 0", "Square 1"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flag);
    QVX_FDFDoc raw = nullptr;
    ASSERT_OK(QVX_PDFDocFDFExtract(a.doc, row.flag, &raw));
    Fdf fdf(raw);
    EXPECT_EQ(ExtractedAnnots(fdf), row.annots);
    QVX_Obj fdf_dict = nullptr;
    QVX_FDFDocGetFDF(fdf, &fdf_dict);
    EXPECT_EQ(Key(fdf_dict, "Fields") != nullptr, row.fields);
  }
  // A page set narrows the annotations too.
  QVX_PageSet second = nullptr;
  ASSERT_OK(QVX_PageSetCreateSinglePage(2, &second));
  QVX_FDFDoc raw = nullptr;
  ASSERT_OK(QVX_PDFDocFDFExtractPageSet(a.doc, second, 2, &raw));
  QVX_PageSetDestroy(second);
  EXPECT_EQ(ExtractedAnnots(Fdf(raw)), (std::vector<std::string>{"Square 1"}));
  // The list form: the annotations listed, each with its page; none on a page left out.
  QVX_Annot loose = nullptr;
  const QVX_Rect r{0, 0, 5, 5, nullptr};
  QVX_AnnotCreate(reinterpret_cast<QVX_SDFDoc>(a.doc.handle), 4, &r, &loose);
  // The square comes first although it is on page 2: the result keeps the order of the list, not
  // of the pages. The last one was created in the document but put on no page, so it has no number
  // to give and is left out.
  const QVX_Annot list[] = {a.square, a.note, loose};
  ASSERT_OK(QVX_PDFDocFDFExtractAnnots(a.doc, list, 3, &raw));
  Fdf listed(raw);
  EXPECT_EQ(ExtractedAnnots(listed), (std::vector<std::string>{"Square 1", "Text 0"}));
  // A null list is fine with a count of 0; with a count of 2, as below, it is an error, and so is
  // a negative count.
  ASSERT_OK(QVX_PDFDocFDFExtractAnnots(a.doc, nullptr, 0, &raw));
  EXPECT_TRUE(ExtractedAnnots(Fdf(raw)).empty());
  EXPECT_NE(Error(QVX_PDFDocFDFExtractAnnots(a.doc, list, -1, &raw)).find("-1"), std::string::npos);
  EXPECT_NE(Error(QVX_PDFDocFDFExtractAnnots(a.doc, nullptr, 2, &raw)).find("null annotation list"), std::string::npos);
  // Saved as FDF and as XFDF, read again, merged into a fresh document of
  // two pages: the pages get them; a second merge replaces the named note.
  Fdf again(FdfFromBytes(SaveFdf(listed)));
  EXPECT_EQ(ExtractedAnnots(again), (std::vector<std::string>{"Square 1", "Text 0"}));
  Fdf from_xfdf(FromXfdf(AsXfdf(listed)));
  EXPECT_EQ(ExtractedAnnots(from_xfdf), (std::vector<std::string>{"Square 1", "Text 0"}));
  // The target is built like the source, so its page 1 already has a note "n1", while its square
  // has no identifier to match. The merge must therefore replace on page 1 and add one on page 2.
  AnnotatedDoc target;
  QVX_Page p1 = nullptr, p2 = nullptr;
  QVX_PDFDocGetPage(target.doc, 1, &p1);
  QVX_PDFDocGetPage(target.doc, 2, &p2);
  QVX_UInt32 before1 = 0, before2 = 0, after1 = 0, after2 = 0;
  QVX_PageGetNumAnnots(p1, &before1);
  QVX_PageGetNumAnnots(p2, &before2);
  ASSERT_OK(QVX_PDFDocFDFMerge(target.doc, from_xfdf));
  QVX_PageGetNumAnnots(p1, &after1);
  QVX_PageGetNumAnnots(p2, &after2);
  EXPECT_EQ(after1, before1);  // the note "n1" replaced
  EXPECT_EQ(after2, before2 + 1);
  QVX_Annot first = nullptr;
  QVX_PageGetAnnot(p1, 0, &first);
  QVX_Obj dict = nullptr;
  QVX_AnnotGetSDFObj(first, &dict);
  EXPECT_EQ(Written(Key(dict, "Contents")), "u:hello");
  // On the way into the page, the number in /Page is exchanged for a /P reference to the page
  // itself, and /Page does not stay behind.
  EXPECT_EQ(Key(dict, "Page"), nullptr);
  QVX_Obj page_dict = nullptr;
  QVX_PageGetSDFObj(p1, &page_dict);
  QVX_Bool same = 0;
  QVX_ObjIsEqual(Key(dict, "P"), page_dict, &same);
  EXPECT_TRUE(same);
  // A page outside the document is skipped.
  QVX_Obj fdf_dict = nullptr;
  QVX_FDFDocGetFDF(from_xfdf, &fdf_dict);
  QVX_Obj annots = Key(fdf_dict, "Annots"), item = nullptr, number = nullptr;
  // Element 0 is the square. Page 7 does not exist in a document of two pages, so the merge
  // succeeds without adding it, and page 2 keeps the count from the first merge.
  QVX_ObjGetAt(annots, 0, &item);
  QVX_ObjPutNumber(item, "Page", 7, &number);
  ASSERT_OK(QVX_PDFDocFDFMerge(target.doc, from_xfdf));
  QVX_PageGetNumAnnots(p2, &after2);
  EXPECT_EQ(after2, before2 + 1);
}

}  // namespace
}  // namespace fieldtest
