// Text selections of the viewer: a page, the quadrilaterals covering the
// selected text, and the text as Unicode and as HTML.
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Call.h"
#include "Handles.h"
#include "QVX.h"
#include "QVX_test.h"
#include "Strings.h"
#include "Text.h"

namespace qvx {
namespace {

// Holds text selections behind opaque handles: creation puts an empty selection into the registry,
// and the other entry points turn the handle back into that object through SelectionOf. The public
// calls run their bodies under qvx::Call and report bad arguments by throwing Failure. The getters
// for quadrilaterals and HTML lend pointers into the stored object, while the Unicode getter
// copies into a string the caller supplies. The two test entries fill a selection directly and
// find the one created last through an atomic token.
struct SelectionObject : Object {
  QVX_Int32 page = 0;
  std::vector<double> quads;  // eight doubles per quadrilateral
  std::u16string unicode;
  std::optional<std::string> html;
};

SelectionObject& SelectionOf(QVX_PDFViewSelection handle) {
  if (handle == nullptr) throw Failure{"null selection"};
  auto* selection = Resolve<SelectionObject>(handle, Kind::ViewSelection);
  if (selection == nullptr) throw Failure{"invalid selection handle"};
  return *selection;
}

// The selection made last, for tests that fill what the module made.
std::atomic<std::uint64_t> g_newest{0};

}  // namespace
}  // namespace qvx

using qvx::Failure;
using qvx::SelectionOf;

extern "C" {

// The result pointer is checked before anything is registered, so a null one leaves no selection
// behind that nobody holds a handle to.
QVX_exception_ QVX_PDFViewSelectionCreate(QVX_PDFViewSelection* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFViewSelection& out = qvx::Required(result, "null result pointer");
    const std::uint64_t token =
        qvx::Registry::Instance().Add(qvx::Kind::ViewSelection, std::make_unique<qvx::SelectionObject>());
    qvx::g_newest = token;
    out = qvx::token::To<QVX_PDFViewSelection>(token);
  });
}

// Copies the values, so the two selections stay independent afterwards. Both handles are resolved
// before the first field changes, and a bad source therefore leaves the target as it was.
QVX_exception_ QVX_PDFViewSelectionAssign(QVX_PDFViewSelection selection, QVX_PDFViewSelection source) {
  return qvx::Call(__func__, {}, [&] {
    qvx::SelectionObject& target = SelectionOf(selection);
    const qvx::SelectionObject& from = SelectionOf(source);
    if (&target == &from) return;
    target.page = from.page;
    target.quads = from.quads;
    target.unicode = from.unicode;
    target.html = from.html;
  });
}

// A null handle is accepted and does nothing. A handle that the registry will not release as a
// selection is a failure.
QVX_exception_ QVX_PDFViewSelectionDestroy(QVX_PDFViewSelection selection) {
  return qvx::Call(__func__, {}, [&] {
    if (selection == nullptr) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(selection), qvx::Kind::ViewSelection))
      throw Failure{"invalid selection handle"};
  });
}

QVX_exception_ QVX_PDFViewSelectionGetPageNum(QVX_PDFViewSelection selection, QVX_Int32* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Int32& out = qvx::Required(result, "null result pointer");
    out = SelectionOf(selection).page;
  });
}

// Lends the selection's own array instead of a copy, so a later assignment to or refill of the
// selection can leave the pointer stale. The count is in quadrilaterals, not doubles: 16 stored
// doubles give 2. An empty selection yields a null pointer and 0.
QVX_exception_ QVX_PDFViewSelectionGetQuads(QVX_PDFViewSelection selection, const double** quads,
                                            QVX_Int32* count) {
  return qvx::Call(__func__, {}, [&] {
    const double*& array = qvx::Required(quads, "null result pointer");
    QVX_Int32& number = qvx::Required(count, "null result pointer");
    const qvx::SelectionObject& s = SelectionOf(selection);
    array = s.quads.empty() ? nullptr : s.quads.data();
    number = static_cast<QVX_Int32>(s.quads.size() / 8);
  });
}

QVX_exception_ QVX_PDFViewSelectionGetAsUnicode(QVX_PDFViewSelection selection, QVX_UString result) {
  return qvx::Call(__func__, {}, [&] {
    const qvx::SelectionObject& s = SelectionOf(selection);
    qvx::StringUnits(result) = s.unicode;
  });
}

QVX_exception_ QVX_PDFViewSelectionGetAsHtml(QVX_PDFViewSelection selection, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = qvx::Required(result, "null result pointer");
    const qvx::SelectionObject& s = SelectionOf(selection);
    // Null means that no HTML was set, which differs from HTML that is set but empty. The pointer
    // goes into the stored string and lasts no longer than that string stays unchanged.
    out = s.html ? s.html->c_str() : nullptr;
  });
}

// ---- Test only ----

QVX_exception_ QVX_TestSelectionFill(QVX_PDFViewSelection selection, QVX_Int32 page, const double* quads,
                                     int quad_count, const char* unicode, int unicode_length, const char* html) {
  // The limit keeps the number of coordinates, eight per quadrilateral, within the range of an
  // int.
  if (quad_count < 0 || quad_count > INT_MAX / 8) return qvx::CallError(__func__, "bad quadrilateral count");
  if (quads == nullptr && quad_count != 0) return qvx::CallError(__func__, "null quadrilaterals");
  // A length of -1 means that the text ends at its null character. Null text passes with a length
  // of 0 or -1, and both give an empty string.
  if (unicode_length < -1 || (unicode == nullptr && unicode_length > 0))
    return qvx::CallError(__func__, "bad Unicode text");
  try {
    qvx::SelectionObject& s = SelectionOf(selection);
    std::size_t length = 0;
    if (unicode != nullptr) length = unicode_length == -1 ? std::strlen(unicode) : static_cast<std::size_t>(unicode_length);
    std::u16string units;
    // Decodes into a local string first, so text that fails to decode leaves the selection's
    // fields untouched.
    qvx::text::Decode(reinterpret_cast<const unsigned char*>(unicode), length, e_qvx_utf8, units);
    s.page = page;
    s.quads.assign(quads, quads + static_cast<std::size_t>(quad_count) * 8);
    s.unicode = std::move(units);
    if (html)
      s.html = std::string(html);
    else
      s.html.reset();
    return nullptr;
  } catch (const Failure& failure) {
    return qvx::CallError(__func__, failure.what.c_str());
  } catch (...) {
    return qvx::CallError(__func__, "out of memory");
  }
}

QVX_PDFViewSelection QVX_TestSelectionNewest(void) {
  const std::uint64_t token = qvx::g_newest;
  // Token 0 means that no selection was created yet. The lookup also catches a newest selection
  // that has been destroyed since, for which the answer is null, not the selection created before
  // it.
  if (token == 0 || !qvx::Registry::Instance().Find(token, qvx::Kind::ViewSelection)) return nullptr;
  return qvx::token::To<QVX_PDFViewSelection>(token);
}

}  // extern "C"
