// Links (their action, highlighting mode and quadrilaterals), movies (title
// and play flag) and the normalisation of URLs through uriparser
// (QVX_interactive.h states the rules).
#include <uriparser/Uri.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "Call.h"
#include "Geometric.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Strings.h"
#include "Text.h"

namespace qvx::geo {
namespace {

// The place of a name is the mode number the calls take and give: "N" is 0 and "P" is 3. The
// getter's loop and the setter's range check must follow the length of this table.
constexpr const char* kModes[] = {"N", "I", "O", "P"};

Node& LinkNode(QVX_Annot annot) { return KindNode(annot, {annot::kLink}, "a Link annotation"); }
Node& MovieNode(QVX_Annot annot) { return KindNode(annot, {annot::kMovie}, "a Movie annotation"); }

// Refuses a negative index before the cast, which would turn -1 into a huge unsigned number. The
// upper bound is left to the callers because it differs: with 2 quadrilaterals the getter takes 0
// and 1, and the setter also takes 2, which appends. `appends` is only passed on to the error
// report.
std::size_t QuadIndex(int index, std::size_t count, bool appends) {
  if (index < 0) OutsideIndex(index, count, "quadrilateral", "quadrilaterals", "/QuadPoints", appends);
  return static_cast<std::size_t>(index);
}

// The characters a URI holds as they are (RFC 3986: unreserved, reserved,
// and "%" of escapes already made).
bool UriCharacter(unsigned char c) {
  if (std::isalnum(c)) return true;
  // strchr also finds the terminating zero of its string, so a zero byte needs the second test.
  // "%" is in the list so that "%20" does not become "%2520".
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != 0;
}

std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// Wants a letter first, then letters, digits, "+", "-" or "." up to the first colon. "mailto:x"
// passes; "a/b:c" does not, as a slash comes before the colon, and ":x" fails for its empty
// scheme.
bool HasScheme(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

std::string NormalizedUrl(const std::string& given) {
  std::string text = Trimmed(given);
  if (text.empty()) return {};
  // A scheme is added for this prefix alone, written all small or all capital. Other text without
  // a scheme goes on as a relative reference.
  if (!HasScheme(text) && (text.rfind("www.", 0) == 0 || text.rfind("WWW.", 0) == 0)) text = "http://" + text;
  std::string escaped;
  static const char* kHex = "0123456789ABCDEF";
  // The bytes are read as unsigned so that those above 127 still give table places from 0 to 15.
  // The byte C3 gives places 12 and 3, hence "%C3"; a space gives "%20".
  for (unsigned char c : text) {
    if (UriCharacter(c)) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  // After parsing, this structure points into `escaped`, so that string must stay alive and
  // unchanged until the members are freed.
  UriUriA uri;
  const char* error_at = nullptr;
  if (uriParseSingleUriA(&uri, escaped.c_str(), &error_at) != URI_SUCCESS)
    throw Failure{"\"" + text + "\" is no URI (uriparser stops at offset " +
                  std::to_string(error_at ? error_at - escaped.c_str() : 0) + ")"};
  std::string result;
  // A mask of zero means no component needs a change, so the normalising step is skipped.
  const unsigned int dirty = uriNormalizeSyntaxMaskRequiredA(&uri);
  int status = dirty ? uriNormalizeSyntaxA(&uri) : URI_SUCCESS;
  int length = 0;
  if (status == URI_SUCCESS) status = uriToStringCharsRequiredA(&uri, &length);
  if (status == URI_SUCCESS) {
    // The length leaves out the terminating zero, which uriToStringA writes too: a length of 10
    // takes 11 bytes, and the resize then drops the zero.
    result.assign(static_cast<std::size_t>(length) + 1, '\0');
    status = uriToStringA(result.data(), &uri, length + 1, nullptr);
    result.resize(static_cast<std::size_t>(length));
  }
  // Freed before the status is judged, so the throw below does not leak the members.
  uriFreeUriMembersA(&uri);
  if (status != URI_SUCCESS) throw Failure{"uriparser cannot normalise \"" + text + "\""};
  return result;
}

}  // namespace qvx::geo

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;
namespace geo = qvx::geo;

extern "C" {

// ---- Movies ----

QVX_exception_ QVX_MovieAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_MovieAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return geo::CreateCall(__func__, doc, annot::kMovie, pos, result);
}

QVX_exception_ QVX_MovieAnnotGetTitle(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(geo::MovieNode(annot), "T"));
  });
}

QVX_exception_ QVX_MovieAnnotSetTitle(QVX_Annot annot, QVX_UString title) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::MovieNode(annot);
    if (title == nullptr) throw Failure{"null title"};
    annot::PutText(node, "T", qvx::StringUnits(title));
  });
}

QVX_exception_ QVX_MovieAnnotIsToBePlayed(QVX_Annot annot, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node* a = annot::Entry(geo::MovieNode(annot), "A");
    // Only a boolean false in /A gives 0. A missing entry, an activation dictionary or a value of
    // another type gives 1.
    out = a && a->type == NodeType::Bool && !a->boolean ? 0 : 1;
  });
}

QVX_exception_ QVX_MovieAnnotSetToBePlayed(QVX_Annot annot, QVX_Bool play) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::MovieNode(annot);
    Node* a = annot::Entry(node, "A");
    // Writing true over an activation dictionary would lose its settings, and the getter already
    // reads such a dictionary as playing. Turning play off does replace it.
    if (play && a && a->type == NodeType::Dict) return;  // its activation stays
    annot::PutBool(node, "A", play != 0);
  });
}

// ---- Links ----

QVX_exception_ QVX_LinkAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_LinkAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return geo::CreateCall(__func__, doc, annot::kLink, pos, result);
}

QVX_exception_ QVX_LinkAnnotGetAction(QVX_Annot annot, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    Node* action = qvx::nav::DictEntry(geo::LinkNode(annot), "A");
    out = action ? qvx::ActionView(*action) : nullptr;
  });
}

QVX_exception_ QVX_LinkAnnotSetAction(QVX_Annot annot, QVX_Action action) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LinkNode(annot);
    qvx::PutAction(node, "A", qvx::ActionNode(action), false);
    // /A and /Dest are alternatives in a link, so the old destination goes once the action is in.
    // If an earlier step throws, /Dest is still there.
    qvx::EraseEntry(node, "Dest");
  });
}

QVX_exception_ QVX_LinkAnnotRemoveAction(QVX_Annot annot) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LinkNode(annot);
    qvx::EraseEntry(node, "A");
    // With /A alone erased, a link that has a /Dest would still lead somewhere.
    qvx::EraseEntry(node, "Dest");
  });
}

QVX_exception_ QVX_LinkAnnotGetHighlightingMode(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const std::string name = annot::NameEntry(geo::LinkNode(annot), "H");
    // Invert is the fallback: a name that matches no table entry leaves the 1 in place.
    out = 1;
    for (int i = 0; i < 4; ++i)
      if (name == geo::kModes[i]) out = i;
  });
}

QVX_exception_ QVX_LinkAnnotSetHighlightingMode(QVX_Annot annot, int mode) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LinkNode(annot);
    if (mode < 0 || mode > 3)
      throw Failure{"highlighting mode " + std::to_string(mode) + " is none of 0 (none), 1 (invert), 2 (outline), 3 (push)"};
    annot::PutName(node, "H", geo::kModes[mode]);
  });
}

QVX_exception_ QVX_LinkAnnotGetQuadPointCount(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = static_cast<int>(std::min<std::size_t>(annot::QuadCount(geo::LinkNode(annot)), INT_MAX));
  });
}

QVX_exception_ QVX_LinkAnnotGetQuadPoint(QVX_Annot annot, int index, QVX_QuadPoint* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_QuadPoint& out = Out(result);
    Node& node = geo::LinkNode(annot);
    const std::size_t count = annot::QuadCount(node);
    const std::size_t at = geo::QuadIndex(index, count, false);
    if (at >= count) geo::OutsideIndex(index, count, "quadrilateral", "quadrilaterals", "/QuadPoints", false);
    out = annot::QuadAt(node, at);
  });
}

QVX_exception_ QVX_LinkAnnotSetQuadPoint(QVX_Annot annot, int index, const QVX_QuadPoint* quad) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LinkNode(annot);
    const QVX_QuadPoint& q = qvx::Required(quad, "null quadrilateral");
    const std::size_t count = annot::QuadCount(node);
    const std::size_t at = geo::QuadIndex(index, count, true);
    if (at > count) geo::OutsideIndex(index, count, "quadrilateral", "quadrilaterals", "/QuadPoints", true);
    annot::SetQuad(node, at, q);
  });
}

QVX_exception_ QVX_GetNormalizedUrl(QVX_UString url, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    if (url == nullptr) throw Failure{"null URL"};
    // The escapes are made from UTF-8 bytes, so the conversion comes first: "é" becomes "%C3%A9".
    const std::string normal = geo::NormalizedUrl(qvx::text::ToUtf8(qvx::StringUnits(url)));
    out = qvx::NewString(qvx::nav::FromUtf8(normal));
  });
}

}  // extern "C"
