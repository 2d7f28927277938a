// korvane::SDF::Obj: a view of one object of a document's object graph. It never
// owns the core object: copies designate the same object and destroying an Obj
// releases nothing. Every method that reaches the core is one core call.
#pragma once

#include <algorithm>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/Common/UString.h"
#include "Headers/Filters/FilterWriter.h"
#include "Headers/SDF/DictIterator.h"

namespace korvane {
namespace SDF {

// Reads, edits and writes out objects of the graph by passing the handle in mp_obj to the core.
// Yes-or-no questions go through Ask, calls that yield an object through Made, and the others fill
// a local out-parameter; a core error is checked before the result is used, so a failure throws.
// Results come back as plain values, as further views, or as iterators and filters that own what
// they hold. The end of the file supplies MadeObj, which ObjSet and SDFDoc share, and the two
// DictIterator methods that need a complete Obj.
class SDFDoc;

class Obj {
 public:
  // GetType casts the core's QVX_ObjType straight to this enum, so the numbers must stay equal to
  // the core's; a changed value here would misreport kinds without any error.
  enum Type {
    e_null = 0,
    e_bool = 1,
    e_number = 2,
    e_name = 3,
    e_string = 4,
    e_dict = 5,
    e_array = 6,
    e_stream = 7,
  };

  Obj() : mp_obj(nullptr) {}
  // Not explicit, so a raw core handle converts to an Obj wherever one is expected.
  Obj(QVX_Obj handle) : mp_obj(handle) {}
  // Copies the handle alone: the new Obj starts with an empty document slot and fills its own when
  // GetDoc is called on it.
  Obj(const Obj& other) : mp_obj(other.mp_obj) {}
  // Leaves the document slot as it was, so a pointer obtained earlier from GetDoc keeps naming the
  // previous object's document until GetDoc is called again on this Obj.
  Obj& operator=(const Obj& other) {
    mp_obj = other.mp_obj;
    return *this;
  }

  // Tests only whether a handle is held, without a core call. IsNull is a different question: it
  // asks the core about the object behind the handle.
  explicit operator bool() const { return mp_obj != nullptr; }
  bool IsValid() const { return mp_obj != nullptr; }

  // ---- Kinds and scalar values ----
  Type GetType() const {
    QVX_ObjType result = e_qvx_null;
    Check(QVX_ObjGetType(mp_obj, &result));
    return static_cast<Type>(result);
  }
  bool IsBool() const { return Ask(QVX_ObjIsBool); }
  // The core's getter has the same signature as its yes-or-no questions, so Ask serves here too; a
  // false answer is the stored value, while a failure throws.
  bool GetBool() const { return Ask(QVX_ObjGetBool); }
  void SetBool(bool value) { Check(QVX_ObjSetBool(mp_obj, value ? 1 : 0)); }
  bool IsNumber() const { return Ask(QVX_ObjIsNumber); }
  double GetNumber() const {
    double result = 0;
    Check(QVX_ObjGetNumber(mp_obj, &result));
    return result;
  }
  void SetNumber(double value) { Check(QVX_ObjSetNumber(mp_obj, value)); }
  bool IsNull() const { return Ask(QVX_ObjIsNull); }
  bool IsString() const { return Ask(QVX_ObjIsString); }
  // The bytes of a string object, zero bytes included.
  std::vector<unsigned char> GetBuffer() const {
    // Size gives the byte count for a string object, and the vector is sized from it before the
    // core is asked for the data.
    size_t count = Size();
    std::vector<unsigned char> bytes(count);
    const QVX_UChar* data = nullptr;
    Check(QVX_ObjGetBuffer(mp_obj, &data));
    // The bytes are copied out, so the result does not depend on the core's memory. With a count
    // of 0 the data pointer is not touched, whatever the core left in it.
    if (count) std::copy(data, data + count, bytes.begin());
    return bytes;
  }
  UString GetAsPDFText() const {
    UString text;
    Check(QVX_ObjGetAsPDFText(mp_obj, &text.mp_string));
    return text;
  }
  void SetString(const UString& value) { Check(QVX_ObjSetUString(mp_obj, value.mp_string)); }
  // The length is passed explicitly, so no closing zero byte is looked for here. The core takes it
  // as a QVX_UInt32, so count must fit that type.
  void SetString(const unsigned char* bytes, unsigned long count) {
    Check(QVX_ObjSetString(mp_obj, bytes, static_cast<QVX_UInt32>(count)));
  }
  bool IsName() const { return Ask(QVX_ObjIsName); }
  // Hands on the core's own pointer without copying the text; copy it into a string if the name
  // must outlast later changes to the object.
  const char* GetName() const {
    const char* result = nullptr;
    Check(QVX_ObjGetName(mp_obj, &result));
    return result;
  }
  void SetName(const char* name) { Check(QVX_ObjSetName(mp_obj, name)); }

  // ---- The object's place in its document ----
  bool IsIndirect() const { return Ask(QVX_ObjIsIndirect); }
  // Together with GetGenNum this identifies an indirect object: in PDF syntax the reference 12 0 R
  // means object number 12, generation 0.
  unsigned int GetObjNum() const {
    QVX_UInt32 result = 0;
    Check(QVX_ObjGetObjNum(mp_obj, &result));
    return result;
  }
  unsigned short GetGenNum() const {
    QVX_UInt16 result = 0;
    Check(QVX_ObjGetGenNum(mp_obj, &result));
    return result;
  }
  size_t GetOffset() const {
    QVX_Size result = 0;
    Check(QVX_ObjGetOffset(mp_obj, &result));
    return result;
  }
  bool IsFree() const { return Ask(QVX_ObjIsFree); }
  void SetMark(bool mark) { Check(QVX_ObjSetMark(mp_obj, mark ? 1 : 0)); }
  bool IsMarked() const { return Ask(QVX_ObjIsMarked); }
  bool IsLoaded() const { return Ask(QVX_ObjIsLoaded); }
  bool IsContainer() const { return Ask(QVX_ObjIsContainer); }
  // GetBuffer relies on this count being the number of bytes when the object is a string.
  size_t Size() const {
    QVX_Size result = 0;
    Check(QVX_ObjSize(mp_obj, &result));
    return result;
  }
  bool IsDict() const { return Ask(QVX_ObjIsDict); }
  bool IsArray() const { return Ask(QVX_ObjIsArray); }
  bool IsStream() const { return Ask(QVX_ObjIsStream); }
  bool IsEqual(const Obj& other) const { return *this == other; }
  // Equality is the core's decision, not a comparison of the two handles here, so it can throw;
  // IsEqual goes through this operator as well.
  bool operator==(const Obj& other) const {
    QVX_Bool result = 0;
    Check(QVX_ObjIsEqual(mp_obj, other.mp_obj, &result));
    return result != 0;
  }

  // ---- Dictionaries ----
  DictIterator GetDictIterator() {
    QVX_DictIterator result = nullptr;
    Check(QVX_ObjGetDictIterator(mp_obj, &result));
    return DictIterator(result);
  }
  DictIterator Find(const char* key) {
    QVX_DictIterator result = nullptr;
    Check(QVX_ObjFind(mp_obj, key, &result));
    return DictIterator(result);
  }
  DictIterator Get(const char* key) {
    QVX_DictIterator result = nullptr;
    Check(QVX_ObjGet(mp_obj, key, &result));
    return DictIterator(result);
  }
  // Gives a view instead of an iterator, so there is nothing to release; test the result with
  // IsValid before using it.
  Obj FindObj(const char* key) {
    return Made([&](QVX_Obj* out) { return QVX_ObjFindObj(mp_obj, key, out); });
  }
  // The puts that return an Obj give back what the core reports, so calls can be chained:
  // PutDict("A").PutNumber("B", 2) adds the number to the dictionary that PutDict gave back.
  Obj PutName(const char* key, const char* name) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutName(mp_obj, key, name, out); });
  }
  Obj PutArray(const char* key) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutArray(mp_obj, key, out); });
  }
  Obj PutBool(const char* key, bool value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutBool(mp_obj, key, value ? 1 : 0, out); });
  }
  Obj PutDict(const char* key) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutDict(mp_obj, key, out); });
  }
  Obj PutNumber(const char* key, double value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutNumber(mp_obj, key, value, out); });
  }
  Obj PutString(const char* key, const char* value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutString(mp_obj, key, value, out); });
  }
  // Passes the length along, so the value can hold zero bytes; the overload without a size hands
  // over the pointer alone.
  Obj PutString(const char* key, const char* value, int size) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutStringWithSize(mp_obj, key, value, size, out); });
  }
  Obj PutText(const char* key, const UString& text) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutText(mp_obj, key, text.mp_string, out); });
  }
  // Reports a core failure like every other put.
  void PutNull(const char* key) { Check(QVX_ObjPutNull(mp_obj, key)); }
  // Only the handle of value is passed on and value itself is not updated, so use the returned Obj
  // to reach the stored entry.
  Obj Put(const char* key, Obj value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPut(mp_obj, key, value.mp_obj, out); });
  }
  Obj PutRect(const char* key, double x1, double y1, double x2, double y2) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPutRect(mp_obj, key, x1, y1, x2, y2, out); });
  }
  Obj PutMatrix(const char* key, const Common::Matrix2D& matrix) {
    // The address of the Matrix2D goes straight to the core, so that class must stay usable as the
    // core's own matrix type.
    return Made([&](QVX_Obj* out) { return QVX_ObjPutMatrix(mp_obj, key, &matrix, out); });
  }
  void Erase(const char* key) { Check(QVX_ObjEraseFromKey(mp_obj, key)); }
  // Taken by value: the copy is a second core iterator at the same position, released when the
  // call ends, and the caller still owns its own.
  void Erase(DictIterator position) { Check(QVX_ObjErase(mp_obj, position.mp_impl)); }
  // False is the core's answer, not an error; a failed call throws.
  bool Rename(const char* old_key, const char* new_key) {
    QVX_Bool result = 0;
    Check(QVX_ObjRename(mp_obj, old_key, new_key, &result));
    return result != 0;
  }

  // ---- Arrays ----
  Obj GetAt(unsigned long index) const {
    QVX_Obj result = nullptr;
    Check(QVX_ObjGetAt(mp_obj, index, &result));
    return Obj(result);
  }
  // The insert methods hand pos to the core as given; no range check happens on this side.
  Obj InsertName(unsigned long pos, const char* name) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertName(mp_obj, pos, name, out); });
  }
  Obj InsertArray(unsigned long pos) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertArray(mp_obj, pos, out); });
  }
  Obj InsertBool(unsigned long pos, bool value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertBool(mp_obj, pos, value ? 1 : 0, out); });
  }
  Obj InsertDict(unsigned long pos) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertDict(mp_obj, pos, out); });
  }
  Obj InsertNumber(unsigned long pos, double value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertNumber(mp_obj, pos, value, out); });
  }
  Obj InsertString(unsigned long pos, const char* value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertString(mp_obj, pos, value, out); });
  }
  Obj InsertString(unsigned long pos, const char* value, int size) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertStringWithSize(mp_obj, pos, value, size, out); });
  }
  Obj InsertText(unsigned long pos, const UString& text) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertText(mp_obj, pos, text.mp_string, out); });
  }
  Obj InsertNull(unsigned long pos) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertNull(mp_obj, pos, out); });
  }
  Obj Insert(unsigned long pos, Obj value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsert(mp_obj, pos, value.mp_obj, out); });
  }
  Obj InsertRect(unsigned long pos, double x1, double y1, double x2, double y2) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertRect(mp_obj, pos, x1, y1, x2, y2, out); });
  }
  // The non-const reference requires a named matrix, whereas PutMatrix also accepts a temporary.
  Obj InsertMatrix(unsigned long pos, Common::Matrix2D& matrix) {
    return Made([&](QVX_Obj* out) { return QVX_ObjInsertMatrix(mp_obj, pos, &matrix, out); });
  }
  Obj PushBackName(const char* name) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackName(mp_obj, name, out); });
  }
  Obj PushBackArray() {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackArray(mp_obj, out); });
  }
  Obj PushBackBool(bool value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackBool(mp_obj, value ? 1 : 0, out); });
  }
  Obj PushBackDict() {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackDict(mp_obj, out); });
  }
  Obj PushBackNumber(double value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackNumber(mp_obj, value, out); });
  }
  Obj PushBackString(const char* value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackString(mp_obj, value, out); });
  }
  Obj PushBackString(const char* value, int size) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackStringWithSize(mp_obj, value, size, out); });
  }
  Obj PushBackText(const UString& text) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackText(mp_obj, text.mp_string, out); });
  }
  Obj PushBackNull() {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackNull(mp_obj, out); });
  }
  Obj PushBack(Obj value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBack(mp_obj, value.mp_obj, out); });
  }
  Obj PushBackRect(double x1, double y1, double x2, double y2) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackRect(mp_obj, x1, y1, x2, y2, out); });
  }
  Obj PushBackMatrix(Common::Matrix2D& matrix) {
    return Made([&](QVX_Obj* out) { return QVX_ObjPushBackMatrix(mp_obj, &matrix, out); });
  }
  void EraseAt(unsigned long pos) { Check(QVX_ObjEraseAt(mp_obj, pos)); }

  // ---- Streams ----
  size_t GetRawStreamLength() const {
    QVX_Size result = 0;
    Check(QVX_ObjGetRawStreamLength(mp_obj, &result));
    return result;
  }
  // The stored data as it is (owning filter); the flag asks for decrypted data.
  Filters::Filter GetRawStream(bool decrypt) const {
    QVX_Filter result = nullptr;
    Check(QVX_ObjGetRawStream(mp_obj, decrypt ? 1 : 0, &result));
    // The owning Filter is built only after Check has passed, so a failed call leaves no filter to
    // release.
    return Filters::Filter(result, true);
  }
  // The data through the decoders the stream's /Filter names (owning filter).
  Filters::Filter GetDecodedStream() const {
    QVX_Filter result = nullptr;
    Check(QVX_ObjGetDecodedStream(mp_obj, &result));
    return Filters::Filter(result, true);
  }
  // The bytes become the stream's data, encoded through filter_chain (a
  // chain of encoders with nothing attached) or, without one, as they are.
  // The chain is consumed: its flag is cleared before the core takes it.
  void SetStreamData(const char* data, size_t size, Filters::Filter filter_chain = Filters::Filter()) {
    // The parameter would otherwise release the chain when this method ends, although the core has
    // taken it.
    filter_chain.m_owner = false;
    Check(QVX_ObjSetStreamDataWithFilter(mp_obj, data, size, filter_chain.m_impl));
  }

  // ---- Serialisation ----
  // The object in PDF syntax, written into the writer's filter.
  void Write(Filters::FilterWriter& stream) { Check(QVX_ObjWrite(mp_obj, stream.m_impl)); }

  // ---- The document ----
  // A view of the object's document, held in this object's own slot (see
  // SDFDoc.h): valid while this Obj lives and the document is open.
  SDFDoc* GetDoc() const;

  // Public because the sibling classes, such as NumberTree and SDFDoc, pass it directly to their
  // own core calls. Null in a default-constructed Obj.
  QVX_Obj mp_obj;

 private:
  // Lets a method name just its core function; that function must take the object handle and a
  // QVX_Bool out-parameter.
  bool Ask(QVX_exception_ (*question)(QVX_Obj, QVX_Bool*)) const { return Answer(question, mp_obj); }
  // The object that a core call writes to its out-parameter.
  template <class Call>
  static Obj Made(Call&& call) {
    // The lambda receives this variable's address and runs before Made returns, so its captures by
    // reference are still alive. For PutNumber("N", 2) the core writes the handle here, Check
    // passes the error, and the handle is wrapped. If the core succeeds without writing, the null
    // start value yields an invalid Obj.
    QVX_Obj result = nullptr;
    Check(call(&result));
    return Obj(result);
  }

  // Filled only by GetDoc with the handle of the object's document; it is laid
  // out as a one-handle document view.
  mutable QVX_SDFDoc m_doc_slot = nullptr;
};

// The object that a core call writes to its out-parameter.
template <class Call>
Obj MadeObj(Call&& call) {
  // Repeats the steps of the private Obj::Made as a free function, so that ObjSet and SDFDoc can
  // forward their own Made to it.
  QVX_Obj result = nullptr;
  Check(call(&result));
  return Obj(result);
}

inline Obj DictIterator::Key() {
  QVX_Obj result = nullptr;
  Check(QVX_DictIteratorKey(mp_impl, &result));
  return Obj(result);
}

// Does not advance the iterator; that is left to Next, so Key can still be read for the same entry
// afterwards.
inline Obj DictIterator::Value() {
  QVX_Obj result = nullptr;
  Check(QVX_DictIteratorValue(mp_impl, &result));
  return Obj(result);
}

}  // namespace SDF
}  // namespace korvane
