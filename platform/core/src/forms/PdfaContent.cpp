// The PDF/A checks of page content (Pdfa.h): the content read element by
// element through the content reader, with the forms, tiling patterns and
// Type 3 glyphs it draws opened inside the same reading.
#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Call.h"
#include "ColorSpaces.h"
#include "DictRead.h"
#include "Pdfa.h"
#include "ContentReader.h"

namespace qvx::pdfa {
namespace {

using content::ContentReader;
using content::Element;
using content::ElementType;
using content::GraphicsState;

constexpr const char* kDefaults[] = {"DefaultGray", "DefaultRGB", "DefaultCMYK"};

bool IsTrue(const content::Operand* value) {
  return value && value->type == content::Operand::Type::Bool && value->bytes == "true";
}

bool IsLzw(const content::Operand* filter) {
  auto lzw = [](const content::Operand& name) {
    return name.type == content::Operand::Type::Name && (name.bytes == "LZWDecode" || name.bytes == "LZW");
  };
  if (!filter) return false;
  if (filter->type == content::Operand::Type::Array)
    for (const content::Operand& item : filter->items)
      if (lzw(item)) return true;
  return lzw(*filter);
}

class ContentChecker {
 public:
  explicit ContentChecker(ContentUse& use) : use_(use) {}

  void Page(Node& page) {
    Read([&](ContentReader& reader) { reader.BeginPage(page, nullptr); });
  }
  void Appearance(Node& stream) {
    if (!opened_.insert(&stream).second) return;
    Read([&](ContentReader& reader) { reader.Begin(&stream, nullptr, nullptr, nullptr); });
  }

 private:
  template <class Begin>
  void Read(Begin begin) {
    ContentReader reader;
    reader.on_unknown_operator = [&](std::string_view) { Note(use_.found[kOperator], reader); };
    try {
      begin(reader);
      ReadOpening(reader);
    } catch (const Failure&) {
      // Content past the reader's bounds: what was read is checked.
    }
  }

  // The object number of the stream being read (0 for none).
  static std::uint32_t Where(const ContentReader& reader) {
    Node* stream = reader.ReadingStream();
    return stream ? stream->number : 0;
  }
  static void Note(std::set<std::uint32_t>& objects, const ContentReader& reader) {
    if (const std::uint32_t number = Where(reader)) objects.insert(number);
  }

  // Reads the innermost opening to its end.
  void ReadOpening(ContentReader& reader) {
    std::size_t saves = 0;
    while (QVX_Element handle = reader.Next()) {
      Element& e = content::ElementOf(handle);
      // The element may go while what it opens is read (the newest elements
      // only are kept): what is needed of it is copied first.
      const std::shared_ptr<GraphicsState> state = e.state;
      switch (e.type) {
        case ElementType::GroupBegin:
          if (++saves > kMaxSaveDepth) Note(use_.found[kSaveDepth], reader);
          break;
        case ElementType::GroupEnd:
          if (saves > 0) --saves;
          break;
        case ElementType::Path: {
          const bool fill = e.fill, stroke = e.stroke;
          if (fill) Paint(reader, *state, true);
          if (stroke) Paint(reader, *state, false);
          break;
        }
        case ElementType::Text:
          Text(reader, e);
          break;
        case ElementType::Image:
          if (Node* image = content::NodeOfToken(e.object)) Image(reader, *image, *state);
          break;
        case ElementType::InlineImage:
          InlineImage(reader, e);
          break;
        case ElementType::Shading:
          if (Node* shading = content::NodeOfToken(e.object)) Space(reader, dict::Get(shading, "ColorSpace"), nullptr);
          break;
        case ElementType::Form:
          if (Node* form = content::NodeOfToken(e.object); form && opened_.insert(form).second)
            Enter(reader, [&] { reader.FormBegin(); });
          break;
        default:
          break;
      }
    }
  }

  // Opens what `open` opens and reads it, when it opens.
  template <class Open>
  void Enter(ContentReader& reader, Open open) {
    const std::size_t before = reader.Openings();
    try {
      open();
    } catch (const Failure&) {
      // Drawing itself, too deep, or past the decoded bound: not read.
    }
    if (reader.Openings() > before) {
      ReadOpening(reader);
      reader.End();
    }
  }

  void Text(ContentReader& reader, Element& run) {
    const std::shared_ptr<GraphicsState> state = run.state;
    const std::string codes = run.text;
    const int mode = state->render_mode;
    if (mode == 0 || mode == 2 || mode == 4 || mode == 6) Paint(reader, *state, true);
    if (mode == 1 || mode == 2 || mode == 5 || mode == 6) Paint(reader, *state, false);
    Node* font = content::NodeOfToken(state->font_object);
    if (!font || !state->font) return;
    // The codes shown, for the checks of the font's program.
    std::set<std::uint32_t>& shown = use_.codes[font];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(codes.data());
    for (std::size_t at = 0; at < codes.size() && shown.size() < kMaxCodesKept;) {
      std::uint32_t code = 0;
      at += static_cast<std::size_t>(std::max(1, state->font->Split(bytes + at, codes.size() - at, code)));
      shown.insert(code);
    }
    // Each glyph of a Type 3 font once (one byte a code).
    if (state->font->type != fonts::FontType::Type3) return;
    for (unsigned char code : codes)
      if (glyphs_.insert({font, code}).second) Enter(reader, [&] { reader.Type3FontBegin(code, 0, 0, nullptr); });
  }

  // A colour of the state painting, and a tiling pattern's content.
  void Paint(ContentReader& reader, const GraphicsState& s, bool fill) {
    const content::Colour& colour = fill ? s.fill : s.stroke;
    if (const color::Space* space = colour.space.get(); space && space->object == 0) {
      // A device space by name (no object behind it).
      if (space->family == color::Family::DeviceGray) Device(reader, 0);
      if (space->family == color::Family::DeviceRGB) Device(reader, 1);
      if (space->family == color::Family::DeviceCMYK) Device(reader, 2);
    } else if (space) {
      Space(reader, content::NodeOfToken(space->object), nullptr);
    }
    Node* pattern = content::NodeOfToken(colour.pattern);
    if (!pattern) return;
    if (dict::NumberOr(dict::Get(pattern, "PatternType"), 0) == 2) {
      Space(reader, dict::Get(dict::Get(pattern, "Shading"), "ColorSpace"), nullptr);
    } else if (opened_.insert(pattern).second) {
      Enter(reader, [&] { reader.PatternBegin(fill, false); });
    }
  }

  void Image(ContentReader& reader, Node& image, const GraphicsState& s) {
    Node* mask = dict::Get(&image, "ImageMask");
    if (mask && mask->type == NodeType::Bool && mask->boolean)
      Paint(reader, s, true);
    else
      Space(reader, dict::Get(&image, "ColorSpace"), nullptr);
  }

  void InlineImage(ContentReader& reader, Element& e) {
    const content::Operand& dict = e.inline_image->dict;
    auto entry = [&](const char* key, const char* abbreviation) {
      const content::Operand* value = dict.Find(key);
      return value ? value : dict.Find(abbreviation);
    };
    if (IsTrue(entry("Interpolate", "I"))) Note(use_.found[kInterpolation], reader);
    if (IsLzw(entry("Filter", "F"))) Note(use_.found[kLZW], reader);
    if (IsTrue(entry("ImageMask", "IM"))) {
      const std::shared_ptr<GraphicsState> state = e.state;
      Paint(reader, *state, true);
    } else if (const content::Operand* space = entry("ColorSpace", "CS")) {
      Space(reader, &content::MakeNode(*e.store, *space), content::NodeOfToken(e.inline_image->resources), true);
    }
  }

  // The device space a colour space paints in (-1: none). Spaces of the
  // document are read once (an ICC profile makes a transform).
  int DeviceOf(Node* value, Node* resources, bool inline_image) {
    if (!inline_image)
      if (auto found = spaces_.find(value); found != spaces_.end()) return found->second;
    int device = -1;
    try {
      const color::SpacePtr space = color::Read(*value, resources, inline_image);
      for (const color::Space* at = space.get(); at && device < 0;) {
        switch (at->family) {
          case color::Family::DeviceGray: device = 0; break;
          case color::Family::DeviceRGB: device = 1; break;
          case color::Family::DeviceCMYK: device = 2; break;
          case color::Family::Indexed:
          case color::Family::Pattern: at = at->base.get(); break;
          case color::Family::Separation:
          case color::Family::DeviceN: at = at->alternate.get(); break;
          default: at = nullptr; break;
        }
      }
    } catch (const Failure&) {
      // No colour space: nothing is painted in it.
    }
    if (!inline_image) spaces_.emplace(value, device);
    return device;
  }
  void Space(ContentReader& reader, Node* value, Node* resources, bool inline_image = false) {
    if (!value) return;
    if (const int device = DeviceOf(value, resources, inline_image); device >= 0) Device(reader, device);
  }

  // Painting in a device space, unless the resources map it to a default.
  void Device(ContentReader& reader, int device) {
    if (reader.Lookup("ColorSpace", kDefaults[device])) return;
    Note(use_.device[device], reader);
  }

  ContentUse& use_;
  std::unordered_set<const Node*> opened_;                      // forms, patterns, appearances read
  std::set<std::pair<const Node*, unsigned>> glyphs_;  // Type 3 glyphs read: font, code
  std::unordered_map<const Node*, int> spaces_;        // the device space of each space read
};

}  // namespace

ContentUse ReadContent(const std::vector<Node*>& pages, const std::vector<Node*>& appearances) {
  ContentUse use;
  ContentChecker checker(use);
  for (Node* page : pages) checker.Page(*page);
  for (Node* stream : appearances) checker.Appearance(*stream);
  return use;
}

}  // namespace qvx::pdfa
