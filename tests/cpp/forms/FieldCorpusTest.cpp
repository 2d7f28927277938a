// The forms of the corpus read here against `qpdf --json --json-key=acroform`
// (names, types, flags, values, defaults, options, quadding and the
// widgets' states), and a form filled here, saved and read back by qpdf and
// by pdftk, filled by pdftk from the FDF and XFDF written here, and merged
// here from pdftk's FDF; signature fields signed when saved, checked by
// pdfsig.
#include <gtest/gtest.h>

#include <qpdf/JSON.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>

#include <algorithm>
#include <filesystem>
#include <map>

#include "DocumentSupport.h"
#include "FieldSupport.h"

namespace fieldtest {
namespace {

// Turns a JSON value of whatever kind into plain text, so that two readings can be compared as
// strings. Each getter returns false when the value is of another kind, so the first match
// decides. An array recurses and joins its items: ["one", 2] gives "[one,2]". A dictionary isn't
// opened and gives a fixed mark.
std::string Str(const JSON& json) {
  std::string s;
  if (json.getString(s)) return s;
  if (json.getNumber(s)) return s;
  bool b = false;
  if (json.getBool(b)) return b ? "true" : "false";
  if (json.isNull()) return "null";
  if (json.isArray()) {
    std::string out = "[";
    bool first = true;
    json.forEachArrayItem([&](JSON item) {
      out += (first ? "" : ",") + Str(item);
      first = false;
    });
    return out + "]";
  }
  return "<dict>";
}

// A missing key, or a value that is no dictionary, gives a JSON null instead of an error. Calls
// can therefore be nested, and Str then writes "null" at the end of the chain.
JSON Item(const JSON& dict, const std::string& key) {
  JSON found = JSON::makeNull();
  dict.forEachDictItem([&](const std::string& k, JSON v) {
    if (k == key) found = v;
  });
  return found;
}

// One terminal field as both sides read it.
struct Reading {
  // Everything but the flags and the quadding is kept as text in the form Str gives it, so
  // FromCore has to write its values and choices the same way.
  std::string name, type, value, def, choices;
  long long flags = 0;
  int quadding = 0;
  // One appearance state for each widget, without the slash. Both readers sort the list, as they
  // may meet the widgets in different orders.
  std::vector<std::string> states;
};

std::map<std::string, Reading> FromQpdf(const std::string& path) {
  std::map<std::string, Reading> fields;
  const Run run = Command("qpdf --json --json-key=acroform '" + path + "'");
  // qpdf exits with 3 when it finished but had warnings; its JSON is still complete enough to
  // compare.
  EXPECT_TRUE(run.status == 0 || run.status == 3) << path;
  JSON form = Item(JSON::parse(run.out), "acroform");
  Item(form, "fields").forEachArrayItem([&](JSON f) {
    // qpdf lists widgets: a widget without a name of its own stands for its parent.
    const std::string key = Str(Item(f, "partialname")).empty() && !Item(f, "parent").isNull()
                                ? Str(Item(f, "parent"))
                                : Str(Item(f, "object"));
    // The first widget of a field makes the entry. Later widgets with the same key write the same
    // field-level entries again and add one more state. The key is a reference such as "12 0 R",
    // which FromCore builds too.
    Reading& r = fields[key];
    r.name = Str(Item(f, "fullname"));
    bool flag = false;
    const std::string type = Str(Item(f, "fieldtype"));
    std::string text;
    // The digits are the core's type numbers as FromCore prints them. For /Btn, getBool only tells
    // that the entry is a boolean, so flag has to be tested as well; a button that is neither a
    // check box nor a radio button is "0".
    r.type = type == "/Tx"   ? "3"
             : type == "/Ch" ? "4"
             : type == "/Sig" ? "5"
             : type == "/Btn" ? (Item(f, "ischeckbox").getBool(flag) && flag ? "1"
                                 : Item(f, "isradiobutton").getBool(flag) && flag ? "2"
                                                                                  : "0")
                              : "6";
    r.flags = std::stoll(Str(Item(f, "fieldflags")));
    r.value = Str(Item(f, "value"));
    r.def = Str(Item(f, "defaultvalue"));
    r.choices = Str(Item(f, "choices"));
    r.quadding = std::stoi(Str(Item(f, "quadding")));
    const std::string state = Str(Item(Item(f, "annotation"), "appearancestate"));
    // "/Off" becomes "Off", as NameAt gives it for the core's side. The empty case is split off
    // because substr(1) throws on an empty string.
    r.states.push_back(state.empty() ? "" : state.substr(1));
  });
  for (auto& [key, r] : fields) std::sort(r.states.begin(), r.states.end());
  return fields;
}

// A value in qpdf's JSON form: strings as "u:" and the text ("" absent).
std::string QpdfForm(const std::string& written) {
  if (written == "null") return "";
  return written;
}

// Reads the same facts through the library under test and writes them in the forms FromQpdf uses,
// keyed by object number with generation 0, so that the two maps can be compared key by key.
std::map<std::string, Reading> FromCore(QVX_PDFDoc doc) {
  std::map<std::string, Reading> fields;
  for (const QVX_Field& field : Fields(doc)) {
    QVX_UInt32 number = 0;
    QVX_ObjGetObjNum(Dict(field), &number);
    Reading& r = fields[std::to_string(number) + " 0 R"];
    r.name = Name(field);
    r.type = std::to_string(Type(field));
    // The index is the core's flag number, the entry the one-based bit of /Ff. Flag 3 has bit 17,
    // so it adds 1 << 16 = 65536. Bit 26 stands under two flag numbers, 6 and 13; since the bits
    // are combined with OR, having both set counts it once.
    static const int kBits[] = {1, 2, 3, 17, 16, 15, 26, 13, 14, 21, 23, 24, 25, 26, 18, 19, 20, 22, 27};
    for (int i = 0; i < 19; ++i)
      if (Flag(field, i)) r.flags |= 1ll << (kBits[i] - 1);
    r.value = Value(field);
    r.def = DefaultValue(field);
    std::string choices = "[";
    // Builds the text Str makes of an array. A length above 1 means that something already follows
    // the opening bracket, so a comma goes first.
    for (const std::string& option : Options(field)) choices += (choices.size() > 1 ? "," : "") + option;
    r.choices = choices + "]";
    QVX_FieldGetJustification(&field, &r.quadding);
    for (QVX_Obj widget : Widgets(field)) r.states.push_back(NameAt(widget, "AS"));
    std::sort(r.states.begin(), r.states.end());
  }
  return fields;
}

// A file counts as a form when qpdf's output holds at least one "fullname" key, which it writes
// for a field. The exit status isn't looked at here; FromQpdf checks it when the file is read for
// the comparison.
std::vector<std::string> CorpusForms() {
  std::vector<std::string> forms;
  for (const std::string& file : doctest::CorpusFiles()) {
    const Run run = Command("qpdf --json --json-key=acroform '" + file + "'");
    if (run.out.find("\"fullname\"") != std::string::npos) forms.push_back(file);
  }
  return forms;
}

TEST(FieldCorpus, EveryFormReadsAsQpdfReadsIt) {
  ASSERT_TRUE(HaveTool("qpdf"));
  const std::vector<std::string> forms = CorpusForms();
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  // Without a lower bound, a filter that matched nothing would leave the loop below empty and the
  // test would pass without comparing anything.
  EXPECT_GE(forms.size(), 4u);
  for (const std::string& path : forms) {
    SCOPED_TRACE(path);
    QVX_PDFDoc raw = nullptr;
    ASSERT_OK(QVX_PDFDocCreateFromUFilePath(Text(path), &raw));
    Doc doc(raw);
    const auto theirs = FromQpdf(path);
    const auto ours = FromCore(doc);
    // Equal sizes, together with each of qpdf's keys being found below, prove that both sides have
    // the same set of fields, with none extra on either side.
    ASSERT_EQ(ours.size(), theirs.size());
    for (const auto& [key, t] : theirs) {
      SCOPED_TRACE(key + " " + t.name);
      auto found = ours.find(key);
      // This has to be fatal, because the next line dereferences the iterator.
      ASSERT_NE(found, ours.end());
      const Reading& o = found->second;
      EXPECT_EQ(o.name, t.name);
      EXPECT_EQ(o.type, t.type);
      EXPECT_EQ(o.flags, t.flags);
      EXPECT_EQ(o.value, t.value);
      EXPECT_EQ(o.def, t.def);
      EXPECT_EQ(o.choices, t.choices);
      EXPECT_EQ(o.quadding, t.quadding);
      EXPECT_EQ(o.states, t.states);
    }
  }
}

}  // namespace
}  // namespace fieldtest

namespace fieldtest {
namespace {

// The values a form holds as qpdf's library reads them: text strings as
// UTF-8, names without "/", an array as its first element.
std::map<std::string, std::string> QpdfValues(const std::string& path) {
  std::map<std::string, std::string> values;
  QPDF pdf;
  // processFile throws when the file can't be read, which ends the calling test as a failure.
  pdf.processFile(path.c_str());
  QPDFAcroFormDocumentHelper form(pdf);
  for (QPDFFormFieldObjectHelper& field : form.getFormFields()) {
    // The lookup climbs /Parent, so a value held by a parent is found for a field that has no /V
    // itself.
    QPDFObjectHandle v = field.getInheritableFieldValue("/V");
    // pdftk fills choices as arrays of one text.
    if (v.isArray() && v.getArrayNItems() > 0) v = v.getArrayItem(0);
    // A value that is neither a string nor a name leaves the text empty, so an unset field and a
    // field with a value of another kind read alike.
    std::string text;
    if (v.isString()) text = v.getUTF8Value();
    if (v.isName()) text = v.getName().substr(1);
    values[field.getFullyQualifiedName()] = text;
  }
  return values;
}

// What `pdftk dump_data_fields_utf8` says of each field's value.
std::map<std::string, std::string> PdftkValues(const std::string& path) {
  // Walks the dump line by line. A FieldName line opens a record with an empty value, and a
  // FieldValue line fills the record opened last, so the name has to come before its value. A
  // field without a FieldValue line stays "".
  std::map<std::string, std::string> values;
  const Run run = Command("pdftk '" + path + "' dump_data_fields_utf8");
  EXPECT_EQ(run.status, 0) << path;
  std::string name;
  std::size_t at = 0;
  while (at < run.out.size()) {
    std::size_t end = run.out.find('\n', at);
    // The last line may have no newline. Then end is the size of the output, the next start lies
    // past it, and the loop ends.
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(at, end - at);
    at = end + 1;
    // rfind with position 0 tests the prefix only. The colon and the space belong to it, so a
    // "FieldNameAlt: " line isn't taken for a name. The prefix has 11 characters, the one for
    // values 12, and these are the offsets cut below.
    if (line.rfind("FieldName: ", 0) == 0) {
      name = line.substr(11);
      values[name] = "";
    } else if (line.rfind("FieldValue: ", 0) == 0) {
      values[name] = line.substr(12);
    }
  }
  return values;
}

std::string Quack() {
  return doctest::CorpusDir() + "/qpdf__qtest__qpdf__appearances-quack.pdf";
}

// The values the fill gives, by full name (all others stay as they were).
const std::map<std::string, std::string> kFilled = {
    {"text", "filled \xC3\xBCn\xC3\xAF" "code"}, {"checkbox1", "Yes"}, {"checkbox2", "Off"}, {"r1", "3"},
    {"list1", "five"}, {"combolist1", "two"}, {"drop1", "ten"}, {"text2", "x & <y>"}};

// Sets each entry of kFilled through the core. The checks aren't fatal, so one refused field
// doesn't hide the others, and the trace names the field at fault.
void Fill(QVX_PDFDoc doc) {
  for (const auto& [name, value] : kFilled) {
    SCOPED_TRACE(name);
    QVX_Field field = Get(doc, name);
    std::string error;
    EXPECT_GE(SetText(field, value, &error), 1) << error;
  }
}

// Compares the fields of kFilled and ignores any others in the map. The fatal check on a missing
// name leaves this function only; the calling test goes on.
void ExpectFilled(const std::map<std::string, std::string>& values, const char* who) {
  SCOPED_TRACE(who);
  for (const auto& [name, value] : kFilled) {
    auto found = values.find(name);
    ASSERT_NE(found, values.end()) << name;
    EXPECT_EQ(found->second, value) << name;
  }
}

class FilledForm : public ::testing::Test {
 protected:
  // Skipping or failing fatally in SetUp keeps the test body from running, so the tests can count
  // on the corpus and both tools. The corpus is looked at first: without it the tests are skipped
  // even where a tool is missing.
  void SetUp() override {
    if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(HaveTool("pdftk")) << "pdftk (Debian's pdftk-java) is installed by scripts/setup";
    ASSERT_TRUE(HaveTool("qpdf"));
  }
  QVX_PDFDoc OpenQuack() {
    QVX_PDFDoc raw = nullptr;
    // The fatal macros return without a value and so can't be used in a function that returns the
    // handle.
    EXPECT_OK(QVX_PDFDocCreateFromUFilePath(Text(Quack()), &raw));
    return raw;
  }
};

TEST_F(FilledForm, ReadsBackTheSameThroughQpdfAndPdftk) {
  Doc doc(OpenQuack());
  Fill(doc);
  const std::string saved = TempPath("filled.pdf");
  ASSERT_OK(QVX_PDFDocSave(doc, Text(saved), 0));
  // Status 0 alone is accepted here, where FromQpdf also takes 3: a file saved by the core must
  // not even cause a warning.
  EXPECT_EQ(Command("qpdf --check '" + saved + "'").status, 0);
  ExpectFilled(QpdfValues(saved), "qpdf");
  ExpectFilled(PdftkValues(saved), "pdftk");
  // The check boxes and radios show the state of their value.
  QVX_PDFDoc raw = nullptr;
  ASSERT_OK(QVX_PDFDocCreateFromUFilePath(Text(saved), &raw));
  Doc again(raw);
  std::vector<std::string> states;
  for (QVX_Obj widget : Widgets(Get(again, "r1"))) states.push_back(NameAt(widget, "AS"));
  // r1 has three widgets and its value is "3". Only the widget that has this state shows it, and
  // the other two must be switched off.
  EXPECT_EQ(states, (std::vector<std::string>{"Off", "Off", "3"}));
  EXPECT_EQ(NameAt(Widgets(Get(again, "checkbox1")).front(), "AS"), "Yes");
}

TEST_F(FilledForm, AnFdfAndAnXfdfWrittenHereFillItThroughPdftk) {
  Doc doc(OpenQuack());
  Fill(doc);
  QVX_FDFDoc raw = nullptr;
  ASSERT_OK(QVX_PDFDocFDFExtract(doc, 0, &raw));
  Fdf fdf(raw);
  const std::string fdf_path = TempPath("data.fdf"), xfdf_path = TempPath("data.xfdf");
  ASSERT_OK(QVX_FDFDocSave(fdf, Text(fdf_path)));
  ASSERT_OK(QVX_FDFDocSaveAsXFDF(fdf, Text(xfdf_path)));
  // The result 0 means that the header stands at the very start of the file.
  EXPECT_EQ(ReadFile(fdf_path).rfind("%FDF-1.2", 0), 0u);
  for (const std::string& data : {fdf_path, xfdf_path}) {
    SCOPED_TRACE(data);
    const std::string out = TempPath("pdftk-filled.pdf");
    // pdftk fills the untouched corpus file, so the values found in the output can only come from
    // the data file.
    ASSERT_EQ(Command("pdftk '" + Quack() + "' fill_form '" + data + "' output '" + out + "'").status, 0);
    ExpectFilled(QpdfValues(out), "qpdf");
    ExpectFilled(PdftkValues(out), "pdftk");
  }
}

TEST_F(FilledForm, PdftksFdfOpensAndMergesHere) {
  // pdftk's FDF of a form filled here, merged into the form as it was.
  Doc filled(OpenQuack());
  Fill(filled);
  const std::string saved = TempPath("for-pdftk.pdf"), fdf_path = TempPath("pdftk.fdf");
  ASSERT_OK(QVX_PDFDocSave(filled, Text(saved), 0));
  ASSERT_EQ(Command("pdftk '" + saved + "' generate_fdf output '" + fdf_path + "'").status, 0);
  QVX_FDFDoc raw = nullptr;
  ASSERT_OK(QVX_FDFDocCreateFromUFilePath(Text(fdf_path), &raw));
  Fdf fdf(raw);
  // No cross-reference section is normal for an FDF file: no repair.
  QVX_Bool repaired = 1;
  ASSERT_OK(QVX_SDFDocHasRepairedXRef(reinterpret_cast<QVX_SDFDoc>(fdf.handle), &repaired));
  EXPECT_FALSE(repaired);
  // A second, unfilled copy of the form: the values read from it below must have come through the
  // FDF.
  Doc doc(OpenQuack());
  ASSERT_OK(QVX_PDFDocFDFMerge(doc, fdf));
  std::map<std::string, std::string> values;
  for (const QVX_Field& field : Fields(doc)) values[Name(field)] = ValueString(field);
  ExpectFilled(values, "merged here");
  const std::string merged = TempPath("merged.pdf");
  ASSERT_OK(QVX_PDFDocSave(doc, Text(merged), 0));
  ExpectFilled(PdftkValues(merged), "pdftk");
}

}  // namespace
}  // namespace fieldtest

namespace fieldtest {
namespace {

// A signature field merged with its widget on the first page.
QVX_Field SignatureField(QVX_PDFDoc doc) {
  QVX_Field field{nullptr, nullptr};
  EXPECT_OK(QVX_PDFDocFieldCreate(doc, Text("Signature1"), 5, nullptr, nullptr, &field));
  QVX_Obj dict = Dict(field), value = nullptr, page = nullptr, annots = nullptr;
  QVX_ObjPutName(dict, "Subtype", "Widget", &value);
  QVX_ObjPutRect(dict, "Rect", 0, 0, 0, 0, &value);
  QVX_ObjPutNumber(dict, "F", 132, &value);
  QVX_PageGetSDFObj(pagetest::PageAt(doc, 1), &page);
  QVX_ObjPut(dict, "P", page, &value);
  // A new array is put in place, which suits the blank page made by OnePage, as it has no
  // annotations to keep.
  QVX_ObjPutArray(page, "Annots", &annots);
  QVX_ObjPushBack(annots, dict, &value);
  return field;
}

QVX_PDFDoc OnePage() {
  QVX_PDFDoc doc = pagetest::New();
  QVX_Page page = nullptr;
  QVX_rect box{0, 0, 612, 792, nullptr};
  EXPECT_OK(QVX_PDFDocPageCreate(doc, &box, &page));
  // Creating a page doesn't place it in the document. Only after this call is there a page 1 for
  // SignatureField to find.
  EXPECT_OK(QVX_PDFDocPagePushBack(doc, page));
  return doc;
}

class FieldSigning : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HaveTool("openssl"));
    ASSERT_TRUE(HaveTool("pdfsig")) << "poppler-utils is installed by scripts/setup";
    key_ = TempPath("id.p12");
    // The shell command changes into this directory and writes id.p12 there by name, so the name
    // given to TempPath above and the one in the command have to agree.
    const std::string dir = key_.substr(0, key_.rfind('/'));
    // A throwaway key and its certificate, made by the openssl command.
    ASSERT_EQ(Command("(cd '" + dir + "' && openssl req -x509 -newkey rsa:2048 -keyout key.pem -out cert.pem -days 2 "
                      "-nodes -subj '/CN=Velmora Test' && openssl pkcs12 -export -inkey key.pem -in cert.pem "
                      "-out id.p12 -passout pass:secret) 2>/dev/null").status,
              0);
  }
  // Path of the PKCS#12 file with key and certificate. It is set anew by SetUp for each test, and
  // opens with the password used in the export command.
  std::string key_;
};

TEST_F(FieldSigning, TheNextSaveSignsThroughTheStandardHandler) {
  Doc doc(OnePage());
  QVX_Field field = SignatureField(doc);
  QVX_SignatureHandlerId id = 0;
  ASSERT_OK(QVX_PDFDocAddStdSignatureHandlerFromFile(doc, Text(key_), Text("secret"), &id));
  QVX_Obj sig = nullptr;
  ASSERT_OK(QVX_FieldUseSignatureHandler(&field, id, &sig));
  EXPECT_EQ(NameAt(sig, "Type"), "Sig");
  EXPECT_EQ(NameAt(sig, "Filter"), "Adobe.PPKLite");
  EXPECT_EQ(NameAt(sig, "SubFilter"), "adbe.pkcs7.detached");
  // The dictionary handed back is the field's own /V, not a copy. The signature itself is made
  // later, by the save.
  EXPECT_EQ(Key(Dict(field), "V"), sig);
  const std::string path = TempPath("signed.pdf");
  ASSERT_OK(QVX_PDFDocSave(doc, Text(path), 0));
  const fieldtest::Run check = Command("pdfsig '" + path + "'");
  EXPECT_NE(check.out.find("Signature Validation: Signature is Valid."), std::string::npos) << check.out;
  // Expected, since the certificate is self-signed. The signature can be valid although its issuer
  // isn't known.
  EXPECT_NE(check.out.find("Certificate issuer isn't Trusted"), std::string::npos) << check.out;
  // pdfsig says this when the signed ranges reach the end of the file. The same text must be gone
  // after the update below, which adds bytes behind them.
  EXPECT_NE(check.out.find("Total document signed"), std::string::npos) << check.out;
  EXPECT_EQ(Command("qpdf --check '" + path + "'").status, 0);
  // Signed once: an update after it leaves the signature as it was.
  QVX_PDFDoc raw = nullptr;
  ASSERT_OK(QVX_PDFDocCreateFromUFilePath(Text(path), &raw));
  Doc again(raw);
  // -1, the result for a refused value, is accepted too. What counts is that the try does no harm
  // to the signature checked below.
  ASSERT_GE(SetText(Get(again, "Signature1"), "x"), -1);
  QVX_Field other{nullptr, nullptr};
  ASSERT_OK(QVX_PDFDocFieldCreateFromStrings(again, Text("note"), 3, Text("later"), Text(""), &other));
  const std::string updated = TempPath("updated.pdf");
  ASSERT_OK(QVX_PDFDocSave(again, Text(updated), 1));
  const fieldtest::Run after = Command("pdfsig '" + updated + "'");
  EXPECT_NE(after.out.find("Signature Validation: Signature is Valid."), std::string::npos) << after.out;
  EXPECT_EQ(after.out.find("Total document signed"), std::string::npos) << after.out;
}

// A handler of callbacks that keeps what it is given.
struct Kept {
  // All bytes passed to Append since the last Reset, in the order of the calls.
  std::string appended;
  static QVX_exception_ Name(QVX_UString* result, void*) {
    return QVX_UStringCreateFromCharString("Test.Handler", -1, e_qvx_utf8, result);
  }
  // Adds to what is there, so the data may come in several pieces.
  static QVX_exception_ Append(QVX_signaturedata bytes, void* data) {
    static_cast<Kept*>(data)->appended.append(reinterpret_cast<const char*>(bytes.data), bytes.length);
    return nullptr;
  }
  // Drops what an earlier pass left, so that the comparison in the test sees the bytes of one
  // signing only.
  static QVX_exception_ Reset(QVX_Bool* result, void* data) {
    static_cast<Kept*>(data)->appended.clear();
    *result = 1;
    return nullptr;
  }
  static QVX_exception_ Create(QVX_signaturedata* result, void*) {
    // Static, because the result carries a pointer and a length, and the bytes have to outlive
    // this call.
    static const unsigned char signature[] = {0xDE, 0xAD, 0xBE, 0xEF};
    *result = {signature, sizeof signature};
    return nullptr;
  }
};

TEST_F(FieldSigning, AHandlerSignsTheFileOutsideItsContents) {
  Doc doc(OnePage());
  QVX_Field field = SignatureField(doc);
  Kept kept;
  QVX_SignatureHandler handler = nullptr;
  // The address of kept comes back to the callbacks as their data argument, so kept must live
  // until the save below is done.
  ASSERT_OK(QVX_SignatureHandlerCreate(&Kept::Name, &Kept::Append, &Kept::Reset, &Kept::Create, nullptr, &kept,
                                       &handler));
  QVX_SignatureHandlerId id = 0;
  ASSERT_OK(QVX_PDFDocAddSignatureHandler(doc, handler, &id));
  QVX_Obj sig = nullptr;
  ASSERT_OK(QVX_FieldUseSignatureHandler(&field, id, &sig));
  EXPECT_EQ(NameAt(sig, "Filter"), "Test.Handler");
  const char* bytes = nullptr;
  QVX_Size size = 0;
  ASSERT_OK(QVX_PDFDocSaveMemoryBuffer(doc, 0, reinterpret_cast<const QVX_UChar**>(&bytes), &size));
  const std::string file(bytes, size);
  // "/Contents <" has 11 characters, so adding 10 lands on the "<" itself. Both open and shut
  // point at the brackets, not at the hex digits between them.
  const std::size_t open = file.find("/Contents <") + 10, shut = file.find('>', open);
  // The handler must get everything before "<" and everything after ">". The brackets are left out
  // together with the digits.
  EXPECT_EQ(kept.appended, file.substr(0, open) + file.substr(shut + 1));
  EXPECT_EQ(file.substr(open, 9), "<DEADBEEF");
  // Two pairs of offset and length. With open 100, shut 200 and size 500 this is [0 100 201 299],
  // and 201 + 299 reaches the end of the file.
  EXPECT_NE(file.find("/ByteRange [0 " + std::to_string(open) + " " + std::to_string(shut + 1) + " " +
                      std::to_string(size - shut - 1)),
            std::string::npos);
  // Refused: another kind of field, a handler the document does not know.
  QVX_Field text{nullptr, nullptr};
  ASSERT_OK(QVX_PDFDocFieldCreate(doc, Text("t"), 3, nullptr, nullptr, &text));
  EXPECT_NE(Message(QVX_FieldUseSignatureHandler(&text, id, &sig)).find("is no signature field"), std::string::npos);
  EXPECT_NE(Message(QVX_FieldUseSignatureHandler(&field, id + 1000, &sig)).find("has no signature handler"),
            std::string::npos);
}

}  // namespace
}  // namespace fieldtest
