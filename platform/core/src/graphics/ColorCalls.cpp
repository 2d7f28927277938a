// The calls of colour values and colour spaces (QVX_graphics.h).
#include <cmath>
#include <cstring>

#include "Call.h"
#include "ColorSpaces.h"
#include "Document.h"
#include "Filters.h"
#include "GraphicsHandles.h"
#include "ObjCalls.h"
#include "Resources.h"

namespace qvx::gfx {
namespace {

// Holds the components of a colour value too wide for the four doubles inside QVX_ColorPt. The
// object lives in the registry, and the value carries just its token, so a bytewise copy of the
// struct names the same storage and loses it once either copy releases it.
struct Storage final : Object {
  std::vector<double> components;
};

// Finds the storage by its token. A null result means the components are inline in c, while a
// token that no longer resolves throws, so a stale value is never read as if it were an inline
// one.
Storage* StorageOf(const QVX_ColorPt& value) {
  if (!value.storage) return nullptr;
  auto* storage = dynamic_cast<Storage*>(Registry::Instance().Find(token::From(value.storage), Kind::ColorStorage));
  if (!storage)
    throw Failure{"the colour value's storage is gone (released through another value holding it)"};
  return storage;
}

// Clears the token after a successful release, which makes a second call on the same value do
// nothing. When the registry does not know the token the throw comes first and the value keeps its
// old contents.
void Release(QVX_ColorPt& value) {
  if (!value.storage) return;
  if (!Registry::Instance().Release(token::From(value.storage), Kind::ColorStorage))
    throw Failure{"the colour value's storage is gone (released through another value holding it)"};
  value.storage = nullptr;
}

QVX_ColorPt& ValueOf(QVX_ColorPt* value) { return Required(value, "null colour value"); }
const QVX_ColorPt& ValueOf(const QVX_ColorPt* value) { return Required(value, "null colour value"); }

}  // namespace

// Returns a copy that stays valid after the value's storage is released. An inline value gives
// four components whatever it was filled with, because its count is not kept: a gray of 0.5 stored
// here comes back as {0.5, 0, 0, 0}.
std::vector<double> Components(const QVX_ColorPt& value) {
  if (Storage* storage = StorageOf(value)) return storage->components;
  return {value.c[0], value.c[1], value.c[2], value.c[3]};
}

// Replaces the whole value: up to four components go inline, five or more go to a new registry
// object. The array is still read after the old storage has been released, so it must not point
// into that storage; the callers here pass copies or local arrays.
void Store(QVX_ColorPt& value, const double* components, int count) {
  StorageOf(value);  // an out value naming storage that is gone is refused before anything changes
  std::unique_ptr<Storage> storage;
  if (count > 4) {
    // The new storage is filled before the old one is released, so running out of memory at this
    // point leaves the value as it was.
    storage = std::make_unique<Storage>();
    storage->components.assign(components, components + count);
  }
  Release(value);
  // With external storage all four inline slots become 0. Otherwise the unused ones do: a count of
  // 3 writes c[0] to c[2] and sets c[3] to 0, so nothing of the former colour remains.
  for (int i = 0; i < 4; ++i) value.c[i] = !storage && i < count ? components[i] : 0.0;
  if (storage) value.storage = token::To<void*>(Registry::Instance().Add(Kind::ColorStorage, std::move(storage)));
}

// The handle shares ownership of the space, so several handles may refer to one space and
// releasing a handle does not end the space for the others. The caller gets a new registry entry
// to destroy.
QVX_ColorSpace NewSpace(color::SpacePtr space) {
  auto handle = std::make_unique<SpaceHandle>();
  handle->space = std::move(space);
  return token::To<QVX_ColorSpace>(Registry::Instance().Add(Kind::ColorSpace, std::move(handle)));
}

// Accepts a handle to the null colour space, which the type, object, component count and assign
// calls need. Calls that need actual colours go through LiveSpace instead.
SpaceHandle& SpaceOf(QVX_ColorSpace cs) {
  if (!cs) throw Failure{"null colour space"};
  auto* handle = Resolve<SpaceHandle>(cs, Kind::ColorSpace);
  if (!handle) throw Failure{"invalid colour space handle"};
  return *handle;
}

// The reference belongs to the space inside the handle, so it is meant for use within one call:
// assigning to the handle or destroying it may free the space.
const color::Space& LiveSpace(QVX_ColorSpace cs) {
  const color::Space& space = *SpaceOf(cs).space;
  if (space.family == color::Family::Null) throw Failure{"the colour space is the null colour space (made of nothing)"};
  return space;
}

QVX_Function NewFunction(fn::FunctionPtr function) {
  auto handle = std::make_unique<FunctionHandle>();
  handle->function = std::move(function);
  return token::To<QVX_Function>(Registry::Instance().Add(Kind::Function, std::move(handle)));
}

FunctionHandle& FunctionOf(QVX_Function function) {
  if (!function) throw Failure{"null function"};
  auto* handle = Resolve<FunctionHandle>(function, Kind::Function);
  if (!handle) throw Failure{"invalid function handle"};
  return *handle;
}

// Turns the token kept in a space back into an object. Zero stands for a space that came from no
// object and gives null. NodeOf is called purely for its exception, which is replaced by a message
// that tells the caller why a token that once worked no longer does.
QVX_Obj ObjectOf(std::uint64_t value) {
  if (!value) return nullptr;
  auto obj = token::To<QVX_Obj>(value);
  try {
    NodeOf(obj);
  } catch (const Failure&) {
    throw Failure{"the object it was read from is gone (its document was closed, or the object freed)"};
  }
  return obj;
}

}  // namespace qvx::gfx

using namespace qvx::gfx;
using qvx::Failure;
using qvx::color::Device;
using qvx::color::Family;
using qvx::objcalls::Out;

namespace {

// The name is passed in because __func__ in here would give Make instead of the exported call. The
// factory is a plain function pointer, so the lambdas handed to it must capture nothing.
QVX_exception_ Make(const char* name, QVX_ColorSpace* result, qvx::color::SpacePtr (*make)()) {
  return qvx::Call(name, {}, [&] { Out(result) = NewSpace(make()); });
}

// Shared body of the three conversion calls. The input is copied and the result computed in a
// local array before anything is stored, so `in` and `result` may be the same value, and a failed
// conversion leaves the result untouched.
void ConvertInto(QVX_ColorSpace cs, const QVX_ColorPt* in, QVX_ColorPt* result, Device to) {
  const qvx::color::Space& space = LiveSpace(cs);
  std::vector<double> c = Components(ValueOf(in));
  QVX_ColorPt& out = ValueOf(result);
  // Fits the value to the space's component count. An inline value always brings four, so a gray
  // space drops three of them, while a DeviceN space of six colorants reads an inline value as its
  // four components followed by two zeros.
  c.resize(static_cast<std::size_t>(space.components), 0.0);
  double converted[4];
  qvx::color::Convert(space, c.data(), to, converted);
  // Stores as many components as the target device has: converting to gray fills c[0] and zeroes
  // the rest.
  Store(out, converted, qvx::color::DeviceComponents(to));
}

// A space read from an ICC profile's bytes, written into the document as
// [/ICCBased stream] (an indirect array) with the profile Flate-encoded.
QVX_ColorSpace IccInto(QVX_SDFDoc doc, std::string profile) {
  qvx::Document& d = qvx::DocumentOf(doc);
  // Counted before the profile is moved into the encoder below, and it refuses bytes that are no
  // usable profile while the document is still unchanged.
  const int n = qvx::color::ProfileComponents(profile);
  // The resulting space is dropped; the call matters for its exception. The read at the end would
  // quietly fall back to a device space when the transform fails, so without this step a bad
  // profile would seem to succeed.
  qvx::color::FromProfile(profile, 0);  // lcms2 makes its transform before anything is written
  QVX_Obj stream = qvx::NewIndirectStream(
      d, qvx::Encode(std::move(profile), qvx::filters::FlateEncode(nullptr, qvx::filters::DefaultFlateLevel(), 65536)));
  qvx::Node& s = qvx::NodeOf(stream);
  qvx::PutEntry(s, "N", qvx::NewNumber(d, n, true));
  auto array = qvx::NewNode(d, qvx::NodeType::Array);
  qvx::InsertItem(*array, 0, qvx::NewBytes(d, qvx::NodeType::Name, "ICCBased"));
  // The array points at the stream by object number instead of holding it, so the stream must
  // already be an indirect object with its number assigned.
  qvx::InsertItem(*array, 1, qvx::NewReference(d, s.number, 0));
  qvx::Node& indirect = d.AddIndirect(std::move(array));
  // The space is read back from the written array so that it carries that array as its object,
  // which QVX_ColorSpaceGetSDFObj then returns.
  return NewSpace(qvx::color::Read(indirect));
}

}  // namespace

extern "C" {

// ---- Colour values

QVX_exception_ QVX_ColorPtInit(QVX_ColorPt* value, double x, double y, double z, double w) {
  // Overwrites the storage field without looking at it, so the value may be uninitialised memory.
  // A value that still holds storage must go through QVX_ColorPtDestroy first, or its token is
  // lost.
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& v = ValueOf(value);
    v.storage = nullptr;
    v.c[0] = x, v.c[1] = y, v.c[2] = z, v.c[3] = w;
  });
}

QVX_exception_ QVX_ColorPtAssign(QVX_ColorPt* left, const QVX_ColorPt* right) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& target = ValueOf(left);
    const QVX_ColorPt& source = ValueOf(right);
    if (&target == &source) {
      // Assigning a value to itself changes nothing, but reading it still raises the failure if
      // its storage is gone.
      Components(source);
      return;
    }
    // The copy is taken before the target changes, since the target may name the same storage as
    // the source and Store releases what the target held.
    const std::vector<double> c = Components(source);
    if (source.storage) {
      Store(target, c);
    } else {
      Store(target, c.data(), 4);
    }
  });
}

// Frees external storage if there is any and leaves the inline components alone. A value without
// storage, including one already destroyed, is accepted and nothing happens.
QVX_exception_ QVX_ColorPtDestroy(QVX_ColorPt* value) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& v = ValueOf(value);
    if (!v.storage) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(v.storage), qvx::Kind::ColorStorage))
      throw Failure{"the colour value's storage is gone (released through another value holding it)"};
    v.storage = nullptr;
  });
}

QVX_exception_ QVX_ColorPtSet(QVX_ColorPt* value, double x, double y, double z, double w) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& v = ValueOf(value);
    const double c[4] = {x, y, z, w};
    std::vector<double> components = Components(v);
    // Replaces the first four components and keeps those beyond: on a value of six, components 4
    // and 5 survive. An inline value has exactly four, so all of it is replaced.
    for (std::size_t i = 0; i < 4 && i < components.size(); ++i) components[i] = c[i];
    if (v.storage) Store(v, components);
    else Store(v, c, 4);
  });
}

QVX_exception_ QVX_ColorPtSetByIndex(QVX_ColorPt* value, int index, double component) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& v = ValueOf(value);
    std::vector<double> components = Components(v);
    // The limit is the value's own count: 0 to 3 for an inline value, even if it was filled with
    // fewer, and 0 to 5 for a stored value of six.
    if (index < 0 || static_cast<std::size_t>(index) >= components.size())
      throw Failure{"index " + std::to_string(index) + " is outside the value's " +
                    std::to_string(components.size()) + " components"};
    components[static_cast<std::size_t>(index)] = component;
    // Storing registers a new object and releases the old one, so bytewise copies of the struct
    // made earlier hold a dead token afterwards.
    if (v.storage) Store(v, components);
    else v.c[index] = component;
  });
}

QVX_exception_ QVX_ColorPtGet(const QVX_ColorPt* value, int index, double* result) {
  return qvx::Call(__func__, {}, [&] {
    double& out = Out(result);
    const std::vector<double> components = Components(ValueOf(value));
    if (index < 0 || static_cast<std::size_t>(index) >= components.size())
      throw Failure{"index " + std::to_string(index) + " is outside the value's " +
                    std::to_string(components.size()) + " components"};
    out = components[static_cast<std::size_t>(index)];
  });
}

QVX_exception_ QVX_ColorPtSetColorantNum(QVX_ColorPt* value, int count) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& v = ValueOf(value);
    if (count < 1 || count > qvx::color::kMaxComponents)
      throw Failure{"component count " + std::to_string(count) + " is outside 1 to 32"};
    std::vector<double> components = Components(v);
    // Growing adds zeros and shrinking cuts from the end. Going from 4 to 6 moves the value to
    // external storage, going from 6 to 3 brings it back inline, and a count of 2 turns {0.1, 0.2,
    // 0.3, 0.4} into {0.1, 0.2, 0, 0}.
    components.resize(static_cast<std::size_t>(count), 0.0);
    Store(v, components);
  });
}

// ---- Colour spaces

QVX_exception_ QVX_ColorSpaceCreate(QVX_Obj obj, QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    // The out pointer is checked before the space is made, so a null one fails without leaving
    // behind a handle that nobody could release.
    QVX_ColorSpace& out = Out(result);
    qvx::color::SpacePtr space = obj ? qvx::color::Read(qvx::objcalls::Of(obj)) : qvx::color::NullSpace();
    out = NewSpace(std::move(space));
  });
}

QVX_exception_ QVX_ColorSpaceAssign(QVX_ColorSpace left, QVX_ColorSpace right) {
  return qvx::Call(__func__, {}, [&] {
    SpaceHandle& target = SpaceOf(left);
    // Both handles share one space afterwards, and the left one gives up its former space. The
    // right handle may hold the null space, and the two may be the same handle.
    target.space = SpaceOf(right).space;
  });
}

QVX_exception_ QVX_ColorSpaceDestroy(QVX_ColorSpace cs) {
  return qvx::Call(__func__, {}, [&] {
    // A null handle is accepted, whereas destroying the same handle twice is an error. Spaces
    // obtained through other handles, such as a base or an alternate, are unaffected because each
    // handle shares ownership.
    if (!cs) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(cs), qvx::Kind::ColorSpace))
      throw Failure{"invalid colour space handle (released already?)"};
  });
}

QVX_exception_ QVX_ColorSpaceCreateDeviceGray(QVX_ColorSpace* result) {
  return Make(__func__, result, [] { return qvx::color::DeviceSpace(Device::Gray); });
}
QVX_exception_ QVX_ColorSpaceCreateDeviceRGB(QVX_ColorSpace* result) {
  return Make(__func__, result, [] { return qvx::color::DeviceSpace(Device::RGB); });
}
QVX_exception_ QVX_ColorSpaceCreateDeviceCMYK(QVX_ColorSpace* result) {
  return Make(__func__, result, [] { return qvx::color::DeviceSpace(Device::CMYK); });
}
QVX_exception_ QVX_ColorSpaceCreatePattern(QVX_ColorSpace* result) {
  return Make(__func__, result, &qvx::color::PatternSpace);
}

QVX_exception_ QVX_ColorSpaceCreateICCFromFile(QVX_SDFDoc doc, QVX_UString path, QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorSpace& out = Out(result);
    // Called for its check alone, so that a bad document is reported before the file is read.
    qvx::DocumentOf(doc);
    const std::string file = qvx::PathOf(path);
    std::string profile = qvx::ReadFile(file);
    if (profile.size() > qvx::color::kMaxProfile) throw Failure{"the ICC profile is larger than 16 MiB"};
    out = IccInto(doc, std::move(profile));
  });
}

QVX_exception_ QVX_ColorSpaceCreateICCFromFilter(QVX_SDFDoc doc, QVX_Filter filter, QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    // The filter is the core's from here on, whatever follows.
    std::unique_ptr<qvx::filters::Filter> source = filter ? qvx::filters::Take(filter) : nullptr;
    QVX_ColorSpace& out = Out(result);
    qvx::DocumentOf(doc);
    if (!source) throw Failure{"null filter"};
    if (!source->IsInput()) throw Failure{"the filter is an output filter"};
    std::string profile;
    std::uint8_t chunk[65536];
    for (;;) {
      const std::size_t n = source->Read(chunk, sizeof chunk);
      if (n == 0) break;
      // Checked before appending, so a filter that keeps delivering data cannot make the buffer
      // grow past the limit.
      if (profile.size() + n > qvx::color::kMaxProfile) throw Failure{"the ICC profile is larger than 16 MiB"};
      profile.append(reinterpret_cast<const char*>(chunk), n);
    }
    out = IccInto(doc, std::move(profile));
  });
}

QVX_exception_ QVX_ColorSpaceCreateICCFromBuffer(QVX_SDFDoc doc, const QVX_UChar* buffer, QVX_UInt32 size,
                                                 QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorSpace& out = Out(result);
    qvx::DocumentOf(doc);
    // A null buffer of size 0 passes here and is refused later as too short to be a profile.
    if (!buffer && size) throw Failure{"null buffer"};
    if (size > qvx::color::kMaxProfile) throw Failure{"the ICC profile is larger than 16 MiB"};
    out = IccInto(doc, std::string(reinterpret_cast<const char*>(buffer), size));
  });
}

QVX_exception_ QVX_ColorSpaceGetType(QVX_ColorSpace cs, int* result) {
  // The number is the Family enumerator itself, so changing the order of that enum changes what
  // callers receive. The null space is reported as a type, not as an error.
  return qvx::Call(__func__, {}, [&] { Out(result) = static_cast<int>(SpaceOf(cs).space->family); });
}

QVX_exception_ QVX_ColorSpaceGetSDFObj(QVX_ColorSpace cs, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = ObjectOf(SpaceOf(cs).space->object); });
}

QVX_exception_ QVX_ColorSpaceGetComponentNum(QVX_ColorSpace cs, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = SpaceOf(cs).space->components; });
}

QVX_exception_ QVX_ColorSpaceInitColor(QVX_ColorSpace cs, QVX_ColorPt* value) {
  return qvx::Call(__func__, {}, [&] {
    const qvx::color::Space& space = LiveSpace(cs);
    Store(ValueOf(value), qvx::color::InitialColor(space));
  });
}

QVX_exception_ QVX_ColorSpaceInitComponentRanges(QVX_ColorSpace cs, double* lows, double* widths, int count) {
  return qvx::Call(__func__, {}, [&] {
    const qvx::color::Space& space = LiveSpace(cs);
    // The count must match exactly because the ranges are written for the space's own number of
    // components, whatever the arrays can hold.
    if (count != space.components)
      throw Failure{"count " + std::to_string(count) + " is not the space's " + std::to_string(space.components) +
                    " components"};
    if (!lows || !widths) throw Failure{"null range array"};
    qvx::color::Ranges(space, lows, widths);
  });
}

QVX_exception_ QVX_ColorSpaceConvert2Gray(QVX_ColorSpace cs, const QVX_ColorPt* in, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] { ConvertInto(cs, in, result, Device::Gray); });
}
QVX_exception_ QVX_ColorSpaceConvert2RGB(QVX_ColorSpace cs, const QVX_ColorPt* in, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] { ConvertInto(cs, in, result, Device::RGB); });
}
QVX_exception_ QVX_ColorSpaceConvert2CMYK(QVX_ColorSpace cs, const QVX_ColorPt* in, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] { ConvertInto(cs, in, result, Device::CMYK); });
}

QVX_exception_ QVX_ColorSpaceGetAlternateColorSpace(QVX_ColorSpace cs, QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorSpace& out = Out(result);
    const qvx::color::Space& space = LiveSpace(cs);
    // A space without an alternate yields a handle to the null space, not a null handle, so the
    // caller has something to destroy in both cases.
    out = NewSpace(space.alternate ? space.alternate : qvx::color::NullSpace());
  });
}

QVX_exception_ QVX_ColorSpaceGetBaseColorSpace(QVX_ColorSpace cs, QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorSpace& out = Out(result);
    const qvx::color::Space& space = LiveSpace(cs);
    out = NewSpace(space.base ? space.base : qvx::color::NullSpace());
  });
}

QVX_exception_ QVX_ColorSpaceGetHighVal(QVX_ColorSpace cs, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const qvx::color::Space& space = LiveSpace(cs);
    if (space.family != Family::Indexed)
      throw Failure{qvx::gfx::A(qvx::color::FamilyName(space.family)) + " colour space has no hival"};
    out = space.hival;
  });
}

QVX_exception_ QVX_ColorSpaceGetBaseColor(QVX_ColorSpace cs, QVX_UInt8 index, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& out = ValueOf(result);
    // The colour is computed before Store touches the value, so an index above hival, or a space
    // that is not Indexed, leaves the old colour in place.
    Store(out, qvx::color::BaseColor(LiveSpace(cs), index));
  });
}

QVX_exception_ QVX_ColorSpaceGetTintFunction(QVX_ColorSpace cs, QVX_Function* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Function& out = Out(result);
    out = NewFunction(LiveSpace(cs).tint);
  });
}

QVX_exception_ QVX_ColorSpaceIsAll(QVX_ColorSpace cs, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const qvx::color::Space& space = LiveSpace(cs);
    // The family test comes first because it guarantees a colorant for front() to return. A
    // DeviceN space whose single colorant is called All gives false.
    out = space.family == Family::Separation && space.colorants.front() == "All";
  });
}

QVX_exception_ QVX_ColorSpaceIsNone(QVX_ColorSpace cs, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const qvx::color::Space& space = LiveSpace(cs);
    bool none = space.family == Family::Separation || space.family == Family::DeviceN;
    // Starts from true just for the two families with colorants and needs all names to be None:
    // [None None] gives true, [None Cyan] gives false.
    for (const std::string& name : space.colorants) none = none && name == "None";
    out = none;
  });
}

}  // extern "C"
