// The visibility query (Visibility.h) over the optional-content model.
#include "Visibility.h"

#include "Call.h"
#include "OptionalContent.h"

namespace qvx::forms {

// Answers from the context's states and draw mode or, without a context, from states built out of
// the document's default configuration.
bool IsVisible(QVX_OCGContext context, Node& given) {
  Node& oc = Visible(given);
  if (context != nullptr) {
    const oc::Context& ctx = oc::ContextOf(context);
    return oc::Visible(ctx.states, ctx.draw_mode, oc);
  }
  // Stays as constructed when the store is no Document, or its properties or /D are missing.
  oc::States defaults;
  if (auto* doc = dynamic_cast<Document*>(oc.store))
    if (Node* properties = oc::Properties(*doc))
      if (Node* config = DictEntry(*properties, "D")) defaults = oc::InitialStates(*config);
  return oc::Visible(defaults, 0, oc);
}

bool DrawsNonOptional(QVX_OCGContext context) { return context == nullptr || oc::ContextOf(context).non_oc; }

}  // namespace qvx::forms
