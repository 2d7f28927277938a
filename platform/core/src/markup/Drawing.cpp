// Where the drawing of appearances comes in (Annots.h): the drawing of a
// kind's normal appearance and the flattening into a page wait for the
// content writer; storing a drawing as the appearance is here already.
#include "Annots.h"
#include "Call.h"
#include "Filters.h"
#include "Navigation.h"
#include "ObjCalls.h"

namespace qvx::annot {

Drawing Draw(Node& annot, int type) {
  (void)annot;
  throw Failure{std::string("drawing the appearance of a ") + SubtypeName(type) +
                " annotation needs the content writer, which this core does not have yet"};
}

Node& StoreAppearance(Node& annot, Drawing drawing) {
  Document& doc = nav::DocumentOfObject(annot);
  const QVX_Rect rect = RectOf(annot);
  Node& stream = NodeOf(NewIndirectStream(
      doc, Encode(std::move(drawing.content), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536))));
  PutName(stream, "Type", "XObject");
  PutName(stream, "Subtype", "Form");
  PutEntry(stream, "BBox", RectNode(doc, rect));
  PutEntry(stream, "Matrix", objcalls::NumberList(doc, {1, 0, 0, 1, 0, 0}));
  PutEntry(stream, "Resources", drawing.resources ? std::move(drawing.resources) : NewNode(doc, NodeType::Dict));
  Node* ap = nav::DictEntry(annot, "AP");
  if (!ap) ap = PutEntry(annot, "AP", NewNode(doc, NodeType::Dict));
  PutEntry(*ap, "N", ReferenceTo(stream));
  return stream;
}

void FlattenInto(Node& page, Node& annot) {
  (void)page;
  throw Failure{std::string("flattening a ") + SubtypeName(TypeOf(annot)) +
                " annotation into the page needs the content writer, which this core does not have yet"};
}

}  // namespace qvx::annot
