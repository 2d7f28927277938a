// The document information dictionary: its text entries, its dates and the
// dictionary itself (QVX_docinfo.h states the rules).
#include "Call.h"
#include "Dates.h"
#include "DocViews.h"
#include "ObjCalls.h"
#include "Strings.h"

namespace qvx {
namespace {

constexpr const char* kWhat = "document information";

// The trailer's /Info; with `make`, made when there is none (also in place
// of an /Info that names no object).
Node* InfoOf(Document& doc, bool make) {
  Node& trailer = doc.Trailer();
  Node* info = EntryOf(trailer, "Info");
  // The type decides the rest: an /Info of another type, say a string, reads as if there were
  // none, and fails only when a write asks for a dictionary. A null object is replaced.
  if (info && info->type == NodeType::Dict) return info;
  if (!make) return nullptr;
  if (info && info->type != NodeType::Null) throw Failure{"the document's /Info is not a dictionary"};
  // The dictionary is added first because the trailer's reference needs the object number and
  // generation that it gets by being added.
  Node& made = doc.AddIndirect(NewNode(doc, NodeType::Dict));
  PutEntry(trailer, "Info", NewReference(doc, made.number, doc.EntryOf(made.number)->generation));
  return &made;
}

DictView& Info(QVX_PDFDocInfo info) { return ViewOf(info, Kind::PDFDocInfo, kWhat); }

// A missing dictionary, a missing key and an empty string all give an empty text. GetObj tells
// them apart, since it returns null when there is no entry.
QVX_UString GetText(QVX_PDFDocInfo info, const char* key) {
  Node* dict = Info(info).Read();
  return NewString(TextOf(dict ? EntryOf(*dict, key) : nullptr));
}

QVX_Obj GetObj(QVX_PDFDocInfo info, const char* key) {
  Node* dict = Info(info).Read();
  Node* value = dict ? EntryOf(*dict, key) : nullptr;
  return value ? Publish(*value) : nullptr;
}

void SetText(QVX_PDFDocInfo info, const char* key, QVX_UString text) {
  DictView& view = Info(info);
  // The text is read before Write, which may make an /Info: if reading it fails, the document
  // gains no empty dictionary.
  const std::u16string& units = StringUnits(text);
  Node& dict = view.Write();
  // The string is made in the store of the dictionary itself, which also works for a view over a
  // dictionary, where no document is at hand.
  PutEntry(dict, key, TextString(*dict.store, units));
}

// There are three outcomes: no entry gives the zero date with no object bound; an entry that is
// not a readable date gives zero fields with the object bound; a readable one gives both.
QVX_date GetDate(QVX_PDFDocInfo info, const char* key) {
  QVX_date date{0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
  Node* dict = Info(info).Read();
  Node* value = dict ? EntryOf(*dict, key) : nullptr;
  if (!value) return date;
  // Bound before the type check and the parsing, so the caller can still reach an entry that turns
  // out to be no date.
  date.mp_obj = Publish(*value);
  if (value->type != NodeType::String) return date;
  // Only Failure is taken to mean an unreadable date; other exceptions go on to the caller.
  try {
    ParseDate(value->bytes, date);
  } catch (const Failure&) {
    // No date: the fields stay 0, the date bound to the entry.
  }
  return date;
}

void SetDate(QVX_PDFDocInfo info, const char* key, const QVX_date* date) {
  DictView& view = Info(info);
  const QVX_date& given = Required(date, "null date");
  // Checked before Write for the same reason as in SetText: a null or invalid date must not leave
  // a newly made, empty /Info behind.
  if (!ValidDate(given)) throw Failure{"the date is not valid (QVX_DateIsValid)"};
  Node& dict = view.Write();
  PutEntry(dict, key, NewBytes(*dict.store, NodeType::String, FormatDate(given)));
}

}  // namespace
}  // namespace qvx

using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_PDFDocGetDocInfo(QVX_PDFDoc doc, QVX_PDFDocInfo* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDocInfo& out = Out(result);
    qvx::Document& d = qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
    d.RequireReadable();
    // The view gets the function InfoOf, not its result. Asking for the view thus makes no /Info,
    // and one that is made or replaced later is found at the next use.
    out = qvx::token::To<QVX_PDFDocInfo>(qvx::DocumentView(qvx::Kind::PDFDocInfo, d, &qvx::InfoOf));
  });
}

QVX_exception_ QVX_PDFDocInfoCreate(QVX_Obj info_dict, QVX_PDFDocInfo* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDocInfo& out = Out(result);
    // This view stays with the given dictionary, whether or not a trailer names it: reads and
    // writes go there and InfoOf takes no part.
    out = qvx::token::To<QVX_PDFDocInfo>(qvx::ObjectView(qvx::Kind::PDFDocInfo, info_dict, "document information"));
  });
}

QVX_exception_ QVX_PDFDocInfoCopy(QVX_PDFDocInfo info, QVX_PDFDocInfo* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDocInfo& out = Out(result);
    out = qvx::CopyView(info, qvx::Kind::PDFDocInfo, qvx::kWhat);
  });
}

// Makes three calls for one entry; Title gives QVX_PDFDocInfoGetTitle, QVX_PDFDocInfoGetTitleObj
// and QVX_PDFDocInfoSetTitle. Since __func__ stands inside each made function, Call receives that
// function's own name.
#define QVX_INFO_TEXT(Name, key)                                                              \
  QVX_exception_ QVX_PDFDocInfoGet##Name(QVX_PDFDocInfo info, QVX_UString* result) {        \
    return qvx::Call(__func__, {}, [&] {                                                      \
      QVX_UString& out = Out(result);                                                         \
      out = qvx::GetText(info, key);                                                          \
    });                                                                                       \
  }                                                                                           \
  QVX_exception_ QVX_PDFDocInfoGet##Name##Obj(QVX_PDFDocInfo info, QVX_Obj* result) {       \
    return qvx::Call(__func__, {}, [&] {                                                      \
      QVX_Obj& out = Out(result);                                                             \
      out = qvx::GetObj(info, key);                                                           \
    });                                                                                       \
  }                                                                                           \
  QVX_exception_ QVX_PDFDocInfoSet##Name(QVX_PDFDocInfo info, QVX_UString text) {           \
    return qvx::Call(__func__, {}, [&] { qvx::SetText(info, key, text); });                   \
  }
QVX_INFO_TEXT(Title, "Title")
QVX_INFO_TEXT(Author, "Author")
QVX_INFO_TEXT(Subject, "Subject")
QVX_INFO_TEXT(Keywords, "Keywords")
QVX_INFO_TEXT(Creator, "Creator")
QVX_INFO_TEXT(Producer, "Producer")
#undef QVX_INFO_TEXT

QVX_exception_ QVX_PDFDocInfoGetCreationDate(QVX_PDFDocInfo info, QVX_date* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_date& out = Out(result);
    out = qvx::GetDate(info, "CreationDate");
  });
}

QVX_exception_ QVX_PDFDocInfoSetCreationDate(QVX_PDFDocInfo info, const QVX_date* date) {
  // A null or invalid date is a failure, not a way to remove the entry.
  return qvx::Call(__func__, {}, [&] { qvx::SetDate(info, "CreationDate", date); });
}

QVX_exception_ QVX_PDFDocInfoGetModDate(QVX_PDFDocInfo info, QVX_date* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_date& out = Out(result);
    out = qvx::GetDate(info, "ModDate");
  });
}

QVX_exception_ QVX_PDFDocInfoSetModDate(QVX_PDFDocInfo info, const QVX_date* date) {
  return qvx::Call(__func__, {}, [&] { qvx::SetDate(info, "ModDate", date); });
}

QVX_exception_ QVX_PDFDocInfoGetSDFObj(QVX_PDFDocInfo info, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    qvx::Node* dict = qvx::Info(info).Read();
    // Uses Read, so a document without an /Info gives null and stays unchanged; the dictionary is
    // first made by one of the Set calls.
    out = dict ? qvx::Publish(*dict) : nullptr;
  });
}

}  // extern "C"
