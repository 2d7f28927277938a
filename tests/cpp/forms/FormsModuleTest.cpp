// The optional-content, structure and PDF/A functions through the module as
// the engine loads it, watched through the core's call log: the order of the
// arguments of the two copies of structure values, the -1 of the shorter
// content-item form, the inputs each PDF/A form hands the core, and the runs
// a request leaves forgotten.
#include <QVX_test.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "Fixture.h"

namespace vlmtest {
namespace {

std::string LogNames() { return QVX_TestLogNames(); }

class Forms : public ModuleTest {
 protected:
  // A document with a structure tree: a P element with two content items on
  // its page.
  void SetUp() override {
    ModuleTest::SetUp();
    doc = ok("new_pdfdoc");
    ok("pdfdoc_pagepushback", {doc, ok("pdfdoc_pagecreate", {doc})});
    page = ok("pdfdoc_getpage", {doc, 1});
    tree = ok("stree_create", {doc});
    element = ok("selement_create", {doc, "P"});
    ok("stree_insert", {tree, element, -1});
    ok("selement_createcontentitem", {element, doc, page});
    ok("selement_createcontentitem", {element, doc, page});
  }
  // The calls a function makes, by name.
  std::string Logged(std::string_view name, std::initializer_list<Arg> args, Value* result = nullptr) {
    QVX_TestLogClear();
    QVX_TestLogEnable(1);
    Value value = ok(name, args);
    QVX_TestLogEnable(0);
    if (result) *result = value;
    return LogNames();
  }
  Value doc, page, tree, element;
};

TEST_F(Forms, AnElementCopyHandsTheCoreItsDestinationFirst) {
  Value copy;
  EXPECT_EQ(Logged("new_selement", {element}, &copy), "QVX_SElementAssign\n");
  // The copy names the element; the source still does (the other order would
  // have copied the new, empty words over it).
  EXPECT_EQ(ok("selement_gettype", {copy}).bytes(), "P");
  EXPECT_EQ(ok("selement_gettype", {element}).bytes(), "P");
  EXPECT_EQ(ok("obj_getobjnum", {ok("selement_getsdfobj", {copy})}).as_long(),
            ok("obj_getobjnum", {ok("selement_getsdfobj", {element})}).as_long());
  // Results by value are copied the same way; the raw words with no call.
  EXPECT_EQ(Logged("stree_getkid", {tree, 0}), "QVX_STreeGetKid\nQVX_SElementAssign\n");
  Value words = ok("selement_mp_elem_get", {element});
  EXPECT_EQ(Logged("new_selement", {words}), "");
  EXPECT_EQ(Logged("selement_mp_elem_set", {copy, words}), "");
  // The default element asks the core about the null object.
  EXPECT_EQ(Logged("new_selement", {}), "QVX_SElementCreate\n");
}

TEST_F(Forms, AContentItemCopyHandsTheCoreItsSourceFirst) {
  Value item = ok("selement_getascontentitem", {element, 1});
  Value copy;
  EXPECT_EQ(Logged("new_contentitem", {item}, &copy), "QVX_ContentItemCopy\n");
  EXPECT_EQ(ok("contentitem_getmcid", {copy}).as_long(), 1);
  EXPECT_EQ(ok("contentitem_getmcid", {item}).as_long(), 1);
  // A content item result goes through the by-value holder: two copies.
  EXPECT_EQ(Logged("selement_getascontentitem", {element, 0}),
            "QVX_SElementGetAsContentItem\nQVX_ContentItemCopy\nQVX_ContentItemCopy\n");
  EXPECT_EQ(Logged("new_contentitem", {ok("contentitem_mp_item_get", {item})}), "");
}

TEST_F(Forms, TheShorterContentItemFormAppends) {
  // Before the first kid with 0; at the end with the three-argument form
  // and with -1 given.
  EXPECT_EQ(Logged("selement_createcontentitem", {element, doc, page, 0}), "QVX_SElementCreateContentItem\n");
  EXPECT_EQ(Logged("selement_createcontentitem", {element, doc, page}), "QVX_SElementCreateContentItem\n");
  ok("selement_createcontentitem", {element, doc, page, -1});
  std::vector<long> mcids;
  const long count = ok("selement_getnumkids", {element}).as_long();
  for (long i = 0; i < count; ++i)
    mcids.push_back(ok("contentitem_getmcid", {ok("selement_getascontentitem", {element, i})}).as_long());
  EXPECT_EQ(mcids, (std::vector<long>{2, 0, 1, 3, 4}));
}

TEST_F(Forms, ResultsThroughTheValueHolderAreCopiedTwice) {
  EXPECT_EQ(Logged("group_create", {doc, "G"}), "QVX_UStringCreateFromCharString\nQVX_OCGCreate\nQVX_OCGCopy\nQVX_OCGCopy\nQVX_UStringDestroy\n");
  EXPECT_EQ(Logged("config_create", {doc, true}), "QVX_OCGConfigCreate\nQVX_OCGConfigCopy\nQVX_OCGConfigCopy\n");
  EXPECT_EQ(Logged("stree_getrolemap", {tree}), "QVX_STreeGetRoleMap\nQVX_RoleMapCopy\nQVX_RoleMapCopy\n");
}

// A file of three defects at least (no /ID, no output intent where its page
// paints in DeviceGray, no XMP: conversion mends all three), two hidden
// annotations, and its encrypted twin (user password "u").
class PdfaForms : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Value d = ok("new_pdfdoc");
    ok("pdfdoc_pagepushback", {d, ok("pdfdoc_pagecreate", {d})});
    Value annots = ok("obj_putarray", {ok("page_getsdfobj", {ok("pdfdoc_getpage", {d, 1})}), "Annots"});
    for (int i = 0; i < 2; ++i) {
      Value a = ok("pdfdoc_createindirectdict", {d});
      ok("obj_putname", {a, "Subtype", "Square"});
      ok("obj_putrect", {a, "Rect", 0.0, 0.0, 9.0, 9.0});
      ok("obj_pushback", {annots, a});
    }
    ok("obj_put", {ok("page_getsdfobj", {ok("pdfdoc_getpage", {d, 1})}), "Contents",
                   ok("pdfdoc_createindirectstream", {d, "0 0 9 9 re f", 12L})});
    bytes = ok("pdfdoc_save", {d, 0}).bytes();
    QPDF pdf;
    pdf.processMemoryFile("plain", bytes.data(), bytes.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setR4EncryptionParametersInsecure("u", "owner", true, true, true, true, true, true,
                                            qpdf_r3p_full, true, true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    encrypted = std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    dir = std::filesystem::temp_directory_path() / ("vlm-pdfa-forms-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "plain.pdf").string();
    locked_path = (dir / "locked.pdf").string();
    std::ofstream(path, std::ios::binary) << bytes;
    std::ofstream(locked_path, std::ios::binary) << encrypted;
  }
  void TearDown() override {
    ModuleTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // The findings of a run: codes, and the objects recorded for each.
  std::string Findings(const Value& run) {
    std::string out;
    const long count = ok("pdfacompliance_geterrorcount", {run}).as_long();
    for (long i = 0; i < count; ++i) {
      const long code = ok("pdfacompliance_geterror", {run, i}).as_long();
      out += (out.empty() ? "" : " ") + std::to_string(code);
      const long objects = ok("pdfacompliance_getrefobjcount", {run, code}).as_long();
      if (objects) out += "x" + std::to_string(objects);
    }
    return out;
  }
  std::string bytes, encrypted, path, locked_path;
  std::filesystem::path dir;
};

TEST_F(PdfaForms, EachFormHandsTheCoreItsInputs) {
  struct Row {
    const char* name;
    std::vector<Arg> args;
    const char* call;
    bool secret;
    const char* findings;
    bool converted;
  };
  const long size = static_cast<long>(bytes.size());
  const long locked_size = static_cast<long>(encrypted.size());
  const long hidden = 5321;
  const std::vector<Row> rows = {
      {"2: file", {false, path}, "QVX_PDFAComplianceCreateFromFile", false, "131 221x1 5321x2 721x1 10", false},
      {"3: file, password", {false, locked_path, "u"}, "QVX_PDFAComplianceCreateFromFile", true, "132x1 221x1 5321x2 721x1 10", false},
      {"4: buffer, size", {false, bytes, size}, "QVX_PDFAComplianceCreateFromBuffer", false, "131 221x1 5321x2 721x1 10", false},
      {"5: file, level 2B", {false, path, "", 4}, "QVX_PDFAComplianceCreateFromFile", true, "131 221x1 5321x2 5331x2 721x1 10", false},
      {"6: buffer, password", {false, encrypted, locked_size, "u"}, "QVX_PDFAComplianceCreateFromBuffer", true, "132x1 221x1 5321x2 721x1 10", false},
      {"7: file, code, count 0", {false, path, "", 2, hidden}, "QVX_PDFAComplianceCreateFromFile", true, "131 221x1 5321x2 721x1 10", false},
      {"8: buffer, level 1A", {false, bytes, size, "", 1}, "QVX_PDFAComplianceCreateFromBuffer", true, "131 221x1 5321x2 721x1 81x1 10", false},
      {"9: file, count 1", {false, path, "", 2, hidden, 1}, "QVX_PDFAComplianceCreateFromFile", true, "131 221x1 721x1 10", false},
      {"10: buffer, code, count 0", {false, bytes, size, "", 2, hidden}, "QVX_PDFAComplianceCreateFromBuffer", true, "131 221x1 5321x2 721x1 10", false},
      {"11: file, one object", {false, path, "", 2, hidden, 0, 1}, "QVX_PDFAComplianceCreateFromFile", true, "131 221x1 5321x1 721x1 10", false},
      {"12: buffer, count 1", {false, bytes, size, "", 2, hidden, 1}, "QVX_PDFAComplianceCreateFromBuffer", true, "131 221x1 721x1 10", false},
      {"13: file, first stop", {true, path, "", 2, 131, 1, 10, true}, "QVX_PDFAComplianceCreateFromFile", true, "5321x2", true},
      {"14: buffer, no objects", {false, bytes, size, "", 2, 131, 1, 0}, "QVX_PDFAComplianceCreateFromBuffer", true, "221 5321 721 10", false},
      {"15: buffer, first stop", {true, bytes, size, "", 2, 10, 1, 10, true}, "QVX_PDFAComplianceCreateFromBuffer", true, "5321x2", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QVX_TestLogClear();
    QVX_TestLogEnable(1);
    CallResult r = host().call("new_pdfacompliance", row.args);
    QVX_TestLogEnable(0);
    ASSERT_TRUE(r.returned()) << r.fatal << r.exception_message();
    // One creating call (the file forms make the path's string first).
    int at = -1, creating = 0;
    for (int i = 0; i < QVX_TestLogCount(); ++i)
      if (std::string(QVX_TestLogName(i)).rfind("QVX_PDFAComplianceCreate", 0) == 0) at = i, ++creating;
    ASSERT_EQ(creating, 1);
    EXPECT_EQ(QVX_TestLogName(at), std::string(row.call));
    EXPECT_EQ(QVX_TestLogSecret(at) != 0, row.secret);
    EXPECT_EQ(QVX_TestLogTextCount(at), 0);  // neither the password nor the bytes reach the log
    EXPECT_EQ(Findings(r.value), row.findings);
    // Converted runs save another document; the others give their input back.
    const std::string saved = ok("pdfacompliance_saveas", {r.value}).bytes();
    const bool converted = row.converted;
    const std::string& input = std::string(row.name).find("password") != std::string::npos ? encrypted : bytes;
    EXPECT_EQ(saved == input, !converted);
  }
  // Without the password the encrypted one is no run at all.
  EXPECT_EQ(thrown("new_pdfacompliance", {false, locked_path}).first,
            "QVX_PDFAComplianceCreateFromFile: the document needs a password");
  EXPECT_EQ(thrown("new_pdfacompliance", {false, encrypted, locked_size, "x"}).first,
            "QVX_PDFAComplianceCreateFromBuffer: the password does not open the document");
  // The binding refuses what must not reach the core, which logs nothing.
  QVX_TestLogClear();
  QVX_TestLogEnable(1);
  EXPECT_EQ(thrown("new_pdfacompliance", {false, bytes, size + 1}).second, -3);
  EXPECT_EQ(thrown("new_pdfacompliance", {false, bytes, size, "", 2, 131, 2}).second, -3);
  EXPECT_EQ(thrown("new_pdfacompliance", {false, bytes, -1L}).first,
            "size 18446744073709551615 is outside the string's " + std::to_string(size) + " bytes");
  QVX_TestLogEnable(0);
  EXPECT_EQ(LogNames(), "");
}

TEST_F(PdfaForms, RunsForgottenByTheirObjectsGoWithTheRequest) {
  const long long before = QVX_TestLiveHandles("PDFACompliance");
  Value a = ok("new_pdfacompliance", {false, path});
  Value b = ok("new_pdfacompliance", {false, path});
  ok("pdfacompliance_mp_pdfac_set", {a, ok("pdfacompliance_mp_pdfac_get", {b})});
  a = Value();
  b = Value();
  // b's run went with b (and a's release of it was an ignored error); a's
  // own run is forgotten, and kept while the request runs.
  EXPECT_EQ(QVX_TestLiveHandles("PDFACompliance"), before + 1);
  host().end();
  EXPECT_EQ(QVX_TestLiveHandles("PDFACompliance"), before);
  host().begin();
}

}  // namespace
}  // namespace vlmtest
