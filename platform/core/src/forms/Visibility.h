// The optional-content visibility query of the core, for the code that
// reads, draws or extracts page content: whether content marked as optional
// is visible, in a visibility context or under the document's default
// configuration.
//
// Content is optional when it is marked with an /OC entry: a marked-content
// sequence /OC /name BDC whose property list (the page's or form's
// /Properties resource under that name) is a group or a membership
// dictionary, or a form XObject, image or annotation whose /OC entry is
// one. The caller finds that dictionary; this query answers for it by the
// rules of QVX_ocg.h:
//   - a group: its state; a membership dictionary: a well-formed /VE
//     decides (And, Or, Not over groups, at most 50 arrays deep, no array
//     inside itself), else /OCGs with /P (non-groups skipped; no group at
//     all: visible); any other dictionary: visible;
//   - in a context, its draw mode first: 1 (all optional content) visible,
//     2 (none) not visible, anything else by the states;
//   - without a context, the states of the default configuration /D of the
//     dictionary's document (its base state, then /ON, then /OFF), read
//     afresh on every call; a document without /OCProperties shows all.
// Nested optional content is visible only when every level of it is: the
// caller asks for each level it enters and stops at the first hidden one.
// Content outside optional content is drawn as DrawsNonOptional says.
//
// The context is a handle as QVX_ocg.h hands it out (a caller borrows it
// and never releases it); a destroyed or foreign handle is a Failure (the
// caller's call then fails with it). A context made for one document may be
// used with the content of another: its groups are then unknown to it and
// take its base state.
#ifndef QVX_CORE_VISIBILITY_H
#define QVX_CORE_VISIBILITY_H

#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::forms {

// Whether content marked with `oc` (a group, a membership dictionary, or
// anything else an /OC entry holds, references followed) is visible in
// `context`, or, for the null handle, under the default configuration.
bool IsVisible(QVX_OCGContext context, Node& oc);

// Whether content that is not optional is drawn: the context's non-OC
// drawing flag; always with the null handle.
bool DrawsNonOptional(QVX_OCGContext context);

}  // namespace qvx::forms

#endif
