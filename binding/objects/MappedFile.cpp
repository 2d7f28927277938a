// korvane::Filters::MappedFile: files mapped into memory as source filters.
#include "Headers/Filters/MappedFile.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Filters::MappedFile;

namespace {
// Paths holding a zero byte are refused (Path).
bool equivalent(Path first, Path second) { return MappedFile::Equivalent(first, second); }
}  // namespace

VLM_CLASS(MappedFile) {
  c.add(flat<"new_MappedFile", Ctor<MappedFile, Path>>());
  c.add(function<"MappedFile_Equivalent", &equivalent>());
  c.add(method<"MappedFile_FileSize", &MappedFile::FileSize>());
  c.deletes<MappedFile>();
}

}  // namespace vlm
