// Flattening of form fields and of a document's annotations: each widget's
// appearance drawn into the page that lists it (the markup area's
// FlattenInto, which places appearances as PDF does), the widget taken off
// the page and out of its field, and a field left without widgets taken out
// of the form with the ancestors it leaves holding nothing.
#include <string>
#include <vector>

#include "Annots.h"
#include "Call.h"
#include "DocViews.h"
#include "FieldModel.h"
#include "Pages.h"
#include "Widgets.h"

namespace qvx::fields {
namespace {

// Whether the form asks viewers to draw every widget (its appearances are
// then not to be trusted, so flattening draws them anew).
bool FormNeedsAppearances(Document& doc) {
  Node* form = AcroForm(doc);
  Node* need = form ? Entry(*form, "NeedAppearances") : nullptr;
  return need && need->type == NodeType::Bool && need->boolean;
}

Node* ParentOf(Node& dict) {
  Node* parent = Entry(dict, "Parent");
  return parent && parent->type == NodeType::Dict && parent != &dict ? parent : nullptr;
}

// Takes a field out of its parent's /Kids (or the form's /Fields), then each
// ancestor left with no kid out of its own parent.
void DropField(Document& doc, Node& field) {
  Node* node = &field;
  for (std::size_t depth = 0; node && depth < 1024; ++depth) {
    Node* parent = ParentOf(*node);
    if (parent) {
      Node* siblings = ArrayEntry(*parent, "Kids");
      if (!siblings || !TakeOut(*siblings, *node) || !siblings->items.empty()) return;
      node = parent;
    } else {
      Node* form = AcroForm(doc);
      if (Node* top = form ? ArrayEntry(*form, "Fields") : nullptr) TakeOut(*top, *node);
      return;
    }
  }
}

// Takes a flattened widget out of its field; the field goes when no widget
// of it is left.
void DropWidget(Document& doc, const Field& field, Node& widget) {
  Node& dict = *field.dict;
  if (&dict == &widget) {  // a field merged with its only widget
    DropField(doc, dict);
    return;
  }
  if (Node* kids = ArrayEntry(dict, "Kids")) TakeOut(*kids, widget);
  if (FieldOfDict(dict).Widgets().empty()) DropField(doc, dict);
}

// Draws what a widget lacks before it is flattened: every widget of a form
// that asks viewers for appearances, else those without a normal appearance.
void Prepare(const Field& field, Node& widget, bool redraw) {
  if (annot::IsHidden(widget)) return;
  if (redraw || !annot::NormalAppearance(widget)) widgets::DrawWidget(field, widget);
}

// Flattens a prepared widget into the page that lists it. A widget that
// still shows no appearance (an off state drawn as nothing) is only taken
// off the page.
void FlattenPrepared(Node& page, Node& widget) {
  if (!annot::IsHidden(widget) && !annot::NormalAppearance(widget)) {
    annot::Remove(page, widget);
    return;
  }
  annot::FlattenInto(page, widget);
}

// The field's widgets on a page, prepared, flattened and taken out of it.
void FlattenFieldOn(const Field& field, Node& page) {
  std::vector<Node*> listed;
  for (Node* widget : field.Widgets())
    if (annot::Lists(page, *widget)) listed.push_back(widget);
  if (listed.empty())
    throw Failure{annot::PageName(page) + " lists no widget of the field \"" + ToUtf8(field.FullName()) + "\""};
  const bool redraw = FormNeedsAppearances(*field.doc);
  for (Node* widget : listed) Prepare(field, *widget, redraw);
  for (Node* widget : listed) {
    FlattenPrepared(page, *widget);
    DropWidget(*field.doc, field, *widget);
  }
}

}  // namespace

// Every annotation of every page (forms_only: every widget) flattened; the
// drawing each lacks is made, or found impossible, before the first page
// changes.
void FlattenDocument(Document& doc, bool forms_only) {
  const bool redraw = FormNeedsAppearances(doc);
  struct Planned {
    Node* page;
    Node* annot;
    bool widget;  // of a field
  };
  std::vector<Planned> planned;
  PageTree& tree = PageTree::Of(doc);
  for (std::size_t p = 0; p < tree.Count(); ++p) {
    Node& page = tree.PageAt(p);
    Node* list = Entry(page, "Annots");
    if (!list || list->type != NodeType::Array) continue;
    for (auto& item : list->items) {
      Node& annot = Visible(*item);
      if (annot.type != NodeType::Dict) continue;
      const int type = annot::TypeOf(annot);
      Field field;
      if (type == annot::kWidget && widgets::FieldOfWidget(annot, field)) {
        planned.push_back({&page, &annot, true});
        continue;
      }
      if (forms_only && type != annot::kWidget) continue;
      if (type == annot::kPopup) continue;  // goes with its markup annotation, or alone below
      planned.push_back({&page, &annot, false});
    }
  }
  // Without a normal appearance a kind's drawing is made when it is
  // flattened: a kind that cannot be drawn refuses the whole call here,
  // before anything changes. Then the widgets get what they lack.
  for (const Planned& item : planned) {
    Node& annot = *item.annot;
    const int type = annot::TypeOf(annot);
    if (!item.widget && type != annot::kWidget && !annot::IsHidden(annot) && !annot::NormalAppearance(annot))
      annot::Draw(annot, type);
  }
  // Fields are looked up again at each step: drawing and flattening change
  // the objects the form's tree was read from.
  for (const Planned& item : planned) {
    Field field;
    if (item.widget && widgets::FieldOfWidget(*item.annot, field)) Prepare(field, *item.annot, redraw);
  }
  for (Planned& item : planned) {
    if (!annot::Lists(*item.page, *item.annot)) continue;  // gone with an annotation flattened before it
    Field field;
    if (item.widget && widgets::FieldOfWidget(*item.annot, field)) {
      FlattenPrepared(*item.page, *item.annot);
      DropWidget(doc, field, *item.annot);
    } else if (annot::TypeOf(*item.annot) == annot::kWidget) {
      FlattenPrepared(*item.page, *item.annot);  // a widget of no field
    } else {
      annot::FlattenInto(*item.page, *item.annot);
    }
  }
  // Popups left alone on a page (their markup annotation elsewhere or gone).
  if (!forms_only)
    for (std::size_t p = 0; p < tree.Count(); ++p) {
      Node& page = tree.PageAt(p);
      Node* list = Entry(page, "Annots");
      if (!list || list->type != NodeType::Array) continue;
      std::vector<Node*> popups;
      for (auto& item : list->items)
        if (Node& annot = Visible(*item); annot.type == NodeType::Dict && annot::TypeOf(annot) == annot::kPopup)
          popups.push_back(&annot);
      for (Node* popup : popups)
        if (annot::Lists(page, *popup)) annot::FlattenInto(page, *popup);
    }
  if (redraw)
    if (Node* form = AcroForm(doc)) EraseEntry(*form, "NeedAppearances");
}

}  // namespace qvx::fields

namespace qvx::widgets {

// A widget flattened on its own: as its field's flattening does it.
void FlattenWidget(Node& page, Node& widget) {
  if (!annot::Lists(page, widget))
    throw Failure{annot::PageName(page) + " does not list the annotation in its /Annots"};
  fields::Field field;
  const bool of_field = FieldOfWidget(widget, field);
  if (of_field) fields::Prepare(field, widget, fields::FormNeedsAppearances(*field.doc));
  fields::FlattenPrepared(page, widget);
  if (of_field) fields::DropWidget(*field.doc, field, widget);
}

}  // namespace qvx::widgets

using qvx::Failure;
using namespace qvx::fields;

extern "C" {

QVX_exception_ QVX_FieldFlatten(const QVX_Field* field, QVX_Page page) {
  return qvx::Call(__func__, {}, [&] {
    Field f = ResolveField(field);
    FlattenFieldOn(f, qvx::PageNode(page));
  });
}

QVX_exception_ QVX_PageFlattenField(QVX_Page page, const QVX_Field* field) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Node& p = qvx::PageNode(page);
    FlattenFieldOn(ResolveField(field), p);
  });
}

QVX_exception_ QVX_PDFDocFlattenAnnotations(QVX_PDFDoc doc, QVX_Bool forms_only) {
  return qvx::Call(__func__, {}, [&] { FlattenDocument(qvx::ReadableDocument(doc), forms_only != 0); });
}

}  // extern "C"
