// korvane::PDF::Annots::FileAttachment: files attached to pages, their file
// specification, export and icon.
#include "Headers/PDF/Annots/FileAttachment.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::FileSpec;
using korvane::PDF::Rect;
using korvane::PDF::Annots::FileAttachment;
using korvane::SDF::SDFDoc;

namespace {
// Paths are refused with a zero byte in them before any core call (Path).
// The shorter forms fill in the push-pin icon and the empty path.
FileAttachment with_spec(SDFDoc& doc, const Rect& pos, FileSpec fs) { return FileAttachment::Create(doc, pos, fs); }
// Stops at the path, so the core chooses the icon; the next two forms take it as an enumerator or
// as a name.
FileAttachment with_path(SDFDoc& doc, const Rect& pos, Path path) { return FileAttachment::Create(doc, pos, path); }
FileAttachment with_path_icon(SDFDoc& doc, const Rect& pos, Path path, FileAttachment::Icon icon) {
  return FileAttachment::Create(doc, pos, path, icon);
}
// The cast hands Create a UString itself, so the compiler chooses the overload by that type and
// not through a conversion of Path.
FileAttachment with_path_name(SDFDoc& doc, const Rect& pos, Path path, const char* icon_name) {
  return FileAttachment::Create(doc, pos, static_cast<const UString&>(path), icon_name);
}
// Calls Export with no path at all, which leaves the destination to the core; the result says
// whether it succeeded.
bool export_nowhere(FileAttachment& fa) { return fa.Export(); }
bool export_to(FileAttachment& fa, Path path) { return fa.Export(path); }
void icon_pushpin(FileAttachment& fa) { fa.SetIcon(); }
}  // namespace

VLM_CLASS(FileAttachment) {
  c.add(view_constructors_or_none<"new_FileAttachment", FileAttachment>());
  // The third argument separates a file specification from a path string, and the fourth an icon
  // constant from an icon name. With a path, FileAttachment_e_Tag reaches with_path_icon, while
  // the string "Tag" reaches with_path_name. The cast picks one of the core's overloads of Create,
  // which its name alone would leave ambiguous.
  c.add(overloaded<"FileAttachment_Create", Function<&with_spec>, Function<&with_path>,
                   Function<static_cast<FileAttachment (*)(SDFDoc&, const Rect&, FileSpec, FileAttachment::Icon)>(
                       &FileAttachment::Create)>,
                   Function<&with_path_icon>, Function<&with_path_name>>());
  c.add(method<"FileAttachment_GetFileSpec", &FileAttachment::GetFileSpec>());
  c.add(method<"FileAttachment_SetFileSpec", &FileAttachment::SetFileSpec>());
  c.add(overloaded<"FileAttachment_Export", SelfFunction<&export_nowhere>, SelfFunction<&export_to>>());
  c.add(method<"FileAttachment_GetIcon", &FileAttachment::GetIcon>());
  // With the attachment alone the core's default icon is set; with a constant as well the core
  // method is called directly.
  c.add(overloaded<"FileAttachment_SetIcon", SelfFunction<&icon_pushpin>, Method<&FileAttachment::SetIcon>>());
  c.add(method<"FileAttachment_GetIconName", &FileAttachment::GetIconName>());
  c.add(method<"FileAttachment_SetIconName", &FileAttachment::SetIconName>());

  c.constant("FileAttachment_e_Graph", FileAttachment::e_Graph);
  c.constant("FileAttachment_e_PushPin", FileAttachment::e_PushPin);
  c.constant("FileAttachment_e_Paperclip", FileAttachment::e_Paperclip);
  c.constant("FileAttachment_e_Tag", FileAttachment::e_Tag);
  c.constant("FileAttachment_e_Unknown", FileAttachment::e_Unknown);
  c.deletes<FileAttachment>();
}

}  // namespace vlm
