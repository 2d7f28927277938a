// Reading PDF files into the object model, and the work on whole files that
// is handed to qpdf (linearization). qpdf's headers stay inside Qpdf.cpp.
#ifndef QVX_CORE_READER_H
#define QVX_CORE_READER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ObjectModel.h"

namespace qvx {

// Reads objects of one file on demand. The file's bytes stay alive with it.
class Reader {
 public:
  virtual ~Reader() = default;
  // The object under number and generation, as a new tree of the store
  // (references to other objects stay references). Throws Failure when the
  // file cannot give it.
  virtual std::unique_ptr<Node> Read(ObjectStore& store, std::uint32_t number, std::uint16_t generation) = 0;
  // True once the reader had to rebuild the file's cross-reference table
  // (at opening or later, when an object was not where the table said).
  virtual bool Repaired() = 0;
};

struct XrefEntry {
  std::uint32_t number = 0;
  std::uint16_t generation = 0;
  std::uint64_t offset = 0;       // in the file; 0 for an object in an object stream
  std::uint32_t container = 0;    // the object stream holding it, or 0
};

// What opening a file finds.
struct OpenedFile {
  std::unique_ptr<Reader> reader;   // null when the file needs a password
  std::vector<XrefEntry> entries;   // the live objects, by number
  std::unique_ptr<Node> trailer;    // a direct dictionary of the store
  bool repaired = false;
  bool linearized = false;
  bool encrypted = false;
  bool needs_password = false;
};

// Opens the bytes of a file (kept alive by the reader). `description` names
// the file in messages. Throws Failure when they are no PDF file that can be
// read or repaired.
OpenedFile OpenFile(std::shared_ptr<const std::string> bytes, const std::string& description, ObjectStore& store);

// The file written again, linearized (its objects renumbered).
std::string Linearize(const std::string& bytes);

}  // namespace qvx

#endif
