// The handle registry: every handle the core hands out (except error handles,
// see Errors.h) is an opaque token resolved through this one table.
//
// A token is a 64-bit value packed as
//     [ magic 0x51 : 8 ][ kind : 8 ][ serial : 48 ]
// The serial comes from one process-wide counter and is never reused, so a
// destroyed handle stays invalid forever. The magic byte makes the value a
// non-canonical address on x86-64: a caller that dereferences a token by
// mistake faults at once instead of corrupting memory. Nothing in the core
// dereferences a handle; it looks the token up and checks its kind.
#ifndef QVX_CORE_HANDLES_H
#define QVX_CORE_HANDLES_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qvx {

static_assert(sizeof(void*) == 8, "handle tokens are packed into 64-bit pointer values");

// Every kind of handle the core hands out. The value is part of the token, so
// keep values stable; add new kinds at the end of the list.
#define QVX_HANDLE_KINDS(X) \
  X(Error, 1)               \
  X(UString, 2)             \
  X(Obj, 3)                 \
  X(ObjSet, 8)              \
  X(DictIterator, 9)        \
  X(Iterator, 16)           \
  X(ViewSelection, 24)      \
  X(Filter, 32)             \
  X(FilterReader, 33)       \
  X(FilterWriter, 34)       \
  X(SDFDoc, 40)             \
  X(PDFDoc, 41)             \
  X(FDFDoc, 42)             \
  X(Page, 48)               \
  X(PageSet, 49)            \
  X(NameTree, 64)           \
  X(NumberTree, 65)         \
  X(SecurityHandler, 66)    \
  X(SignatureHandler, 67)   \
  X(Destination, 80)        \
  X(Action, 81)             \
  X(Bookmark, 82)           \
  X(FileSpec, 83)           \
  X(KeyStrokeActionResult, 84) \
  X(PDFDocInfo, 96)         \
  X(PDFDocViewPrefs, 97)    \
  X(STree, 112)             \
  X(OCGConfig, 113)         \
  X(OCG, 114)               \
  X(OCMD, 115)              \
  X(OCGContext, 116)        \
  X(RoleMap, 117)           \
  X(ClassMap, 118)          \
  X(SElement, 119)          \
  X(AttrObj, 120)           \
  X(PDFACompliance, 121)    \
  X(Field, 124)             \
  X(FDFField, 125)          \
  X(ViewChangeCollection, 126) \
  X(FieldResource, 127)     \
  X(Element, 128)           \
  X(GState, 129)            \
  X(ElementReader, 130)     \
  X(ElementWriter, 131)     \
  X(ElementBuilder, 132)    \
  X(ColorSpace, 144)        \
  X(Function, 145)          \
  X(Shading, 146)           \
  X(PatternColor, 147)      \
  X(Image, 148)             \
  X(ColorStorage, 149)      \
  X(Font, 150)              \
  X(Annot, 160)             \
  X(AnnotBorderStyle, 161)  \
  X(TextExtractor, 192)     \
  X(TextResult, 193)        \
  X(Highlights, 194)        \
  X(TextSearch, 195)        \
  X(PDFRasterizer, 200)     \
  X(PDFDraw, 201)

enum class Kind : std::uint8_t {
#define QVX_KIND_ENUM(name, value) name = value,
  QVX_HANDLE_KINDS(QVX_KIND_ENUM)
#undef QVX_KIND_ENUM
};

// The kind's readable name ("UString"); "?" for a value that names no kind.
const char* KindName(Kind kind);
// The kind with that name; false when none has it.
bool KindByName(std::string_view name, Kind& kind);

namespace token {
inline constexpr std::uint64_t kMagic = 0x51;
inline constexpr std::uint64_t kSerialBits = 48;
inline constexpr std::uint64_t kSerialMask = (std::uint64_t{1} << kSerialBits) - 1;

constexpr std::uint64_t Pack(Kind kind, std::uint64_t serial) {
  return (kMagic << 56) | (std::uint64_t(kind) << kSerialBits) | (serial & kSerialMask);
}
constexpr bool HasMagic(std::uint64_t value) { return (value >> 56) == kMagic; }
constexpr Kind KindOf(std::uint64_t value) { return Kind((value >> kSerialBits) & 0xff); }
constexpr std::uint64_t SerialOf(std::uint64_t value) { return value & kSerialMask; }

template <class Handle>
std::uint64_t From(Handle handle) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}
template <class Handle>
Handle To(std::uint64_t value) {
  return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}
}  // namespace token

// Base of every object kept behind a handle.
class Object {
 public:
  virtual ~Object() = default;
};

// Per-kind figures for tests: live handles now, handles made and released
// since the last ResetTotals.
struct KindCounts {
  std::size_t live = 0;
  std::uint64_t created = 0;
  std::uint64_t released = 0;
};

// The registry is safe to call from any one thread at a time; its mutex keeps
// the table consistent. An Object* it returns stays valid until that handle
// is released, which the single-threaded use of the core guarantees does not
// happen while a call is working on it.
class Registry {
 public:
  static Registry& Instance();

  // Keeps the object behind a new token of the given kind. When owner is not
  // 0, the new handle belongs to that handle and is released with it (the
  // objects of a document go when the document goes).
  std::uint64_t Add(Kind kind, std::unique_ptr<Object> object, std::uint64_t owner = 0);

  // One token per (kind, key): returns the token already made for key, or
  // keeps make()'s object under a new one. Views of one node of a document
  // (objects, pages) thus keep a single handle however often they are asked
  // for, and the table does not grow with every lookup. make() runs under
  // the registry's lock and must not call the registry.
  template <class Make>
  std::uint64_t Intern(Kind kind, const void* key, std::uint64_t owner, Make&& make);

  // The object behind the token when it is live and of this kind; null for
  // null, garbage, stale and wrong-kind tokens alike.
  Object* Find(std::uint64_t value, Kind kind);

  // Releases the handle and every handle it owns, transitively. False when
  // the token is not a live handle of this kind. The objects are destroyed
  // after the table lock is dropped, so their destructors may call back in.
  bool Release(std::uint64_t value, Kind kind);

  // Gives an interned handle a new key and owner (a view that comes to view
  // another node). False when the token is not a live handle of this kind,
  // the new owner is not live, or another handle holds the key already.
  bool Rekey(std::uint64_t value, Kind kind, const void* key, std::uint64_t owner);

  KindCounts Counts(Kind kind);
  void ResetTotals();

 private:
  Registry() = default;
  struct Slot {
    Kind kind;
    std::unique_ptr<Object> object;
    std::uint64_t owner = 0;
    const void* key = nullptr;
    std::vector<std::uint64_t> owned;
  };
  std::uint64_t AddLocked(Kind kind, std::unique_ptr<Object> object, std::uint64_t owner, const void* key);
  void Detach(std::uint64_t value, std::vector<std::unique_ptr<Object>>& doomed);
  KindCounts& CountsOf(Kind kind) { return counts_[std::size_t(kind)]; }

  std::mutex mutex_;
  std::uint64_t next_serial_ = 1;
  std::unordered_map<std::uint64_t, Slot> slots_;
  std::map<std::pair<Kind, std::uintptr_t>, std::uint64_t> interned_;
  KindCounts counts_[256];
};

template <class Make>
std::uint64_t Registry::Intern(Kind kind, const void* key, std::uint64_t owner, Make&& make) {
  std::lock_guard lock(mutex_);
  auto found = interned_.find({kind, reinterpret_cast<std::uintptr_t>(key)});
  if (found != interned_.end()) return found->second;
  return AddLocked(kind, make(), owner, key);
}

// Typed lookup: the object behind a handle as T, or null.
template <class T, class Handle>
T* Resolve(Handle handle, Kind kind) {
  if (handle == nullptr) return nullptr;
  return dynamic_cast<T*>(Registry::Instance().Find(token::From(handle), kind));
}

}  // namespace qvx

#endif
