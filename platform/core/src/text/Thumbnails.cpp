// Thumbnails: pages drawn at a size, kept Flate-encoded until all are
// drawn, then written as /Thumb images.
#include "Thumbnails.h"

#include <string>
#include <utility>
#include <vector>

#include "Call.h"
#include "Document.h"
#include "Filters.h"
#include "Pages.h"
#include "Renderers.h"

namespace qvx::render {

void GenerateThumbnails(Document& doc, std::uint32_t size) {
  if (size < 1 || size > 1024)
    throw Failure{"the thumbnail size " + std::to_string(size) + " is outside 1 to 1,024 pixels"};
  PageTree& tree = PageTree::Of(doc);
  Drawer drawer;
  drawer.geometry.by_size = true;
  drawer.geometry.width = drawer.geometry.height = static_cast<int>(size);
  drawer.geometry.keep_aspect = true;
  Reporter reporter(nullptr, nullptr);
  struct Made {
    // Points at a node of the page tree, which has to stay in place until the second loop is done.
    Node* page;
    int width, height;
    filters::Encoded data;
  };
  // The document gets no thumbnail until this is full, so a Failure while drawing leaves no page
  // with a new one.
  std::vector<Made> made;
  for (std::size_t i = 0; i < tree.Count(); ++i) {
    Node& page = tree.PageAt(i);
    reporter.SetPage(static_cast<long long>(i) + 1);
    const Geometry g = PageGeometry(page, drawer.geometry);
    std::vector<std::uint8_t> pixels = DrawPixels(page, g, drawer, reporter, drawer.outlines, 2, false);
    std::string bytes(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    // The raw pixels are let go before encoding, so they are not held beside their copy in bytes.
    pixels = {};
    made.push_back({&page, g.width, g.height,
                    Encode(std::move(bytes), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536))});
  }
  for (Made& m : made) {
    Node& stream = NodeOf(NewIndirectStream(doc, std::move(m.data)));
    PutEntry(stream, "Width", NewNumber(doc, m.width, true));
    PutEntry(stream, "Height", NewNumber(doc, m.height, true));
    PutEntry(stream, "ColorSpace", NewBytes(doc, NodeType::Name, "DeviceRGB"));
    // Eight bits for each of three colours makes 3 bytes a pixel: a 100 by 50 thumbnail decodes to
    // 15,000 bytes.
    PutEntry(stream, "BitsPerComponent", NewNumber(doc, 8, true));
    // A PDF stream has to be an indirect object, so the page holds a reference to it.
    PutEntry(*m.page, "Thumb", NewReference(doc, stream.number, 0));
  }
}

}  // namespace qvx::render
