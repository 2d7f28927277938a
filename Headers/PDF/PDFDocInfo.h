// korvane::PDF::PDFDocInfo: a view of a document's information entries (the
// six text entries, the two dates, the information dictionary). It never
// releases its handle: the view belongs to its document, and is usable only
// while the document is open. Every method is one core call.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/Date.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDocInfo {
 public:
  PDFDocInfo() : mp_info(nullptr) {}
  // Takes a handle the core gave out; no core call.
  PDFDocInfo(QVX_PDFDocInfo impl) : mp_info(impl) {}
  PDFDocInfo(SDF::Obj tr) : mp_info(nullptr) { Check(QVX_PDFDocInfoCreate(tr.mp_obj, &mp_info)); }
  PDFDocInfo(const PDFDocInfo& other) : mp_info(nullptr) { Check(QVX_PDFDocInfoCopy(other.mp_info, &mp_info)); }
  PDFDocInfo& operator=(const PDFDocInfo& other) {
    Check(QVX_PDFDocInfoCopy(other.mp_info, &mp_info));
    return *this;
  }

  UString GetTitle() { return Text(QVX_PDFDocInfoGetTitle); }
  SDF::Obj GetTitleObj() { return Object(QVX_PDFDocInfoGetTitleObj); }
  void SetTitle(const UString& title) { Check(QVX_PDFDocInfoSetTitle(mp_info, title.mp_string)); }
  UString GetAuthor() { return Text(QVX_PDFDocInfoGetAuthor); }
  SDF::Obj GetAuthorObj() { return Object(QVX_PDFDocInfoGetAuthorObj); }
  void SetAuthor(const UString& author) { Check(QVX_PDFDocInfoSetAuthor(mp_info, author.mp_string)); }
  UString GetSubject() { return Text(QVX_PDFDocInfoGetSubject); }
  SDF::Obj GetSubjectObj() { return Object(QVX_PDFDocInfoGetSubjectObj); }
  void SetSubject(const UString& subject) { Check(QVX_PDFDocInfoSetSubject(mp_info, subject.mp_string)); }
  UString GetKeywords() { return Text(QVX_PDFDocInfoGetKeywords); }
  SDF::Obj GetKeywordsObj() { return Object(QVX_PDFDocInfoGetKeywordsObj); }
  void SetKeywords(const UString& keywords) { Check(QVX_PDFDocInfoSetKeywords(mp_info, keywords.mp_string)); }
  UString GetCreator() { return Text(QVX_PDFDocInfoGetCreator); }
  SDF::Obj GetCreatorObj() { return Object(QVX_PDFDocInfoGetCreatorObj); }
  void SetCreator(const UString& creator) { Check(QVX_PDFDocInfoSetCreator(mp_info, creator.mp_string)); }
  UString GetProducer() { return Text(QVX_PDFDocInfoGetProducer); }
  SDF::Obj GetProducerObj() { return Object(QVX_PDFDocInfoGetProducerObj); }
  void SetProducer(const UString& producer) { Check(QVX_PDFDocInfoSetProducer(mp_info, producer.mp_string)); }

  // The core fills the date's structure in place.
  Date GetCreationDate() { return Dated(QVX_PDFDocInfoGetCreationDate); }
  void SetCreationDate(const Date& creation_date) { Check(QVX_PDFDocInfoSetCreationDate(mp_info, &creation_date)); }
  Date GetModDate() { return Dated(QVX_PDFDocInfoGetModDate); }
  void SetModDate(const Date& mod_date) { Check(QVX_PDFDocInfoSetModDate(mp_info, &mod_date)); }

  SDF::Obj GetSDFObj() { return Object(QVX_PDFDocInfoGetSDFObj); }

  QVX_PDFDocInfo mp_info;

 private:
  UString Text(QVX_exception_ (*get)(QVX_PDFDocInfo, QVX_UString*)) {
    QVX_UString result = nullptr;
    Check(get(mp_info, &result));
    return UString(result);
  }
  SDF::Obj Object(QVX_exception_ (*get)(QVX_PDFDocInfo, QVX_Obj*)) {
    QVX_Obj result = nullptr;
    Check(get(mp_info, &result));
    return SDF::Obj(result);
  }
  Date Dated(QVX_exception_ (*get)(QVX_PDFDocInfo, QVX_date*)) {
    Date result;
    Check(get(mp_info, &result));
    return result;
  }
};

}  // namespace PDF
}  // namespace korvane
