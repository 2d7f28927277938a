// korvane::FDF::FDFField: one field of an FDF document, a value class over
// the core's two-word structure QVX_FDFField. It is a view of a field that
// belongs to its FDF document: it holds nothing to release and is usable
// only while that document is open.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/Common/UString.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace FDF {

class FDFField {
 public:
  // The field of a dictionary (and, for a field its document's tree does
  // not reach, the dictionary of its parent); two null objects give the
  // empty FDF field.
  FDFField(SDF::Obj field_dict = SDF::Obj(), SDF::Obj parent_dict = SDF::Obj()) : m_field{nullptr, nullptr} {
    Check(QVX_FDFFieldCreate(field_dict.mp_obj, parent_dict.mp_obj, &m_field));
  }
  FDFField(const FDFField& other) : m_field{nullptr, nullptr} { Check(QVX_FDFFieldAssign(&m_field, &other.m_field)); }
  FDFField& operator=(const FDFField& other) {
    Check(QVX_FDFFieldAssign(&m_field, &other.m_field));
    return *this;
  }

  SDF::Obj GetValue() { return SDF::MadeObj([&](QVX_Obj* out) { return QVX_FDFFieldGetValue(&m_field, out); }); }
  void SetValue(SDF::Obj value) { Check(QVX_FDFFieldSetValue(&m_field, value.mp_obj)); }
  UString GetName() { return Text(QVX_FDFFieldGetName); }
  UString GetPartialName() { return Text(QVX_FDFFieldGetPartialName); }
  SDF::Obj GetSDFObj() const {
    return SDF::MadeObj([&](QVX_Obj* out) { return QVX_FDFFieldGetSDFObj(&m_field, out); });
  }
  SDF::Obj FindAttribute(const char* attrib) const {
    return SDF::MadeObj([&](QVX_Obj* out) { return QVX_FDFFieldFindAttribute(&m_field, attrib, out); });
  }

  QVX_FDFField m_field;

 private:
  UString Text(QVX_exception_ (*call)(const QVX_FDFField*, QVX_UString*)) {
    QVX_UString result = nullptr;
    Check(call(&m_field, &result));
    return UString(result);
  }
};

static_assert(sizeof(FDFField) == sizeof(QVX_FDFField),
              "an FDF field is its core structure (iterators hand out fields in place)");

typedef Common::Iterator<FDFField> FDFFieldIterator;

}  // namespace FDF
}  // namespace korvane
