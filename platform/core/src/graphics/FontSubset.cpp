// Subsetting at save: the fonts made with the subset flag get, at every
// save, the glyphs of every code that the document's content shows in them
// (pages, the forms, patterns and Type 3 glyphs they reach, annotation
// appearances), cut from the whole program through HarfBuzz's subsetter with
// glyph indices kept; their names carry a tag of six capitals. Content that
// cannot be read to its end (a bound of the content reader), and a program
// HarfBuzz does not cut, leave the whole programs in place, untagged, so that
// no text loses its glyphs and the save goes on.
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "Call.h"
#include "Content.h"
#include "DictRead.h"
#include "Document.h"
#include "FontMaking.h"
#include "Pages.h"
#include "ContentReader.h"

namespace qvx::fonts {

std::string SubsetSfnt(const Program& program, const std::vector<unsigned>& glyphs,
                       const std::vector<char32_t>& unicodes, bool everything) {
  const std::string& bytes = program.Bytes();
  hb_blob_t* blob =
      hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(program.index));
  hb_blob_destroy(blob);
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) {
    hb_face_destroy(face);
    throw Failure{"out of memory"};
  }
  unsigned flags = HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE | HB_SUBSET_FLAGS_GLYPH_NAMES;
  hb_set_t* glyph_set = hb_subset_input_glyph_set(input);
  hb_set_t* unicode_set = hb_subset_input_unicode_set(input);
  hb_set_add(glyph_set, 0);
  if (everything) {
    if (program.glyphs > 0) hb_set_add_range(glyph_set, 0, static_cast<hb_codepoint_t>(program.glyphs - 1));
    hb_set_add_range(unicode_set, 0, 0x10FFFF);
    hb_set_clear(hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG));
    for (hb_subset_sets_t all : {HB_SUBSET_SETS_NAME_ID, HB_SUBSET_SETS_NAME_LANG_ID, HB_SUBSET_SETS_LAYOUT_FEATURE_TAG}) {
      hb_set_t* set = hb_subset_input_set(input, all);
      hb_set_clear(set);
      hb_set_invert(set);
    }
    flags |= HB_SUBSET_FLAGS_PASSTHROUGH_UNRECOGNIZED | HB_SUBSET_FLAGS_NAME_LEGACY |
             HB_SUBSET_FLAGS_NO_PRUNE_UNICODE_RANGES;
  } else {
    for (unsigned gid : glyphs) hb_set_add(glyph_set, gid);
    for (char32_t u : unicodes) hb_set_add(unicode_set, u);
  }
  hb_subset_input_set_flags(input, flags);
  hb_face_t* subset = hb_subset_or_fail(face, input);
  hb_subset_input_destroy(input);
  hb_face_destroy(face);
  if (!subset) throw Failure{"HarfBuzz does not subset the font program"};
  hb_blob_t* out = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(out, &length);
  std::string result(data ? data : "", data ? length : 0);
  hb_blob_destroy(out);
  hb_face_destroy(subset);
  if (result.empty()) throw Failure{"HarfBuzz gives an empty subset of the font program"};
  return result;
}

namespace {

using content::ContentReader;
using content::Element;
using content::ElementType;

// The codes shown in the fonts looked for, found by reading the content
// with the content reader, forms, patterns and Type 3 glyphs entered.
class Walk {
 public:
  explicit Walk(std::unordered_map<std::uint64_t, std::uint32_t> wanted) : wanted_(std::move(wanted)) {}
  std::unordered_map<std::uint32_t, std::set<std::uint32_t>> used;

  // Reads one content; a Failure of the reader (a bound reached) goes to the caller.
  void Read(Node* content, Node* resources, Node* page) {
    reader_.Begin(content, resources, page, nullptr);
    frames_.clear();
    for (;;) {
      QVX_Element handle = reader_.Next();
      if (!handle) {
        if (frames_.empty()) break;
        reader_.End();
        std::vector<Action> rest = std::move(frames_.back().rest);
        frames_.pop_back();
        Start(std::move(rest));
        continue;
      }
      Element& e = content::ElementOf(handle);
      std::vector<Action> actions;
      const content::GraphicsState& s = *e.state;
      auto patterns = [&](bool fill, bool stroke) {
        if (fill && s.fill.pattern) actions.push_back({Action::kFillPattern, 0, s.fill.pattern});
        if (stroke && s.stroke.pattern) actions.push_back({Action::kStrokePattern, 0, s.stroke.pattern});
      };
      if (e.type == ElementType::Text && s.font) {
        Shown(e, actions);
        const int mode = s.render_mode;
        patterns(mode == 0 || mode == 2 || mode == 4 || mode == 6, mode == 1 || mode == 2 || mode == 5 || mode == 6);
      } else if (e.type == ElementType::Path) {
        patterns(e.fill, e.stroke);
      } else if (e.type == ElementType::Form) {
        actions.push_back({Action::kForm, 0, e.object});
      }
      Start(std::move(actions));
    }
  }

 private:
  struct Action {
    enum Kind { kForm, kFillPattern, kStrokePattern, kGlyph } kind;
    std::uint32_t code;
    std::uint64_t object;  // the form, pattern or glyph procedure
  };
  struct Frame {
    std::uint64_t object;
    std::vector<Action> rest;  // what the element that opened it opens next
  };

  void Shown(const Element& e, std::vector<Action>& actions) {
    const fonts::FontDict& font = *e.state->font;
    auto wanted = wanted_.find(e.state->font_object);
    std::set<std::uint32_t>* codes = wanted == wanted_.end() ? nullptr : &used[wanted->second];
    const bool type3 = font.type == FontType::Type3;
    if (!codes && !type3) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(e.text.data());
    std::set<std::uint32_t> glyphs;
    for (std::size_t at = 0; at < e.text.size();) {
      std::uint32_t code = 0;
      const int length = font.Split(bytes + at, e.text.size() - at, code);
      if (length <= 0) break;
      at += static_cast<std::size_t>(length);
      if (codes) codes->insert(code);
      if (type3) glyphs.insert(code);
    }
    for (std::uint32_t code : glyphs)
      if (const std::uint64_t proc = font.CharProc(code)) actions.push_back({Action::kGlyph, code, proc});
  }

  // Opens the first of the actions that has content to read; the rest wait
  // until that content ends.
  void Start(std::vector<Action> actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const Action& a = actions[i];
      if (!Opens(a)) continue;
      frames_.push_back({a.object, std::vector<Action>(actions.begin() + static_cast<long>(i) + 1, actions.end())});
      return;
    }
  }

  bool Opens(const Action& a) {
    Node* object = content::NodeOfToken(a.object);
    if (!dict::IsStream(object)) return false;
    for (const Frame& f : frames_)
      if (f.object == a.object) return false;  // content drawing itself
    if (frames_.size() + 1 >= content::kMaxOpenings) throw Failure{"content nests deeper than the reader opens"};
    if ((a.kind == Action::kFillPattern || a.kind == Action::kStrokePattern) &&
        dict::NumberOr(dict::Get(object, "PatternType"), 0) != 1)
      return false;
    // Content with resources of its own shows the same codes wherever it is
    // drawn: it is read once.
    if (dict::Get(object, "Resources") && !read_.insert(a.object).second) return false;
    switch (a.kind) {
      case Action::kForm: reader_.FormBegin(); break;
      case Action::kFillPattern: reader_.PatternBegin(true, false); break;
      case Action::kStrokePattern: reader_.PatternBegin(false, false); break;
      case Action::kGlyph: reader_.Type3FontBegin(a.code, 0, 0, nullptr); break;
    }
    return true;
  }

  std::unordered_map<std::uint64_t, std::uint32_t> wanted_;  // font dictionary handle -> object number
  ContentReader reader_;
  std::vector<Frame> frames_;
  std::set<std::uint64_t> read_;
};

// An indirect object of the document, null when the number holds none (freed).
Node* Indirect(Document& doc, std::uint32_t number) {
  if (!number) return nullptr;
  TableEntry* entry = doc.EntryOf(number);
  if (!entry || entry->free) return nullptr;
  doc.EnsureLoaded(number);
  return entry->object.get();
}

std::unique_ptr<Node> NameNode(ObjectStore& store, const std::string& name) {
  return NewBytes(store, NodeType::Name, name);
}

// Sets a name entry when it differs (an unchanged name does not count as a change).
void SetName(Node* dict, std::string_view key, const std::string& name) {
  if (!dict || !dict->HasEntries() || dict::Name(dict::Get(dict, key)) == name) return;
  PutEntry(*dict, key, NameNode(*dict->store, name));
}

void Store(Document& doc, SubsetFont& s, const std::string& bytes, const std::string& name) {
  Node* file = Indirect(doc, s.file);
  if (dict::IsStream(file)) {
    StoreData(*file, Encode(bytes, filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536)));
    if (dict::Get(file, "Subtype") == nullptr) PutEntry(*file, "Length1", NewNumber(doc, double(bytes.size()), true));
  }
  SetName(Indirect(doc, s.font), "BaseFont", name);
  SetName(Indirect(doc, s.descendant), "BaseFont", name);
  SetName(Indirect(doc, s.descriptor), "FontName", name);
}

std::uint64_t Hash(const std::vector<unsigned>& glyphs, const std::vector<char32_t>& unicodes) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  for (unsigned g : glyphs) mix(g);
  mix(0xFFFFFFFFu);
  for (char32_t u : unicodes) mix(static_cast<std::uint32_t>(u));
  return h;
}

std::string Tag(std::uint64_t hash) {
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag.push_back(static_cast<char>('A' + hash % 26));
    hash /= 26;
  }
  return tag;
}

}  // namespace
}  // namespace qvx::fonts

namespace qvx {

void PrepareFontsForSave(Document& doc) {
  using namespace fonts;
  if (!doc.fonts) return;
  DocumentFonts& fonts = FontsOf(doc);
  if (fonts.subset.empty()) return;
  // The fonts that still stand, by their dictionaries' handles.
  std::unordered_map<std::uint64_t, std::uint32_t> wanted;
  std::vector<SubsetFont*> live;
  for (SubsetFont& s : fonts.subset) {
    Node* font = Indirect(doc, s.font);
    if (!dict::IsDict(font) || !dict::IsStream(Indirect(doc, s.file))) continue;
    wanted.emplace(token::From(Publish(*font)), s.font);
    live.push_back(&s);
  }
  if (live.empty()) return;
  Walk walk(std::move(wanted));
  bool complete = true;
  try {
    PageTree& pages = PageTree::Of(doc);
    for (std::size_t i = 0; i < pages.Count(); ++i) {
      Node& page = pages.PageAt(i);
      walk.Read(dict::Get(&page, "Contents"), dict::Resolved(pages.Inherited(page, "Resources")), &page);
      Node* annots = dict::Get(&page, "Annots");
      if (!dict::IsArray(annots)) continue;
      for (const auto& item : annots->items) {
        Node* ap = dict::Get(dict::Resolved(item.get()), "AP");
        for (const char* which : {"N", "R", "D"}) {
          Node* appearance = dict::Get(ap, which);
          if (dict::IsStream(appearance)) {
            walk.Read(appearance, nullptr, nullptr);
          } else if (dict::IsDict(appearance)) {
            for (auto& [key, entry] : appearance->entries) {
              Node* state = dict::Resolved(entry.value.get());
              if (dict::IsStream(state)) walk.Read(state, nullptr, nullptr);
            }
          }
        }
      }
    }
  } catch (const Failure&) {
    complete = false;
  }
  for (SubsetFont* s : live) {
    if (!complete) {
      if (!s->stored_whole) {
        Store(doc, *s, s->whole->Bytes(), s->name);
        s->stored_whole = true;
      }
      continue;
    }
    Node& dict = *Indirect(doc, s->font);
    const std::shared_ptr<const FontDict> info = FontDict::Load(dict);
    const std::shared_ptr<const FontProgram> program = ProgramOf(dict, *info);
    std::set<unsigned> glyphs;
    std::set<char32_t> unicodes;
    for (std::uint32_t code : walk.used[s->font]) {
      const long gid = program->Glyph(*info, code);
      if (gid > 0) glyphs.insert(static_cast<unsigned>(gid));
      if (s->codes == SubsetFont::Codes::Unicode) {
        unicodes.insert(code);
      } else if (s->codes == SubsetFont::Codes::Simple) {
        if (const char* name = info->GlyphName(code))
          if (const char32_t u = SingleUnicode(name)) unicodes.insert(u);
      }
    }
    const std::vector<unsigned> g(glyphs.begin(), glyphs.end());
    const std::vector<char32_t> u(unicodes.begin(), unicodes.end());
    const std::uint64_t hash = Hash(g, u);
    if (!s->stored_whole && s->stored_hash == hash) continue;
    std::string bytes;
    try {
      bytes = SubsetSfnt(*s->whole, g, u);
    } catch (const Failure&) {
      // A program HarfBuzz does not cut is saved whole: the save goes on.
      if (!s->stored_whole) Store(doc, *s, s->whole->Bytes(), s->name);
      s->stored_whole = true;
      continue;
    }
    Store(doc, *s, bytes, Tag(hash) + "+" + s->name);
    s->stored_whole = false;
    s->stored_hash = hash;
  }
}

}  // namespace qvx
