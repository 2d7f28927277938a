// PDF/A in the core through its flat calls: the fixtures' good files list
// only the code that says not every rule was checked, each one-defect
// variant adds its code and object, a Debian tool confirms each defect and
// good property, and a conversion leaves only what cannot be changed
// without changing the pages (the files it writes pass qpdf --check).
// Bad input (truncated and garbage files, entity bombs, outside DTDs) gets a
// stated answer or an error.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "FormsSupport.h"
#include "PdfaFixtures.h"

using namespace formstest;
using namespace pdfafixtures;

namespace {

struct Found {
  std::string error;  // the creating call's message, "" when it made a run
  std::vector<std::pair<int, std::vector<int>>> codes;
  std::string saved;
  std::string Codes() const {
    std::string out;
    for (const auto& [code, objects] : codes) {
      out += (out.empty() ? "" : " ") + std::to_string(code);
      if (!objects.empty()) {
        out += "(";
        for (std::size_t i = 0; i < objects.size(); ++i) out += (i ? "," : "") + std::to_string(objects[i]);
        out += ")";
      }
    }
    return out;
  }
};

int LevelNumber(const std::string& level) {
  static const char* const names[] = {"1A", "1B", "2A", "2B", "2U", "3A", "3B", "3U"};
  for (int i = 0; i < 8; ++i)
    if (level == names[i]) return i + 1;
  return 0;
}

Found RunOn(const std::string& bytes, const std::string& level, bool convert, const char* password = nullptr) {
  Found found;
  QVX_PDFACompliance run = nullptr;
  QVX_exception_ e = QVX_PDFAComplianceCreateFromBuffer(convert, bytes.data(), static_cast<QVX_UInt32>(bytes.size()),
                                                        password, LevelNumber(level), nullptr, 0, 100, 0, &run);
  if (e) {
    found.error = QVX_GetMessage(e);
    return found;
  }
  int count = 0;
  EXPECT_OK(QVX_PDFAComplianceGetErrorCount(run, &count));
  for (int i = 0; i < count; ++i) {
    int code = 0, objects = 0;
    EXPECT_OK(QVX_PDFAComplianceGetError(run, static_cast<QVX_UInt32>(i), &code));
    EXPECT_OK(QVX_PDFAComplianceGetRefObjCount(run, code, &objects));
    std::vector<int> numbers;
    for (int j = 0; j < objects; ++j) {
      int number = 0;
      EXPECT_OK(QVX_PDFAComplianceGetRefObj(run, code, static_cast<QVX_UInt32>(j), &number));
      numbers.push_back(number);
    }
    found.codes.emplace_back(code, numbers);
  }
  const char* data = nullptr;
  QVX_Size length = 0;
  EXPECT_OK(QVX_PDFAComplianceSaveAsFromBuffer(run, &data, &length, 0));
  found.saved.assign(data, length);
  EXPECT_OK(QVX_PDFAComplianceDestroy(run));
  return found;
}

// The good 1B file encrypted by qpdf (the empty user password opens it), and
// the number of its encryption dictionary.
std::string Encrypted(unsigned* encrypt_object) {
  const std::string good = Good("1B").Bytes();
  QPDF pdf;
  pdf.processMemoryFile("good", good.data(), good.size());
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setR4EncryptionParametersInsecure("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true, true);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  std::string bytes(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  QPDF again;
  again.processMemoryFile("encrypted", bytes.data(), bytes.size());
  *encrypt_object = static_cast<unsigned>(again.getTrailer().getKey("/Encrypt").getObjectID());
  return bytes;
}

// A Debian tool's word on a file: the command with {} for the path, and the
// text its output holds ("!" first: must not hold). Gives "" when it
// confirms, else what it said; skips (saying so) when the tool is absent.
std::string Confirm(const std::string& command, const std::string& confirms, const std::string& path) {
  const std::string tool = command.substr(0, command.find(' '));
  if (!Have(tool)) {
    std::printf("  (skipped: %s is not installed)\n", tool.c_str());
    return "";
  }
  for (const char* other : {"xmllint", "ftdump", "transicc", "pdffonts"})
    if (command.find(other) != std::string::npos && !Have(other)) {
      std::printf("  (skipped: %s is not installed)\n", other);
      return "";
    }
  std::string line = command;
  for (std::size_t at; (at = line.find("{}")) != std::string::npos;) line.replace(at, 2, "'" + path + "'");
  std::string output;
  Run(line, &output);
  const bool absent = !confirms.empty() && confirms[0] == '!';
  const std::string text = absent ? confirms.substr(1) : confirms;
  // Runs of white space count as one space.
  auto squeezed = [](const std::string& in) {
    std::string out;
    for (char c : in) {
      const bool space = c == ' ' || c == '\n' || c == '\t';
      if (space && (out.empty() || out.back() == ' ')) continue;
      out += space ? ' ' : c;
    }
    return out;
  };
  const bool holds = squeezed(output).find(squeezed(text)) != std::string::npos;
  return holds != absent ? "" : line + " said: " + output;
}

// What a run lists for a variant: its code and object (none for code 0),
// then the code that nothing is confirmed.
std::string Listed(const Defect& d, unsigned object) {
  if (d.code == 0) return "10";
  return std::to_string(d.code) + (object ? "(" + std::to_string(object) + ")" : std::string()) + " 10";
}

}  // namespace

TEST(PdfaFixtures, GoodFilesListOnlyTheCodeThatNothingIsConfirmed) {
  for (const char* level : {"1B", "1A", "2B"}) {
    SCOPED_TRACE(level);
    const std::string bytes = Good(level).Bytes();
    const std::string path = ScratchFile(std::string("good-") + level + ".pdf", bytes);
    EXPECT_EQ(RunOn(bytes, level, false).Codes(), "10");
    EXPECT_EQ(RunOn(bytes, level, true).Codes(), "10");
    // What the tools say of its good properties.
    EXPECT_EQ(Confirm("qpdf --check {}", "No syntax or stream encoding errors", path), "");
    EXPECT_EQ(Confirm("pdffonts {}", "Type 3 Custom yes no yes", path), "");
    EXPECT_EQ(Confirm("pdfinfo -meta {} | xmllint --noout - && echo well-formed", "well-formed", path), "");
    EXPECT_EQ(Confirm("qpdf --show-object=8 {}", "/S /GTS_PDFA1", path), "");
    EXPECT_EQ(Confirm("qpdf --show-object=trailer {}", "/ID", path), "");
    if (std::string(level) == "1A") {
      EXPECT_EQ(Confirm("pdfinfo {}", "Tagged: yes", path), "");
    }
  }
}

TEST(PdfaFixtures, EachDefectIsFoundWithItsObjectAndATool) {
  for (const Defect& d : Defects()) {
    SCOPED_TRACE(d.name);
    std::printf("%s (%s): %d\n", d.name, d.level, d.code);
    unsigned object = 0;
    std::string bytes;
    if (d.change) {
      Pdf pdf = Good(d.level);
      object = d.change(pdf);
      bytes = pdf.Bytes();
    } else {
      bytes = Encrypted(&object);
    }
    const std::string expected = Listed(d, object);
    const Found found = RunOn(bytes, d.level, false);
    EXPECT_EQ(found.error, "");
    EXPECT_EQ(found.Codes(), expected);
    EXPECT_EQ(found.saved, bytes);  // unconverted, the bytes as given
    const std::string path = ScratchFile("defect.pdf", bytes);
    EXPECT_EQ(Confirm(d.tool, d.confirms, path), "");
  }
}

TEST(PdfaFixtures, ConversionLeavesWhatCannotBeChangedWithoutChangingThePages) {
  for (const Defect& d : Defects()) {
    SCOPED_TRACE(d.name);
    unsigned object = 0;
    std::string bytes;
    if (d.change) {
      Pdf pdf = Good(d.level);
      object = d.change(pdf);
      bytes = pdf.Bytes();
    } else {
      bytes = Encrypted(&object);
    }
    const Found converted = RunOn(bytes, d.level, true);
    ASSERT_EQ(converted.error, "");
    const std::string left = d.fixable ? "10" : Listed(d, object);
    EXPECT_EQ(converted.Codes(), left);
    // The converted document reads the same way again, and qpdf finds it sound.
    EXPECT_EQ(RunOn(converted.saved, d.level, false).Codes(), left);
    const std::string path = ScratchFile("converted.pdf", converted.saved);
    if (Have("qpdf")) {
      std::string output;
      EXPECT_EQ(formstest::Run("qpdf --check '" + path + "'", &output), 0) << output;
    }
  }
}

// Where content paints in a device space and no output intent has a
// profile, the conversion adds a PDF/A output intent with lcms2's sRGB
// profile (version 2.1, a monitor's, RGB data), which transicc reads; in
// the converted file qpdf finds it, and at every level the run lists only
// the code that nothing is confirmed.
TEST(PdfaFixtures, ConversionAddsAnSrgbOutputIntentWhereDeviceColourNeedsOne) {
  for (const char* level : {"1B", "2B"}) {
    SCOPED_TRACE(level);
    Pdf pdf = Good(level);
    std::string& catalog = pdf.Object(1);
    catalog.erase(catalog.find(" /OutputIntents [8 0 R]"), 23);
    pdf.Object(4) = Stream("", "1 0 0 rg 0 0 10 10 re f BT /F1 24 Tf 50 100 Td (A) Tj ET");
    const std::string bytes = pdf.Bytes();
    EXPECT_EQ(RunOn(bytes, level, false).Codes(), "221(1) 10");
    const Found converted = RunOn(bytes, level, true);
    ASSERT_EQ(converted.error, "");
    EXPECT_EQ(converted.Codes(), "10");
    QPDF reread;
    reread.processMemoryFile("converted", converted.saved.data(), converted.saved.size());
    QPDFObjectHandle intents = reread.getRoot().getKey("/OutputIntents");
    ASSERT_TRUE(intents.isArray());
    ASSERT_EQ(intents.getArrayNItems(), 1);
    QPDFObjectHandle intent = intents.getArrayItem(0);
    EXPECT_EQ(intent.getKey("/S").getName(), "/GTS_PDFA1");
    EXPECT_EQ(intent.getKey("/OutputConditionIdentifier").getUTF8Value(), "sRGB IEC61966-2.1");
    QPDFObjectHandle stream = intent.getKey("/DestOutputProfile");
    ASSERT_TRUE(stream.isStream());
    EXPECT_EQ(stream.getDict().getKey("/N").getIntValue(), 3);
    auto data = stream.getStreamData(qpdf_dl_generalized);
    cmsHPROFILE profile = cmsOpenProfileFromMem(data->getBuffer(), static_cast<cmsUInt32Number>(data->getSize()));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(cmsGetEncodedICCversion(profile) >> 24, 2u);
    EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
    cmsCloseProfile(profile);
    const std::string path = ScratchFile("converted-intent.pdf", converted.saved);
    const unsigned number = static_cast<unsigned>(stream.getObjectID());
    EXPECT_EQ(Confirm("qpdf --show-object=" + std::to_string(number) +
                          " --filtered-stream-data {} > {}.icc; echo 1 0 0 | transicc -n -i {}.icc 2>&1",
                      "!transicc]:", path),
              "");
    EXPECT_EQ(Confirm("qpdf --check {}", "No syntax or stream encoding errors", path), "");
  }
}

TEST(PdfaBadInput, EachHasAStatedAnswerOrAnError) {
  const std::string good = Good("1B").Bytes();
  // Ten levels of entities, each naming the one before ten times.
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\">";
  for (char name = 'b'; name <= 'j'; ++name) {
    std::string refs;
    for (int j = 0; j < 10; ++j) refs += std::string("&") + static_cast<char>(name - 1) + ";";
    bomb += std::string("<!ENTITY ") + name + " \"" + refs + "\">";
  }
  bomb += "]><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">&j;</x:xmpmeta>";
  auto with_xmp = [&](const std::string& xmp) {
    Pdf pdf = Good("1B");
    pdf.Object(7) = Stream("/Type /Metadata /Subtype /XML", xmp);
    return pdf.Bytes();
  };
  // An output profile whose tag table claims 2^31-1 tags.
  std::string profile = SrgbProfile();
  profile.replace(128, 4, "\x7F\xFF\xFF\xFF");
  Pdf claimed = Good("1B");
  claimed.Object(11) = Stream("/N 3", profile);
  // A CID font subset's /CIDSet of a megabyte (what is read stops at 8 KiB).
  Pdf wide = Good("1B");
  const unsigned font = AddFont(wide, FontKind::CidTrueType, "ABCDEF+");
  const unsigned set = wide.Add(Stream("", std::string(1 << 20, '\xFF')));
  std::string& descriptor = wide.Object(font + 1);
  descriptor.insert(descriptor.find("/StemV"), "/CIDSet " + std::to_string(set) + " 0 R ");
  // A font program FreeType reads only in part: DejaVu Sans cut to 4 KiB.
  Pdf cut = Good("1B");
  const unsigned cut_font = AddFont(cut, FontKind::TrueType);
  cut.Object(cut_font + 2) = Stream("", doctest::ReadBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").substr(0, 4096));
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;  // the codes, or the start of the error
  };
  const Case cases[] = {
      {"truncated in its first object", good.substr(0, 40), "QVX_PDFAComplianceCreateFromBuffer: "},
      {"truncated halfway", good.substr(0, good.size() / 2), "QVX_PDFAComplianceCreateFromBuffer: "},
      {"truncated at its end", good.substr(0, good.size() - 8), "10"},
      {"garbage", std::string(5000, '\x9c'), "QVX_PDFAComplianceCreateFromBuffer: "},
      {"empty", std::string(), "QVX_PDFAComplianceCreateFromBuffer: "},
      {"an entity bomb in the XMP", with_xmp(bomb), "723(7) 10"},
      {"an outside DTD", with_xmp("<!DOCTYPE x SYSTEM \"file:///etc/passwd\"><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>"),
       "723(7) 10"},
      {"an outside entity", with_xmp("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>"), "723(7) 10"},
      {"XMP of another encoding than it says", with_xmp("<?xml version=\"1.0\" encoding=\"UTF-16\"?><x/>"),
       "723(7) 10"},
      {"an output profile claiming 2^31-1 tags", claimed.Bytes(), "221(11) 10"},
      {"a /CIDSet of a megabyte", wide.Bytes(), "353(12) 10"},
      {"a font program cut short", cut.Bytes(), "341(12) 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Found found;
    const double took = Seconds([&] { found = RunOn(c.bytes, "1B", false); });
    std::printf("%s: %.4f s\n", c.name, took);
    if (!found.error.empty())
      EXPECT_EQ(found.error.rfind(c.expected, 0), 0u) << found.error;
    else
      EXPECT_EQ(found.Codes(), c.expected);
  }
}
