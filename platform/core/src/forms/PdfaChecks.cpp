// The PDF/A checks of this core (Pdfa.h; QVX_pdfa.h lists them): one walk
// of every object of the file for what any object may hold, one walk of the
// pages (their annotations, the fonts their content can use, and their
// content read through the content reader, PdfaContent.cpp) and the looks
// at the catalog, the trailer and the metadata.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Call.h"
#include "DocViews.h"
#include "Filters.h"
#include "Forms.h"
#include "Pages.h"
#include "Pdfa.h"
#include "StructureModel.h"

namespace qvx::pdfa {

// Check makes one Checker per call, which walks the trailer, every loaded object, the pages, the
// catalog, the metadata and the structure tree. Each step notes object numbers under a code in the
// shared map found_, and several steps leave results for later ones: fonts and appearances to look
// at, the use of device colour, the output profile. The order of the steps in Checker::Run
// therefore matters, while the order of noting does not. This array alone fixes the order in which
// a run lists the codes; it leaves out kNotConfirmed, which the run adds itself.
const Code kCheckOrder[34] = {kNoID,          kEncrypt,      kLZW,          kEmbeddedFile,      kLimits,
                              kSaveDepth,     kOptionalContent, kOutputIntent, kIccBased,     kDeviceColour,
                              kInterpolation, kOperator,     kFontFile,     kMissingGlyph,      kCharSet,
                              kCidSet,        kWidths,       kTrueTypeEncoding, kSymbolicEncoding, kSymbolicCmap,
                              kToUnicode,     kTransparency, kMediaAnnot,   kAnnotFlags,        kAppearance,
                              kAction,        kAdditionalActions, kNoXMP,   kXMPNotWellFormed,  kInfoMismatch,
                              kPDFAIdentification, kUntagged, kRoleMap,     kNeedAppearances};

Level LevelOf(int conformance) {
  // The position is the level number less one: 5 picks the entry at index 4, part 2 with 'U'. Part
  // 1 has no 'U' entry.
  static const Level levels[] = {{1, 'A'}, {1, 'B'}, {2, 'A'}, {2, 'B'}, {2, 'U'}, {3, 'A'}, {3, 'B'}, {3, 'U'}};
  if (conformance < 1 || conformance > 8)
    throw Failure{"conformance level " + std::to_string(conformance) + " is none of 1 (1A) to 8 (3U)"};
  return levels[conformance - 1];
}

namespace {

// Every code of the PDF/A list.
constexpr int kCodes[] = {
    10, 11, 12, 13, 14, 15, 121, 122, 131, 132, 133, 134, 141, 142, 161,
    171, 172, 173, 174, 181, 182, 183, 184, 185, 186, 187, 1101, 1111, 1112, 1121,
    1122, 1123, 1124, 1125, 1126, 1131, 221, 232, 233, 2331, 2332, 2341, 241, 242, 243,
    244, 251, 252, 261, 271, 281, 291, 2101, 321, 331, 332, 3331, 3332, 341, 351,
    352, 353, 354, 355, 356, 361, 371, 372, 373, 41, 42, 43, 44, 45, 46,
    521, 522, 523, 524, 525, 526, 527, 528, 529, 5210, 5211, 531, 5321, 5322, 5323,
    5324, 5325, 5331, 5332, 5333, 5334, 5340, 5341, 5342, 5343, 611, 612, 621, 622, 623,
    721, 722, 723, 724, 725, 731, 732, 733, 734, 735, 736, 737, 738, 739, 751,
    781, 782, 783, 784, 785, 786, 787, 788, 789, 7810, 7811, 7812, 7813, 7814, 7815,
    7816, 7817, 7818, 7819, 7820, 7821, 7822, 7823, 7824, 7825, 7826, 7827, 7828, 7829, 7830,
    7831, 7111, 7112, 7113, 7114, 7115, 91, 92, 93, 94, 381, 822, 8331, 8332, 8341,
    123, 1102, 1103, 11210, 1135, 2310, 24220, 24221, 24222, 24223, 2510, 2511, 2512, 2831, 2832,
    2833, 2834, 2835, 21020, 21021, 11000, 6100, 6101, 62115, 62116, 62117, 62118, 81, 1, 2,
    3, 4,
};
// Pins the size of the table, so a code added or dropped by accident stops the build; change the
// number together with the list.
static_assert(sizeof kCodes / sizeof kCodes[0] == 197);

}  // namespace

bool IsCode(int code) { return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes); }

// The texts are string literals, so a caller may keep the pointer and must not free it.
const char* MessageOf(int code) {
  switch (code) {
    case kNotConfirmed:
      return "not every rule of this level was checked; not confirmed compliant";
    case kNoID:
      return "the file trailer has no /ID";
    case kEncrypt:
      return "the file is encrypted (the trailer has /Encrypt)";
    case kLZW:
      return "a stream or an inline image is LZW-encoded";
    case kEmbeddedFile:
      return "a file is embedded";
    case kLimits:
      return "a value is beyond the limits of PDF 1.4";
    case kSaveDepth:
      return "page content nests graphics states (q) more than 28 deep";
    case kOptionalContent:
      return "the document has optional content";
    case kOutputIntent:
      return "page content paints in a device colour space, and there is no PDF/A output intent (/GTS_PDFA1) with "
             "an output profile; or the output intents' profiles differ, or the PDF/A output profile is not a valid "
             "printer or monitor profile of gray, RGB or CMYK data of a version the level allows";
    case kIccBased:
      return "an ICCBased colour space's profile is not valid, of a version the level allows, or of its /N "
             "components";
    case kDeviceColour:
      return "page content paints in DeviceRGB or DeviceCMYK, and the output intent's profile is not of that space";
    case kInterpolation:
      return "an image asks to be interpolated";
    case kOperator:
      return "page content holds an operator PDF does not define";
    case kFontFile:
      return "a font other than Type 3 has no embedded font program, or one that does not read as a font";
    case kMissingGlyph:
      return "text shows a code whose glyph the embedded font program does not hold";
    case kCharSet:
      return "a Type 1 font subset has no /CharSet, or its /CharSet does not name the glyphs of its program that "
             "text shows, or names a glyph the program does not hold";
    case kCidSet:
      return "a CID font subset has no /CIDSet, or its /CIDSet does not mark the CIDs that text shows, or marks a "
             "CID the program does not hold";
    case kWidths:
      return "a width of the font dictionary disagrees with the advance of the embedded program's glyph";
    case kTrueTypeEncoding:
      return "a non-symbolic TrueType font is not encoded by WinAnsiEncoding or MacRomanEncoding";
    case kSymbolicEncoding:
      return "a symbolic TrueType font has an /Encoding";
    case kSymbolicCmap:
      return "a symbolic TrueType font's program does not have exactly one cmap table";
    case kToUnicode:
      return "a font has neither a /ToUnicode map nor a standard encoding";
    case kTransparency:
      return "transparency: a soft mask, a constant alpha below 1, or a transparency group";
    case kMediaAnnot:
      return "a Sound, Movie, Screen or 3D annotation";
    case kAnnotFlags:
      return "an annotation is not printed, or is hidden, invisible or not to be viewed";
    case kAppearance:
      return "an annotation has no normal appearance (/AP /N)";
    case kAction:
      return "a Launch, Sound, Movie, ResetForm, ImportData or JavaScript action, or document JavaScript";
    case kAdditionalActions:
      return "additional actions (/AA) on the catalog, a page, a form field or a widget";
    case kNoXMP:
      return "the document has no XMP metadata";
    case kXMPNotWellFormed:
      return "the XMP metadata is not well-formed XML (or declares a document type)";
    case kInfoMismatch:
      return "the document information dictionary disagrees with the XMP metadata";
    case kPDFAIdentification:
      return "the XMP metadata does not identify the document as of this PDF/A part and conformance";
    case kUntagged:
      return "the document is not marked as tagged or has no structure tree";
    case kRoleMap:
      return "a structure type maps to no standard structure type";
    case kNeedAppearances:
      return "the interactive form asks viewers to make appearances (/NeedAppearances)";
  }
  // Separates codes of the list that have no case above from numbers that are no code: 11 is in
  // kCodes and gives the text, 16 is not and gives null.
  return IsCode(code) ? "not checked by this core" : nullptr;
}

namespace {

using forms::Entry;
using forms::IsName;

// Takes null, so the result of an Entry lookup can be passed straight in.
bool IsNumber(const Node* node) { return node && node->type == NodeType::Number; }

// The number of the indirect object holding a node (0: the trailer or a
// free-standing object).
std::uint32_t HolderOf(const Node& node) {
  // Climbs the parent links to the outermost node, whose number is the answer: a dictionary nested
  // two deep in object 12 gives 12.
  const Node* at = &node;
  while (at->parent) at = at->parent;
  return at->number;
}

// /Filter may be a single name or an array of names, and an array's items may be references, hence
// the Visible on each. Any place in the chain counts, not only the first.
bool HasFilter(Node& stream, std::string_view name) {
  Node* filter = Entry(stream, "Filter");
  if (!filter) return false;
  if (filter->type == NodeType::Name) return filter->bytes == name;
  if (filter->type == NodeType::Array)
    for (auto& item : filter->items)
      if (IsName(&Visible(*item), name)) return true;
  return false;
}

bool IsStandardType(const std::string& type) {
  static const std::unordered_set<std::string> standard{
      "Document", "Part", "Art", "Sect", "Div", "BlockQuote", "Caption", "TOC", "TOCI", "Index", "NonStruct",
      "Private", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "L", "LI", "Lbl", "LBody", "Table", "TR", "TH",
      "TD", "THead", "TBody", "TFoot", "Span", "Quote", "Note", "Reference", "BibEntry", "Code", "Link", "Annot",
      "Ruby", "RB", "RT", "RP", "Warichu", "WT", "WP", "Figure", "Formula", "Form"};
  return standard.count(type) != 0;
}

// Good for one Run: the results are moved out at the end and seen_ stays filled. It keeps plain
// pointers to nodes of the document, which must outlive it and keep those nodes in place during
// the run.
class Checker {
 public:
  Checker(Document& doc, Level level) : doc_(doc), level_(level) {}

  // Pages comes before Catalog, which asks whether page content paints in device colour, and
  // Catalog before DeviceColour, which needs the output profile it chose. Swapping them would
  // silently drop findings, as content_ would still be empty or profile_ still null.
  Found Run(ContentUse& content) {
    catalog_ = CatalogOf(doc_);
    catalog_number_ = catalog_ ? catalog_->number : 0;
    Trailer();
    Objects();
    Pages();
    Catalog();
    DeviceColour();
    Metadata();
    Structure();
    content = std::move(content_);
    return std::move(found_);
  }

 private:
  bool LevelOne() const { return level_.part == 1; }
  bool LevelA() const { return level_.conformance == 'A'; }
  bool LevelAU() const { return level_.conformance != 'B'; }

  void Note(Code code, std::uint32_t object) {
    // Indexing the map creates the entry even when the object is 0. That is how a finding without
    // an object, such as a missing /ID, still gets listed.
    auto& objects = found_[code];
    if (object) objects.insert(object);
  }
  // A node's own number when it is indirect, else its holder's.
  void NoteAt(Code code, const Node& node) { Note(code, node.number ? node.number : HolderOf(node)); }

  void Trailer() {
    Node& trailer = doc_.Trailer();
    Node* id = Entry(trailer, "ID");
    // Only an array of exactly two strings passes; the strings' contents are not looked at.
    bool ok = id && id->type == NodeType::Array && id->items.size() == 2;
    if (ok)
      for (auto& item : id->items) ok = ok && Visible(*item).type == NodeType::String;
    if (!ok) Note(kNoID, 0);
    // Reads the raw entry, not Entry, because the reference itself carries the object number to
    // record. An encryption dictionary written directly in the trailer is noted without an object.
    auto found = trailer.entries.find("Encrypt");
    if (found != trailer.entries.end()) {
      const Node& value = *found->second.value;
      Note(kEncrypt, value.type == NodeType::Reference ? value.ref_number : 0);
    }
  }

  // ---- What any object may hold ----
  void Objects() {
    const std::size_t size = doc_.TableSize();
    // The table size counts slot 0 as well, so 8388608 slots mean at most 8388607 usable object
    // numbers, and that size still passes.
    if (LevelOne() && size > 8388608) Note(kLimits, 0);
    // Starts at 1 because number 0 never names a usable object in a PDF file.
    for (std::uint32_t n = 1; n < size; ++n) {
      // The try is inside the loop so that a failure costs only the object at hand and the walk
      // goes on with the next number.
      try {
        doc_.EnsureLoaded(n);
        TableEntry* entry = doc_.EntryOf(n);
        if (!entry || entry->free || !entry->object) continue;
        Walk(*entry->object, n);
      } catch (const Failure&) {
        // An object the file cannot give is no object to check.
      }
    }
  }

  void Walk(Node& root, std::uint32_t holder) {
    // An explicit stack keeps deeply nested arrays and dictionaries from using up the call stack.
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
      Node& node = *stack.back();
      stack.pop_back();
      if (LevelOne()) Limits(node, holder);
      if (node.type == NodeType::Array) {
        IccBased(node);
        // Items are pushed as they stand, with references unresolved. The loop in Objects reaches
        // each target under its own number, so findings get the right holder and reference cycles
        // cannot trap the walk.
        for (auto& item : node.items) stack.push_back(item.get());
        continue;
      }
      if (!node.HasEntries()) continue;
      Dictionary(node, holder);
      for (auto& [key, entry] : node.entries) stack.push_back(entry.value.get());
    }
  }

  void Limits(Node& node, std::uint32_t holder) {
    bool beyond = false;
    switch (node.type) {
      case NodeType::Number:
        // Whole numbers and fractions have different bounds, told apart by the value and not by
        // how it was written: 40000 passes, while 40000.5 is over 32767 and is noted.
        beyond = node.value == std::floor(node.value) ? std::fabs(node.value) > 2147483647.0
                                                      : std::fabs(node.value) > 32767.0;
        break;
      case NodeType::String:
        beyond = node.bytes.size() > 65535;
        break;
      case NodeType::Name:
        beyond = node.bytes.size() > 127;
        break;
      case NodeType::Array:
        beyond = node.items.size() > 8191;
        break;
      case NodeType::Dict:
      case NodeType::Stream:
        beyond = node.entries.size() > 4095;
        // Keys are not nodes of their own and never reach the Name case, so their length is tested
        // here.
        for (const auto& [key, entry] : node.entries) beyond = beyond || key.size() > 127;
        break;
      default:
        break;
    }
    if (beyond) Note(kLimits, holder);
  }

  void Dictionary(Node& dict, std::uint32_t holder) {
    if (dict.type == NodeType::Stream) {
      // Both the full filter name and its short form are looked for. Streams only: inline images
      // are covered by the content reader.
      if (HasFilter(dict, "LZWDecode") || HasFilter(dict, "LZW")) Note(kLZW, holder);
      if (LevelOne() && IsName(Entry(dict, "Type"), "EmbeddedFile")) Note(kEmbeddedFile, holder);
      if (IsName(Entry(dict, "Subtype"), "Image"))
        if (Node* interpolate = Entry(dict, "Interpolate"); interpolate && interpolate->type == NodeType::Bool &&
                                                            interpolate->boolean)
          Note(kInterpolation, holder);
    }
    if (LevelOne()) {
      // Notes each embedded file stream behind the /EF of a file specification, by the stream's
      // own number when it has one, and not by the dictionary that refers to it.
      if (Node* files = DictEntry(dict, "EF"))
        for (auto& [key, entry] : files->entries) NoteAt(kEmbeddedFile, Visible(*entry.value));
      Transparency(dict, holder);
    }
    // The keys are tried on every dictionary, whatever it is. /A can also hold structure
    // attributes and /OpenAction a destination array, so Action itself sorts out what is no
    // action.
    for (const char* key : {"A", "OpenAction"})
      if (Node* action = Entry(dict, key)) Action(*action);
    // /Next holds one action or an array of them. Only one step is taken here, because Walk also
    // visits the following action as a dictionary and handles its own /Next then.
    if (Node* next = Entry(dict, "Next")) {
      if (next->type == NodeType::Array)
        for (auto& item : next->items) Action(Visible(*item));
      else
        Action(*next);
    }
    // Looks at the kinds of the actions inside /AA. That /AA is present at all is a separate
    // finding, kAdditionalActions, noted by the page, annotation, catalog and field steps.
    if (Node* additional = DictEntry(dict, "AA"))
      for (auto& [key, entry] : additional->entries) Action(Visible(*entry.value));
  }

  // An ICCBased colour space ([/ICCBased stream]) anywhere in the file: its
  // profile, each once.
  void IccBased(Node& array) {
    try {
      if (array.items.size() != 2 || !IsName(&Visible(*array.items[0]), "ICCBased")) return;
      Node& stream = Visible(*array.items[1]);
      // The set holds the resolved stream, so many colour spaces sharing one profile cost a single
      // reading of it. Without this, a file with hundreds of such arrays would have the same
      // profile judged each time.
      if (stream.type != NodeType::Stream || !profiles_.insert(&stream).second) return;
      if (!ProfileFault(stream, level_, false).empty()) NoteAt(kIccBased, stream);
    } catch (const Failure&) {
      // A reference the file cannot give: no profile to check.
    }
  }

  void Transparency(Node& dict, std::uint32_t holder) {
    // The name /None switches a soft mask off and is allowed; any other value counts, on a
    // graphics state and on an image alike.
    if (Node* mask = Entry(dict, "SMask"); mask && !IsName(mask, "None")) Note(kTransparency, holder);
    // An alpha of exactly 1 is opaque and passes, 0.5 is noted. A missing or non-numeric entry is
    // ignored.
    for (const char* key : {"CA", "ca"})
      if (Node* alpha = Entry(dict, key); IsNumber(alpha) && alpha->value < 1) Note(kTransparency, holder);
    if (Node* group = DictEntry(dict, "Group"); group && IsName(Entry(*group, "S"), "Transparency"))
      Note(kTransparency, holder);
  }

  // Accepts any node and returns quietly unless it is a dictionary with a name at /S, so callers
  // need not test what they found. The same action reached by two ways is recorded once, as the
  // objects form a set.
  void Action(Node& action) {
    if (action.type != NodeType::Dict) return;
    Node* kind = Entry(action, "S");
    if (!kind || kind->type != NodeType::Name) return;
    static const char* const forbidden[] = {"Launch", "Sound", "Movie", "ResetForm", "ImportData", "JavaScript"};
    for (const char* name : forbidden)
      if (kind->bytes == name) NoteAt(kAction, action);
  }

  // ---- Pages: additional actions, annotations, fonts and content ----
  void Pages() {
    std::size_t count = 0;
    PageTree* tree = nullptr;
    try {
      tree = &PageTree::Of(doc_);
      count = tree->Count();
    } catch (const Failure&) {
      return;
    }
    std::vector<Node*> pages;
    for (std::size_t i = 0; i < count; ++i) {
      // One try per page: a failure ends the look at that page only. The page is put on the list
      // first, so its content is still read below.
      try {
        Node& page = tree->PageAt(i);
        pages.push_back(&page);
        if (Entry(page, "AA")) NoteAt(kAdditionalActions, page);
        // A page may take its /Resources from a node above it in the page tree, which a plain
        // Entry lookup on the page would miss.
        if (Node* resources = tree->Inherited(page, "Resources"); resources && resources->type == NodeType::Dict)
          resources_.push_back(resources);
        if (Node* annots = Entry(page, "Annots"); annots && annots->type == NodeType::Array)
          for (auto& item : annots->items) {
            Node& annot = Visible(*item);
            if (annot.type == NodeType::Dict) Annotation(annot, page);
          }
      } catch (const Failure&) {
      }
    }
    // Both calls wait for the end of the loop, since the annotations of every page add to
    // resources_ and appearances_. Fonts also fills embedded_ for the last loop of this method.
    Fonts();
    content_ = ReadContent(pages, appearances_);
    // The content reader's findings join the checker's own under the same codes, while content_
    // keeps its copy for the caller.
    for (const auto& [code, objects] : content_.found) {
      auto& noted = found_[code];
      noted.insert(objects.begin(), objects.end());
    }
    // The embedded programs, with the codes content shows in them.
    for (Node* font : embedded_) {
      // Codes are looked up by the address of the font dictionary. A font that is in the resources
      // but shows no text has no entry, and null is passed for it.
      auto shown = content_.codes.find(font);
      try {
        CheckFontProgram(*font, shown == content_.codes.end() ? nullptr : &shown->second, level_,
                         font->number ? font->number : HolderOf(*font), found_);
      } catch (const Failure&) {
        NoteAt(kFontFile, *font);  // a program past the font layer's bounds
      }
    }
  }

  void Annotation(Node& annot, Node& page) {
    // Falls back on the page, not on the holder as NoteAt does: an annotation written directly in
    // an /Annots array that is its own object is recorded under the page's number.
    auto note = [&](Code code) { Note(code, annot.number ? annot.number : page.number); };
    Node* subtype = Entry(annot, "Subtype");
    const std::string kind = subtype && subtype->type == NodeType::Name ? subtype->bytes : std::string();
    if (kind == "Sound" || kind == "Movie" || kind == "Screen" || kind == "3D") note(kMediaAnnot);
    Node* flags = Entry(annot, "F");
    const long long f = IsNumber(flags) ? static_cast<long long>(flags->value) : 0;
    // Bit 4 (Print) must be set, and 1 (Invisible), 2 (Hidden) and 32 (NoView) must be clear. So 4
    // passes, 6 fails because of Hidden, and a missing /F reads as 0 and fails for want of Print.
    if (!(f & 4) || (f & (1 | 2 | 32))) note(kAnnotFlags);
    Node* appearances = DictEntry(annot, "AP");
    // Asked from part 2 on; Popup and Link annotations are exempt. The entry need only exist, its
    // type is not tested here.
    if (level_.part >= 2 && kind != "Popup" && kind != "Link" && !(appearances && Entry(*appearances, "N")))
      note(kAppearance);
    if (kind == "Widget" && Entry(annot, "AA")) note(kAdditionalActions);
    // The fonts its appearances can use.
    if (appearances)
      for (const char* key : {"N", "R", "D"}) {
        Node* appearance = Entry(*appearances, key);
        if (!appearance) continue;
        // An appearance is either one stream or a dictionary of streams by state, as a check box
        // has for on and off. In the second case every state is taken, not just the current one.
        if (appearance->type == NodeType::Stream) {
          Form(*appearance);
          appearances_.push_back(appearance);
        } else if (appearance->type == NodeType::Dict) {
          for (auto& [state, entry] : appearance->entries)
            if (Node& stream = Visible(*entry.value); stream.type == NodeType::Stream) {
              Form(stream);
              appearances_.push_back(&stream);
            }
        }
      }
  }

  // Only queues the resources of a form, pattern or appearance; Fonts does the work. Marking the
  // stream as seen ends loops of forms that draw one another.
  void Form(Node& stream) {
    if (!seen_.insert(&stream).second) return;
    if (Node* resources = DictEntry(stream, "Resources")) resources_.push_back(resources);
  }

  // Every font the resources reach, through forms, patterns and Type 3
  // glyph procedures' resources, each once.
  void Fonts() {
    // A work list that grows while it is drained: Form and Font push further resources onto it. It
    // ends because each resource dictionary is handled once, by way of seen_.
    while (!resources_.empty()) {
      Node& resources = *resources_.back();
      resources_.pop_back();
      if (!seen_.insert(&resources).second) continue;
      try {
        if (Node* fonts = DictEntry(resources, "Font"))
          for (auto& [name, entry] : fonts->entries) {
            Node& font = Visible(*entry.value);
            if (font.type == NodeType::Dict && seen_.insert(&font).second) Font(font);
          }
        for (const char* key : {"XObject", "Pattern"})
          if (Node* objects = DictEntry(resources, key))
            for (auto& [name, entry] : objects->entries) {
              Node& object = Visible(*entry.value);
              // Patterns can be plain dictionaries too; one without /Resources adds nothing to the
              // list.
              if (object.type == NodeType::Stream || object.type == NodeType::Dict) Form(object);
            }
      } catch (const Failure&) {
      }
    }
  }

  void Font(Node& font) {
    Node* subtype = Entry(font, "Subtype");
    const std::string kind = subtype && subtype->type == NodeType::Name ? subtype->bytes : std::string();
    // A Type 3 font draws its glyphs with content streams, so it needs no font program, but its
    // resources may lead to further fonts.
    if (kind == "Type3") {
      if (Node* resources = DictEntry(font, "Resources")) resources_.push_back(resources);
    } else {
      Node* described = &font;
      if (kind == "Type0") {
        Node* descendants = Entry(font, "DescendantFonts");
        // A Type0 font has no descriptor itself; it sits on the first descendant. A missing or
        // empty /DescendantFonts gives null, and the font is then noted as not embedded.
        described = descendants && descendants->type == NodeType::Array && !descendants->items.empty()
                        ? &Visible(*descendants->items[0])
                        : nullptr;
      }
      Node* descriptor = described && described->type == NodeType::Dict ? DictEntry(*described, "FontDescriptor")
                                                                        : nullptr;
      bool embedded = false;
      if (descriptor)
        for (const char* key : {"FontFile", "FontFile2", "FontFile3"})
          if (Node* file = Entry(*descriptor, key); file && file->type == NodeType::Stream) embedded = true;
      if (!embedded) NoteAt(kFontFile, font);
      else embedded_.push_back(&font);
    }
    // Applies to Type 3 fonts as well, which is why it stands after both branches.
    if (LevelAU() && !Entry(font, "ToUnicode") && !StandardEncoding(font, kind)) NoteAt(kToUnicode, font);
  }

  static bool StandardEncoding(Node& font, const std::string& kind) {
    Node* encoding = Entry(font, "Encoding");
    if (!encoding) return false;
    // For Type0 the name of a predefined CMap is enough, except the two Identity ones, which say
    // nothing about characters. An embedded CMap stream does not count.
    if (kind == "Type0")
      return encoding->type == NodeType::Name && encoding->bytes != "Identity-H" && encoding->bytes != "Identity-V";
    auto standard = [](const Node* name) {
      return IsName(name, "WinAnsiEncoding") || IsName(name, "MacRomanEncoding") ||
             IsName(name, "StandardEncoding") || IsName(name, "MacExpertEncoding");
    };
    if (encoding->type == NodeType::Name) return standard(encoding);
    // A dictionary counts only when it names a standard base and changes nothing: WinAnsiEncoding
    // with a /Differences array fails, as does a dictionary without /BaseEncoding.
    return encoding->type == NodeType::Dict && standard(Entry(*encoding, "BaseEncoding")) &&
           !Entry(*encoding, "Differences");
  }

  // ---- The catalog ----
  void Catalog() {
    if (!catalog_) {
      if (UsesDeviceColour()) Note(kOutputIntent, 0);
      // Noted here because Metadata stays silent when there is no catalog.
      Note(kNoXMP, 0);
      if (LevelA()) Note(kUntagged, 0);
      return;
    }
    Node& catalog = *catalog_;
    if (LevelOne() && Entry(catalog, "OCProperties")) Note(kOptionalContent, catalog_number_);
    if (Node* intents = Entry(catalog, "OutputIntents"); intents && intents->type == NodeType::Array) {
      Node* first = nullptr;  // the profile every output intent must share
      for (auto& item : intents->items) {
        Node& entry = Visible(*item);
        if (entry.type != NodeType::Dict) continue;
        Node* profile = Entry(entry, "DestOutputProfile");
        if (!profile || profile->type != NodeType::Stream) continue;
        if (!first) first = profile;
        else if (profile != first) NoteAt(kOutputIntent, *profile);
        // The first PDF/A intent with a profile wins. The member is what DeviceColour later
        // compares painting with, so it is set even if the profile turns out faulty.
        if (IsName(Entry(entry, "S"), "GTS_PDFA1") && !profile_) profile_ = profile;
      }
      if (profile_ && !ProfileFault(*profile_, level_, true).empty()) NoteAt(kOutputIntent, *profile_);
    }
    // The output intent is asked for where device colour is painted.
    if (!profile_ && UsesDeviceColour()) Note(kOutputIntent, catalog_number_);
    if (Entry(catalog, "AA")) Note(kAdditionalActions, catalog_number_);
    if (Node* names = DictEntry(catalog, "Names"); names && Entry(*names, "JavaScript"))
      NoteAt(kAction, *names);
    if (Node* form = DictEntry(catalog, "AcroForm")) {
      // Only a true value is a finding; false or a value of another type passes.
      if (Node* need = Entry(*form, "NeedAppearances"); need && need->type == NodeType::Bool && need->boolean)
        Note(kNeedAppearances, form->number ? form->number : catalog_number_);
      if (Node* fields = Entry(*form, "Fields"); fields && fields->type == NodeType::Array) Fields(*fields);
    }
    if (LevelA()) {
      Node* mark = DictEntry(catalog, "MarkInfo");
      Node* marked = mark ? Entry(*mark, "Marked") : nullptr;
      // Both halves are needed: /Marked must be the boolean true and the structure tree root must
      // be a dictionary. Missing either gives the same single finding.
      if (!(marked && marked->type == NodeType::Bool && marked->boolean) || !DictEntry(catalog, "StructTreeRoot"))
        Note(kUntagged, catalog_number_);
    }
  }

  // Any of the three device spaces counts, so a document painting only in DeviceGray also needs an
  // output intent.
  bool UsesDeviceColour() const { return !content_.device.empty(); }

  // DeviceRGB painted with an output profile that is not RGB, DeviceCMYK
  // with one that is not CMYK (DeviceGray goes with any): the streams
  // painting so. A profile lcms2 does not read is not judged here.
  void DeviceColour() {
    // Without a profile there is nothing to compare with, and Catalog has already noted the
    // missing output intent.
    if (!profile_) return;
    const Profile profile = ReadProfile(*profile_);
    if (!profile.readable) return;
    for (const auto& [device, signature] : {std::pair<int, std::uint32_t>{1, kRgbData}, {2, kCmykData}}) {
      auto used = content_.device.find(device);
      // With a CMYK profile, streams painting in DeviceRGB (key 1) are noted and those in
      // DeviceCMYK (key 2) are skipped. The test must come before found_ is indexed, since
      // indexing alone would make the code appear as found.
      if (profile.space == signature || used == content_.device.end()) continue;
      auto& noted = found_[kDeviceColour];
      noted.insert(used->second.begin(), used->second.end());
    }
  }

  // The fields of the form, down their /Kids, each once.
  void Fields(Node& top) {
    std::vector<Node*> stack;
    for (auto& item : top.items) stack.push_back(&Visible(*item));
    while (!stack.empty()) {
      Node& field = *stack.back();
      stack.pop_back();
      // The seen_ test ends /Kids that loop back to a parent. Kids that are widgets pass through
      // here too, and an /AA already noted by Annotation adds no second record under the same
      // number.
      if (field.type != NodeType::Dict || !seen_.insert(&field).second) continue;
      if (Entry(field, "AA")) NoteAt(kAdditionalActions, field);
      if (Node* kids = Entry(field, "Kids"); kids && kids->type == NodeType::Array)
        for (auto& item : kids->items) stack.push_back(&Visible(*item));
    }
  }

  // ---- The metadata ----
  void Metadata() {
    Node* metadata = catalog_ ? Entry(*catalog_, "Metadata") : nullptr;
    if (!metadata || metadata->type != NodeType::Stream) {
      if (catalog_) Note(kNoXMP, catalog_number_);
      return;
    }
    Xmp xmp;
    // The stream is decoded through its own filters first; a failure there is reported as XMP that
    // is not well formed, not as a failed run.
    try {
      auto chain = filters::DecoderChain(Entry(*metadata, "Filter"), Entry(*metadata, "DecodeParms"),
                                         filters::MemorySource(metadata->bytes));
      xmp = ReadXmp(filters::DataOf(*chain));
    } catch (const Failure&) {
      xmp.well_formed = false;  // data no decoder here reads
    }
    const std::uint32_t number = metadata->number ? metadata->number : catalog_number_;
    if (!xmp.well_formed) {
      Note(kXMPNotWellFormed, number);
      // A packet that does not parse has no properties to trust, so the comparison and the
      // identification are not judged on top of it.
      return;
    }
    const std::map<std::string, std::string> info = InfoProperties(doc_);
    // Goes through the information dictionary's side only: a property found just in the XMP is no
    // mismatch, one missing from the XMP is.
    for (const auto& [key, value] : info) {
      auto found = xmp.properties.find(key);
      const bool date = key == "xmp:CreateDate" || key == "xmp:ModifyDate";
      // Dates are compared as instants, as two texts can name the same moment: 12:00:00Z and
      // 13:00:00+01:00 on one day agree. Everything else must match character for character.
      const bool agrees = found != xmp.properties.end() && (date ? SameDate(value, found->second) : value == found->second);
      if (!agrees) {
        Node* dict = DictEntry(doc_.Trailer(), "Info");
        Note(kInfoMismatch, dict ? dict->number : 0);
        // One mismatch settles it, since the finding records the information dictionary and not
        // the single entry.
        break;
      }
    }
    auto part = xmp.properties.find("pdfaid:part");
    auto conformance = xmp.properties.find("pdfaid:conformance");
    // Both texts must match exactly: level 5 wants part "2" and conformance "U", and a document
    // that claims "B" is noted.
    if (part == xmp.properties.end() || part->second != std::to_string(level_.part) ||
        conformance == xmp.properties.end() || conformance->second != std::string(1, level_.conformance))
      Note(kPDFAIdentification, number);
  }

  // ---- The structure tree's types ----
  void Structure() {
    if (!LevelA() || !catalog_) return;
    Node* root = DictEntry(*catalog_, "StructTreeRoot");
    if (!root) return;
    Node* roles = DictEntry(*root, "RoleMap");
    // Starts with the root in it, so a kid that points back to the root or to an element already
    // met is not walked again.
    std::unordered_set<const Node*> visited{root};
    std::vector<Node*> stack;
    auto push_kids = [&](Node& parent) {
      st::Kids kids(parent);
      for (std::size_t i = 0; i < kids.size(); ++i) {
        Node& kid = kids.At(i);
        // Kids that are no elements, such as marked content, have no type to map and are left out.
        if (st::IsElement(kid) && visited.insert(&kid).second) stack.push_back(&kid);
      }
    };
    push_kids(*root);
    while (!stack.empty()) {
      Node& element = *stack.back();
      stack.pop_back();
      Node* type = Entry(element, "S");
      if (type && type->type == NodeType::Name && !MapsToStandard(type->bytes, roles)) NoteAt(kRoleMap, element);
      push_kids(element);
    }
  }

  // Follows the role map from type to type until a standard one is reached: with Para to Body and
  // Body to P, "Para" passes after two steps. A standard type passes without a look at the map.
  static bool MapsToStandard(std::string type, Node* roles) {
    std::unordered_set<std::string> seen;
    while (!IsStandardType(type)) {
      // Fails without a role map, and when a type comes round again: X to Y and Y to X stops at
      // the second X.
      if (!roles || !seen.insert(type).second) return false;
      Node* mapped = Entry(*roles, type);
      if (!mapped || mapped->type != NodeType::Name) return false;
      type = mapped->bytes;
    }
    return true;
  }

  Document& doc_;
  const Level level_;
  Node* catalog_ = nullptr;
  // The number used for findings on the catalog, and for nodes found there that have none of their
  // own; 0 without a catalog.
  std::uint32_t catalog_number_ = 0;
  Found found_;
  ContentUse content_;
  Node* profile_ = nullptr;  // the first PDF/A output intent's profile
  std::vector<Node*> appearances_;
  // Dictionaries still to search for fonts, filled by Pages, Form and Font and emptied by Fonts.
  std::vector<Node*> resources_;
  std::vector<Node*> embedded_;  // the fonts with a font file of their own
  // One set serves forms, resources, fonts and form fields.
  std::unordered_set<const Node*> seen_;
  std::unordered_set<const Node*> profiles_;  // ICCBased profiles checked
};

}  // namespace

Found Check(Document& doc, Level level) {
  ContentUse content;
  return Check(doc, level, content);
}

// A fresh Checker for each call, so no state carries over from one check to the next.
Found Check(Document& doc, Level level, ContentUse& content) { return Checker(doc, level).Run(content); }

}  // namespace qvx::pdfa
