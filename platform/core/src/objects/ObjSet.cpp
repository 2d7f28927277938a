// Object sets: stores of free-standing direct objects.
#include <utility>

#include "ObjCalls.h"

namespace qvx::objcalls {
namespace {

// The kind passed to Resolve limits the call to object set handles. The store returned belongs to
// the registry, so the reference holds only until the set is destroyed.
ObjectStore& SetOf(QVX_ObjSet set) {
  if (set == nullptr) throw Failure{"null object set"};
  auto* store = Resolve<ObjectStore>(set, Kind::ObjSet);
  if (store == nullptr) throw Failure{"invalid object set handle"};
  return *store;
}

// Looks up the result slot and the set before running `make`, so a failure in either leaves no new
// node in the set.
template <class Make>
void Create(QVX_ObjSet set, QVX_Obj* result, Make&& make) {
  QVX_Obj& out = Out(result);
  ObjectStore& store = SetOf(set);
  std::unique_ptr<Node> node = make(store);
  // AddRoot hands the node to the set first; Publish then only adds a handle that points at it.
  // The caller therefore never owns the node, which is freed with the set.
  out = Publish(store.AddRoot(std::move(node)));
}

}  // namespace
}  // namespace qvx::objcalls

using qvx::Failure;
using qvx::LogText;
using qvx::NodeType;
using qvx::ObjectStore;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_ObjSetCreate(QVX_ObjSet* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ObjSet& out = Out(result);
    out = qvx::token::To<QVX_ObjSet>(qvx::Registry::Instance().Add(qvx::Kind::ObjSet, std::make_unique<ObjectStore>()));
  });
}

QVX_exception_ QVX_ObjSetDestroy(QVX_ObjSet set) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying a null set succeeds and does nothing, unlike the create calls, which fail on one.
    if (set == nullptr) return;
    // Every object of the set, and every handle of them, goes with it.
    if (!qvx::Registry::Instance().Release(qvx::token::From(set), qvx::Kind::ObjSet))
      throw Failure{"invalid object set handle"};
  });
}

QVX_exception_ QVX_ObjSetCreateName(QVX_ObjSet set, const char* name, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(name)}, [&] {
    // NameOf runs inside the lambda, after Create has checked the set, so a bad set is reported
    // ahead of a problem with the name.
    Create(set, result, [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::Name, NameOf(name)); });
  });
}

QVX_exception_ QVX_ObjSetCreateArray(QVX_ObjSet set, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Create(set, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Array); });
  });
}

QVX_exception_ QVX_ObjSetCreateDict(QVX_ObjSet set, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Create(set, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Dict); });
  });
}

QVX_exception_ QVX_ObjSetCreateNull(QVX_ObjSet set, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    // This is a fresh node with its own handle, not the store's shared null object.
    Create(set, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Null); });
  });
}

QVX_exception_ QVX_ObjSetCreateBool(QVX_ObjSet set, QVX_Bool value, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Create(set, result, [&](ObjectStore& store) {
      auto node = qvx::NewNode(store, NodeType::Bool);
      // Any non-zero value counts as true, so 2 is stored as true.
      node->boolean = value != 0;
      return node;
    });
  });
}

QVX_exception_ QVX_ObjSetCreateNumber(QVX_ObjSet set, double value, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    // The `integer` flag keeps its default of false, even for a whole value such as 3.0.
    Create(set, result, [&](ObjectStore& store) { return qvx::NewNumber(store, value); });
  });
}

QVX_exception_ QVX_ObjSetCreateString(QVX_ObjSet set, QVX_UString text, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Create(set, result, [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, TextBytes(text)); });
  });
}

}  // extern "C"
