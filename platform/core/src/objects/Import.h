// Copying objects into a document from other stores (or from the document
// itself): what the import calls of documents and pages share.
//
// One importer serves one call, so what several of its objects share is
// copied once. Indirect objects are copied under new numbers of the target
// and references are mapped to the copies; with deep false only the objects
// given are copied, and what they refer to becomes null. A page's /Parent is
// cut: the copy joins no page tree.
#ifndef QVX_CORE_IMPORT_H
#define QVX_CORE_IMPORT_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Document.h"

namespace qvx {

// A page dictionary: /Type /Page.
bool IsPage(const Node& node);

class Importer {
 public:
  Importer(Document& target, bool deep) : target_(target), deep_(deep) {}

  // Copies an object (and, deep, what it reaches); the handle of the copy.
  QVX_Obj Import(Node& given);

  // The number of the copy of indirect object `number` of `store`, reserved
  // now; its contents are copied by Drain.
  std::uint32_t NumberFor(ObjectStore& store, std::uint32_t number);
  // A copy of a direct value in the target; what it refers to is copied by
  // Drain.
  std::unique_ptr<Node> CopyValue(const Node& value);
  // Copies every object reserved and not copied yet.
  void Drain();

  // References to indirect objects that `skip` answers true for, and that
  // were not reserved before, become null instead of being copied (the
  // pages an import of pages does not take along).
  void SkipWhere(std::function<bool(const Node&)> skip) { skip_ = std::move(skip); }

 private:
  using Key = std::pair<const ObjectStore*, std::uint32_t>;
  struct Pending {
    ObjectStore* store;
    std::uint32_t number;
    std::uint32_t into;
  };

  std::unique_ptr<Node> Copy(const Node& top, bool cut_parent);
  std::unique_ptr<Node> Shallow(const Node& source);

  Document& target_;
  bool deep_;
  std::function<bool(const Node&)> skip_;
  std::map<Key, std::uint32_t> numbers_;
  std::vector<Pending> queue_;
};

}  // namespace qvx

#endif
