// Helpers shared by the object calls: resolving the handles they are given
// and checking their arguments.
#ifndef QVX_CORE_OBJCALLS_H
#define QVX_CORE_OBJCALLS_H

#include <string>

#include "Call.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::objcalls {

template <class T>
T& Out(T* result) {
  return Required(result, "null result pointer");
}

inline Node& Of(QVX_Obj obj) { return Visible(NodeOf(obj)); }
// The node behind a handle without reading it: an indirect object's place in
// its table (number, generation, flags) is known before its value is read.
inline Node& Placed(QVX_Obj obj) { return NodeOf(obj); }

inline Node& OfType(QVX_Obj obj, NodeType type, const char* what) {
  Node& node = Of(obj);
  if (node.type != type) throw Failure{what};
  return node;
}

inline Node& ArrayOf(QVX_Obj obj) { return OfType(obj, NodeType::Array, "object is not an array"); }

// Dictionaries and the dictionaries of streams.
inline Node& DictOf(QVX_Obj obj) {
  Node& node = Of(obj);
  if (!node.HasEntries()) throw Failure{"object is not a dictionary"};
  return node;
}

inline std::string KeyOf(const char* key) {
  if (key == nullptr) throw Failure{"null key"};
  return key;
}

inline std::string NameOf(const char* name) {
  if (name == nullptr) throw Failure{"null name"};
  return name;
}

inline std::string ZeroTerminated(const char* bytes) {
  if (bytes == nullptr) throw Failure{"null string"};
  return bytes;
}

// Exactly `count` bytes, zero bytes included.
inline std::string Counted(const char* bytes, long long count) {
  if (count < 0) throw Failure{"negative count " + std::to_string(count)};
  if (bytes == nullptr && count > 0) throw Failure{"null string"};
  return count == 0 ? std::string() : std::string(bytes, static_cast<std::size_t>(count));
}

// A text as the bytes of a string object: printable ASCII as it is, anything
// else as UTF-16BE after the FE FF mark.
std::string TextBytes(QVX_UString text);

// The handle of a stored value as callers see it; null for no value.
inline QVX_Obj Published(Node* node) { return node ? Publish(Visible(*node)) : nullptr; }

inline std::unique_ptr<Node> NumberList(ObjectStore& store, std::initializer_list<double> values) {
  auto array = NewNode(store, NodeType::Array);
  for (double value : values) {
    auto number = NewNumber(store, value);
    number->parent = array.get();
    array->items.push_back(std::move(number));
  }
  return array;
}

inline std::unique_ptr<Node> MatrixList(ObjectStore& store, const QVX_Matrix2D* matrix) {
  const QVX_Matrix2D& m = Required(matrix, "null matrix");
  return NumberList(store, {m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v});
}

}  // namespace qvx::objcalls

#endif
