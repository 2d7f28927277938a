// korvane::PDF::Selection: text selections of the viewer.
#include "Headers/PDF/Selection.h"

#include "binding/runtime/Hooks.h"

namespace vlm {
using korvane::PDF::Selection;

// A raw core selection handle, read from the cell a "_p_QVX_PDFViewSelection"
// resource holds; the new selection adopts it.
using RawSelection = CellOf<QVX_PDFViewSelection, T_p_QVX_PDFViewSelection>;

VLM_CLASS(Selection) {
  c.add(method<"Selection_GetPageNum", &Selection::GetPageNum>());
  c.add(method<"Selection_GetQuads", &Selection::GetQuads>());
  c.add(method<"Selection_GetAsUnicode", &Selection::GetAsUnicode>());
  c.add(method<"Selection_GetAsHtml", &Selection::GetAsHtml>());
  c.add(overloaded<"new_Selection", Ctor<Selection>, Ctor<Selection, const Selection&>, Ctor<Selection, RawSelection>>());
  c.deletes<Selection>();
}

}  // namespace vlm
