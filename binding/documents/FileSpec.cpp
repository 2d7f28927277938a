// korvane::PDF::FileSpec: file specifications for a path (the file embedded
// or not) and for a URL, the embedded data exported or read as a filter.
#include "Headers/PDF/FileSpec.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::FileSpec;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {
FileSpec create_embedded(SDFDoc& doc, Path path) { return FileSpec::Create(doc, path, true); }
FileSpec create(SDFDoc& doc, Path path, bool embed) { return FileSpec::Create(doc, path, embed); }
// The one-argument form passes the empty path, which the core refuses.
bool export_nowhere(FileSpec& spec) { return spec.Export(korvane::UString()); }
bool export_to(FileSpec& spec, Path path) { return spec.Export(path); }
}  // namespace

VLM_CLASS(FileSpec) {
  // The copy is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_FileSpec", Ctor<FileSpec>, Ctor<FileSpec, const FileSpec&>, Ctor<FileSpec, Obj>,
                   Ctor<FileSpec, QVX_FileSpec>>());
  c.add(overloaded<"FileSpec_Create", Function<&create_embedded>, Function<&create>>());
  c.add(function<"FileSpec_CreateURL", &FileSpec::CreateURL>());
  c.add(method<"FileSpec_IsValid", &FileSpec::IsValid>());
  c.add(overloaded<"FileSpec_Export", SelfFunction<&export_nowhere>, SelfFunction<&export_to>>());
  c.add(method<"FileSpec_GetFileData", &FileSpec::GetFileData>());
  c.add(method<"FileSpec_GetFilePath", &FileSpec::GetFilePath>());
  c.add(method<"FileSpec_SetDesc", &FileSpec::SetDesc>());
  c.add(method<"FileSpec_GetSDFObj", &FileSpec::GetSDFObj>());
  member<"FileSpec_mp_impl_set", "FileSpec_mp_impl_get", &FileSpec::mp_impl>(c);
  c.deletes<FileSpec>();
  boxes<QVX_FileSpec>();
}

}  // namespace vlm
