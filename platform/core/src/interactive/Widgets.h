// What the widget and screen calls share with the form calls
// (QVX_widgets.h states the rules callers see): the dictionaries behind
// widget and screen views, the appearance characteristics (/MK), and the
// drawing of field appearances that values, resets, merges and refreshes
// start.
#ifndef QVX_CORE_INTERACTIVE_WIDGETS_H
#define QVX_CORE_INTERACTIVE_WIDGETS_H

#include <string>
#include <vector>

#include "Document.h"
#include "FieldModel.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::widgets {

// The dictionary behind a widget (screen) view; Failure for the null
// annotation, a stale view, or an annotation of another subtype.
Node& WidgetNode(QVX_Annot widget);
Node& ScreenNode(QVX_Annot screen);

// The field a widget dictionary shows: the form tree's, a widget kid's
// /Parent, a merged field outside the tree; false when it is in no field.
bool FieldOfWidget(Node& widget, fields::Field& out);

// ---- Drawing (WidgetDrawing.cpp) ----

// Draws the appearance of one widget of a field from the field's value.
void DrawWidget(const fields::Field& field, Node& widget);
// Draws every widget of the field.
void DrawField(const fields::Field& field);
// Draws every widget of every terminal field of the document's form, then
// removes /NeedAppearances.
void DrawForm(Document& doc);
// Draws a screen's appearance from its /MK, as a push button's.
void DrawScreen(Node& screen);

// A widget flattened into the page that lists it as its field's flattening
// flattens it (the forms area's Flattening.cpp): drawn first where it
// lacks an appearance, then drawn into the page, taken off it and out of
// its field (a field left without widgets leaves the form). Failure when
// the page does not list it.
void FlattenWidget(Node& page, Node& widget);

// The part of annotation refreshing done here (QVX_AnnotRefreshAppearance):
// a widget drawn from its field, a screen from its /MK. False for the other
// subtypes, which are drawn elsewhere.
bool Refresh(Node& annot, int type);

}  // namespace qvx::widgets

#endif
