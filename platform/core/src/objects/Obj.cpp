// Objects: kinds, scalar values, the place of an object in its document, and
// arrays.
#include <utility>

#include "ObjCalls.h"
#include "Strings.h"
#include "Text.h"

namespace qvx::objcalls {

std::string TextBytes(QVX_UString text) { return text::AsciiOrUtf16TextString(StringUnits(text)); }

namespace {

bool Is(QVX_Obj obj, NodeType type) { return Of(obj).type == type; }

// Relies on the order of the NodeType enumerators: whatever is declared up to String counts as a
// scalar, so moving or inserting a kind changes what SameValue compares by content.
bool Scalar(NodeType type) { return type <= NodeType::String; }

// Scalars are equal by type and content, containers only when both are the same node: two separate
// arrays holding 1 2 are unequal. The integer flag is not looked at, so an integer 1 equals a real
// 1.0.
bool SameValue(const Node& a, const Node& b) {
  if (&a == &b) return true;
  if (a.type != b.type || !Scalar(a.type)) return false;
  switch (a.type) {
    case NodeType::Null:
      return true;
    case NodeType::Bool:
      return a.boolean == b.boolean;
    case NodeType::Number:
      return a.value == b.value;
    default:
      return a.bytes == b.bytes;
  }
}

// The table entry of an indirect object; null for a direct one.
TableEntry* EntryOf(Node& node) { return node.number ? node.store->EntryOf(node.number) : nullptr; }

// Goes through Placed, so generation, offset and mark can be reached without reading the object's
// value. A numbered node without a table entry fails in the same way as a direct object.
TableEntry& IndirectEntry(QVX_Obj obj) {
  TableEntry* entry = EntryOf(Placed(obj));
  if (entry == nullptr) throw Failure{"object is not indirect"};
  return *entry;
}

// Gives a node ready to be written. The type and key checks come before Touch, so a refused call
// touches nothing. A key's text is also held as the map key of its dictionary, and changing the
// node alone would leave the two different.
Node& Changeable(QVX_Obj obj, NodeType type, const char* what) {
  Node& node = OfType(obj, type, what);
  if (node.is_key) throw Failure{"a dictionary key cannot be changed; rename the entry instead"};
  qvx::Touch(node);
  return node;
}

// Insert at a position, or append with position -1.
constexpr QVX_Size kEnd = ~QVX_Size{0};

// Shared body of the insert and append calls. The result pointer and the array are checked first,
// then make builds the value in the array's own store, and only then does the array change; a make
// that throws, say for a null name, leaves the items as they were.
template <class Make>
void Place(QVX_Obj array, QVX_Size position, QVX_Obj* result, Make&& make) {
  QVX_Obj& out = Out(result);
  Node& target = ArrayOf(array);
  std::unique_ptr<Node> value = make(*target.store);
  out = Published(&InsertItem(target, position == kEnd ? target.items.size() : position, std::move(value)));
}

}  // namespace
}  // namespace qvx::objcalls

using qvx::Failure;
using qvx::LogText;
using qvx::Node;
using qvx::NodeType;
using qvx::ObjectStore;
using namespace qvx::objcalls;

extern "C" {

// The cast holds only while NodeType and QVX_ObjType give the same value to the same kind, so the
// two enums must change together.
QVX_exception_ QVX_ObjGetType(QVX_Obj obj, enum QVX_ObjType* result) {
  // __func__ is expanded outside the lambda, where it names the exported function; inside, it
  // would name the lambda's call operator.
  return qvx::Call(__func__, {}, [&] {
    auto& out = Out(result);
    out = static_cast<QVX_ObjType>(Of(obj).type);
  });
}

#define QVX_OBJ_IS(Name, Type)                                     \
  QVX_exception_ QVX_ObjIs##Name(QVX_Obj obj, QVX_Bool* result) {  \
    return qvx::Call(__func__, {}, [&] {                           \
      QVX_Bool& out = Out(result);                                 \
      out = Is(obj, NodeType::Type);                               \
    });                                                            \
  }
QVX_OBJ_IS(Bool, Bool)
QVX_OBJ_IS(Number, Number)
QVX_OBJ_IS(String, String)
QVX_OBJ_IS(Name, Name)
QVX_OBJ_IS(Dict, Dict)
QVX_OBJ_IS(Array, Array)
QVX_OBJ_IS(Stream, Stream)
#undef QVX_OBJ_IS

QVX_exception_ QVX_ObjIsNull(QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // The null handle (what FindObj gives for an absent key) is the null object.
    out = obj == nullptr || Is(obj, NodeType::Null);
  });
}

QVX_exception_ QVX_ObjGetBool(QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = OfType(obj, NodeType::Bool, "object is not a boolean").boolean;
  });
}

QVX_exception_ QVX_ObjSetBool(QVX_Obj obj, QVX_Bool value) {
  return qvx::Call(__func__, {}, [&] {
    Changeable(obj, NodeType::Bool, "object is not a boolean").boolean = value != 0;
  });
}

QVX_exception_ QVX_ObjGetNumber(QVX_Obj obj, double* result) {
  return qvx::Call(__func__, {}, [&] {
    double& out = Out(result);
    out = OfType(obj, NodeType::Number, "object is not a number").value;
  });
}

QVX_exception_ QVX_ObjSetNumber(QVX_Obj obj, double value) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = Changeable(obj, NodeType::Number, "object is not a number");
    node.value = value;
    // The flag went with the old value, so it is cleared even when the new one is whole, such as
    // 3.0.
    node.integer = false;
  });
}

QVX_exception_ QVX_ObjGetBuffer(QVX_Obj obj, const QVX_UChar** result) {
  return qvx::Call(__func__, {}, [&] {
    auto& out = Out(result);
    // The pointer leads into the node's own bytes and is not a copy: changing or destroying the
    // string ends its validity. The bytes may include zeros, so the length has to come from
    // QVX_ObjSize.
    out = reinterpret_cast<const QVX_UChar*>(OfType(obj, NodeType::String, "object is not a string").bytes.data());
  });
}

// Strings are decoded as PDF text and names as UTF-8; other kinds throw before the result is
// written.
QVX_exception_ QVX_ObjGetAsPDFText(QVX_Obj obj, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    const Node& node = Of(obj);
    std::u16string units;
    const auto* bytes = reinterpret_cast<const unsigned char*>(node.bytes.data());
    if (node.type == NodeType::String)
      qvx::text::Decode(bytes, node.bytes.size(), e_qvx_pdftext_enc, units);
    else if (node.type == NodeType::Name)
      qvx::text::Decode(bytes, node.bytes.size(), e_qvx_utf8, units);
    else
      throw Failure{"object is not a string"};
    // The result is read as well as written: null asks for a new string, anything else must be a
    // live string handle whose contents are replaced. Callers therefore have to initialise the
    // variable.
    if (out == nullptr)
      out = qvx::NewString(std::move(units));
    else
      qvx::StringUnits(out) = std::move(units);
  });
}

QVX_exception_ QVX_ObjSetUString(QVX_Obj obj, QVX_UString value) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = Changeable(obj, NodeType::String, "object is not a string");
    node.bytes = TextBytes(value);
  });
}

QVX_exception_ QVX_ObjSetString(QVX_Obj obj, const QVX_UChar* bytes, QVX_UInt32 count) {
  // A null pointer is logged with length 0 whatever count says; Counted then rejects it unless
  // count is 0, which gives an empty string.
  return qvx::Call(__func__, {LogText(reinterpret_cast<const char*>(bytes), bytes ? count : 0)}, [&] {
    Node& node = Changeable(obj, NodeType::String, "object is not a string");
    node.bytes = Counted(reinterpret_cast<const char*>(bytes), count);
  });
}

QVX_exception_ QVX_ObjGetName(QVX_Obj obj, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    auto& out = Out(result);
    out = OfType(obj, NodeType::Name, "object is not a name").bytes.c_str();
  });
}

QVX_exception_ QVX_ObjSetName(QVX_Obj obj, const char* name) {
  return qvx::Call(__func__, {LogText(name)}, [&] {
    Node& node = Changeable(obj, NodeType::Name, "object is not a name");
    node.bytes = NameOf(name);
  });
}

QVX_exception_ QVX_ObjIsIndirect(QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = Placed(obj).number != 0;
  });
}

QVX_exception_ QVX_ObjGetObjNum(QVX_Obj obj, QVX_UInt32* result) {
  return qvx::Call(__func__, {}, [&] {
    auto& out = Out(result);
    // Called for its check alone: without it a direct object would report 0 as if that were its
    // number.
    IndirectEntry(obj);
    out = Placed(obj).number;
  });
}

QVX_exception_ QVX_ObjGetGenNum(QVX_Obj obj, QVX_UInt16* result) {
  return qvx::Call(__func__, {}, [&] {
    auto& out = Out(result);
    out = IndirectEntry(obj).generation;
  });
}

QVX_exception_ QVX_ObjGetOffset(QVX_Obj obj, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    auto& out = Out(result);
    out = IndirectEntry(obj).offset;
  });
}

QVX_exception_ QVX_ObjIsFree(QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const qvx::TableEntry* entry = EntryOf(Placed(obj));
    out = entry && entry->free;
  });
}

QVX_exception_ QVX_ObjSetMark(QVX_Obj obj, QVX_Bool mark) {
  // The mark lives in the table entry, not in the node, so a direct object cannot carry one and
  // the call fails; QVX_ObjIsMarked just answers false for it.
  return qvx::Call(__func__, {}, [&] { IndirectEntry(obj).marked = mark != 0; });
}

QVX_exception_ QVX_ObjIsMarked(QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const qvx::TableEntry* entry = EntryOf(Placed(obj));
    out = entry && entry->marked;
  });
}

QVX_exception_ QVX_ObjIsLoaded(QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const qvx::TableEntry* entry = EntryOf(Placed(obj));
    // Direct objects count as loaded, having no entry of their own. Placed matters here, since Of
    // would read the value before the flag is looked at.
    out = entry == nullptr || entry->loaded;
  });
}

QVX_exception_ QVX_ObjIsContainer(QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = Of(obj).IsContainer();
  });
}

// Strings count bytes, not characters, and a stream counts the entries of its dictionary, not the
// length of its data. Names have no size here, although they hold bytes too.
QVX_exception_ QVX_ObjSize(QVX_Obj obj, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    auto& out = Out(result);
    const Node& node = Of(obj);
    switch (node.type) {
      case NodeType::String:
        out = node.bytes.size();
        break;
      case NodeType::Array:
        out = node.items.size();
        break;
      case NodeType::Dict:
      case NodeType::Stream:
        out = node.entries.size();
        break;
      default:
        throw Failure{"object has no size (not a string, array or dictionary)"};
    }
  });
}

QVX_exception_ QVX_ObjIsEqual(QVX_Obj obj, QVX_Obj other, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = SameValue(Of(obj), Of(other));
  });
}

// ---- Arrays ----

QVX_exception_ QVX_ObjGetAt(QVX_Obj array, QVX_Size position, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = ArrayOf(array);
    // Valid positions run from 0 to size - 1, so an empty array refuses every position, and kEnd
    // has no append meaning here.
    if (position >= node.items.size())
      throw Failure{"position " + std::to_string(position) + " is out of range (size " +
                    std::to_string(node.items.size()) + ")"};
    out = Published(node.items[position].get());
  });
}

QVX_exception_ QVX_ObjEraseAt(QVX_Obj array, QVX_Size position) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = ArrayOf(array);
    if (position >= node.items.size())
      throw Failure{"position " + std::to_string(position) + " is out of range (size " +
                    std::to_string(node.items.size()) + ")"};
    qvx::Touch(node);
    // The item is moved out first, so the vector erases an empty pointer and the node is destroyed
    // only when the lambda ends, after the array is whole again. Later items move down by one:
    // erasing 1 from A B C leaves C at position 1.
    std::unique_ptr<Node> gone = std::move(node.items[position]);
    node.items.erase(node.items.begin() + static_cast<std::ptrdiff_t>(position));
  });
}

// Each value has an insert form at a position and an append form.
#define QVX_OBJ_PLACE(Name, Params, Texts, Make)                                                       \
  QVX_exception_ QVX_ObjInsert##Name(QVX_Obj array, QVX_Size position QVX_UNPAREN Params, QVX_Obj* result) { \
    return qvx::Call(__func__, {QVX_UNPAREN Texts}, [&] { Place(array, position, result, Make); });      \
  }                                                                                                    \
  QVX_exception_ QVX_ObjPushBack##Name(QVX_Obj array QVX_UNPAREN Params, QVX_Obj* result) {            \
    return qvx::Call(__func__, {QVX_UNPAREN Texts}, [&] { Place(array, kEnd, result, Make); });          \
  }
// Strips the parentheses that carry a list with commas through QVX_OBJ_PLACE as a single argument.
// Params begins with its own comma, so (, const char* name) follows the fixed parameters and ()
// adds nothing.
#define QVX_UNPAREN(...) __VA_ARGS__

// Each use gives two exports, here QVX_ObjInsertName and QVX_ObjPushBackName; the one with an
// empty name gives plain QVX_ObjInsert and QVX_ObjPushBack. Checks such as NameOf sit in the
// lambda, so they run after Place has checked the result pointer and the array.
QVX_OBJ_PLACE(Name, (, const char* name), (LogText(name)),
              [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::Name, NameOf(name)); })
QVX_OBJ_PLACE(Array, (), (), [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Array); })
QVX_OBJ_PLACE(Dict, (), (), [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Dict); })
QVX_OBJ_PLACE(Null, (), (), [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Null); })
QVX_OBJ_PLACE(Bool, (, QVX_Bool value), (), [&](ObjectStore& store) {
  auto node = qvx::NewNode(store, NodeType::Bool);
  node->boolean = value != 0;
  return node;
})
QVX_OBJ_PLACE(Number, (, double value), (), [&](ObjectStore& store) { return qvx::NewNumber(store, value); })
QVX_OBJ_PLACE(String, (, const char* bytes), (LogText(bytes)),
              [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, ZeroTerminated(bytes)); })
QVX_OBJ_PLACE(StringWithSize, (, const char* bytes, int count), (LogText(bytes, bytes ? count : 0)),
              [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, Counted(bytes, count)); })
QVX_OBJ_PLACE(Text, (, QVX_UString text), (),
              [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, TextBytes(text)); })
QVX_OBJ_PLACE(, (, QVX_Obj value), (), [&](ObjectStore& store) { return qvx::ValueFor(store, Of(value)); })
QVX_OBJ_PLACE(Rect, (, double x1, double y1, double x2, double y2), (),
              [&](ObjectStore& store) { return NumberList(store, {x1, y1, x2, y2}); })
QVX_OBJ_PLACE(Matrix, (, const QVX_Matrix2D* matrix), (), [&](ObjectStore& store) { return MatrixList(store, matrix); })

#undef QVX_OBJ_PLACE
#undef QVX_UNPAREN

}  // extern "C"
