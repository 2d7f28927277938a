// korvane::PDF::PDFDocViewPrefs: how a viewer presents the document.
#include "Headers/PDF/PDFDocViewPrefs.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::PDFDocViewPrefs;
using korvane::SDF::Obj;

// Each entry ties a flat PHP name to a C++ member through template arguments, and the text of the
// name is not checked against the member. A getter registered under another getter's name would
// therefore still compile. A pointer to member carries no default arguments, and these methods
// have no shorter forms like the ones Page registers. An overload added to one of them in the core
// class would make its address ambiguous here and call for a cast, as with Page_AnnotRemove.
VLM_CLASS(PDFDocViewPrefs) {
  // The copy is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_PDFDocViewPrefs", Ctor<PDFDocViewPrefs>, Ctor<PDFDocViewPrefs, const PDFDocViewPrefs&>,
                   Ctor<PDFDocViewPrefs, Obj>, Ctor<PDFDocViewPrefs, QVX_PDFDocViewPrefs>>());
  c.add(method<"PDFDocViewPrefs_SetPageMode", &PDFDocViewPrefs::SetPageMode>());
  c.add(method<"PDFDocViewPrefs_GetPageMode", &PDFDocViewPrefs::GetPageMode>());
  c.add(method<"PDFDocViewPrefs_SetLayoutMode", &PDFDocViewPrefs::SetLayoutMode>());
  c.add(method<"PDFDocViewPrefs_GetLayoutMode", &PDFDocViewPrefs::GetLayoutMode>());
  // One pair serves the on/off preferences, with the preference chosen by a constant from the
  // group that runs from HideToolbar to DisplayDocTitle below.
  c.add(method<"PDFDocViewPrefs_SetPref", &PDFDocViewPrefs::SetPref>());
  c.add(method<"PDFDocViewPrefs_GetPref", &PDFDocViewPrefs::GetPref>());
  // In PDF this mode matters only when the page mode is full screen: it says what the viewer shows
  // on leaving it.
  c.add(method<"PDFDocViewPrefs_SetNonFullScreenPageMode", &PDFDocViewPrefs::SetNonFullScreenPageMode>());
  c.add(method<"PDFDocViewPrefs_GetNonFullScreenPageMode", &PDFDocViewPrefs::GetNonFullScreenPageMode>());
  c.add(method<"PDFDocViewPrefs_SetDirection", &PDFDocViewPrefs::SetDirection>());
  c.add(method<"PDFDocViewPrefs_GetDirection", &PDFDocViewPrefs::GetDirection>());
  // In PDF the view and print areas and clips each name a page boundary, such as the crop box.
  // This class adds no box constants; those are registered with Page.
  c.add(method<"PDFDocViewPrefs_SetViewArea", &PDFDocViewPrefs::SetViewArea>());
  c.add(method<"PDFDocViewPrefs_GetViewArea", &PDFDocViewPrefs::GetViewArea>());
  c.add(method<"PDFDocViewPrefs_SetViewClip", &PDFDocViewPrefs::SetViewClip>());
  c.add(method<"PDFDocViewPrefs_GetViewClip", &PDFDocViewPrefs::GetViewClip>());
  c.add(method<"PDFDocViewPrefs_SetPrintArea", &PDFDocViewPrefs::SetPrintArea>());
  c.add(method<"PDFDocViewPrefs_GetPrintArea", &PDFDocViewPrefs::GetPrintArea>());
  c.add(method<"PDFDocViewPrefs_SetPrintClip", &PDFDocViewPrefs::SetPrintClip>());
  c.add(method<"PDFDocViewPrefs_GetPrintClip", &PDFDocViewPrefs::GetPrintClip>());
  c.add(method<"PDFDocViewPrefs_GetSDFObj", &PDFDocViewPrefs::GetSDFObj>());
  // The raw handle: a copy in a box of its own; a handle stored makes the
  // view name another view, with no core call.
  member<"PDFDocViewPrefs_mp_prefs_set", "PDFDocViewPrefs_mp_prefs_get", &PDFDocViewPrefs::mp_prefs>(c);

  // Page modes come first, from UseNone to UseAttachments.
  c.constant("PDFDocViewPrefs_e_UseNone", PDFDocViewPrefs::e_UseNone);
  c.constant("PDFDocViewPrefs_e_UseThumbs", PDFDocViewPrefs::e_UseThumbs);
  c.constant("PDFDocViewPrefs_e_UseBookmarks", PDFDocViewPrefs::e_UseBookmarks);
  c.constant("PDFDocViewPrefs_e_FullScreen", PDFDocViewPrefs::e_FullScreen);
  c.constant("PDFDocViewPrefs_e_UseOC", PDFDocViewPrefs::e_UseOC);
  c.constant("PDFDocViewPrefs_e_UseAttachments", PDFDocViewPrefs::e_UseAttachments);
  // Page layouts start here and run to TwoPageRight.
  c.constant("PDFDocViewPrefs_e_Default", PDFDocViewPrefs::e_Default);
  c.constant("PDFDocViewPrefs_e_SinglePage", PDFDocViewPrefs::e_SinglePage);
  c.constant("PDFDocViewPrefs_e_OneColumn", PDFDocViewPrefs::e_OneColumn);
  c.constant("PDFDocViewPrefs_e_TwoColumnLeft", PDFDocViewPrefs::e_TwoColumnLeft);
  c.constant("PDFDocViewPrefs_e_TwoColumnRight", PDFDocViewPrefs::e_TwoColumnRight);
  c.constant("PDFDocViewPrefs_e_TwoPageLeft", PDFDocViewPrefs::e_TwoPageLeft);
  c.constant("PDFDocViewPrefs_e_TwoPageRight", PDFDocViewPrefs::e_TwoPageRight);
  c.constant("PDFDocViewPrefs_e_HideToolbar", PDFDocViewPrefs::e_HideToolbar);
  c.constant("PDFDocViewPrefs_e_HideMenubar", PDFDocViewPrefs::e_HideMenubar);
  c.constant("PDFDocViewPrefs_e_HideWindowUI", PDFDocViewPrefs::e_HideWindowUI);
  c.constant("PDFDocViewPrefs_e_FitWindow", PDFDocViewPrefs::e_FitWindow);
  c.constant("PDFDocViewPrefs_e_CenterWindow", PDFDocViewPrefs::e_CenterWindow);
  c.constant("PDFDocViewPrefs_e_DisplayDocTitle", PDFDocViewPrefs::e_DisplayDocTitle);
  c.deletes<PDFDocViewPrefs>();
  // The handle type taken by the last constructor form and passed by the mp_prefs pair.
  boxes<QVX_PDFDocViewPrefs>();
}

}  // namespace vlm
