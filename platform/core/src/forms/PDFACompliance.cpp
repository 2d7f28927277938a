// PDF/A runs (the calls of QVX_pdfa.h, which states the rules): the
// document opened, converted when asked, checked, and the findings kept for
// the queries; the converted document saved.
#include <memory>
#include <set>

#include "Call.h"
#include "Document.h"
#include "ObjCalls.h"
#include "Pdfa.h"
#include "Security.h"

namespace qvx::pdfa {
namespace {

// Each run handle stands for one Run object that holds everything its queries need. NewRun opens
// the bytes as a registered document, converts it when asked, runs Check once and copies the
// findings into the run, so the count, error and object queries only read that stored list. The
// document is kept only after a conversion: a nonzero run.doc tells Saved to write that document,
// and zero tells it to give back the input. Problems are thrown as Failure inside the bodies
// handed to qvx::Call, and a half-built run cleans up through its destructor.
constexpr const char* kRun = "PDF/A run";
constexpr std::uint32_t kLinearizedSave = 16;

struct Finding {
  int code;
  std::vector<std::uint32_t> objects;
};

// One run: the findings, the input's bytes and, after a conversion, the
// converted document (which the run owns).
struct Run final : Object {
  std::shared_ptr<const std::string> input;
  // The registry token of the converted document, or zero when the run holds none. The destructor
  // releases whatever token is here, so it must be zeroed once the document is released elsewhere.
  std::uint64_t doc = 0;
  std::vector<Finding> findings;
  // Backs the pointer that the save to a buffer hands out for a converted run. Each such save, to
  // a file too, replaces it, so an earlier pointer is good only until the next save or the end of
  // the run.
  std::string saved;
  ~Run() override {
    if (doc) Registry::Instance().Release(doc, Kind::PDFDoc);
  }
};

Run& RunOf(QVX_PDFACompliance run) {
  if (run == nullptr) throw Failure{std::string("null ") + kRun};
  auto* found = Resolve<Run>(run, Kind::PDFACompliance);
  if (!found) throw Failure{std::string("invalid ") + kRun + " handle: it was released, or the value is no run"};
  return *found;
}

QVX_PDFACompliance NewRun(bool convert, std::shared_ptr<const std::string> bytes, const char* password,
                          int conformance, const int* excluded, int count, int max_ref_objs, bool first_stop) {
  const Level level = LevelOf(conformance);
  if (count < 0) throw Failure{"count " + std::to_string(count) + " of excluded codes is negative"};
  if (count > 0 && excluded == nullptr) throw Failure{"null excluded codes"};
  if (max_ref_objs < 0)
    throw Failure{"max_ref_objs " + std::to_string(max_ref_objs) + " is negative (0 records no objects)"};
  const std::set<int> skipped(excluded, excluded + count);

  auto run = std::make_unique<Run>();
  run->input = bytes;
  auto made = std::make_unique<Document>();
  made->Open(bytes, "the PDF/A run's document");
  const QVX_SDFDoc handle = Document::Register(std::move(made), Kind::PDFDoc);
  // Stored before anything below can throw: from here on a wrong password or a failed conversion
  // destroys the run, which releases the document.
  run->doc = token::From(handle);
  Document& doc = DocumentOf(handle);
  if (doc.needs_password) {
    // A password is looked at only when the document asks for one; one given for a document that
    // opens without it is ignored.
    if (password == nullptr) throw Failure{"the document needs a password"};
    OpenedFile opened;
    if (!doc.ReadWithPassword(password, opened)) throw Failure{"the password does not open the document"};
    doc.Unlocked(opened);
    InstallFileSecurity(doc, opened.encryption);
  }
  if (convert) Convert(doc, level);
  const Found found = Check(doc, level);
  // Found is a map sorted by code number, so the listing order comes from walking kCheckOrder
  // instead. Excluded codes are still checked, just not listed.
  for (Code code : kCheckOrder) {
    auto at = found.find(code);
    if (at == found.end() || skipped.count(code)) continue;
    Finding finding{code, {}};
    for (std::uint32_t object : at->second) {
      // The set is ascending, so the lowest numbers are kept: with max_ref_objs 2, objects 3, 7
      // and 9 are recorded as 3 and 7. With 0 the finding is listed with no objects.
      if (finding.objects.size() >= static_cast<std::size_t>(max_ref_objs)) break;
      finding.objects.push_back(object);
    }
    run->findings.push_back(std::move(finding));
    // Shortens the list only; Check has already run in full.
    if (first_stop) break;
  }
  // The closing kNotConfirmed entry is left out only when first_stop cut the list at a real
  // finding, or when the caller excluded that code. A run with no findings therefore still lists
  // one entry by default.
  if (run->findings.empty() || !first_stop)
    if (!skipped.count(kNotConfirmed)) run->findings.push_back(Finding{kNotConfirmed, {}});
  if (!convert) {
    // Unconverted, the run gives back the bytes it was given: the document
    // is not needed any more.
    Registry::Instance().Release(run->doc, Kind::PDFDoc);
    // Zero keeps the destructor from releasing the document a second time and makes Saved return
    // the input bytes.
    run->doc = 0;
  }
  return token::To<QVX_PDFACompliance>(Registry::Instance().Add(Kind::PDFACompliance, std::move(run)));
}

const std::string& Saved(Run& run, bool linearized) {
  if (!run.doc) return *run.input;
  PreparedSave save = PrepareSave(DocumentOfToken(run.doc), linearized ? kLinearizedSave : 0, nullptr);
  run.saved = *save.bytes;
  return run.saved;
}

const Finding* FindingOf(Run& run, int code) {
  for (const Finding& finding : run.findings)
    if (finding.code == code) return &finding;
  return nullptr;
}

template <class Body>
QVX_exception_ Creating(const char* name, const char* password, Body&& body) noexcept {
  return password ? qvx::Call(name, qvx::kSecret, {}, body) : qvx::Call(name, {}, body);
}

}  // namespace
}  // namespace qvx::pdfa

using qvx::Failure;
using namespace qvx::objcalls;
namespace pdfa = qvx::pdfa;

extern "C" {

QVX_exception_ QVX_PDFAComplianceCreateFromFile(QVX_Bool convert, QVX_UString path, const char* password,
                                                int conformance, const int* excluded, int count, int max_ref_objs,
                                                QVX_Bool first_stop, QVX_PDFACompliance* result) {
  return pdfa::Creating(__func__, password, [&] {
    QVX_PDFACompliance& out = Out(result);
    auto bytes = std::make_shared<const std::string>(qvx::ReadFile(qvx::PathOf(path)));
    out = pdfa::NewRun(convert != 0, std::move(bytes), password, conformance, excluded, count, max_ref_objs,
                       first_stop != 0);
  });
}

QVX_exception_ QVX_PDFAComplianceCreateFromBuffer(QVX_Bool convert, const char* buf, QVX_UInt32 size,
                                                  const char* password, int conformance, const int* excluded,
                                                  int count, int max_ref_objs, QVX_Bool first_stop,
                                                  QVX_PDFACompliance* result) {
  return pdfa::Creating(__func__, password, [&] {
    QVX_PDFACompliance& out = Out(result);
    if (buf == nullptr && size > 0) throw Failure{"null buffer"};
    // The caller's buffer is copied, so the run does not depend on it afterwards. With size 0 the
    // pointer is not read and may be null.
    auto bytes = std::make_shared<const std::string>(size ? std::string(buf, size) : std::string());
    out = pdfa::NewRun(convert != 0, std::move(bytes), password, conformance, excluded, count, max_ref_objs,
                       first_stop != 0);
  });
}

QVX_exception_ QVX_PDFAComplianceSaveAsFromFileName(QVX_PDFACompliance pdfac, QVX_UString path, QVX_Bool linearized) {
  return qvx::Call(__func__, {}, [&] {
    pdfa::Run& run = pdfa::RunOf(pdfac);
    const std::string target = qvx::PathOf(path);
    qvx::WriteFileSafely(target, pdfa::Saved(run, linearized != 0));
  });
}

QVX_exception_ QVX_PDFAComplianceSaveAsFromBuffer(QVX_PDFACompliance pdfac, const char** data, QVX_Size* length,
                                                  QVX_Bool linearized) {
  return qvx::Call(__func__, {}, [&] {
    const char*& bytes = Out(data);
    QVX_Size& size = qvx::Required(length, "null length pointer");
    const std::string& saved = pdfa::Saved(pdfa::RunOf(pdfac), linearized != 0);
    bytes = saved.data();
    size = saved.size();
  });
}

QVX_exception_ QVX_PDFAComplianceGetErrorCount(QVX_PDFACompliance pdfac, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // Counts the kNotConfirmed entry too, so a result of 1 does not by itself mean that a check
    // found something.
    out = static_cast<int>(pdfa::RunOf(pdfac).findings.size());
  });
}

QVX_exception_ QVX_PDFAComplianceGetError(QVX_PDFACompliance pdfac, QVX_UInt32 index, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const pdfa::Run& run = pdfa::RunOf(pdfac);
    if (index >= run.findings.size())
      throw Failure{"index " + std::to_string(index) + " names no error (the run lists " +
                    std::to_string(run.findings.size()) + ")"};
    out = run.findings[index].code;
  });
}

QVX_exception_ QVX_PDFAComplianceGetRefObjCount(QVX_PDFACompliance pdfac, int code, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const pdfa::Finding* finding = pdfa::FindingOf(pdfa::RunOf(pdfac), code);
    // A code the run did not list, because it was excluded, cut off by first_stop or not found,
    // answers 0 and is no failure.
    out = finding ? static_cast<int>(finding->objects.size()) : 0;
  });
}

QVX_exception_ QVX_PDFAComplianceGetRefObj(QVX_PDFACompliance pdfac, int code, QVX_UInt32 index, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const pdfa::Finding* finding = pdfa::FindingOf(pdfa::RunOf(pdfac), code);
    const std::size_t count = finding ? finding->objects.size() : 0;
    // An unlisted code has count 0, so every index fails here and the null finding is not
    // dereferenced below.
    if (index >= count)
      throw Failure{"index " + std::to_string(index) + " names no object of code " + std::to_string(code) +
                    " (the run recorded " + std::to_string(count) + ")"};
    out = static_cast<int>(finding->objects[index]);
  });
}

QVX_exception_ QVX_PDFAComplianceGetPDFAErrorMessage(int code, const char** result) {
  // A number that is no PDF/A code gives a null message, not a failure.
  return qvx::Call(__func__, {}, [&] { Out(result) = pdfa::MessageOf(code); });
}

QVX_exception_ QVX_PDFAComplianceDestroy(QVX_PDFACompliance pdfac) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying null succeeds and does nothing, while a handle the registry does not know is a
    // Failure.
    if (pdfac == nullptr) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(pdfac), qvx::Kind::PDFACompliance))
      throw Failure{std::string("invalid ") + pdfa::kRun + " handle: it was released already, or the value is no run"};
  });
}

}  // extern "C"
