// Damaged and hostile forms, FDF and XFDF: /Kids and /Parent cycles, 10,000
// levels, clashing full names, 10^6 options, entries of the wrong kind,
// truncated FDF files, XFDF with entities and unclosed tags. Each reads as a
// core error or sanely, never a crash, a hang or unbounded memory.
#include <gtest/gtest.h>

#include <chrono>

#include "FieldSupport.h"

namespace fieldtest {
namespace {

using pagetest::Open;

// Everything a script may ask of every field of a document; the names of
// the terminal fields.
std::vector<std::string> ReadAll(QVX_PDFDoc doc) {
  std::vector<std::string> names;
  // Each field's name is noted before SetText runs on it. Callers rely on that last step: a field
  // that accepts "x" holds it afterwards, whatever value the file gave.
  for (const QVX_Field& f : fieldtest::Fields(doc)) {
    names.push_back(Name(f));
    Type(f);
    ValueString(f);
    DefaultValue(f);
    for (int i = 0; i < 19; ++i) Flag(f, i);
    int n = 0;
    QVX_FieldGetJustification(&f, &n);
    QVX_FieldGetMaxLen(&f, &n);
    QVX_FieldGetOptCount(&f, &n);
    // Both ends of the options and one index past them. With n = 0 this asks for 0, 1, -1 and 0,
    // all out of range, so the text is taken only when the call reports no error.
    for (int i : {0, 1, n - 1, n}) {
      QVX_UString s = nullptr;
      if (QVX_FieldGetOpt(&f, i, &s) == nullptr) Taken(s);
    }
    QVX_rect r{};
    QVX_FieldGetUpdateRect(&f, &r);
    QVX_GState gs = nullptr;
    QVX_FieldGetDefaultAppearance(&f, &gs);
    QVX_Obj o = nullptr;
    QVX_FieldGetTriggerAction(&f, 13, &o);
    SetText(f, "x");
  }
  QVX_FDFDoc fdf = nullptr;
  if (QVX_PDFDocFDFExtract(doc, 0, &fdf) == nullptr) {
    // The document's own data goes back into it, which runs the merge over the same damaged tree.
    QVX_PDFDocFDFMerge(doc, fdf);
    QVX_UString xfdf = nullptr;
    if (QVX_FDFDocSaveAsXFDFAsString(fdf, &xfdf) == nullptr) Taken(xfdf);
    QVX_FDFDocDestroy(fdf);
  }
  return names;
}

TEST(FieldDamage, KidsAndParentCycles) {
  // 4 -> 5 -> 4: each dictionary once, the first path wins.
  Doc kids(Open(MakeForm("4 0 R", {"<< /T (a) /Kids [5 0 R] >>", "<< /T (b) /FT /Tx /Kids [4 0 R 5 0 R] >>"})));
  // Both kids of b have been met by then, so b is left as a terminal field and is the only name.
  EXPECT_EQ(ReadAll(kids), (std::vector<std::string>{"a.b"}));
  // A field listed at the top and as a kid: once, where it is met first.
  Doc twice(Open(MakeForm("4 0 R 5 0 R", {"<< /T (a) /Kids [5 0 R] >>", "<< /T (b) /FT /Tx /Parent 4 0 R >>"})));
  EXPECT_EQ(ReadAll(twice), (std::vector<std::string>{"a.b"}));
  // A dictionary outside the tree whose /Parent chain loops.
  Doc parents(Open(MakeForm("", {"<< /T (x) /FT /Tx /Parent 5 0 R >>", "<< /T (y) /Parent 6 0 R >>",
                                 "<< /T (z) /Parent 5 0 R /FT /Ch /Ff 3 >>"})));
  QVX_Obj dict = nullptr;
  // The form lists no fields here, so the dictionary is fetched by its object number. MakeForm's
  // bodies are numbered from 4.
  ASSERT_OK(QVX_SDFDocGetObj(reinterpret_cast<QVX_SDFDoc>(parents.handle), 4, &dict));
  QVX_Field loose{nullptr, nullptr};
  ASSERT_OK(QVX_FieldCreate(dict, &loose));
  // The climb goes 4, 5, 6 and stops when 5 comes up again. The names are then joined from the top
  // down.
  EXPECT_EQ(Name(loose), "z.y.x");
  // The field's own /Tx wins over the /Ch two levels up.
  EXPECT_EQ(Type(loose), 3);
  // Neither 4 nor 5 has /Ff, so the 3 of object 6 is inherited. Its lowest bit is flag 0.
  EXPECT_TRUE(Flag(loose, 0));
  EXPECT_NE(Message(QVX_FieldRename(&loose, Text("w"))).find("not in the document's form"), std::string::npos);
}

TEST(FieldDamage, TenThousandLevels) {
  const int levels = 10000;
  std::vector<std::string> bodies;
  for (int i = 0; i < levels; ++i) {
    const int number = 4 + i;
    // For the first level the /Parent below is its own number, 4, so the climb from the leaf ends
    // in a loop of one.
    if (i + 1 < levels)
      bodies.push_back("<< /T (l) /Kids [" + std::to_string(number + 1) + " 0 R] /Parent " +
                       std::to_string(i ? number - 1 : number) + " 0 R >>");
    else
      bodies.push_back("<< /T (leaf) /FT /Tx /V (deep) /Parent " + std::to_string(number - 1) + " 0 R >>");
  }
  const auto start = std::chrono::steady_clock::now();
  Doc doc(Open(MakeForm("4 0 R", bodies)));
  const std::vector<std::string> names = ReadAll(doc);
  ASSERT_EQ(names.size(), 1u);
  // 9,999 levels give "l" and a dot each, 19,998 characters, and "leaf" adds 4: 20,002.
  EXPECT_EQ(names[0].size(), 2u * (levels - 1) + 4);
  // The file says "deep"; ReadAll has replaced it.
  EXPECT_EQ(ValueString(Get(doc, names[0])), "x");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60);
}

TEST(FieldDamage, ClashingFullNames) {
  Doc doc(Open(MakeForm("4 0 R 5 0 R 6 0 R", {"<< /T (dup) /FT /Tx /V (1) >>", "<< /T (dup) /FT /Tx /V (2) >>",
                                              "<< /T (dup) /Kids [7 0 R] >>", "<< /T (k) /FT /Tx >>"})));
  EXPECT_EQ(ReadAll(doc), (std::vector<std::string>{"dup", "dup", "dup.k"}));
  QVX_Field first = Get(doc, "dup");
  ASSERT_GE(SetText(first, "one"), 0);
  // The lookup by name gave the first field and the call changed that one alone. The second still
  // has the "x" from ReadAll, not the 2 of the file.
  EXPECT_EQ(ValueString(fieldtest::Fields(doc)[1]), "x");
  // A merge sets every field of the name.
  QVX_FDFDoc fdf = nullptr;
  ASSERT_OK(QVX_FDFDocCreate(&fdf));
  QVX_FDFField made{nullptr, nullptr};
  ASSERT_OK(QVX_FDFDocFieldCreateFromString(fdf, Text("dup"), 3, Text("both"), &made));
  ASSERT_OK(QVX_PDFDocFDFMerge(doc, fdf));
  // The FDF document goes before the values are read, so the form mustn't depend on it after the
  // merge.
  QVX_FDFDocDestroy(fdf);
  EXPECT_EQ(ValueString(fieldtest::Fields(doc)[0]), "both");
  EXPECT_EQ(ValueString(fieldtest::Fields(doc)[1]), "both");
  QVX_Field f{nullptr, nullptr};
  EXPECT_NE(Message(QVX_PDFDocFieldCreate(doc, Text("dup"), 3, nullptr, nullptr, &f)).find("exists already"),
            std::string::npos);
}

TEST(FieldDamage, AMillionOptions) {
  std::string options;
  // The longest entry, "(o999999)", has 9 characters, so a million of them fit without the string
  // growing again.
  options.reserve(12000000);
  for (int i = 0; i < 1000000; ++i) options += "(o" + std::to_string(i) + ")";
  Doc doc(Open(MakeForm("4 0 R", {"<< /T (big) /FT /Ch /Opt [" + options + "] >>"})));
  QVX_Field big = Get(doc, "big");
  int count = 0;
  ASSERT_OK(QVX_FieldGetOptCount(&big, &count));
  EXPECT_EQ(count, 1000000);
  QVX_UString s = nullptr;
  ASSERT_OK(QVX_FieldGetOpt(&big, 999999, &s));
  EXPECT_EQ(Taken(s), "o999999");
  EXPECT_GE(SetText(big, "o999998"), 0);
  EXPECT_EQ(ValueString(big), "o999998");
  std::string error;
  // "p" is none of the options, so it is refused with -1.
  EXPECT_EQ(SetText(big, "p"), -1);
}

TEST(FieldDamage, EntriesOfTheWrongKind) {
  struct Row {
    const char* field;  // the body of object 4, /T (f)
    // The expected readings: -1 is no maximum length and 0 the default quadding. Values of a wrong
    // kind or out of range, such as /MaxLen 2.5 or /Q 7, fall back to these.
    int type, max_len, quadding, options;
    // The value after ReadAll has tried to set "x". Text fields take it whatever /V held before,
    // while the choice, push button and signature rows refuse it and keep what they had.
    const char* value;
    double font_size;
  };
  // Options of a wrong kind still count: the array with 1, [2], [(a)], null and (ok) has five. /FT
  // as a string gives type 6, the one for no known type. Of the /DA rows, only the one with a
  // readable Tf yields a size, 9, although its font doesn't exist.
  const std::vector<Row> rows = {
      {"/FT /Tx /V << /A 1 >>", 3, -1, 0, 0, "x", 0},
      {"/FT /Tx /V [[1]]", 3, -1, 0, 0, "x", 0},
      {"/FT /Tx /Ff (abc) /MaxLen -5 /Q /Right", 3, -1, 0, 0, "x", 0},
      {"/FT /Tx /Ff -4 /MaxLen 2.5 /Q 7", 3, -1, 0, 0, "x", 0},
      {"/FT /Tx /Ff 1e30 /MaxLen 1e30 /Q 1.5", 3, -1, 0, 0, "x", 0},
      {"/FT (Tx) /DA 12", 6, -1, 0, 0, "", 0},
      {"/FT /Tx /DA (/Nofont 9 Tf 0 0 0 0 k junk 1 2) /Rect (x)", 3, -1, 0, 0, "x", 9},
      {"/FT /Ch /Opt (abc) /V (abc)", 4, -1, 0, 0, "abc", 0},
      {"/FT /Ch /Opt [1 [2] [(a)] null (ok)]", 4, -1, 0, 5, "", 0},
      // A check box whose widget declares no states takes any state.
      {"/FT /Btn /Kids (none) /Subtype /Widget /Rect [0 0 (a) 1] /AP 5", 1, -1, 0, 0, "x", 0},
      {"/FT /Btn /Ff 65536 /V 3", 0, -1, 0, 0, "3", 0},
      {"/FT /Sig /V (not a signature)", 5, -1, 0, 0, "not a signature", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    Doc doc(Open(MakeForm("4 0 R", {std::string("<< /T (f) ") + row.field + " >>"})));
    // Has to come before the checks, as the expected values are those left by its SetText.
    ASSERT_EQ(ReadAll(doc).size(), 1u);
    QVX_Field f = Get(doc, "f");
    EXPECT_EQ(Type(f), row.type);
    int n = 0;
    ASSERT_OK(QVX_FieldGetMaxLen(&f, &n));
    EXPECT_EQ(n, row.max_len);
    ASSERT_OK(QVX_FieldGetJustification(&f, &n));
    EXPECT_EQ(n, row.quadding);
    ASSERT_OK(QVX_FieldGetOptCount(&f, &n));
    EXPECT_EQ(n, row.options);
    EXPECT_EQ(ValueString(f), row.value);
    QVX_GState gs = nullptr;
    ASSERT_OK(QVX_FieldGetDefaultAppearance(&f, &gs));
    // Starts at a value no row expects, so a call that writes nothing is noticed. The rectangle
    // below starts with ones for the same reason.
    double size = -1;
    ASSERT_OK(QVX_GStateGetFontSize(gs, &size));
    EXPECT_EQ(size, row.font_size);
    QVX_rect r{1, 1, 1, 1, nullptr};
    ASSERT_OK(QVX_FieldGetUpdateRect(&f, &r));
    EXPECT_EQ(r.x2, 0);
  }
}

TEST(FieldDamage, TruncatedFdfFiles) {
  QVX_FDFDoc fdf = nullptr;
  ASSERT_OK(QVX_FDFDocCreate(&fdf));
  QVX_FDFField made{nullptr, nullptr};
  for (int i = 0; i < 20; ++i)
    ASSERT_OK(QVX_FDFDocFieldCreateFromString(fdf, Text("g.f" + std::to_string(i)), 3, Text("value"), &made));
  const char* bytes = nullptr;
  QVX_Size size = 0;
  ASSERT_OK(QVX_FDFDocSaveMemoryBuffer(fdf, &bytes, &size));
  // Copied before the document that made the buffer is destroyed.
  const std::string whole(bytes, size);
  QVX_FDFDocDestroy(fdf);
  // Cuts at 0, 7, 14 and so on, each shorter than the whole file. Opening may fail; when it
  // succeeds, the iterator and both ways of saving must cope with what was read. Their results
  // aren't compared: the test passes by getting through.
  for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
    SCOPED_TRACE(cut);
    QVX_FDFDoc doc = nullptr;
    if (QVX_FDFDocCreateFromMemoryBuffer(whole.data(), cut, &doc) != nullptr) continue;
    QVX_Iterator it = nullptr;
    if (QVX_FDFDocGetFieldIteratorBegin(doc, &it) == nullptr) QVX_IteratorDestroy(it);
    QVX_UString xfdf = nullptr;
    if (QVX_FDFDocSaveAsXFDFAsString(doc, &xfdf) == nullptr) Taken(xfdf);
    const char* again = nullptr;
    QVX_Size again_size = 0;
    QVX_FDFDocSaveMemoryBuffer(doc, &again, &again_size);
    QVX_FDFDocDestroy(doc);
  }
}

TEST(FieldDamage, XfdfWithEntitiesAndUnclosedTags) {
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE xfdf [<!ENTITY a \"aaaaaaaaaa\">";
  for (int i = 1; i < 10; ++i)
    laughs += "<!ENTITY " + std::string(1, char('a' + i)) + " \"" + std::string(10, '&') + "\">";
  laughs += "]><xfdf><fields><field name=\"x\"><value>&j;</value></field></fields></xfdf>";
  // Each row must be refused. The references &#0; and &#xD800; name code points that XML doesn't
  // allow, the second being a lone surrogate. The long rows leave their tags open, the last one
  // 20,000 levels deep.
  const std::vector<std::string> rows = {
      laughs,
      "<xfdf><fields><field name=\"x\"><value>&#0;</value></field></fields></xfdf>",
      "<xfdf><fields><field name=\"x\"><value>&#xD800;</value></field></fields></xfdf>",
      "<xfdf><fields><field name=\"x\">" + std::string(100000, '<'),
      "<xfdf>" + std::string(200000, ' '),
      "<xfdf><fields>" + [] {
        std::string deep;
        for (int i = 0; i < 20000; ++i) deep += "<field name=\"n\">";
        return deep;
      }(),
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE(text.substr(0, 60));
    QVX_FDFDoc doc = nullptr;
    const auto start = std::chrono::steady_clock::now();
    // Message gives "<ok>" when there was no error, so any other text counts as a refusal.
    EXPECT_NE(Message(QVX_FDFDocCreateFromXFDF(Text(text), &doc)), "<ok>");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20);
  }
  // A file whose bytes are not in its encoding.
  const std::string path = TempPath("bad-bytes.xfdf");
  // The byte 0xFF can't occur in UTF-8. It is written to a file so that it reaches the parser as
  // it is; the call takes a path as well as the XFDF text itself.
  WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xfdf><fields><field name=\"\xFF\"/></fields></xfdf>");
  QVX_FDFDoc doc = nullptr;
  EXPECT_NE(Message(QVX_FDFDocCreateFromXFDF(Text(path), &doc)).find("no well-formed XML"), std::string::npos);
}

}  // namespace
}  // namespace fieldtest
