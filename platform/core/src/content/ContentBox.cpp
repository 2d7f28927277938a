// The visible content box: the page's content read to its end, forms
// entered, and the boxes of what paints united and cut to the crop box.
#include "ContentBox.h"

#include <algorithm>

#include "Call.h"
#include "DictRead.h"
#include "Pages.h"
#include "ContentReader.h"

namespace qvx::content {
namespace {

struct Union : PaintedArea {
  void Add(const QVX_rect& r) {
    if (!found) {
      x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
      found = true;
      return;
    }
    x1 = std::min(x1, r.x1), y1 = std::min(y1, r.y1), x2 = std::max(x2, r.x2), y2 = std::max(y2, r.y2);
  }
};

// What an element paints: paths stroked or filled (not those that only
// clip), text not drawn invisible or as a clip only, images, shadings.
bool Paints(const Element& e) {
  switch (e.type) {
    case ElementType::Path: return e.stroke || e.fill;
    case ElementType::Text: return e.state->render_mode != 3 && e.state->render_mode != 7;
    case ElementType::Image:
    case ElementType::InlineImage:
    case ElementType::Shading: return true;
    default: return false;
  }
}

void Walk(ContentReader& reader, Union& all, int depth) {
  while (QVX_Element handle = reader.Next()) {
    Element& e = ElementOf(handle);
    QVX_rect box{};
    if (e.type == ElementType::Form) {
      bool opened = depth < static_cast<int>(kMaxOpenings);
      if (opened) {
        try {
          reader.FormBegin();
        } catch (const Failure&) {
          opened = false;  // a form drawing itself, or too deep: its box stands for it
        }
      }
      if (opened) {
        Walk(reader, all, depth + 1);
        reader.End();
      } else if (ElementBox(e, box)) {
        all.Add(box);
      }
      continue;
    }
    if (!Paints(e)) continue;
    if (ElementBox(e, box)) all.Add(box);
    else if (e.type == ElementType::Shading) all.everywhere = true;
  }
}

}  // namespace

PaintedArea Painted(Node* content, Node* resources, Node* page) {
  Union all;
  ContentReader reader;
  reader.Begin(content, resources, page, nullptr);
  Walk(reader, all, 0);
  return all;
}

QVX_rect VisibleContentBox(Node& page, const QVX_rect& crop) {
  const double cx1 = std::min(crop.x1, crop.x2), cx2 = std::max(crop.x1, crop.x2);
  const double cy1 = std::min(crop.y1, crop.y2), cy2 = std::max(crop.y1, crop.y2);
  PaintedArea all;
  try {
    Node* resources = PageTree::Of(DocumentOfNode(page)).Inherited(page, "Resources");
    all = Painted(dict::Get(&page, "Contents"), dict::Resolved(resources), &page);
  } catch (const Failure&) {
    return crop;  // content past the decoding limit: the crop box, as for content not measured
  }
  if (all.everywhere || !all.found) return crop;
  QVX_rect box{std::max(all.x1, cx1), std::max(all.y1, cy1), std::min(all.x2, cx2), std::min(all.y2, cy2), nullptr};
  if (box.x1 > box.x2 || box.y1 > box.y2) return crop;  // all of it outside the crop box
  return box;
}

}  // namespace qvx::content
