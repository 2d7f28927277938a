// korvane::PDF::PDFA::PDFACompliance: one PDF/A run of the core, which
// checks a document (a file or bytes) against a PDF/A level and, when asked,
// converts it first. Everything the run needs goes to the core in the
// constructor's one call; the object then answers what the run found and
// saves the document. It owns its run (mp_pdfac): the destructor releases
// it, Destroy releases it at once. The class is neither copied nor assigned.
#pragma once

#include <cstddef>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"

namespace korvane {
namespace PDF {
namespace PDFA {

// Runs a PDF/A check, with optional conversion, inside its constructors and then serves as a
// reader of the finished run. The usual path is to ask GetErrorCount how much was found, fetch
// codes with GetError, and use a code to look up its text or the objects it refers to. SaveAs
// writes the document to a file or returns its bytes. All of these depend on the one handle
// mp_pdfac, so results must be read before Destroy clears it. Only the message lookup works
// without a run.
class PDFACompliance {
 public:
  // The levels a document is checked against.
  enum Conformance : int {
    // Sent to the core as a plain int. The numbering has no gaps: part 1 has no U level, so its
    // two levels take 1 and 2 and part 2 starts at 3.
    e_NoConformance = 0,
    e_Level1A = 1,
    e_Level1B = 2,
    e_Level2A = 3,
    e_Level2B = 4,
    e_Level2U = 5,
    e_Level3A = 6,
    e_Level3B = 7,
    e_Level3U = 8,
  };
  // What a run finds: the numbers of a clause written one after the other.
  enum ErrorCode : int {
    // A leading zero vanishes when the digits are joined: 0, 1, 0 gives 010, which is 10.
    e_PDFA0_1_0 = 10,
    e_PDFA0_1_1 = 11,
    e_PDFA0_1_2 = 12,
    e_PDFA0_1_3 = 13,
    e_PDFA0_1_4 = 14,
    e_PDFA0_1_5 = 15,
    e_PDFA1_2_1 = 121,
    e_PDFA1_2_2 = 122,
    e_PDFA1_3_1 = 131,
    e_PDFA1_3_2 = 132,
    e_PDFA1_3_3 = 133,
    e_PDFA1_3_4 = 134,
    e_PDFA1_4_1 = 141,
    e_PDFA1_4_2 = 142,
    e_PDFA1_6_1 = 161,
    e_PDFA1_7_1 = 171,
    e_PDFA1_7_2 = 172,
    e_PDFA1_7_3 = 173,
    e_PDFA1_7_4 = 174,
    e_PDFA1_8_1 = 181,
    e_PDFA1_8_2 = 182,
    e_PDFA1_8_3 = 183,
    e_PDFA1_8_4 = 184,
    e_PDFA1_8_5 = 185,
    e_PDFA1_8_6 = 186,
    e_PDFA1_8_7 = 187,
    // Parts of two digits are joined without padding, so 1, 10, 1 gives 1101. A code cannot be
    // split back into its clause with certainty: 7111 stands for 7_11_1 but could also be read as
    // 7_1_11.
    e_PDFA1_10_1 = 1101,
    e_PDFA1_11_1 = 1111,
    e_PDFA1_11_2 = 1112,
    e_PDFA1_12_1 = 1121,
    e_PDFA1_12_2 = 1122,
    e_PDFA1_12_3 = 1123,
    e_PDFA1_12_4 = 1124,
    e_PDFA1_12_5 = 1125,
    e_PDFA1_12_6 = 1126,
    e_PDFA1_13_1 = 1131,
    e_PDFA2_2_1 = 221,
    e_PDFA2_3_2 = 232,
    e_PDFA2_3_3 = 233,
    e_PDFA2_3_3_1 = 2331,
    e_PDFA2_3_3_2 = 2332,
    e_PDFA2_3_4_1 = 2341,
    e_PDFA2_4_1 = 241,
    e_PDFA2_4_2 = 242,
    e_PDFA2_4_3 = 243,
    e_PDFA2_4_4 = 244,
    e_PDFA2_5_1 = 251,
    e_PDFA2_5_2 = 252,
    e_PDFA2_6_1 = 261,
    e_PDFA2_7_1 = 271,
    e_PDFA2_8_1 = 281,
    e_PDFA2_9_1 = 291,
    e_PDFA2_10_1 = 2101,
    e_PDFA3_2_1 = 321,
    e_PDFA3_3_1 = 331,
    e_PDFA3_3_2 = 332,
    e_PDFA3_3_3_1 = 3331,
    e_PDFA3_3_3_2 = 3332,
    e_PDFA3_4_1 = 341,
    e_PDFA3_5_1 = 351,
    e_PDFA3_5_2 = 352,
    e_PDFA3_5_3 = 353,
    e_PDFA3_5_4 = 354,
    e_PDFA3_5_5 = 355,
    e_PDFA3_5_6 = 356,
    e_PDFA3_6_1 = 361,
    e_PDFA3_7_1 = 371,
    e_PDFA3_7_2 = 372,
    e_PDFA3_7_3 = 373,
    e_PDFA4_1 = 41,
    e_PDFA4_2 = 42,
    e_PDFA4_3 = 43,
    e_PDFA4_4 = 44,
    e_PDFA4_5 = 45,
    e_PDFA4_6 = 46,
    e_PDFA5_2_1 = 521,
    e_PDFA5_2_2 = 522,
    e_PDFA5_2_3 = 523,
    e_PDFA5_2_4 = 524,
    e_PDFA5_2_5 = 525,
    e_PDFA5_2_6 = 526,
    e_PDFA5_2_7 = 527,
    e_PDFA5_2_8 = 528,
    e_PDFA5_2_9 = 529,
    // Numeric order is not clause order: 5_2_10 is 5210, far above 5_3_1 at 531. Compare codes for
    // equality, not by size.
    e_PDFA5_2_10 = 5210,
    e_PDFA5_2_11 = 5211,
    e_PDFA5_3_1 = 531,
    e_PDFA5_3_2_1 = 5321,
    e_PDFA5_3_2_2 = 5322,
    e_PDFA5_3_2_3 = 5323,
    e_PDFA5_3_2_4 = 5324,
    e_PDFA5_3_2_5 = 5325,
    e_PDFA5_3_3_1 = 5331,
    e_PDFA5_3_3_2 = 5332,
    e_PDFA5_3_3_3 = 5333,
    e_PDFA5_3_3_4 = 5334,
    e_PDFA5_3_4_0 = 5340,
    e_PDFA5_3_4_1 = 5341,
    e_PDFA5_3_4_2 = 5342,
    e_PDFA5_3_4_3 = 5343,
    e_PDFA6_1_1 = 611,
    e_PDFA6_1_2 = 612,
    e_PDFA6_2_1 = 621,
    e_PDFA6_2_2 = 622,
    e_PDFA6_2_3 = 623,
    e_PDFA7_2_1 = 721,
    e_PDFA7_2_2 = 722,
    e_PDFA7_2_3 = 723,
    e_PDFA7_2_4 = 724,
    e_PDFA7_2_5 = 725,
    e_PDFA7_3_1 = 731,
    e_PDFA7_3_2 = 732,
    e_PDFA7_3_3 = 733,
    e_PDFA7_3_4 = 734,
    e_PDFA7_3_5 = 735,
    e_PDFA7_3_6 = 736,
    e_PDFA7_3_7 = 737,
    e_PDFA7_3_8 = 738,
    e_PDFA7_3_9 = 739,
    e_PDFA7_5_1 = 751,
    e_PDFA7_8_1 = 781,
    e_PDFA7_8_2 = 782,
    e_PDFA7_8_3 = 783,
    e_PDFA7_8_4 = 784,
    e_PDFA7_8_5 = 785,
    e_PDFA7_8_6 = 786,
    e_PDFA7_8_7 = 787,
    e_PDFA7_8_8 = 788,
    e_PDFA7_8_9 = 789,
    e_PDFA7_8_10 = 7810,
    e_PDFA7_8_11 = 7811,
    e_PDFA7_8_12 = 7812,
    e_PDFA7_8_13 = 7813,
    e_PDFA7_8_14 = 7814,
    e_PDFA7_8_15 = 7815,
    e_PDFA7_8_16 = 7816,
    e_PDFA7_8_17 = 7817,
    e_PDFA7_8_18 = 7818,
    e_PDFA7_8_19 = 7819,
    e_PDFA7_8_20 = 7820,
    e_PDFA7_8_21 = 7821,
    e_PDFA7_8_22 = 7822,
    e_PDFA7_8_23 = 7823,
    e_PDFA7_8_24 = 7824,
    e_PDFA7_8_25 = 7825,
    e_PDFA7_8_26 = 7826,
    e_PDFA7_8_27 = 7827,
    e_PDFA7_8_28 = 7828,
    e_PDFA7_8_29 = 7829,
    e_PDFA7_8_30 = 7830,
    e_PDFA7_8_31 = 7831,
    e_PDFA7_11_1 = 7111,
    e_PDFA7_11_2 = 7112,
    e_PDFA7_11_3 = 7113,
    e_PDFA7_11_4 = 7114,
    e_PDFA7_11_5 = 7115,
    e_PDFA9_1 = 91,
    e_PDFA9_2 = 92,
    e_PDFA9_3 = 93,
    e_PDFA9_4 = 94,
    // From here on the entries no longer follow clause order, so search the whole list before
    // adding a code.
    e_PDFA3_8_1 = 381,
    e_PDFA8_2_2 = 822,
    e_PDFA8_3_3_1 = 8331,
    e_PDFA8_3_3_2 = 8332,
    e_PDFA8_3_4_1 = 8341,
    e_PDFA1_2_3 = 123,
    e_PDFA1_10_2 = 1102,
    e_PDFA1_10_3 = 1103,
    e_PDFA1_12_10 = 11210,
    e_PDFA1_13_5 = 1135,
    e_PDFA2_3_10 = 2310,
    // In these four the last part appears as 20 to 23 where the names have 10 to 13: 2_4_2_10 is
    // 24220, while plain joining would give 24210. Take the value from the enum instead of
    // computing it from the name.
    e_PDFA2_4_2_10 = 24220,
    e_PDFA2_4_2_11 = 24221,
    e_PDFA2_4_2_12 = 24222,
    e_PDFA2_4_2_13 = 24223,
    e_PDFA2_5_10 = 2510,
    e_PDFA2_5_11 = 2511,
    e_PDFA2_5_12 = 2512,
    e_PDFA2_8_3_1 = 2831,
    e_PDFA2_8_3_2 = 2832,
    e_PDFA2_8_3_3 = 2833,
    e_PDFA2_8_3_4 = 2834,
    e_PDFA2_8_3_5 = 2835,
    e_PDFA2_10_20 = 21020,
    e_PDFA2_10_21 = 21021,
    e_PDFA11_0_0 = 11000,
    e_PDFA6_10_0 = 6100,
    e_PDFA6_10_1 = 6101,
    e_PDFA6_2_11_5 = 62115,
    e_PDFA6_2_11_6 = 62116,
    e_PDFA6_2_11_7 = 62117,
    e_PDFA6_2_11_8 = 62118,
    e_PDFA8_1 = 81,
    // These three are not built from clause numbers; they lie below 10, the lowest clause code.
    e_PDFA_3E1 = 1,
    e_PDFA_3E2 = 2,
    e_PDFA_3E3 = 3,
    // Its value 4 only follows the three entries above. It is smaller than every clause code, so
    // it is no upper bound for a loop or a range test.
    e_PDFA_LAST = 4,
  };

  // A run over the file at `file_path`.
  PDFACompliance(bool convert, const UString& file_path, const char* password = nullptr,
                 Conformance conform = e_Level1B, ErrorCode* exceptions = nullptr, int num_exceptions = 0,
                 int max_ref_objs = 10, bool first_stop = false)
      : mp_pdfac(nullptr) {
    // The cast of exceptions works because ErrorCode is declared with int as its underlying type,
    // so an array of codes has the layout of an array of ints. Removing that type from the enum
    // would break it. num_exceptions must match the array's length; the defaults, null and 0, go
    // together.
    Check(QVX_PDFAComplianceCreateFromFile(convert ? 1 : 0, file_path.mp_string, password, conform,
                                           reinterpret_cast<const int*>(exceptions), num_exceptions, max_ref_objs,
                                           first_stop ? 1 : 0, &mp_pdfac));
  }
  // A run over `buf_size` bytes at `buf`; the core takes the size's low 32
  // bits.
  PDFACompliance(bool convert, const char* buf, std::size_t buf_size, const char* password = nullptr,
                 Conformance conform = e_Level1B, ErrorCode* exceptions = nullptr, int num_exceptions = 0,
                 int max_ref_objs = 10, bool first_stop = false)
      : mp_pdfac(nullptr) {
    // Apart from the source, the arguments are those of the file constructor in the same order, so
    // a change to one call usually belongs in the other too.
    Check(QVX_PDFAComplianceCreateFromBuffer(convert ? 1 : 0, buf, static_cast<QVX_UInt32>(buf_size), password,
                                             conform, reinterpret_cast<const int*>(exceptions), num_exceptions,
                                             max_ref_objs, first_stop ? 1 : 0, &mp_pdfac));
  }
  // Takes over a run; no core call.
  PDFACompliance(QVX_PDFACompliance impl) : mp_pdfac(impl) {}
  // A copy would hold the same handle, and both destructors would release the same run. Deleting
  // the copy also leaves the class without a move, so pass it by reference or pointer.
  PDFACompliance(const PDFACompliance&) = delete;
  PDFACompliance& operator=(const PDFACompliance&) = delete;
  ~PDFACompliance() {
    // The status is not passed to Check, because an exception must not leave a destructor. The
    // null test covers an object whose run Destroy has already released.
    if (mp_pdfac) QVX_PDFAComplianceDestroy(mp_pdfac);
    mp_pdfac = nullptr;
  }

  // The first argument selects the overload: a UString saves to a file, while a bool or no
  // argument returns the bytes.
  void SaveAs(const UString& file_path, bool linearized = false) {
    Check(QVX_PDFAComplianceSaveAsFromFileName(mp_pdfac, file_path.mp_string, linearized ? 1 : 0));
  }
  // The bytes; the core keeps its own buffer.
  std::vector<unsigned char> SaveAs(bool linearized = false) {
    const char* data = nullptr;
    QVX_Size length = 0;
    Check(QVX_PDFAComplianceSaveAsFromBuffer(mp_pdfac, &data, &length, linearized ? 1 : 0));
    // Copies the bytes, so the result does not depend on the core's buffer. Each char converts to
    // unsigned char modulo 256, so a signed -1 becomes 255. A length of 0 gives an empty vector.
    return std::vector<unsigned char>(data, data + length);
  }
  std::size_t GetErrorCount() {
    int result = 0;
    Check(QVX_PDFAComplianceGetErrorCount(mp_pdfac, &result));
    return static_cast<std::size_t>(result);
  }
  // Takes a position among the errors found, not a code; GetErrorCount tells how many there are.
  ErrorCode GetError(std::size_t idx) {
    int result = 0;
    Check(QVX_PDFAComplianceGetError(mp_pdfac, static_cast<QVX_UInt32>(idx), &result));
    // A number the enum does not list survives the cast unchanged, since the enum's underlying
    // type is int.
    return static_cast<ErrorCode>(result);
  }
  // Takes a code such as GetError returns, not the position that was given to GetError.
  std::size_t GetRefObjCount(ErrorCode id) {
    int result = 0;
    Check(QVX_PDFAComplianceGetRefObjCount(mp_pdfac, id, &result));
    return static_cast<std::size_t>(result);
  }
  // Two keys are needed: id picks the error code, and err_idx picks one of the entries that
  // GetRefObjCount counts for that same code.
  std::size_t GetRefObj(ErrorCode id, std::size_t err_idx) {
    int result = 0;
    Check(QVX_PDFAComplianceGetRefObj(mp_pdfac, id, static_cast<QVX_UInt32>(err_idx), &result));
    return static_cast<std::size_t>(result);
  }
  // The core's text; null for a number that is no code.
  static const char* GetPDFAErrorMessage(ErrorCode id) {
    const char* result = nullptr;
    Check(QVX_PDFAComplianceGetPDFAErrorMessage(id, &result));
    return result;
  }
  // Releases the run now; after a failure the handle stays.
  void Destroy() {
    // Check comes before the clearing, so a failed release keeps the handle and the destructor
    // tries once more. After success the null handle keeps the destructor from releasing the run
    // twice.
    Check(QVX_PDFAComplianceDestroy(mp_pdfac));
    mp_pdfac = nullptr;
  }

  // Null means there is nothing to release. Code that copies this handle out must not destroy it,
  // as this object still will.
  QVX_PDFACompliance mp_pdfac;
};

}  // namespace PDFA
}  // namespace PDF
}  // namespace korvane
