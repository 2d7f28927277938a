// korvane::SDF::Obj: kinds and values, dictionaries, arrays.
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::Common::Matrix2D;
using korvane::SDF::DictIterator;
using korvane::SDF::Obj;

namespace {
// The bytes of a string object as a binary string.
std::string get_buffer(const Obj& obj) {
  // Kept in a local because both iterators below must come from the same vector; two separate
  // calls to GetBuffer could return two.
  const std::vector<unsigned char> bytes = obj.GetBuffer();
  // Built from a range and not from a C string, so zero bytes survive: the bytes 65, 0, 66 give a
  // string of length 3.
  return std::string(bytes.begin(), bytes.end());
}

// The forms with a count beside a string: the core receives the low 32 bits
// of the count, which must lie within the string.
void set_string_counted(Obj& obj, CountedBytes bytes, unsigned long count) {
  // The check uses the same low 32 bits that the core receives. Where unsigned long has 64 bits, a
  // count of 4294967299 (2^32 + 3) is checked as 3, so a string of three bytes passes.
  const char* data = bytes.within(static_cast<QVX_UInt32>(count));
  obj.SetString(reinterpret_cast<const unsigned char*>(data), count);
}
// The count travels with the pointer, so the value may hold zero bytes; the key has no count and
// ends at its first zero byte. The check runs while the arguments are evaluated, before PutString
// is entered.
Obj put_string_counted(Obj& obj, const char* key, CountedBytes bytes, int count) {
  return obj.PutString(key, bytes.within(count), count);
}
// The parameters follow the script's order: array, position, bytes, count. The position is an
// unsigned long while the count is an int, as in the other counted forms that return an Obj.
Obj insert_string_counted(Obj& obj, unsigned long position, CountedBytes bytes, int count) {
  return obj.InsertString(position, bytes.within(count), count);
}
// Same check as for put_string_counted, with neither key nor position, since the string goes at
// the end.
Obj push_back_string_counted(Obj& obj, CountedBytes bytes, int count) {
  return obj.PushBackString(bytes.within(count), count);
}

// Stream data from a binary string: the size must lie within the string.
void set_stream_data_counted(Obj& obj, CountedBytes bytes, unsigned long size) {
  // Here the whole size is checked, not its low 32 bits: 4294967299 against a string of three
  // bytes is refused, where set_string_counted would check 3.
  obj.SetStreamData(bytes.within(static_cast<long long>(size)), size);
}
// The same encoded through a filter chain, which the call consumes.
void set_stream_data_through(Obj& obj, CountedBytes bytes, unsigned long size, korvane::Filters::Filter filter_chain) {
  // The chain is taken by value because copying a Filter moves its ownership, which is how the
  // script's filter gets consumed.
  obj.SetStreamData(bytes.within(static_cast<long long>(size)), size, filter_chain);
}

// obj_getdoc: the view lives in the Obj's own document slot, so it borrows
// the Obj's resource, which stays alive while the view does.
struct GetDoc {
  // The one argument is the Obj itself; the count includes it.
  static constexpr int arity = 1;
  // Tests the kind of the argument without loading it, so that the choice of a form has no effect
  // on the object.
  static bool kinds(zval*** slots) { return Self<Obj>::kind(*slots[0]); }
  // Returns false when the object cannot be loaded or resolved, or when no result object could be
  // made; rv holds the view only after true.
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<Obj> self;
    if (!self.load(declared, slots[0]) || !self.resolve(declared)) return false;
    return guarded([&] {
      // Points into the Obj and is not a new document, so nothing here may delete it.
      korvane::SDF::SDFDoc* view = self.get().GetDoc();
      if (!ret_object(rv, view, Wrapped<korvane::SDF::SDFDoc>::slot, 0)) return false;
      // Must come after ret_object, which puts into rv the object that is tied here to the Obj in
      // slots[0]. Without the tie the view could outlive the slot it points into.
      borrow_member(rv, *slots[0], view);
      return true;
    });
  }
};
}  // namespace

VLM_CLASS(Obj) {
  member<"Obj_mp_obj_set", "Obj_mp_obj_get", &Obj::mp_obj>(c);
  // The copy is tried before the raw handle, so PHP null lands on the copy and is refused there.
  c.add(overloaded<"new_Obj", Ctor<Obj>, Ctor<Obj, const Obj&>, Ctor<Obj, QVX_Obj>>());

  // Kinds and scalar values.
  c.add(method<"Obj_GetType", &Obj::GetType>());
  c.add(method<"Obj_IsBool", &Obj::IsBool>());
  c.add(method<"Obj_GetBool", &Obj::GetBool>());
  c.add(method<"Obj_SetBool", &Obj::SetBool>());
  c.add(method<"Obj_IsNumber", &Obj::IsNumber>());
  c.add(method<"Obj_GetNumber", &Obj::GetNumber>());
  c.add(method<"Obj_SetNumber", &Obj::SetNumber>());
  c.add(method<"Obj_IsNull", &Obj::IsNull>());
  c.add(method<"Obj_IsString", &Obj::IsString>());
  // Goes through get_buffer because GetBuffer yields a vector of bytes, which is turned into a
  // string first.
  c.add(flat<"Obj_GetBuffer", SelfFunction<&get_buffer>>());
  c.add(method<"Obj_GetAsPDFText", &Obj::GetAsPDFText>());
  // Object and text select the UString form; a count as third argument selects the counted one.
  // That goes through a wrapper so the count is checked against the string before the core sees a
  // bare pointer.
  c.add(overloaded<"Obj_SetString", Method<static_cast<void (Obj::*)(const UString&)>(&Obj::SetString)>,
                   SelfFunction<&set_string_counted>>());
  c.add(method<"Obj_IsName", &Obj::IsName>());
  c.add(method<"Obj_GetName", &Obj::GetName>());
  c.add(method<"Obj_SetName", &Obj::SetName>());
  c.add(method<"Obj_IsIndirect", &Obj::IsIndirect>());
  c.add(method<"Obj_GetObjNum", &Obj::GetObjNum>());
  c.add(method<"Obj_GetGenNum", &Obj::GetGenNum>());
  c.add(method<"Obj_GetOffset", &Obj::GetOffset>());
  c.add(method<"Obj_IsFree", &Obj::IsFree>());
  c.add(method<"Obj_SetMark", &Obj::SetMark>());
  c.add(method<"Obj_IsMarked", &Obj::IsMarked>());
  c.add(method<"Obj_IsLoaded", &Obj::IsLoaded>());
  c.add(method<"Obj_IsValid", &Obj::IsValid>());
  c.add(method<"Obj_IsContainer", &Obj::IsContainer>());
  c.add(method<"Obj_Size", &Obj::Size>());
  c.add(method<"Obj_IsDict", &Obj::IsDict>());
  c.add(method<"Obj_IsArray", &Obj::IsArray>());
  c.add(method<"Obj_IsStream", &Obj::IsStream>());
  c.add(method<"Obj_IsEqual", &Obj::IsEqual>());

  // Dictionaries.
  c.add(method<"Obj_GetDictIterator", &Obj::GetDictIterator>());
  c.add(method<"Obj_Find", &Obj::Find>());
  c.add(method<"Obj_Get", &Obj::Get>());
  c.add(method<"Obj_FindObj", &Obj::FindObj>());
  c.add(method<"Obj_PutName", &Obj::PutName>());
  c.add(method<"Obj_PutArray", &Obj::PutArray>());
  c.add(method<"Obj_PutBool", &Obj::PutBool>());
  c.add(method<"Obj_PutDict", &Obj::PutDict>());
  c.add(method<"Obj_PutNumber", &Obj::PutNumber>());
  // Three arguments take the value as a C string, which ends at its first zero byte; a fourth
  // gives the count and lets such bytes through.
  c.add(overloaded<"Obj_PutString",
                   Method<static_cast<Obj (Obj::*)(const char*, const char*)>(&Obj::PutString)>,
                   SelfFunction<&put_string_counted>>());
  c.add(method<"Obj_PutText", &Obj::PutText>());
  c.add(method<"Obj_PutNull", &Obj::PutNull>());
  c.add(method<"Obj_Put", &Obj::Put>());
  c.add(method<"Obj_PutRect", &Obj::PutRect>());
  c.add(method<"Obj_PutMatrix", &Obj::PutMatrix>());
  // By position first: PHP null passes its kind test and is refused there.
  c.add(overloaded<"Obj_Erase", Method<static_cast<void (Obj::*)(DictIterator)>(&Obj::Erase)>,
                   Method<static_cast<void (Obj::*)(const char*)>(&Obj::Erase)>>());
  c.add(method<"Obj_Rename", &Obj::Rename>());

  // Arrays.
  c.add(method<"Obj_GetAt", &Obj::GetAt>());
  c.add(method<"Obj_InsertName", &Obj::InsertName>());
  c.add(method<"Obj_InsertArray", &Obj::InsertArray>());
  c.add(method<"Obj_InsertBool", &Obj::InsertBool>());
  c.add(method<"Obj_InsertDict", &Obj::InsertDict>());
  c.add(method<"Obj_InsertNumber", &Obj::InsertNumber>());
  // The cast picks the overload without a count; the counted overload is reached through
  // insert_string_counted alone, which keeps its check in the path.
  c.add(overloaded<"Obj_InsertString",
                   Method<static_cast<Obj (Obj::*)(unsigned long, const char*)>(&Obj::InsertString)>,
                   SelfFunction<&insert_string_counted>>());
  c.add(method<"Obj_InsertText", &Obj::InsertText>());
  c.add(method<"Obj_InsertNull", &Obj::InsertNull>());
  c.add(method<"Obj_Insert", &Obj::Insert>());
  c.add(method<"Obj_InsertRect", &Obj::InsertRect>());
  c.add(method<"Obj_InsertMatrix", &Obj::InsertMatrix>());
  c.add(method<"Obj_PushBackName", &Obj::PushBackName>());
  c.add(method<"Obj_PushBackArray", &Obj::PushBackArray>());
  c.add(method<"Obj_PushBackBool", &Obj::PushBackBool>());
  c.add(method<"Obj_PushBackDict", &Obj::PushBackDict>());
  c.add(method<"Obj_PushBackNumber", &Obj::PushBackNumber>());
  // For the bytes 65, 0, 66 the short form appends one byte, as a C string ends at the zero; with
  // a count of 3 all of them are appended.
  c.add(overloaded<"Obj_PushBackString",
                   Method<static_cast<Obj (Obj::*)(const char*)>(&Obj::PushBackString)>,
                   SelfFunction<&push_back_string_counted>>());
  c.add(method<"Obj_PushBackText", &Obj::PushBackText>());
  c.add(method<"Obj_PushBackNull", &Obj::PushBackNull>());
  c.add(method<"Obj_PushBack", &Obj::PushBack>());
  c.add(method<"Obj_PushBackRect", &Obj::PushBackRect>());
  c.add(method<"Obj_PushBackMatrix", &Obj::PushBackMatrix>());
  c.add(method<"Obj_EraseAt", &Obj::EraseAt>());

  // Streams, serialisation and the object's document. The stream filters
  // come back owned by their resources.
  c.add(method<"Obj_GetRawStreamLength", &Obj::GetRawStreamLength>());
  c.add(method<"Obj_GetRawStream", &Obj::GetRawStream>());
  c.add(method<"Obj_GetDecodedStream", &Obj::GetDecodedStream>());
  // Neither form binds SetStreamData directly, as both take a size that must be checked first.
  // Three arguments store the bytes as given, and a filter as the fourth encodes them.
  c.add(overloaded<"Obj_SetStreamData", SelfFunction<&set_stream_data_counted>, SelfFunction<&set_stream_data_through>>());
  c.add(method<"Obj_Write", &Obj::Write>());
  // Bound through its own struct and not with method, because the result has to keep the Obj's
  // resource alive.
  c.add(flat<"Obj_GetDoc", GetDoc>());

  c.constant("Obj_e_null", Obj::e_null);
  c.constant("Obj_e_bool", Obj::e_bool);
  c.constant("Obj_e_number", Obj::e_number);
  c.constant("Obj_e_name", Obj::e_name);
  c.constant("Obj_e_string", Obj::e_string);
  c.constant("Obj_e_dict", Obj::e_dict);
  c.constant("Obj_e_array", Obj::e_array);
  c.constant("Obj_e_stream", Obj::e_stream);
  c.deletes<Obj>();
}

}  // namespace vlm
