// korvane::PDF::PDFDocInfo: the document information entries.
#include "Headers/PDF/PDFDocInfo.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::PDFDocInfo;
using korvane::SDF::Obj;

VLM_CLASS(PDFDocInfo) {
  // The copy is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_PDFDocInfo", Ctor<PDFDocInfo>, Ctor<PDFDocInfo, const PDFDocInfo&>, Ctor<PDFDocInfo, Obj>,
                   Ctor<PDFDocInfo, QVX_PDFDocInfo>>());
  c.add(method<"PDFDocInfo_GetTitle", &PDFDocInfo::GetTitle>());
  c.add(method<"PDFDocInfo_GetTitleObj", &PDFDocInfo::GetTitleObj>());
  c.add(method<"PDFDocInfo_SetTitle", &PDFDocInfo::SetTitle>());
  c.add(method<"PDFDocInfo_GetAuthor", &PDFDocInfo::GetAuthor>());
  c.add(method<"PDFDocInfo_GetAuthorObj", &PDFDocInfo::GetAuthorObj>());
  c.add(method<"PDFDocInfo_SetAuthor", &PDFDocInfo::SetAuthor>());
  c.add(method<"PDFDocInfo_GetSubject", &PDFDocInfo::GetSubject>());
  c.add(method<"PDFDocInfo_GetSubjectObj", &PDFDocInfo::GetSubjectObj>());
  c.add(method<"PDFDocInfo_SetSubject", &PDFDocInfo::SetSubject>());
  c.add(method<"PDFDocInfo_GetKeywords", &PDFDocInfo::GetKeywords>());
  c.add(method<"PDFDocInfo_GetKeywordsObj", &PDFDocInfo::GetKeywordsObj>());
  c.add(method<"PDFDocInfo_SetKeywords", &PDFDocInfo::SetKeywords>());
  c.add(method<"PDFDocInfo_GetCreator", &PDFDocInfo::GetCreator>());
  c.add(method<"PDFDocInfo_GetCreatorObj", &PDFDocInfo::GetCreatorObj>());
  c.add(method<"PDFDocInfo_SetCreator", &PDFDocInfo::SetCreator>());
  c.add(method<"PDFDocInfo_GetProducer", &PDFDocInfo::GetProducer>());
  c.add(method<"PDFDocInfo_GetProducerObj", &PDFDocInfo::GetProducerObj>());
  c.add(method<"PDFDocInfo_SetProducer", &PDFDocInfo::SetProducer>());
  c.add(method<"PDFDocInfo_GetCreationDate", &PDFDocInfo::GetCreationDate>());
  c.add(method<"PDFDocInfo_SetCreationDate", &PDFDocInfo::SetCreationDate>());
  c.add(method<"PDFDocInfo_GetModDate", &PDFDocInfo::GetModDate>());
  c.add(method<"PDFDocInfo_SetModDate", &PDFDocInfo::SetModDate>());
  c.add(method<"PDFDocInfo_GetSDFObj", &PDFDocInfo::GetSDFObj>());
  // The raw handle: a copy in a box of its own; a handle stored makes the
  // view name another view, with no core call.
  member<"PDFDocInfo_mp_info_set", "PDFDocInfo_mp_info_get", &PDFDocInfo::mp_info>(c);
  c.deletes<PDFDocInfo>();
  boxes<QVX_PDFDocInfo>();
}

}  // namespace vlm
