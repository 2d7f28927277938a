// korvane::PDF::PDFA::PDFACompliance: PDF/A runs over a file or a binary
// string (the fifteen forms of new_pdfacompliance), their findings and the
// objects recorded for them, their messages, and the converted document.
#include "Headers/PDF/PDFA/PDFACompliance.h"

#include "binding/runtime/Declare.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace vlm {
using korvane::UString;
using korvane::PDF::PDFA::PDFACompliance;
using Conformance = korvane::PDF::PDFA::PDFACompliance::Conformance;
using ErrorCode = korvane::PDF::PDFA::PDFACompliance::ErrorCode;

namespace {

// ---- Runs no object holds ----
// A run that pdfacompliance_mp_pdfac_set takes out of its object stays
// valid, for a script may put it into an object again (which then owns it).
// Until then this request's registry keeps it: a resource of its own,
// registered without a value, which the engine releases with the request's
// resource list, releasing every run still in it.
struct Forgotten {
  std::set<QVX_PDFACompliance> runs;
  swig_object_wrapper* record = nullptr;
};
Forgotten*& forgotten() {
  static Forgotten* registry = nullptr;
  return registry;
}

void forget(QVX_PDFACompliance run) {
  if (!run) return;
  Forgotten*& registry = forgotten();
  if (!registry) {
    auto made = std::make_unique<Forgotten>();
    made->record = static_cast<swig_object_wrapper*>(_emalloc(sizeof(swig_object_wrapper)));
    made->record->ptr = nullptr;  // converts as the null handle, should anything ever convert it
    made->record->newobject = 0;
    zend_register_resource(nullptr, made->record, le_swig_[Boxed<QVX_PDFACompliance>::slot]);
    registry = made.release();
  }
  registry->runs.insert(run);
}

void adopt(QVX_PDFACompliance run) {
  if (Forgotten* registry = forgotten()) registry->runs.erase(run);
}

// The box type's releases: the registry's record releases the runs left in
// it; any other record is a box, whose cell goes with an owning resource.
void delete_box(zend_rsrc_list_entry* rsrc, const char* type_name) {
  Forgotten* registry = forgotten();
  if (registry && rsrc->ptr == registry->record) {
    forgotten() = nullptr;
    for (QVX_PDFACompliance run : registry->runs) QVX_PDFAComplianceDestroy(run);
    free_record(registry->record);
    delete registry;
    return;
  }
  delete_cell<QVX_PDFACompliance>(rsrc, type_name);
}

// ---- The constructor forms ----
// A variant making the object through a factory: an owning resource of it.
template <auto F>
struct Factory {
  using Args = ArgsOf<typename Signature<decltype(F)>::Params>;
  static constexpr int arity = Args::count;
  static bool kinds(zval*** slots) { return Args::kinds(slots, 0); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    typename Args::Type args;
    if (!load_arguments<Args>(declared, slots, args)) return false;
    return guarded([&] {
      Args::make(args);
      PDFACompliance* run = std::apply([](auto&... arg) { return F(arg.get()...); }, args);
      if (ret_object(rv, run, Wrapped<PDFACompliance>::slot, 1)) return true;
      delete run;
      return false;
    });
  }
};

// The PHP forms carry one excluded code: count 0 (nothing excluded) or 1.
int checked_count(int count) {
  if (count != 0 && count != 1)
    throw std::invalid_argument("count " + std::to_string(count) +
                                " is neither 0 nor 1: the excluded codes given are the one code before it");
  return count;
}
// The size must lie within the buffer string (taken as unsigned: -1 is 2^64-1).
const char* within(CountedBytes buffer, unsigned long size) {
  if (size > buffer.length)
    throw std::length_error("size " + std::to_string(size) + " is outside the string's " +
                            std::to_string(buffer.length) + " bytes");
  return buffer.bytes;
}

PDFACompliance* adopted(QVX_PDFACompliance run) {
  auto* object = new PDFACompliance(run);
  adopt(run);
  return object;
}

using C = Conformance;
using E = ErrorCode;
constexpr C kLevel = PDFACompliance::e_Level1B;

PDFACompliance* file_2(bool convert, Path path) { return new PDFACompliance(convert, path); }
PDFACompliance* file_3(bool convert, Path path, const char* password) {
  return new PDFACompliance(convert, path, password);
}
PDFACompliance* file_4(bool convert, Path path, const char* password, C level) {
  return new PDFACompliance(convert, path, password, level);
}
PDFACompliance* file_5(bool convert, Path path, const char* password, C level, E code) {
  return new PDFACompliance(convert, path, password, level, &code, 0);
}
PDFACompliance* file_6(bool convert, Path path, const char* password, C level, E code, int count) {
  return new PDFACompliance(convert, path, password, level, &code, checked_count(count));
}
PDFACompliance* file_7(bool convert, Path path, const char* password, C level, E code, int count, int max_ref_objs) {
  return new PDFACompliance(convert, path, password, level, &code, checked_count(count), max_ref_objs);
}
PDFACompliance* file_8(bool convert, Path path, const char* password, C level, E code, int count, int max_ref_objs,
                       bool first_stop) {
  return new PDFACompliance(convert, path, password, level, &code, checked_count(count), max_ref_objs, first_stop);
}

PDFACompliance* buffer_3(bool convert, CountedBytes buf, unsigned long size) {
  return new PDFACompliance(convert, within(buf, size), size);
}
PDFACompliance* buffer_4(bool convert, CountedBytes buf, unsigned long size, const char* password) {
  return new PDFACompliance(convert, within(buf, size), size, password);
}
PDFACompliance* buffer_5(bool convert, CountedBytes buf, unsigned long size, const char* password, C level) {
  return new PDFACompliance(convert, within(buf, size), size, password, level);
}
PDFACompliance* buffer_6(bool convert, CountedBytes buf, unsigned long size, const char* password, C level, E code) {
  return new PDFACompliance(convert, within(buf, size), size, password, level, &code, 0);
}
PDFACompliance* buffer_7(bool convert, CountedBytes buf, unsigned long size, const char* password, C level, E code,
                         int count) {
  return new PDFACompliance(convert, within(buf, size), size, password, level, &code, checked_count(count));
}
PDFACompliance* buffer_8(bool convert, CountedBytes buf, unsigned long size, const char* password, C level, E code,
                         int count, int max_ref_objs) {
  return new PDFACompliance(convert, within(buf, size), size, password, level, &code, checked_count(count),
                            max_ref_objs);
}
PDFACompliance* buffer_9(bool convert, CountedBytes buf, unsigned long size, const char* password, C level, E code,
                         int count, int max_ref_objs, bool first_stop) {
  return new PDFACompliance(convert, within(buf, size), size, password, level, &code, checked_count(count),
                            max_ref_objs, first_stop);
}

// ---- Saving ----
std::string bytes(const std::vector<unsigned char>& saved) { return std::string(saved.begin(), saved.end()); }
std::string save_bytes(PDFACompliance& run) { return bytes(run.SaveAs(false)); }
std::string save_bytes_linearized(PDFACompliance& run, bool linearized) { return bytes(run.SaveAs(linearized)); }
void save_path(PDFACompliance& run, Path path) { run.SaveAs(path, false); }
void save_path_linearized(PDFACompliance& run, Path path, bool linearized) { run.SaveAs(path, linearized); }

// The run an object holds is replaced; the one held before is forgotten,
// not released, and the one stored is the object's from now on.
void set_run(PDFACompliance& object, QVX_PDFACompliance run) {
  if (object.mp_pdfac != run) forget(object.mp_pdfac);
  adopt(run);
  object.mp_pdfac = run;
}

}  // namespace

VLM_CLASS(PDFACompliance) {
  c.add(overloaded<"new_PDFACompliance", Factory<&adopted>, Factory<&file_2>, Factory<&file_3>, Factory<&buffer_3>,
                   Factory<&file_4>, Factory<&buffer_4>, Factory<&file_5>, Factory<&buffer_5>, Factory<&file_6>,
                   Factory<&buffer_6>, Factory<&file_7>, Factory<&buffer_7>, Factory<&file_8>, Factory<&buffer_8>,
                   Factory<&buffer_9>>());
  c.add(overloaded<"PDFACompliance_SaveAs", SelfFunction<&save_bytes>, SelfFunction<&save_bytes_linearized>,
                   SelfFunction<&save_path>, SelfFunction<&save_path_linearized>>());
  c.add(method<"PDFACompliance_GetErrorCount", &PDFACompliance::GetErrorCount>());
  c.add(method<"PDFACompliance_GetError", &PDFACompliance::GetError>());
  c.add(method<"PDFACompliance_GetRefObjCount", &PDFACompliance::GetRefObjCount>());
  c.add(method<"PDFACompliance_GetRefObj", &PDFACompliance::GetRefObj>());
  c.add(function<"PDFACompliance_GetPDFAErrorMessage", &PDFACompliance::GetPDFAErrorMessage>());
  c.add(method<"PDFACompliance_Destroy", &PDFACompliance::Destroy>());
  c.add(flat<"PDFACompliance_mp_pdfac_set", SelfFunction<&set_run>>());
  c.add(flat<"PDFACompliance_mp_pdfac_get", FieldGet<&PDFACompliance::mp_pdfac>>());

  c.constant("PDFACompliance_e_NoConformance", PDFACompliance::e_NoConformance);
  c.constant("PDFACompliance_e_Level1A", PDFACompliance::e_Level1A);
  c.constant("PDFACompliance_e_Level1B", PDFACompliance::e_Level1B);
  c.constant("PDFACompliance_e_Level2A", PDFACompliance::e_Level2A);
  c.constant("PDFACompliance_e_Level2B", PDFACompliance::e_Level2B);
  c.constant("PDFACompliance_e_Level2U", PDFACompliance::e_Level2U);
  c.constant("PDFACompliance_e_Level3A", PDFACompliance::e_Level3A);
  c.constant("PDFACompliance_e_Level3B", PDFACompliance::e_Level3B);
  c.constant("PDFACompliance_e_Level3U", PDFACompliance::e_Level3U);
#define VLM_PDFA_CODE(name) c.constant("PDFACompliance_" #name, PDFACompliance::name);
#include "binding/forms/PDFACodes.inc"
#undef VLM_PDFA_CODE

  c.deletes<PDFACompliance>();
  set_delete_routine(Boxed<QVX_PDFACompliance>::slot, &delete_box);
}

}  // namespace vlm
