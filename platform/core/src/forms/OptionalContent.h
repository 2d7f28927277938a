// The optional-content model behind the calls of QVX_ocg.h and the
// visibility query of Visibility.h: the document's /OCProperties, the states
// a configuration gives its groups, visibility contexts, and the visibility
// of a group or membership dictionary.
#ifndef QVX_CORE_OPTIONALCONTENT_H
#define QVX_CORE_OPTIONALCONTENT_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Document.h"
#include "Forms.h"
#include "QVX.h"

namespace qvx::oc {

inline constexpr const char* kConfig = "optional-content configuration";
inline constexpr const char* kGroup = "optional-content group";
inline constexpr const char* kOCMD = "optional-content membership dictionary";
inline constexpr const char* kContext = "optional-content context";

// The catalog's /OCProperties when it is a dictionary; null otherwise.
Node* Properties(Document& doc);
// The same, made when missing (with an empty /OCGs): Failure when the
// catalog holds something else there.
Node& MakeProperties(Document& doc);

bool IsGroup(const Node& node);  // a dictionary whose /Type is /OCG
bool IsOCMD(const Node& node);   // a dictionary whose /Type is /OCMD

// The on/off state of every group: `base` for a group not listed in `of`
// (keyed by the group dictionary's object handle).
struct States {
  bool base = true;
  std::unordered_map<std::uint64_t, bool> of;
  bool Get(Node& group) const;
  void Set(Node& group, bool on);
};

// The states a configuration gives the groups: its base state (/Unchanged:
// the states of /D, the document's default configuration), then /ON, then
// /OFF.
States InitialStates(Node& config);

// A visibility context: the core's own object behind a QVX_OCGContext
// handle, which its creator releases.
struct Context final : Object {
  std::weak_ptr<Document> doc;
  States states;
  std::vector<std::vector<std::uint64_t>> radio;  // the /RBGroups taken from the configuration
  int draw_mode = 0;
  bool non_oc = true;

  // The document, still open; Failure when it is closed.
  Document& Doc() const;
  // Setting a group on turns off the rest of every radio group holding it.
  void SetState(Node& group, bool on);
};

// The context behind a handle; Failure "null ..." or "invalid ...".
Context& ContextOf(QVX_OCGContext context);
// A group of the context's document; Failure when it is of another one.
void RequireSameDocument(const Context& context, Node& group);

// Visibility of content marked with `oc` (a group, a membership dictionary;
// anything else is visible) under the states, with the draw mode (1 all,
// 2 none, anything else by the states).
bool Visible(const States& states, int draw_mode, Node& oc);
// The visibility a membership dictionary gives by its /VE when that is well
// formed, else by /OCGs and /P.
bool OCMDVisible(const States& states, Node& ocmd);
// The policy /P names: 0 AllOn, 1 AnyOn (also when absent or unknown),
// 2 AnyOff, 3 AllOff.
int PolicyOf(Node& ocmd);

}  // namespace qvx::oc

#endif
