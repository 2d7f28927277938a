// Annotations exchanged through FDF and XFDF (QVX_forms.h states the rules):
// extracted from pages into /FDF /Annots with their page's index, merged
// back onto the pages (one of the same /NM replaced), and read from and
// written to XFDF elements named by their subtype.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "Annots.h"
#include "DocViews.h"
#include "FdfModel.h"
#include "FieldModel.h"
#include "Navigation.h"
#include "Pages.h"

namespace qvx::fields {
namespace {

// What stays behind when an annotation moves between documents: links to
// objects of its own document (its page, popup, parent, reply target, the
// structure and optional content it belongs to).
bool Moves(std::string_view key) {
  // /Page is dropped for another reason than the links: it is the FDF's own page index, which
  // AddToFdf writes anew and MergeAnnotations replaces by /P.
  static const char* const kStays[] = {"P", "Popup", "Parent", "IRT", "StructParent", "OC", "Page"};
  for (const char* stays : kStays)
    if (key == stays) return false;
  return true;
}

// A copy of an annotation dictionary for another document, an indirect
// object of it.
Node& CopyAnnotation(Document& into, Node& annot) {
  Node& copy = into.AddIndirect(NewNode(into, NodeType::Dict));
  for (auto& [key, entry] : annot.entries)
    if (Moves(key)) PutEntry(copy, key, CopyInto(into, *entry.value));
  return copy;
}

// Which annotations of a page are extracted: no widgets, no popups, and links only on request.
// ExtractListed does not apply this test, so a listed annotation goes out whatever its kind.
bool Exchanged(Node& annot, bool links) {
  if (annot.type != NodeType::Dict) return false;
  const int type = annot::TypeOf(annot);
  return type != annot::kWidget && type != annot::kPopup && (links || type != annot::kLink);
}

// page counts from 0. It is written after the copying because CopyAnnotation leaves out any /Page
// the annotation had.
void AddToFdf(Document& fdf, Node& annot, std::size_t page) {
  Node& copy = CopyAnnotation(fdf, annot);
  PutEntry(copy, "Page", NewNumber(fdf, static_cast<double>(page), true));
  Append(ArrayPut(RequiredFdfDict(fdf), "Annots"), copy);
}

// ---- XFDF ----

struct FlagName {
  const char* name;
  std::uint32_t bit;
};
// These are bit values of /F, not bit positions: "print,locked" stands for 4 + 128 = 132.
constexpr FlagName kFlagNames[] = {{"invisible", 1},   {"hidden", 2},     {"print", 4},   {"nozoom", 8},
                                   {"norotate", 16},   {"noview", 32},    {"readonly", 64}, {"locked", 128},
                                   {"togglenoview", 256}, {"lockedcontents", 512}};
// The position is the value of /Q, used in both directions.
constexpr const char* kJustifications[] = {"left", "centered", "right"};

// Numbers of an attribute, separated by commas, semicolons or white space;
// false for anything else or a number that is not finite.
bool Numbers(const std::string& text, std::vector<double>& out, std::size_t limit = 1u << 20) {
  // Empty text succeeds with no numbers, so callers check the count themselves. After a failure,
  // out may hold the numbers read so far.
  out.clear();
  const char* at = text.c_str();
  while (*at) {
    while (*at == ',' || *at == ';' || *at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
    // Separators at the end of the text are allowed.
    if (!*at) break;
    char* end = nullptr;
    const double v = std::strtod(at, &end);
    // end == at means strtod found no number here, which also keeps the loop from standing still
    // on a stray character.
    if (end == at || !std::isfinite(v) || out.size() >= limit) return false;
    out.push_back(v);
    at = end;
  }
  return true;
}

std::unique_ptr<Node> NumberArray(Document& doc, const std::vector<double>& values) {
  auto array = NewNode(doc, NodeType::Array);
  for (double v : values) InsertItem(*array, array->items.size(), NewNumber(doc, v));
  return array;
}

// With a group size the group separator goes before each new group: 1 2 3 4 with "," and group 2
// gives "1,2;3,4". Null or a value that is no array gives an empty string, which callers take as
// nothing to write.
std::string NumberList(Node* array, const char* separator, std::size_t group = 0, const char* group_separator = ";") {
  std::string out;
  if (!array || array->type != NodeType::Array) return out;
  for (std::size_t i = 0; i < array->items.size(); ++i) {
    double v = 0;
    if (!array->NumberAt(i, v) || !std::isfinite(v)) continue;
    if (!out.empty()) out += group && i % group == 0 ? group_separator : separator;
    out += NumberText(v);
  }
  return out;
}

// The value of a hexadecimal digit in either case, -1 for other characters.
int Hex(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

// pages holds page numbers from 1, and null means the whole document; the tree and the /Page
// entries written count from 0.
void ExtractAnnotations(Document& doc, Document& fdf, const std::vector<std::uint32_t>* pages, bool links) {
  PageTree& tree = PageTree::Of(doc);
  std::vector<std::size_t> wanted;
  if (pages) {
    // Numbers outside the document are passed over without an error.
    for (std::uint32_t page : *pages)
      if (page >= 1 && page <= tree.Count()) wanted.push_back(page - 1);
    // unique removes only neighbouring duplicates, so the sort must come first: pages 3, 1, 3
    // become the indexes 0, 2.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  } else {
    for (std::size_t i = 0; i < tree.Count(); ++i) wanted.push_back(i);
  }
  for (std::size_t index : wanted) {
    Node* annots = ArrayEntry(tree.PageAt(index), "Annots");
    if (!annots) continue;
    // An annotation listed twice on a page is extracted once. The set is new for each page, so one
    // shared by two pages is extracted for both.
    std::unordered_set<const Node*> seen;
    for (auto& item : annots->items) {
      Node& annot = Visible(*item);
      if (Exchanged(annot, links) && seen.insert(&annot).second) AddToFdf(fdf, annot, index);
    }
  }
}

void ExtractListed(Document& doc, Document& fdf, const std::vector<Node*>& annots) {
  PageTree& tree = PageTree::Of(doc);
  for (Node* annot : annots) {
    // Annotations already handled stay in the FDF when a later one of the list fails here.
    if (annot->store != &doc) throw Failure{"an annotation of the list belongs to another document"};
    // The page listing it first, else its /P.
    long long page = -1;
    // The break below leaves only the loop over one page's items; the page < 0 condition ends the
    // search over the pages.
    for (std::size_t i = 0; i < tree.Count() && page < 0; ++i)
      if (Node* list = ArrayEntry(tree.PageAt(i), "Annots"))
        for (auto& item : list->items)
          if (&Visible(*item) == annot) {
            page = static_cast<long long>(i);
            break;
          }
    if (page < 0)
      if (Node* p = SubDict(*annot, "P")) page = tree.IndexOf(*p);
    if (page < 0) continue;  // on no page: FDF has no place for it
    AddToFdf(fdf, *annot, static_cast<std::size_t>(page));
  }
}

// Unlike extraction, merging does not filter by kind: an entry needs only a known subtype and a
// /Page within the document.
void MergeAnnotations(Document& doc, Document& fdf) {
  Node* fdf_dict = FdfDict(fdf);
  Node* list = fdf_dict ? ArrayEntry(*fdf_dict, "Annots") : nullptr;
  if (!list) return;
  PageTree& tree = PageTree::Of(doc);
  // Copied first, placed after: the list does not change under the copying.
  std::vector<Node*> sources;
  for (auto& item : list->items) sources.push_back(&Visible(*item));
  for (Node* source : sources) {
    long long page = -1;
    // The highest index accepted is Count() - 1, so PageAt below cannot go out of range; in a
    // document without pages that is -1 and nothing is merged.
    if (source->type != NodeType::Dict || annot::TypeOf(*source) == annot::kUnknown ||
        !WholeNumber(Entry(*source, "Page"), 0, static_cast<double>(tree.Count()) - 1, page))
      continue;  // no annotation, or a page outside the document
    Node& target_page = tree.PageAt(static_cast<std::size_t>(page));
    Node& copy = CopyAnnotation(doc, *source);
    // CopyAnnotation left out the source's /P, so the link to the page is made here for the page
    // the annotation lands on.
    PutEntry(copy, "P", nav::ReferenceTo(target_page));
    Node& annots = ArrayPut(target_page, "Annots");
    bool replaced = false;
    // Only a copy with a string /NM can replace something; the others are appended, so merging the
    // same FDF twice adds them twice.
    if (Node* nm = Entry(copy, "NM"); nm && nm->type == NodeType::String)
      for (auto& item : annots.items) {
        Node& old = Visible(*item);
        Node* old_nm = old.type == NodeType::Dict ? Entry(old, "NM") : nullptr;
        // The stored bytes are compared, not the decoded text, so the same name in two encodings
        // does not match.
        if (old_nm && old_nm->type == NodeType::String && old_nm->bytes == nm->bytes) {
          // The slot is assigned directly instead of through Append, so the array has to be marked
          // as changed and the new item's parent set by hand. The replaced annotation's place in
          // the order is kept.
          Touch(annots);
          item = nav::ReferenceTo(copy);
          item->parent = &annots;
          replaced = true;
          break;
        }
      }
    if (!replaced) Append(annots, copy);
  }
}

// Makes an FDF annotation from an XFDF element and its attributes. Attributes that are unknown or
// malformed are mostly skipped, so one bad value does not lose the annotation; the node returned
// is the one XfdfAnnotationText adds child elements to.
Node* XfdfAnnotation(Document& fdf, const std::string& element, const XfdfAttributes& attributes) {
  int type = annot::kUnknown;
  // Element names are the subtypes in lower case, so "freetext" finds FreeText. kUnknown doubles
  // as the end of the known types.
  for (int t = 0; t < annot::kUnknown; ++t) {
    std::string name = annot::SubtypeName(t);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == element) type = t;
  }
  if (type == annot::kUnknown || type == annot::kWidget) return nullptr;  // no annotation XFDF carries
  Node& annot = fdf.AddIndirect(NewNode(fdf, NodeType::Dict));
  PutEntry(annot, "Type", nav::NameNode(fdf, "Annot"));
  PutEntry(annot, "Subtype", nav::NameNode(fdf, annot::SubtypeName(type)));
  // Scratch space shared by the attributes below; Numbers clears it at each call.
  std::vector<double> numbers;
  for (const auto& [key, value] : attributes) {
    if (key == "page") {
      // Only a whole number from 0 counts as a page: "2.5" or "1,2" leaves /Page out, and
      // MergeAnnotations then passes the annotation over.
      if (Numbers(value, numbers) && numbers.size() == 1 && numbers[0] >= 0 && numbers[0] < 1e9 &&
          numbers[0] == std::floor(numbers[0]))
        PutEntry(annot, "Page", NewNumber(fdf, numbers[0], true));
    } else if (key == "rect") {
      if (Numbers(value, numbers) && numbers.size() == 4) PutEntry(annot, "Rect", NumberArray(fdf, numbers));
    } else if (key == "name") {
      PutEntry(annot, "NM", TextString(fdf, nav::FromUtf8(value)));
    } else if (key == "title") {
      PutEntry(annot, "T", TextString(fdf, nav::FromUtf8(value)));
    } else if (key == "subject") {
      PutEntry(annot, "Subj", TextString(fdf, nav::FromUtf8(value)));
    } else if (key == "date") {
      PutEntry(annot, "M", NewBytes(fdf, NodeType::String, value));
    } else if (key == "color") {
      // "#FF8000" gives 1, 128 / 255 (about 0.502) and 0.
      if (value.size() == 7 && value[0] == '#') {
        std::vector<double> rgb;
        // A character that is no hexadecimal digit ends the loop early, leaving fewer than three
        // components, so /C is not written.
        for (std::size_t i = 1; i < 7 && Hex(value[i]) >= 0 && Hex(value[i + 1]) >= 0; i += 2)
          rgb.push_back((Hex(value[i]) * 16 + Hex(value[i + 1])) / 255.0);
        if (rgb.size() == 3) PutEntry(annot, "C", NumberArray(fdf, rgb));
      }
    } else if (key == "flags") {
      std::uint32_t flags = 0;
      std::size_t at = 0;
      // at ends up one past the size after the last word, since end is then the size itself; that
      // is what stops the loop.
      while (at <= value.size()) {
        std::size_t end = value.find(',', at);
        if (end == std::string::npos) end = value.size();
        std::string word = value.substr(at, end - at);
        word.erase(std::remove_if(word.begin(), word.end(), [](unsigned char c) { return std::isspace(c); }),
                   word.end());
        // Unknown words set no bit, and /F is written even when the result is 0.
        for (const FlagName& flag : kFlagNames)
          if (word == flag.name) flags |= flag.bit;
        at = end + 1;
      }
      PutEntry(annot, "F", NewNumber(fdf, flags, true));
    } else if (key == "start" || key == "end") {
      if (!Numbers(value, numbers) || numbers.size() != 2) continue;
      // The two ends arrive as separate attributes in either order, so each starts from the /L so
      // far: start "10,20" gives 10 20 0 0, and end "30,40" then gives 10 20 30 40.
      Node* line = ArrayEntry(annot, "L");
      std::vector<double> l(4, 0);
      for (std::size_t i = 0; line && i < 4 && i < line->items.size(); ++i) line->NumberAt(i, l[i]);
      l[key == "start" ? 0 : 2] = numbers[0];
      l[key == "start" ? 1 : 3] = numbers[1];
      PutEntry(annot, "L", NumberArray(fdf, l));
    } else if (key == "head" || key == "tail") {
      // As with /L, head and tail each keep what the other has set; an ending not given stays
      // None.
      Node* ends = ArrayEntry(annot, "LE");
      std::string names[2] = {"None", "None"};
      for (std::size_t i = 0; ends && i < 2 && i < ends->items.size(); ++i)
        if (Visible(*ends->items[i]).type == NodeType::Name) names[i] = Visible(*ends->items[i]).bytes;
      names[key == "head" ? 0 : 1] = value;
      auto array = NewNode(fdf, NodeType::Array);
      for (const std::string& name : names) InsertItem(*array, array->items.size(), nav::NameNode(fdf, name));
      PutEntry(annot, "LE", std::move(array));
    } else if (key == "vertices") {
      if (Numbers(value, numbers) && numbers.size() % 2 == 0) PutEntry(annot, "Vertices", NumberArray(fdf, numbers));
    } else if (key == "coords") {
      // A quadrilateral takes eight numbers, four corners of two coordinates.
      if (Numbers(value, numbers) && numbers.size() % 8 == 0) PutEntry(annot, "QuadPoints", NumberArray(fdf, numbers));
    } else if (key == "defaultappearance") {
      PutEntry(annot, "DA", NewBytes(fdf, NodeType::String, value));
    } else if (key == "justification") {
      // Any other word leaves /Q out.
      for (int q = 0; q < 3; ++q)
        if (value == kJustifications[q]) PutEntry(annot, "Q", NewNumber(fdf, q, true));
    } else if (key == "open") {
      auto flag = NewNode(fdf, NodeType::Bool);
      flag->boolean = value == "yes" || value == "true";
      PutEntry(annot, "Open", std::move(flag));
    }
  }
  // This is where the annotation joins the FDF's list; child text that comes later changes the
  // same object.
  Append(ArrayPut(RequiredFdfDict(fdf), "Annots"), annot);
  return &annot;
}

// Handles the text of an annotation's child elements; names not listed here are ignored.
void XfdfAnnotationText(Document& fdf, Node& annot, const std::string& element, const std::string& text) {
  if (element == "contents") {
    PutEntry(annot, "Contents", TextString(fdf, nav::FromUtf8(text)));
  } else if (element == "defaultappearance") {
    PutEntry(annot, "DA", NewBytes(fdf, NodeType::String, text));
  } else if (element == "vertices") {
    std::vector<double> numbers;
    if (Numbers(text, numbers) && numbers.size() % 2 == 0) PutEntry(annot, "Vertices", NumberArray(fdf, numbers));
  } else if (element == "gesture") {
    std::vector<double> numbers;
    // One gesture element is one stroke, x and y in turn. Each call adds its stroke to /InkList,
    // so strokes keep the order of the elements.
    if (!Numbers(text, numbers) || numbers.size() % 2 != 0) return;
    Node& list = ArrayPut(annot, "InkList");
    InsertItem(list, list.items.size(), NumberArray(fdf, numbers));
  }
}

// The reverse of XfdfAnnotation and XfdfAnnotationText: an element for each annotation of a known
// subtype in the FDF's /Annots, or an empty string when the list is missing or empty.
std::string XfdfAnnotations(Document& fdf, const XfdfEscape& escape) {
  Node* fdf_dict = FdfDict(fdf);
  Node* list = fdf_dict ? ArrayEntry(*fdf_dict, "Annots") : nullptr;
  if (!list || list->items.empty()) return {};
  std::string out = "<annots>\n";
  for (std::size_t i = 0; i < list->items.size(); ++i) {
    Node& annot = Visible(*list->items[i]);
    const int type = annot.type == NodeType::Dict ? annot::TypeOf(annot) : annot::kUnknown;
    if (type == annot::kUnknown) continue;
    // Names the annotation for escape by its position in /Annots, which counts the skipped entries
    // too.
    const std::string what = "annotation " + std::to_string(i);
    std::string element = annot::SubtypeName(type);
    std::transform(element.begin(), element.end(), element.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string attributes;
    // The value goes in as given, so text from the document must pass through escape first;
    // numbers and fixed words need not.
    auto attribute = [&](const char* name, const std::string& value) {
      attributes += std::string(" ") + name + "=\"" + value + "\"";
    };
    // A missing entry is kept apart from an empty string, which is still written as an empty
    // attribute.
    auto text = [&](const char* key) -> std::optional<std::u16string> {
      Node* v = Entry(annot, key);
      if (!v || v->type != NodeType::String) return std::nullopt;
      return TextOfString(*v);
    };
    long long page = 0;
    WholeNumber(Entry(annot, "Page"), 0, 1e9, page);
    attribute("page", std::to_string(page));
    if (std::string rect = NumberList(ArrayEntry(annot, "Rect"), ","); !rect.empty()) attribute("rect", rect);
    if (auto v = text("NM")) attribute("name", escape(*v, true, what + "'s name"));
    if (auto v = text("T")) attribute("title", escape(*v, true, what + "'s title"));
    if (auto v = text("Subj")) attribute("subject", escape(*v, true, what + "'s subject"));
    // The bytes are written without TextOfString, matching XfdfAnnotation, which stores the date
    // attribute's bytes unchanged.
    if (Node* m = Entry(annot, "M"); m && m->type == NodeType::String)
      attribute("date", escape(nav::FromUtf8(m->bytes), true, what + "'s date"));
    // The attribute holds red, green and blue, so a colour with another number of components is
    // left out.
    if (std::vector<double> c = annot::ColorEntry(annot, "C"); c.size() == 3) {
      // Seven characters and the terminating zero.
      char hex[8];
      // Clamping keeps each component to two digits: 0.5 becomes 127.5, rounds to 128 and is
      // written as 80.
      auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", byte(c[0]), byte(c[1]), byte(c[2]));
      attribute("color", hex);
    }
    long long flags = 0;
    if (WholeNumber(Entry(annot, "F"), 0, 4294967295.0, flags)) {
      std::string names;
      // The reverse of the word loop in XfdfAnnotation: 132 gives "print,locked". Bits without a
      // name are dropped.
      for (const FlagName& flag : kFlagNames)
        if (flags & flag.bit) names += (names.empty() ? "" : ",") + std::string(flag.name);
      attribute("flags", names);
    }
    // Each kind's geometry and defining entries.
    std::string children;
    if (type == annot::kLine) {
      if (Node* l = ArrayEntry(annot, "L"); l && l->items.size() == 4) {
        // Both ends are written or neither; v is used only once all four numbers have been read
        // and are finite.
        double v[4];
        bool ok = true;
        for (std::size_t k = 0; k < 4; ++k) ok = ok && l->NumberAt(k, v[k]) && std::isfinite(v[k]);
        if (ok) {
          attribute("start", NumberText(v[0]) + "," + NumberText(v[1]));
          attribute("end", NumberText(v[2]) + "," + NumberText(v[3]));
        }
      }
      if (Node* le = ArrayEntry(annot, "LE"); le && le->items.size() == 2)
        for (std::size_t k = 0; k < 2; ++k)
          if (Node& end = Visible(*le->items[k]); end.type == NodeType::Name)
            attribute(k == 0 ? "head" : "tail", escape(nav::FromUtf8(end.bytes), true, what + "'s line ending"));
    }
    if (std::string quads = NumberList(ArrayEntry(annot, "QuadPoints"), ","); !quads.empty()) attribute("coords", quads);
    if (type == annot::kFreeText) {
      if (Node* da = Entry(annot, "DA"); da && da->type == NodeType::String)
        attribute("defaultappearance", escape(nav::FromUtf8(da->bytes), true, what + "'s default appearance"));
      long long q = 0;
      // The range 0 to 2 is also what keeps q inside kJustifications.
      if (WholeNumber(Entry(annot, "Q"), 0, 2, q)) attribute("justification", kJustifications[q]);
    }
    if (type == annot::kPopup) attribute("open", annot::BoolEntry(annot, "Open", false) ? "yes" : "no");
    // Pairs are written as "x,y;x,y"; Numbers reads both separators alike.
    if (std::string vertices = NumberList(ArrayEntry(annot, "Vertices"), ",", 2); !vertices.empty())
      children += "<vertices>" + vertices + "</vertices>\n";
    if (Node* ink = ArrayEntry(annot, "InkList")) {
      children += "<inklist>\n";
      for (auto& path : ink->items)
        children += "<gesture>" + NumberList(&Visible(*path), ",", 2) + "</gesture>\n";
      children += "</inklist>\n";
    }
    // The false marks element text, where the attributes above pass true.
    if (auto v = text("Contents")) children += "<contents>" + escape(*v, false, what + "'s contents") + "</contents>\n";
    out += "<" + element + attributes + (children.empty() ? "/>\n" : ">\n" + children + "</" + element + ">\n");
  }
  return out + "</annots>\n";
}

}  // namespace qvx::fields
