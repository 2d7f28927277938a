// korvane::PDF::Annots::FileAttachment: a file attached to a page, shown as
// an icon. A view like Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/FileSpec.h"

namespace korvane {
namespace PDF {
namespace Annots {

class FileAttachment : public Markup {
 public:
  enum Icon : int { e_Graph = 0, e_PushPin, e_Paperclip, e_Tag, e_Unknown };

  FileAttachment(SDF::Obj d = SDF::Obj()) : Markup(d) {
    Check(QVX_FileAttachmentAnnotCreateFromObj(d.mp_obj, &mp_annot));
  }
  // The markup base of the annotation's dictionary only.
  FileAttachment(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  FileAttachment(const FileAttachment& other) : Markup(other) {}
  FileAttachment(QVX_Annot impl) : Markup(impl) {}
  FileAttachment& operator=(const FileAttachment& other) {
    Markup::operator=(other);
    return *this;
  }

  static FileAttachment Create(SDF::SDFDoc& doc, const Rect& pos, FileSpec fs, Icon icon = e_PushPin) {
    QVX_Annot result = nullptr;
    Check(QVX_FileAttachmentAnnotCreateWithFileSpec(doc.mp_doc, &pos, fs.mp_impl, icon, &result));
    return FileAttachment(result);
  }
  // The file at the path is read now and embedded.
  static FileAttachment Create(SDF::SDFDoc& doc, const Rect& pos, const UString& path, Icon icon = e_PushPin) {
    QVX_Annot result = nullptr;
    Check(QVX_FileAttachmentAnnotCreateWithIcon(doc.mp_doc, &pos, path.mp_string, icon, &result));
    return FileAttachment(result);
  }
  static FileAttachment Create(SDF::SDFDoc& doc, const Rect& pos, const UString& path, const char* icon_name) {
    QVX_Annot result = nullptr;
    Check(QVX_FileAttachmentAnnotCreate(doc.mp_doc, &pos, path.mp_string, icon_name, &result));
    return FileAttachment(result);
  }

  FileSpec GetFileSpec() const {
    QVX_FileSpec result = nullptr;
    Check(QVX_FileAttachmentAnnotGetFileSpec(mp_annot, &result));
    return FileSpec(result);
  }
  void SetFileSpec(const FileSpec& file) { Check(QVX_FileAttachmentAnnotSetFileSpec(mp_annot, file.mp_impl)); }
  // Writes the embedded file; false when nothing is embedded or the path is
  // empty (the name stored in the document is never used).
  bool Export(const UString& save_as = UString()) const {
    QVX_Bool result = 0;
    Check(QVX_FileAttachmentAnnotExport(mp_annot, save_as.mp_string, &result));
    return result != 0;
  }
  Icon GetIcon() const {
    int result = 0;
    Check(QVX_FileAttachmentAnnotGetIcon(mp_annot, &result));
    return static_cast<Icon>(result);
  }
  void SetIcon(Icon icon = e_PushPin) { Check(QVX_FileAttachmentAnnotSetIcon(mp_annot, icon)); }
  // The core's text: valid until the next call on this annotation.
  const char* GetIconName() const {
    const char* result = nullptr;
    Check(QVX_FileAttachmentAnnotGetIconName(mp_annot, &result));
    return result;
  }
  void SetIconName(const char* iname) { Check(QVX_FileAttachmentAnnotSetIconName(mp_annot, iname)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
