// Viewer preferences: the catalog's /PageMode and /PageLayout and the
// entries of its /ViewerPreferences dictionary (QVX_docinfo.h states the
// rules).
#include <iterator>
#include <string>

#include "Call.h"
#include "DocViews.h"
#include "ObjCalls.h"

namespace qvx {
namespace {

// Reads and writes the viewing settings of a PDF: /PageMode and /PageLayout in the catalog, the
// others in its /ViewerPreferences dictionary. Getters go through Setting, which creates nothing;
// setters go through Writable, which makes /ViewerPreferences when it is missing. Choices cross
// the interface as ints that index the name tables here, so StoreName and NameIndex must be given
// the same table for a setting. Setters check the handle and the value before they ask for the
// dictionary to write into, so a refused call leaves no empty /ViewerPreferences behind.
constexpr const char* kWhat = "viewer preferences";

// The names of each setting's values, by value.
constexpr const char* kPageModes[] = {"UseNone", "UseThumbs", "UseOutlines", "FullScreen", "UseOC", "UseAttachments"};
// Value 0 has no name: StoreName removes the key for it, and NameIndex skips it and reaches 0 only
// as the fallback.
constexpr const char* kLayouts[] = {nullptr, "SinglePage", "OneColumn", "TwoColumnLeft",
                                    "TwoColumnRight", "TwoPageLeft", "TwoPageRight"};
// The position is the number callers pass, so the order must stay: 0 is HideToolbar, 5 is
// DisplayDocTitle.
constexpr const char* kPrefs[] = {"HideToolbar", "HideMenubar", "HideWindowUI",
                                  "FitWindow", "CenterWindow", "DisplayDocTitle"};
constexpr const char* kBoxes[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
// The index of CropBox in kBoxes, which the box getters report when the entry is missing or names
// no box.
constexpr int kCrop = 1;

// Reading may find no catalog, and Setting copes with the null; writing goes through
// RequiredCatalog, which returns a reference.
Node* CatalogFor(Document& doc, bool make) { return make ? &RequiredCatalog(doc) : CatalogOf(doc); }

DictView& Prefs(QVX_PDFDocViewPrefs prefs) { return ViewOf(prefs, Kind::PDFDocViewPrefs, kWhat); }

// The position of a name in its table; a missing value, one that is no name, or an unlisted name
// gives the fallback instead of an error.
template <std::size_t N>
int NameIndex(Node* value, const char* const (&names)[N], int fallback) {
  if (!value || value->type != NodeType::Name) return fallback;
  // The null test has to come first, since comparing a string with a null pointer is undefined and
  // kLayouts starts with one.
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] && value->bytes == names[i]) return static_cast<int>(i);
  return fallback;
}

// The table is passed only for its length: with the six page modes, value 6 fails as "page mode 6
// is none of 0 to 5".
template <std::size_t N>
void CheckValue(int value, const char* const (&)[N], const char* what) {
  if (value < 0 || value >= static_cast<int>(N))
    throw Failure{std::string(what) + " " + std::to_string(value) + " is none of 0 to " + std::to_string(N - 1)};
}

// The /ViewerPreferences dictionary of a catalog; made (direct) for a writer.
Node* ViewerPreferences(Node& catalog, bool make) {
  Node* prefs = EntryOf(catalog, "ViewerPreferences");
  // A dictionary is returned as it is. For a reader anything else counts as absent.
  if (prefs && prefs->type == NodeType::Dict) return prefs;
  if (!make) return nullptr;
  // A null entry counts as missing and is replaced below, but a value of another type is refused
  // rather than overwritten.
  if (prefs && prefs->type != NodeType::Null) throw Failure{"the catalog's /ViewerPreferences is not a dictionary"};
  return PutEntry(catalog, "ViewerPreferences", NewNode(*catalog.store, NodeType::Dict));
}

// A value read from the catalog (in_prefs: from its /ViewerPreferences).
Node* Setting(QVX_PDFDocViewPrefs prefs, bool in_prefs, const char* key) {
  Node* catalog = Prefs(prefs).Read();
  if (!catalog) return nullptr;
  Node* dict = in_prefs ? ViewerPreferences(*catalog, false) : catalog;
  return dict ? EntryOf(*dict, key) : nullptr;
}

// The dictionary a setter writes into (in_prefs: the /ViewerPreferences).
Node& Writable(QVX_PDFDocViewPrefs prefs, bool in_prefs) {
  Node& catalog = Prefs(prefs).Write();
  // The dereference relies on make being true: ViewerPreferences then throws or returns a
  // dictionary and does not take its null branch.
  return in_prefs ? *ViewerPreferences(catalog, true) : catalog;
}

// Writes the name of a value (a value without one: removes the key), once
// the handle and the value are known to be good.
template <std::size_t N>
void StoreName(QVX_PDFDocViewPrefs prefs, bool in_prefs, const char* key, const char* const (&names)[N], int value,
               const char* what) {
  // The view is not used here; the call puts the handle check ahead of the value check, both
  // before Writable can change the document.
  Prefs(prefs);
  CheckValue(value, names, what);
  Node& dict = Writable(prefs, in_prefs);
  if (names[value])
    PutEntry(dict, key, NewBytes(*dict.store, NodeType::Name, names[value]));
  else
    EraseEntry(dict, key);
}

}  // namespace
}  // namespace qvx

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_PDFDocGetViewPrefs(QVX_PDFDoc doc, QVX_PDFDocViewPrefs* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDocViewPrefs& out = Out(result);
    qvx::Document& d = qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
    d.RequireReadable();
    // CatalogFor is passed as a function, so its make flag decides whether the catalog is merely
    // looked up or required.
    out = qvx::token::To<QVX_PDFDocViewPrefs>(qvx::DocumentView(qvx::Kind::PDFDocViewPrefs, d, &qvx::CatalogFor));
  });
}

QVX_exception_ QVX_PDFDocViewPrefsCreate(QVX_Obj dict, QVX_PDFDocViewPrefs* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDocViewPrefs& out = Out(result);
    // The calls on this view treat dict as a catalog: they look for /PageMode directly in it and
    // for the others under its /ViewerPreferences.
    out = qvx::token::To<QVX_PDFDocViewPrefs>(qvx::ObjectView(qvx::Kind::PDFDocViewPrefs, dict, "viewer preferences"));
  });
}

QVX_exception_ QVX_PDFDocViewPrefsCopy(QVX_PDFDocViewPrefs prefs, QVX_PDFDocViewPrefs* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDocViewPrefs& out = Out(result);
    out = qvx::CopyView(prefs, qvx::Kind::PDFDocViewPrefs, qvx::kWhat);
  });
}

QVX_exception_ QVX_PDFDocViewPrefsSetPageMode(QVX_PDFDocViewPrefs prefs, int mode) {
  // Mode 0 writes /UseNone; unlike layout 0 it does not remove the key.
  return qvx::Call(__func__, {}, [&] { qvx::StoreName(prefs, false, "PageMode", qvx::kPageModes, mode, "page mode"); });
}

QVX_exception_ QVX_PDFDocViewPrefsGetPageMode(QVX_PDFDocViewPrefs prefs, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = qvx::NameIndex(qvx::Setting(prefs, false, "PageMode"), qvx::kPageModes, 0);
  });
}

QVX_exception_ QVX_PDFDocViewPrefsSetLayoutMode(QVX_PDFDocViewPrefs prefs, int layout) {
  return qvx::Call(__func__, {}, [&] { qvx::StoreName(prefs, false, "PageLayout", qvx::kLayouts, layout, "layout"); });
}

QVX_exception_ QVX_PDFDocViewPrefsGetLayoutMode(QVX_PDFDocViewPrefs prefs, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // 0 stands for a missing entry as well as for a name not in kLayouts; an explicit SinglePage
    // gives 1.
    out = qvx::NameIndex(qvx::Setting(prefs, false, "PageLayout"), qvx::kLayouts, 0);
  });
}

QVX_exception_ QVX_PDFDocViewPrefsSetPref(QVX_PDFDocViewPrefs prefs, int pref, QVX_Bool value) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Prefs(prefs);
    // pref indexes kPrefs below, and it is checked before Writable so that a bad number creates no
    // dictionary.
    qvx::CheckValue(pref, qvx::kPrefs, "viewer preference");
    Node& dict = qvx::Writable(prefs, true);
    auto flag = qvx::NewNode(*dict.store, NodeType::Bool);
    flag->boolean = value != 0;
    qvx::PutEntry(dict, qvx::kPrefs[pref], std::move(flag));
  });
}

QVX_exception_ QVX_PDFDocViewPrefsGetPref(QVX_PDFDocViewPrefs prefs, int pref, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    qvx::Prefs(prefs);
    qvx::CheckValue(pref, qvx::kPrefs, "viewer preference");
    Node* value = qvx::Setting(prefs, true, qvx::kPrefs[pref]);
    // A missing entry or one that is no boolean reads as 0.
    out = value && value->type == NodeType::Bool && value->boolean ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocViewPrefsSetNonFullScreenPageMode(QVX_PDFDocViewPrefs prefs, int mode) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Prefs(prefs);
    // 3 (FullScreen) and 5 (UseAttachments) are valid in kPageModes but not for this key, so they
    // are refused here; numbers outside the table are left to StoreName.
    if (mode == 3 || mode == 5)
      throw Failure{"page mode " + std::to_string(mode) +
                    " is no page mode for leaving full-screen mode (0, 1, 2 or 4)"};
    qvx::StoreName(prefs, true, "NonFullScreenPageMode", qvx::kPageModes, mode, "page mode");
  });
}

QVX_exception_ QVX_PDFDocViewPrefsGetNonFullScreenPageMode(QVX_PDFDocViewPrefs prefs, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const int mode = qvx::NameIndex(qvx::Setting(prefs, true, "NonFullScreenPageMode"), qvx::kPageModes, 0);
    // A file may still hold one of the two names the setter refuses; it reads as 0, UseNone.
    out = mode == 3 || mode == 5 ? 0 : mode;
  });
}

QVX_exception_ QVX_PDFDocViewPrefsSetDirection(QVX_PDFDocViewPrefs prefs, QVX_Bool left_to_right) {
  return qvx::Call(__func__, {}, [&] {
    static constexpr const char* kDirections[] = {"R2L", "L2R"};
    // Left to right is written out as /L2R rather than by removing the key.
    qvx::StoreName(prefs, true, "Direction", kDirections, left_to_right ? 1 : 0, "direction");
  });
}

QVX_exception_ QVX_PDFDocViewPrefsGetDirection(QVX_PDFDocViewPrefs prefs, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node* value = qvx::Setting(prefs, true, "Direction");
    // Only the name R2L gives 0; a missing or unknown direction reads as left to right.
    out = value && value->type == NodeType::Name && value->bytes == "R2L" ? 0 : 1;
  });
}

// Name supplies both the function suffix and the key, so each use below defines a setter and a
// getter for the /ViewerPreferences entry spelled the same way.
#define QVX_PREFS_BOX(Name)                                                                          \
  QVX_exception_ QVX_PDFDocViewPrefsSet##Name(QVX_PDFDocViewPrefs prefs, int box) {                \
    return qvx::Call(__func__, {}, [&] { qvx::StoreName(prefs, true, #Name, qvx::kBoxes, box, "box"); }); \
  }                                                                                                  \
  QVX_exception_ QVX_PDFDocViewPrefsGet##Name(QVX_PDFDocViewPrefs prefs, int* result) {            \
    return qvx::Call(__func__, {}, [&] {                                                             \
      int& out = Out(result);                                                                        \
      out = qvx::NameIndex(qvx::Setting(prefs, true, #Name), qvx::kBoxes, qvx::kCrop);               \
    });                                                                                              \
  }
QVX_PREFS_BOX(ViewArea)
QVX_PREFS_BOX(ViewClip)
QVX_PREFS_BOX(PrintArea)
QVX_PREFS_BOX(PrintClip)
#undef QVX_PREFS_BOX

QVX_exception_ QVX_PDFDocViewPrefsGetSDFObj(QVX_PDFDocViewPrefs prefs, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* catalog = qvx::Prefs(prefs).Read();
    // A view whose catalog is missing gives a null object, not an error.
    out = catalog ? qvx::Publish(*catalog) : nullptr;
  });
}

}  // extern "C"
