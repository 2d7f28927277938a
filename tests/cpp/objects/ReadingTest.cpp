// Reading a dictionary of a file: a value that reads as null is an absent key,
// as qpdf has it, and what the dictionary refers to is not read with it.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Document.h"
#include "DocumentSupport.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;

namespace {

// A file of numbered objects with a classic cross-reference table. An object
// given as "" has no bytes in the file, yet the table lists it at `bad`; an
// entry of `moved` is listed at the offset of object 5 instead of its own.
std::string File(const std::vector<std::string>& objects, const std::string& trailer, unsigned moved = 0) {
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets(objects.size() + 1, 0);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].empty()) continue;
    offsets[i + 1] = out.size();
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t bad = 9;  // inside the header's line: no object there
  if (moved) offsets[moved] = offsets[5];
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t n = 1; n <= objects.size(); ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n] ? offsets[n] : bad);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + trailer + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// The same objects written by qpdf into object streams.
std::string InObjectStreams(const std::string& bytes) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.processMemoryFile("fixture", bytes.data(), bytes.size());
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.setPreserveUnreferencedObjects(true);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// The keys of the dictionary that holds /Probe, as qpdf has them: its
// getKeys leaves out what reads as null. The dictionary is found by the key.
std::set<std::string> QpdfKeys(const std::string& bytes, int* number) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  pdf.processMemoryFile("fixture", bytes.data(), bytes.size());
  for (QPDFObjectHandle obj : pdf.getAllObjects()) {
    if (!obj.isDictionary() || !obj.hasKey("/Probe")) continue;
    *number = obj.getObjectID();
    std::set<std::string> keys;
    for (const std::string& key : obj.getKeys()) keys.insert(key.substr(1));
    return keys;
  }
  return {};
}

std::set<std::string> OurKeys(const qvx::Node& dict) {
  std::set<std::string> keys;
  for (const auto& [name, entry] : dict.entries) keys.insert(name);
  return keys;
}

const std::vector<std::string> kObjects = {
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [] /Count 0 >>",
    "<< /Probe true /Missing 99 0 R /NullObject 4 0 R /Dict 5 0 R /String 6 0 R /Array 7 0 R /Name 8 0 R"
    " /Number 9 0 R /OtherGeneration 5 1 R /Moved 10 0 R /Gone 11 0 R /Stream 12 0 R /Direct null"
    " /Inner << /Missing 99 0 R /Dict 5 0 R >> >>",
    "null",
    "<< /A 1 >>",
    "(text)",
    "[1 2]",
    "/N",
    "12",
    "<< /B 2 >>",
    "",
    "<< /Length 3 >>\nstream\nabc\nendstream",
};

}  // namespace

TEST(ReadingTest, AValueThatReadsAsNullIsAnAbsentKeyAsQpdfHasIt) {
  const std::string classic = File(kObjects, "/Root 1 0 R /Info 98 0 R");
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"classic table", classic},
      {"an object listed where another one is", File(kObjects, "/Root 1 0 R /Info 98 0 R", 10)},
      {"object streams", InObjectStreams(classic)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVX_TestReset();
    int number = 0;
    const std::set<std::string> expected = QpdfKeys(c.bytes, &number);
    ASSERT_GT(number, 0);
    ASSERT_TRUE(expected.count("Dict"));
    ASSERT_FALSE(expected.count("Missing"));
    std::string error;
    Doc doc(OpenBytes(c.bytes, &error));
    ASSERT_TRUE(doc.handle) << error;
    QVX_Obj obj = nullptr;
    ASSERT_EQ(Message(QVX_SDFDocGetObj(doc, static_cast<QVX_UInt32>(number), &obj)), "<ok>");
    const qvx::Node& dict = qvx::Visible(qvx::NodeOf(obj));  // read now
    EXPECT_EQ(OurKeys(dict), expected);
    // A direct dictionary inside drops its null values alike.
    ASSERT_TRUE(dict.entries.count("Inner"));
    EXPECT_EQ(OurKeys(*dict.entries.at("Inner").value), (std::set<std::string>{"Dict"}));
    // Reading made no key objects, and read none of the objects referred to.
    qvx::Document& document = qvx::DocumentOf(doc);
    for (const auto& [name, entry] : dict.entries) {
      EXPECT_EQ(entry.key, nullptr) << name;
      if (entry.value->type != qvx::NodeType::Reference) continue;
      const qvx::TableEntry* referred = document.EntryOf(entry.value->ref_number);
      ASSERT_NE(referred, nullptr) << name;
      EXPECT_FALSE(referred->loaded) << name;
    }
    // The trailer's reference to an object the file lacks is no key either.
    QVX_Obj trailer = nullptr, info = reinterpret_cast<QVX_Obj>(1);
    ASSERT_EQ(Message(QVX_SDFDocGetTrailer(doc, &trailer)), "<ok>");
    ASSERT_EQ(Message(QVX_ObjFindObj(trailer, "Info", &info)), "<ok>");
    EXPECT_EQ(info, nullptr);
  }
}
