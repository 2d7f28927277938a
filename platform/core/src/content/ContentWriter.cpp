// The content writer: the state written so far, brought to each element's by
// the operators that change what differs, the elements as their operators,
// the objects they use as resources of the target, and the target's content
// stream (and, for a page, its /Contents) once flushed.
#include "ContentWriter.h"

#include <algorithm>
#include <cmath>

#include "Call.h"
#include "DictRead.h"
#include "Filters.h"
#include "Pages.h"
#include "Syntax.h"
#include "TextLayout.h"

namespace qvx::content {
namespace {

// The position in this list is the value of rendering_intent, 0 to 3, so the order may not change:
// 1 has to stay RelativeColorimetric. Sync clamps the value before it indexes here.
const char* kIntents[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation", "Perceptual"};
// Indexed by blend_mode, 0 to 16, in this order. SyncExtGState clamps to those bounds, so a mode
// of 20 is written as Color and a negative one as Compatible.
const char* kBlendModes[] = {"Compatible", "Normal",     "Multiply",  "Screen",     "Difference", "Darken",
                             "Lighten",    "ColorDodge", "ColorBurn", "Exclusion",  "HardLight",  "Overlay",
                             "SoftLight",  "Luminosity", "Hue",       "Saturation", "Color"};

// Text of a number for failure messages. NaN and the infinities are spelled out first because they
// are the values that Number and SyncExtGState refuse, and so the ones that have to be shown.
std::string Shown(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::string text;
  AppendNumber(text, value, false);
  return text;
}

// Two numbers equal but for the last bits a matrix product leaves.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)}); }
// Entries are compared pair by pair, each with its own tolerance: relative to the larger magnitude
// above 1, a flat 1e-12 below it. 1000 and 1000.0000000005 count as equal (tolerance 1e-9), while
// 0 and 0.0000000005 do not. SyncCtm and Text rely on this to leave out a cm or Tm that would
// change nothing but rounding.
bool Near(const Matrix& a, const Matrix& b) {
  return Near(a.a, b.a) && Near(a.b, b.b) && Near(a.c, b.c) && Near(a.d, b.d) && Near(a.h, b.h) && Near(a.v, b.v);
}

// Picks the article from the first letter alone, for failure messages: "path" gives "a path",
// "image" gives "an image".
std::string Article(const char* kind) {
  return std::string(kind[0] == 'i' || kind[0] == 'a' || kind[0] == 'e' || kind[0] == 'o' || kind[0] == 'u' ? "an "
                                                                                                              : "a ") +
         kind;
}

Node* Entry(Node* dict, std::string_view key) { return dict::Get(dict, key); }

// The number of numbers each path operator takes (1 moveto ... 6 closepath).
std::size_t NumbersOf(std::uint8_t op) {
  // Path walks its numbers by these counts, so a count here and the p[...] indexes of the matching
  // case there have to change together. A quadratic segment (4) holds its control point and end, a
  // rectangle (5) its corner and size.
  switch (op) {
    case 1:
    case 2: return 2;
    case 3: return 6;
    case 4:
    case 5: return 4;
    // Closepath and codes outside 1 to 5 take no numbers, so they add nothing to the sum Path
    // checks and do not move its cursor.
    default: return 0;
  }
}

// The full names and the short forms inline images may use. These name a space by themselves, so
// InlineImage writes them unchanged instead of looking them up in the content's resources.
bool IsDeviceSpaceName(std::string_view name) {
  return name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK" || name == "G" || name == "RGB" ||
         name == "CMYK" || name == "Pattern";
}

}  // namespace

// Turns a caller's handle into the writer. A null handle and one that no longer resolves fail with
// different messages, so the reference returned is always to a live writer.
ContentWriter& WriterOf(QVX_ElementWriter writer) {
  if (writer == nullptr) throw Failure{"null element writer"};
  auto* found = Resolve<ContentWriter>(writer, Kind::ElementWriter);
  if (found == nullptr) throw Failure{"invalid element writer handle (destroyed, or never made)"};
  return *found;
}

// ---- Targets ---------------------------------------------------------------

void ContentWriter::BeginCommon(Target target, Document& doc, bool compress) {
  // Checked before anything is reset, so a second Begin leaves the writing in progress as it was.
  if (target_ != Target::None) throw Failure{"the writer is writing already (End ends that writing first)"};
  target_ = target;
  compress_ = compress;
  doc_ = doc.weak_from_this();
  // Both handles are zeroed here, which is why BeginOnPage and BeginOnStream set theirs after this
  // call. A stream_ of 0 also tells TargetStream that a stream is still to be made.
  page_ = stream_ = 0;
  contents_placed_ = false;
  written_.clear();
  // Tracking starts from the default state, and only what differs from it is written: an element
  // whose line width equals the default gets no w operator.
  state_ = GraphicsState{};
  saved_.clear();
  open_.clear();
  in_text_ = false;
  tm_ = tlm_ = Matrix{};
  pending_.clear();
  // Names and ExtGState sets belong to one target's resources, so they are forgotten at each
  // Begin. The imported copies belong to the document and may outlive this writing.
  named_.clear();
  gs_sets_.clear();
  gs_names_.clear();
  // One importer while the writer writes into one document: what it took
  // from elsewhere is taken once.
  if (!importer_ || importer_doc_.lock().get() != &doc) {
    // The importer and the map of its copies are replaced together, since a copy made for one
    // document cannot be referred to from another.
    importer_ = std::make_unique<Importer>(doc, true);
    importer_doc_ = doc.weak_from_this();
    imported_.clear();
  }
}

// The page's content stream is not made here: stream_ stays 0 until Flush asks TargetStream for
// it, and /Contents is left alone until then. wrap_old matters only for an overlay, where
// PlaceContents reads it.
void ContentWriter::BeginOnPage(Node& page, int mode, bool wrap_old, bool compress) {
  // BeginCommon makes the same test, but here it comes before the mode is judged and the page's
  // document is looked up, so a busy writer is reported as busy whatever the other arguments are.
  if (target_ != Target::None) throw Failure{"the writer is writing already (End ends that writing first)"};
  if (mode < kUnderlay || mode > kReplacement)
    throw Failure{"write mode " + std::to_string(mode) + " is none of 0 (underlay), 1 (overlay), 2 (replacement)"};
  BeginCommon(Target::Page, DocumentOfNode(page), compress);
  mode_ = mode;
  wrap_ = wrap_old;
  page_ = token::From(Publish(page));
}

// No stream exists yet after this; the first Flush, or End through it, adds one to the document as
// an indirect object.
void ContentWriter::BeginOnDocument(Document& doc, bool compress) {
  doc.RequireReadable();
  BeginCommon(Target::Document, doc, compress);
}

void ContentWriter::BeginOnStream(Node& given, bool compress) {
  Node& stream = Visible(given);
  if (stream.type != NodeType::Stream) throw Failure{"the object written into is no stream"};
  // The store has to be a document, because Flush adds resources and references to it. A stream
  // held by some other kind of store is refused before any state is reset.
  auto* doc = dynamic_cast<Document*>(stream.store);
  if (!doc) throw Failure{"the stream is no object of a document"};
  BeginCommon(Target::Stream, *doc, compress);
  stream_ = token::From(Publish(stream));
}

// Guard for the calls that need a Begin first. The argument completes the message, as in "Begin
// comes before Flush".
void ContentWriter::RequireWriting(const char* what) const {
  if (target_ == Target::None) throw Failure{std::string("not writing: Begin comes before ") + what};
}

// The writer holds the document weakly, so it does not keep a closed one alive. Each use goes
// through here and fails with a message instead of touching freed memory.
Document& ContentWriter::Doc() const {
  std::shared_ptr<Document> doc = doc_.lock();
  if (!doc) throw Failure{"the document written into is gone (closed)"};
  return *doc;
}

Node& ContentWriter::PageDict() const {
  Node* page = NodeOfToken(page_);
  if (!page) throw Failure{"the page written onto is gone"};
  return *page;
}

// Where names are looked up: the target's resources as they stand (a page's
// own, else those it inherits).
Node* ContentWriter::LookupResources() const {
  switch (target_) {
    case Target::Page: {
      Node& page = PageDict();
      // The page's own dictionary wins whole: when it has one, inherited resources are not
      // consulted, not even for a category it lacks. That is how PDF resolves page resources, so a
      // name found here means the same to a viewer.
      if (Node* own = Entry(&page, "Resources"); dict::IsDict(own)) return own;
      Node* inherited = dict::Resolved(PageTree::Of(Doc()).Inherited(page, "Resources"));
      return dict::IsDict(inherited) ? inherited : nullptr;
    }
    case Target::Document:
    case Target::Stream: {
      Node* stream = NodeOfToken(stream_);
      Node* own = Entry(stream, "Resources");
      return dict::IsDict(own) ? own : nullptr;
    }
    default: return nullptr;
  }
}

// The dictionary new names may be put into, which has to belong to the target itself, whereas
// LookupResources may return one shared through inheritance. Flush calls this only when names are
// waiting, so a page that needs no new resource goes on inheriting.
Node& ContentWriter::OwnResources() {
  Document& doc = Doc();
  Node* holder = target_ == Target::Page ? &PageDict() : &TargetStream();
  if (Node* own = Entry(holder, "Resources"); dict::IsDict(own)) return *own;
  std::unique_ptr<Node> made;
  if (target_ == Target::Page) {
    // Inherited resources become the page's own, so that what is added
    // stays with this page.
    Node* inherited = dict::Resolved(PageTree::Of(doc).Inherited(*holder, "Resources"));
    if (dict::IsDict(inherited)) made = DeepCopy(doc, *inherited);
  }
  // Reached when nothing was inherited, and for streams, which have no parent to inherit from.
  if (!made) made = NewNode(doc, NodeType::Dict);
  return *PutEntry(*holder, "Resources", std::move(made));
}

// Gives the stream written into, making it on first use for a page or a new document stream. Later
// calls find it by its handle, so repeated flushes replace the data of one stream instead of
// adding more.
Node& ContentWriter::TargetStream() {
  if (Node* stream = NodeOfToken(stream_)) return *stream;
  // A handle that was set but no longer resolves is an error. Making a fresh stream here would
  // send the content somewhere that nothing refers to.
  if (stream_) throw Failure{"the stream written into is gone"};
  Document& doc = Doc();
  Node& made = doc.AddIndirect(NewNode(doc, NodeType::Stream));
  // The new object gets empty data at once, so it is a complete stream even before Flush stores
  // the content.
  StoreData(made, filters::Encoded{});
  stream_ = token::From(Publish(made));
  return made;
}

// Rewrites the page's /Contents around the new stream. With old streams A and B, an underlay gives
// [new A B], an overlay [A B new], a wrapped overlay [q A B Q new], and a replacement just the new
// stream. Flush calls this once per writing; a second run would list the stream twice.
void ContentWriter::PlaceContents(Node& stream) {
  Document& doc = Doc();
  Node& page = PageDict();
  // The old entries are copied out before PutEntry replaces /Contents, which is what owns them.
  std::vector<std::unique_ptr<Node>> old;
  auto found = page.entries.find(std::string_view("Contents"));
  if (found != page.entries.end()) {
    Node& value = Visible(*found->second.value);
    if (value.type == NodeType::Array) {
      for (const auto& item : value.items) old.push_back(DeepCopy(doc, *item));
    } else if (value.type == NodeType::Stream) {
      // The entry is copied as it is stored, not the stream that Visible resolved it to, so the
      // new array can go on referring to the same stream.
      old.push_back(DeepCopy(doc, *found->second.value));
    }
  }
  // An object added to the document is linked by number and generation, because a stream has to be
  // an indirect object in PDF and cannot sit in the array itself.
  auto reference = [&](Node& node) { return NewReference(doc, node.number, doc.EntryOf(node.number)->generation); };
  if (mode_ == kReplacement) {
    PutEntry(page, "Contents", reference(stream));
    return;
  }
  auto list = NewNode(doc, NodeType::Array);
  auto push = [&](std::unique_ptr<Node> item) { InsertItem(*list, list->items.size(), std::move(item)); };
  auto small = [&](const char* data) {
    Node& made = doc.AddIndirect(NewNode(doc, NodeType::Stream));
    StoreData(made, filters::Encoded{data, {}});
    return reference(made);
  };
  if (mode_ == kUnderlay) {
    push(reference(stream));
    for (auto& item : old) push(std::move(item));
  } else {
    // With no old content there is nothing to isolate, so the pair is left out. Otherwise q and Q
    // keep what the old content changed, such as a CTM it scaled, from reaching the new stream.
    const bool wrap = wrap_ && !old.empty();
    if (wrap) push(small("q\n"));
    for (auto& item : old) push(std::move(item));
    // The leading line break keeps Q apart from whatever token the last old stream ends with.
    if (wrap) push(small("\nQ\n"));
    push(reference(stream));
  }
  PutEntry(page, "Contents", std::move(list));
}

// Stores all that was written so far and settles the resource names waiting in pending_. It may
// run many times in one writing: written_ is kept, so the stream is replaced each time by the
// longer content, while /Contents is changed only the first time and a name is put into the
// resources once.
void ContentWriter::Flush() {
  RequireWriting("Flush");
  Document& doc = Doc();
  Node& stream = TargetStream();
  // An underlay runs before the old page content, so its state changes are enclosed in q and Q and
  // the old content starts from the state it expects. The pair is added to the data stored, not to
  // written_, so a later Flush does not nest it again.
  std::string data = target_ == Target::Page && mode_ == kUnderlay ? "q\n" + written_ + "\nQ\n" : written_;
  if (compress_)
    StoreData(stream, Encode(std::move(data), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536)));
  else
    StoreData(stream, filters::Encoded{std::move(data), {}});
  if (target_ == Target::Page && !contents_placed_) {
    PlaceContents(stream);
    contents_placed_ = true;
  }
  if (pending_.empty()) return;
  Node& resources = OwnResources();
  for (const Pending& p : pending_) {
    Node* category = Entry(&resources, p.category);
    if (!dict::IsDict(category)) category = PutEntry(resources, p.category, NewNode(doc, NodeType::Dict));
    std::unique_ptr<Node> value;
    Node* target = nullptr;
    // A pending name stands either for a set of ExtGState entries, given by its index in gs_sets_,
    // or for an object, with an index of -1. Only the second kind has a target to look up.
    if (p.extgstate >= 0) {
      value = NewNode(doc, NodeType::Dict);
      for (const auto& [key, entry] : gs_sets_[static_cast<std::size_t>(p.extgstate)]) {
        std::unique_ptr<Node> item;
        switch (entry.kind) {
          // A value with no fraction is stored as an integer: an overprint mode of 1 becomes the
          // integer 1, an opacity of 0.5 stays a real.
          case GsValue::Kind::Number: item = NewNumber(doc, entry.number, entry.number == std::floor(entry.number)); break;
          case GsValue::Kind::Flag:
            item = NewNode(doc, NodeType::Bool);
            item->boolean = entry.flag;
            break;
          case GsValue::Kind::Name: item = NewBytes(doc, NodeType::Name, entry.name); break;
          case GsValue::Kind::Object: item = ValueOf(TargetNode(entry.object)); break;
        }
        PutEntry(*value, key, std::move(item));
      }
    } else {
      // Pending names keep a handle instead of a pointer, so an object deleted between the write
      // that named it and this Flush is noticed here.
      target = NodeOfToken(p.target);
      if (!target) throw Failure{"an object the content uses is gone"};
      value = ValueOf(*target);
    }
    // The content already uses this name, so it cannot be changed any more. If the dictionary
    // holds the same object under it there is nothing to do; if another object took it since
    // LowestFree chose it, going on would draw the wrong thing.
    if (Node* there = Entry(category, p.name)) {
      if (target && there == &Visible(*target)) continue;
      throw Failure{"the resource name " + p.name + " was taken by another object while writing"};
    }
    PutEntry(*category, p.name, std::move(value));
  }
  pending_.clear();
}

// Closes what the caller left open, flushes, and hands out the stream. Text is ended first, then
// open_ is unwound from the innermost: "qm" gives EMC, then Q.
QVX_Obj ContentWriter::End() {
  RequireWriting("End");
  if (in_text_) Line("ET");
  in_text_ = false;
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) Line(*it == 'q' ? "Q" : "EMC");
  open_.clear();
  Flush();
  Node& stream = TargetStream();
  // The target is given up only after Flush has succeeded. If it throws, the writer still counts
  // as writing, and a new Begin is refused.
  target_ = Target::None;
  written_.clear();
  return Publish(stream);
}

// Appends the bytes as they are. They are not parsed, so state_, in_text_ and open_ do not follow
// operators in them, and later elements are compared with the state as it was before.
void ContentWriter::WriteRaw(const char* data, std::size_t size) {
  RequireWriting("a write");
  written_.append(data, size);
}

// ---- Resources -------------------------------------------------------------

// The object behind an element's handle value, in the target document:
// itself when it is the target's, else its copy (imported once).
Node& ContentWriter::TargetNode(std::uint64_t source) {
  Node* node = NodeOfToken(source);
  if (!node) throw Failure{"an object the element uses is gone (its document was closed)"};
  // Visible goes first, so that the store compared is that of the object meant, not of a reference
  // to it.
  Node& seen = Visible(*node);
  Document& doc = Doc();
  if (seen.store == &doc) return seen;
  // The copy is remembered by the source's handle, so an image drawn ten times is imported once.
  // If that copy has gone since, the lookup fails and the object is imported again.
  if (auto found = imported_.find(source); found != imported_.end())
    if (Node* copy = NodeOfToken(found->second)) return *copy;
  Node& copy = NodeOf(importer_->Import(seen));
  imported_[source] = token::From(Publish(copy));
  return copy;
}

// What a resource dictionary stores for an object of the target: a
// reference to an indirect one, a copy of a direct one.
std::unique_ptr<Node> ContentWriter::ValueOf(Node& target) {
  Document& doc = Doc();
  // The number alone is not enough: the document's entry for it has to hold this very node before
  // a reference can stand for it.
  if (target.number != 0 && doc.EntryOf(target.number) && doc.EntryOf(target.number)->object.get() == &target)
    return NewReference(doc, target.number, doc.EntryOf(target.number)->generation);
  return DeepCopy(doc, target);
}

// Counts up from 0 to the first name found neither in the target's resources nor among those
// waiting for Flush. With F0 and F2 in the dictionary the first new font becomes F1; the next,
// seeing F1 pending, becomes F3.
std::string ContentWriter::LowestFree(const std::string& category, const char* prefix) const {
  Node* dict = Entry(LookupResources(), category);
  for (std::size_t n = 0;; ++n) {
    std::string name = prefix + std::to_string(n);
    if (dict && dict->HasEntries() && dict->entries.count(name)) continue;
    bool taken = false;
    for (const Pending& p : pending_) taken = taken || (p.category == category && p.name == name);
    if (!taken) return name;
  }
}

// Gives the name under which content can use an object. A name given before is repeated, then one
// the target's resources already have for it, and only then is a new one made. The new name may be
// written at once, though the dictionary receives it only at Flush through pending_.
std::string ContentWriter::ResourceName(const char* category, const char* prefix, std::uint64_t source) {
  const auto key = std::make_pair(std::string(category), source);
  if (auto found = named_.find(key); found != named_.end()) return found->second;
  // The object is brought into the target document before the search, because the search compares
  // identities and an object of another document could not match.
  Node& target = TargetNode(source);
  std::string name;
  // A name that holds the object already.
  if (Node* dict = Entry(LookupResources(), category); dict && dict->HasEntries()) {
    for (auto& [key_name, entry] : dict->entries) {
      if (&Visible(*entry.value) == &target) {
        name = key_name;
        break;
      }
    }
  }
  if (name.empty()) {
    name = LowestFree(category, prefix);
    pending_.push_back({category, name, token::From(Publish(target)), -1});
  }
  named_[key] = name;
  return name;
}

// The operand that names a colour space for CS or cs. The device spaces and a plain Pattern are
// written directly and need no resource; the others, a Pattern with an underlying space included,
// go through the ColorSpace resources by the object they were read from.
std::string ContentWriter::SpaceName(const color::Space& space) {
  std::string out;
  switch (space.family) {
    case color::Family::DeviceGray: AppendWrittenName(out, "DeviceGray"); return out;
    case color::Family::DeviceRGB: AppendWrittenName(out, "DeviceRGB"); return out;
    case color::Family::DeviceCMYK: AppendWrittenName(out, "DeviceCMYK"); return out;
    case color::Family::Pattern:
      if (!space.base) {
        AppendWrittenName(out, "Pattern");
        return out;
      }
      break;
    default: break;
  }
  if (!space.object)
    throw Failure{std::string("the ") + color::FamilyName(space.family) +
                  " colour space was read from no object, so content cannot name it"};
  AppendWrittenName(out, ResourceName("ColorSpace", "CS", space.object));
  return out;
}

// ---- Writing ---------------------------------------------------------------

void ContentWriter::Line(const std::string& text) {
  // A line break is added only when the content ends in something that would join with the next
  // token, which can happen after WriteRaw. Lines written here end in a break themselves, so no
  // blank lines build up.
  if (!written_.empty() && written_.back() != '\n' && written_.back() != ' ' && written_.back() != '\r' &&
      written_.back() != '\t')
    written_ += '\n';
  written_ += text;
  written_ += '\n';
}

// Appends a number and a space, so operands can be chained and the operator name added right
// after. NaN and infinity have no form in PDF. Callers build their operands in a local string, so
// a refused number leaves no half-written operator in written_.
void ContentWriter::Number(std::string& out, double value, const char* what) const {
  if (!std::isfinite(value))
    throw Failure{std::string("a number of the ") + what + " element, " + Shown(value) + ", is not finite"};
  AppendNumber(out, value, false);
  out += ' ';
}

void ContentWriter::AppendOperand(std::string& out, const Operand& op) const {
  switch (op.type) {
    case Operand::Type::Number: AppendNumber(out, op.number, op.integer); break;
    case Operand::Type::Name: AppendWrittenName(out, op.bytes); break;
    case Operand::Type::String: AppendString(out, op.bytes, false); break;
    case Operand::Type::Bool: out += op.bytes == "true" ? "true" : "false"; break;
    case Operand::Type::Null: out += "null"; break;
    case Operand::Type::Array:
      out += '[';
      for (std::size_t i = 0; i < op.items.size(); ++i) {
        if (i) out += ' ';
        AppendOperand(out, op.items[i]);
      }
      out += ']';
      break;
    case Operand::Type::Dict:
      out += "<<";
      // Keys and values alternate in one flat list, so the step is two and a last key without a
      // value is not written. The separator needs another whole pair to follow: with four items it
      // is added after the first pair (0 + 3 < 4) but not after the second.
      for (std::size_t i = 0; i + 1 < op.items.size(); i += 2) {
        AppendWrittenName(out, op.items[i].bytes);
        out += ' ';
        AppendOperand(out, op.items[i + 1]);
        if (i + 3 < op.items.size()) out += ' ';
      }
      out += ">>";
      break;
  }
}

// Writes one element. Unplaced, its state changes stay in force for what follows; placed, they are
// enclosed in q and Q, so the element leaves the state as it found it.
void ContentWriter::Write(Element& e, bool placed) {
  RequireWriting("a write");
  // Called only for its check: a closed document is reported before anything is appended.
  Doc();
  if (placed) {
    switch (e.type) {
      case ElementType::Path:
      case ElementType::Image:
      case ElementType::InlineImage:
      case ElementType::Shading:
      case ElementType::Form: break;
      default:
        throw Failure{Article(ElementTypeName(e.type)) +
                      " element is not placed alone (paths, images, inline images, shadings and forms are)"};
    }
    // PDF does not allow q and Q between BT and ET.
    if (in_text_) throw Failure{"an element is not placed inside a text object"};
    Line("q");
    // Saved after q and restored after Q, so state_ matches what a reader of the stream would
    // have. open_ is left out of it, because the Q follows in this same call and is not for End or
    // a GroupEnd to write.
    saved_.push_back(state_);
    Body(e);
    Line("Q");
    state_ = std::move(saved_.back());
    saved_.pop_back();
    return;
  }
  Body(e);
}

void ContentWriter::Body(Element& e) {
  const char* kind = ElementTypeName(e.type);
  switch (e.type) {
    case ElementType::Path:
      Path(e);
      return;
    case ElementType::TextBegin:
      // The state comes before BT, since a change of CTM has to be written outside a text object.
      Sync(*e.state, kind);
      if (in_text_) Line("ET");  // a text object begun inside one ends it first
      Line("BT");
      in_text_ = true;
      // BT resets both text matrices to the identity, and Text decides from tm_ whether a Tm is
      // needed.
      tm_ = tlm_ = Matrix{};
      return;
    case ElementType::TextEnd:
      if (!in_text_) throw Failure{"a text end outside a text object"};
      Sync(*e.state, kind);
      Line("ET");
      in_text_ = false;
      return;
    case ElementType::Text:
    case ElementType::TextNewLine:
      Text(e);
      return;
    case ElementType::Image:
    case ElementType::Form: {
      Sync(*e.state, kind);
      std::string line;
      // Images and forms share the XObject category and the Do operator. Only the prefix of a
      // newly made name differs.
      AppendWrittenName(line, ResourceName("XObject", e.type == ElementType::Image ? "Im" : "Fm", e.object));
      Line(line + " Do");
      return;
    }
    case ElementType::Shading: {
      Sync(*e.state, kind);
      std::string line;
      AppendWrittenName(line, ResourceName("Shading", "Sh", e.object));
      Line(line + " sh");
      return;
    }
    case ElementType::InlineImage:
      Sync(*e.state, kind);
      InlineImage(e);
      return;
    case ElementType::GroupBegin:
      // Syncing before q puts the changes outside the group, so the state saved is the one that Q
      // will bring back.
      Sync(*e.state, kind);
      Line("q");
      saved_.push_back(state_);
      open_.push_back('q');
      return;
    case ElementType::GroupEnd: {
      // The innermost group is searched for past any marked content begun after it, so groups and
      // marked content may overlap. With open_ as "qm" a group end takes the q and leaves the m
      // for its own end, or for End.
      auto group = std::find(open_.rbegin(), open_.rend(), 'q');
      if (group == open_.rend()) throw Failure{"a group end with no group open"};
      // A reverse iterator's base is one past its element, so the next one's base is the element
      // itself.
      open_.erase(std::next(group).base());
      Line("Q");
      // Q brings back the state before the group, so there is no Sync: changes written just before
      // it would be lost at once.
      state_ = std::move(saved_.back());
      saved_.pop_back();
      return;
    }
    case ElementType::MarkedContentBegin:
      Sync(*e.state, kind);
      MarkedBegin(e, false);
      open_.push_back('m');
      return;
    case ElementType::MarkedContentEnd: {
      auto marked = std::find(open_.rbegin(), open_.rend(), 'm');
      if (marked == open_.rend()) throw Failure{"a marked-content end with no marked content open"};
      open_.erase(std::next(marked).base());
      Sync(*e.state, kind);
      Line("EMC");
      return;
    }
    case ElementType::MarkedContentPoint:
      Sync(*e.state, kind);
      // A point has no end, so nothing is pushed on open_.
      MarkedBegin(e, true);
      return;
    default:
      throw Failure{"a null element has nothing to write"};
  }
}

void ContentWriter::Path(Element& e) {
  std::size_t need = 0;
  for (std::uint8_t op : e.ops) need += NumbersOf(op);
  // Checked before anything is written, so the loop below can read its numbers without further
  // bounds tests: the same counts that were summed move its cursor.
  if (need != e.pts.size())
    throw Failure{"the path element's " + std::to_string(e.pts.size()) + " numbers do not fit its operators, which take " +
                  std::to_string(need)};
  if (e.ops.empty()) return;  // nothing to draw
  Sync(*e.state, "path");
  std::string out;
  std::size_t at = 0;
  // The current point and the start of the subpath. The current point is needed for quadratic
  // segments, whose cubic form depends on where they start; closepath returns it to the start.
  double cx = 0, cy = 0, sx = 0, sy = 0;
  for (std::uint8_t op : e.ops) {
    const double* p = e.pts.data() + at;
    switch (op) {
      case 1:
        Number(out, p[0], "path"), Number(out, p[1], "path");
        out += "m\n";
        cx = sx = p[0], cy = sy = p[1];
        break;
      case 2:
        Number(out, p[0], "path"), Number(out, p[1], "path");
        out += "l\n";
        cx = p[0], cy = p[1];
        break;
      case 3:
        for (int i = 0; i < 6; ++i) Number(out, p[i], "path");
        out += "c\n";
        cx = p[4], cy = p[5];
        break;
      case 4: {
        // A quadratic segment as the cubic that draws exactly it.
        const double c1x = cx + 2.0 / 3.0 * (p[0] - cx), c1y = cy + 2.0 / 3.0 * (p[1] - cy);
        const double c2x = p[2] + 2.0 / 3.0 * (p[0] - p[2]), c2y = p[3] + 2.0 / 3.0 * (p[1] - p[3]);
        for (double v : {c1x, c1y, c2x, c2y, p[2], p[3]}) Number(out, v, "path");
        out += "c\n";
        cx = p[2], cy = p[3];
        break;
      }
      case 5:
        for (int i = 0; i < 4; ++i) Number(out, p[i], "path");
        out += "re\n";
        // A rectangle is a closed subpath of its own, which leaves the current point at its
        // corner.
        cx = sx = p[0], cy = sy = p[1];
        break;
      case 6:
        out += "h\n";
        cx = sx, cy = sy;
        break;
      default: break;
    }
    at += NumbersOf(op);
  }
  // W belongs between the path and its painting operator, and the clip takes effect after the
  // painting. A path that only clips ends as "W n".
  if (e.clip) out += e.clip_winding ? "W " : "W* ";
  if (e.stroke && e.fill) out += e.winding_fill ? "B" : "B*";
  else if (e.fill) out += e.winding_fill ? "f" : "f*";
  else if (e.stroke) out += "S";
  else out += "n";
  Line(out);
}

void ContentWriter::Text(Element& e) {
  const char* kind = ElementTypeName(e.type);
  // Refused before Sync, so a misplaced run adds no state operators either.
  if (!in_text_) throw Failure{std::string(e.type == ElementType::Text ? "a text run" : "a new line") + " outside a text object"};
  Sync(*e.state, kind);
  if (e.type == ElementType::TextNewLine) {
    std::string out;
    Number(out, e.line_dx, kind), Number(out, e.line_dy, kind);
    Line(out + "Td");
    // Td moves from the start of the current line, not from the end of the text shown, hence tlm_
    // and not tm_. With a line matrix scaled by 2 at (100,700), a move of (0,-14) gives (100,672).
    tlm_ = Matrix{1, 0, 0, 1, e.line_dx, e.line_dy}.Times(tlm_);
    tm_ = tlm_;
    return;
  }
  // A run without a text matrix (a built one) stands where the text before it ends.
  if (e.has_text_matrix && !Near(e.text_matrix, tm_)) {
    std::string out;
    for (double v : {e.text_matrix.a, e.text_matrix.b, e.text_matrix.c, e.text_matrix.d, e.text_matrix.h,
                     e.text_matrix.v})
      Number(out, v, kind);
    Line(out + "Tm");
    // Tm sets the line matrix too, so a following Td starts from here.
    tm_ = tlm_ = e.text_matrix;
  }
  std::string out;
  // Tj has no place for an adjustment, so it goes as a number ahead of the string in a TJ array.
  if (e.pos_adjustment != 0) {
    out += '[';
    Number(out, e.pos_adjustment, kind);
    AppendString(out, e.text, false);
    out += "] TJ";
  } else {
    AppendString(out, e.text, false);
    out += " Tj";
  }
  Line(out);
  // Follows the advance of the text just shown, so a run that starts where this one ended needs no
  // Tm. Only tm_ moves, as showing text leaves the line start alone.
  const RunLayout run = Layout(*e.state, e.text, e.pos_adjustment, false);
  tm_ = Matrix{1, 0, 0, 1, run.end_x, run.end_y}.Times(tm_);
}

void ContentWriter::InlineImage(Element& e) {
  const Operand& dict = e.inline_image->dict;
  std::string out = "BI\n";
  Node* resources = NodeOfToken(e.inline_image->resources);
  for (std::size_t i = 0; i + 1 < dict.items.size(); i += 2) {
    const std::string& key = dict.items[i].bytes;
    const Operand& value = dict.items[i + 1];
    AppendWrittenName(out, key);
    out += ' ';
    // A colour space named by the content's resources is named again in the target's.
    if ((key == "CS" || key == "ColorSpace") && value.type == Operand::Type::Name && !IsDeviceSpaceName(value.bytes)) {
      if (Node* space = Entry(Entry(resources, "ColorSpace"), value.bytes)) {
        AppendWrittenName(out, ResourceName("ColorSpace", "CS", token::From(Publish(*space))));
        out += '\n';
        continue;
      }
    }
    AppendOperand(out, value);
    out += '\n';
  }
  // A single space separates ID from the data, which is copied as it is; any more would be taken
  // as part of the image.
  out += "ID ";
  out += e.inline_image->data;
  out += "\nEI";
  Line(out);
}

// Writes the opening of a marked sequence, or a point. Properties held inline are written in
// place; those that are an object go through the Properties resources. Both use BDC or DP, while a
// bare tag uses BMC or MP.
void ContentWriter::MarkedBegin(Element& e, bool point) {
  const MarkedFrame& frame = *e.marked;
  std::string out;
  AppendWrittenName(out, frame.tag);
  if (frame.properties) {
    out += ' ';
    AppendOperand(out, *frame.properties);
    out += point ? " DP" : " BDC";
  } else if (frame.property_object) {
    out += ' ';
    AppendWrittenName(out, ResourceName("Properties", "MC", frame.property_object));
    out += point ? " DP" : " BDC";
  } else {
    out += point ? " MP" : " BMC";
  }
  Line(out);
}

// ---- The state -------------------------------------------------------------

void ContentWriter::SyncCtm(const Matrix& to, const char* what) {
  const Matrix& now = state_.ctm;
  if (Near(to, now)) return;
  const double det = now.a * now.d - now.b * now.c;
  // A singular matrix has no inverse, so no cm can lead away from it; only a Q written earlier
  // could have.
  if (det == 0 || !std::isfinite(det))
    throw Failure{"the CTM of " + Article(what) + " element cannot be reached from the singular CTM written before it"};
  const Matrix inverse{now.d / det, -now.b / det, -now.c / det, now.a / det, (now.c * now.v - now.d * now.h) / det,
                       (now.b * now.h - now.a * now.v) / det};
  const Matrix m = to.Times(inverse);
  std::string out;
  for (double v : {m.a, m.b, m.c, m.d, m.h, m.v}) Number(out, v, what);
  Line(out + "cm");
  // The product is kept, not the matrix asked for, so state_ holds what a reader computes from the
  // numbers, rounding included.
  state_.ctm = m.Times(state_.ctm);
}

// Gathers the attributes that can only be set through an ExtGState, and writes one gs for those
// that differ. With soft_mask_only the mask alone is handled, which Sync uses when the mask needs
// another CTM than the element.
void ContentWriter::SyncExtGState(const GraphicsState& to, bool soft_mask_only, const char* what) {
  GraphicsState& s = state_;
  GsEntries entries;
  auto object = [](std::uint64_t token) {
    GsValue v;
    if (token) {
      v.kind = GsValue::Kind::Object;
      v.object = token;
    } else {
      // No object means the device's own function or halftone, which these entries spell as the
      // name Default. The soft mask uses None instead and so has its own branch below.
      v.kind = GsValue::Kind::Name;
      v.name = "Default";
    }
    return v;
  };
  auto number = [&](double value) {
    if (!std::isfinite(value))
      throw Failure{std::string("a number of the state of the ") + what + " element, " + Shown(value) + ", is not finite"};
    GsValue v;
    v.number = value;
    return v;
  };
  auto flag = [](bool value) {
    GsValue v;
    v.kind = GsValue::Kind::Flag;
    v.flag = value;
    return v;
  };
  auto differs = [&](int attribute) { return GraphicsState::Differs(s, to, attribute); };
  if (differs(kSoftMask)) {
    if (to.soft_mask) {
      entries.emplace_back("SMask", object(to.soft_mask));
    } else {
      GsValue none;
      none.kind = GsValue::Kind::Name;
      none.name = "None";
      entries.emplace_back("SMask", none);
    }
    // The mask takes the CTM written, which is the element's mask CTM but
    // for the last bits of a product.
    s.soft_mask = to.soft_mask;
    s.soft_mask_ctm = to.soft_mask ? to.soft_mask_ctm : Matrix{};
  }
  if (!soft_mask_only) {
    if (differs(kBlendMode)) {
      GsValue v;
      v.kind = GsValue::Kind::Name;
      v.name = kBlendModes[std::clamp(to.blend_mode, 0, 16)];
      entries.emplace_back("BM", v);
      s.blend_mode = to.blend_mode;
    }
    if (differs(kOpacityStroke)) entries.emplace_back("CA", number(to.stroke_opacity)), s.stroke_opacity = to.stroke_opacity;
    if (differs(kOpacityFill)) entries.emplace_back("ca", number(to.fill_opacity)), s.fill_opacity = to.fill_opacity;
    if (differs(kAlphaIsShape)) entries.emplace_back("AIS", flag(to.alpha_is_shape)), s.alpha_is_shape = to.alpha_is_shape;
    if (differs(kSmoothness)) entries.emplace_back("SM", number(to.smoothness)), s.smoothness = to.smoothness;
    if (differs(kAutoStrokeAdjust))
      entries.emplace_back("SA", flag(to.auto_stroke_adjust)), s.auto_stroke_adjust = to.auto_stroke_adjust;
    // OP alone would set the fill overprint too: the two go together.
    if (differs(kStrokeOverprint) || differs(kFillOverprint)) {
      entries.emplace_back("OP", flag(to.stroke_overprint));
      entries.emplace_back("op", flag(to.fill_overprint));
      s.stroke_overprint = to.stroke_overprint, s.fill_overprint = to.fill_overprint;
    }
    if (differs(kOverprintMode)) {
      GsValue v = number(to.overprint_mode);
      entries.emplace_back("OPM", v);
      s.overprint_mode = to.overprint_mode;
    }
    if (differs(kTransferFunct)) entries.emplace_back("TR2", object(to.transfer)), s.transfer = to.transfer;
    if (differs(kBGFunct)) entries.emplace_back("BG2", object(to.black_generation)), s.black_generation = to.black_generation;
    if (differs(kUCRFunct))
      entries.emplace_back("UCR2", object(to.undercolor_removal)), s.undercolor_removal = to.undercolor_removal;
    if (differs(kHalftone)) entries.emplace_back("HT", object(to.halftone)), s.halftone = to.halftone;
    if (differs(kTextKnockout)) entries.emplace_back("TK", flag(to.knockout)), s.knockout = to.knockout;
  }
  if (entries.empty()) return;
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // One ExtGState per distinct set of entries.
  std::string text;
  // The set is spelled as text to serve as the lookup key, for example "AIS=true;BM=/Multiply;".
  // Objects appear by their handle, so two sets are the same only if they use the same objects.
  // Going back and forth between two blend modes thus ends up with two dictionaries, however often
  // it happens.
  for (const auto& [key, v] : entries) {
    text += key + '=';
    switch (v.kind) {
      case GsValue::Kind::Number: AppendNumber(text, v.number, false); break;
      case GsValue::Kind::Flag: text += v.flag ? "true" : "false"; break;
      case GsValue::Kind::Name: text += '/' + v.name; break;
      case GsValue::Kind::Object: text += '@' + std::to_string(v.object); break;
    }
    text += ';';
  }
  std::string name;
  if (auto found = gs_names_.find(text); found != gs_names_.end()) {
    name = found->second;
  } else {
    for (const auto& [key, v] : entries)
      if (v.kind == GsValue::Kind::Object) TargetNode(v.object);  // imported now, gone objects refused now
    name = LowestFree("ExtGState", "GS");
    // The set is moved only now, after its objects were checked and its name was chosen. The
    // pending entry finds it by index, so sets may be appended but not removed or reordered before
    // Flush.
    gs_sets_.push_back(std::move(entries));
    pending_.push_back({"ExtGState", name, 0, static_cast<int>(gs_sets_.size() - 1)});
    gs_names_.emplace(text, name);
  }
  std::string out;
  AppendWrittenName(out, name);
  Line(out + " gs");
}

// Brings the stroke or fill colour to the one wanted. Uppercase operators stroke and lowercase
// ones fill; the rest of the path is shared.
void ContentWriter::SyncColour(const Colour& to, bool stroke, const char* what) {
  Colour& now = stroke ? state_.stroke : state_.fill;
  const bool same_space = SameSpace(*to.space, *now.space);
  if (same_space && to.components == now.components && to.pattern == now.pattern) return;
  const color::Space& space = *to.space;
  const color::Family family = space.family;
  const bool device = family == color::Family::DeviceGray || family == color::Family::DeviceRGB ||
                      family == color::Family::DeviceCMYK;
  std::string out;
  if (device) {
    // The device spaces' own operators set the space and the colour at once.
    std::vector<double> c = to.components;
    // The operator takes a fixed count of numbers, so missing ones become 0 and extra ones are
    // dropped: an RGB colour with the one component 1 is written as "1 0 0 rg".
    c.resize(static_cast<std::size_t>(space.components), 0.0);
    for (double v : c) Number(out, v, what);
    static const char* const kOperators[2][3] = {{"g", "rg", "k"}, {"G", "RG", "K"}};
    out += kOperators[stroke ? 1 : 0][family == color::Family::DeviceGray ? 0 : family == color::Family::DeviceRGB ? 1 : 2];
    Line(out);
    now.space = to.space;
    now.components = c;
    now.pattern = 0;
    return;
  }
  if (!same_space) {
    Line(SpaceName(space) + (stroke ? " CS" : " cs"));
    now.space = to.space;
    // Choosing a space resets the colour to that space's initial one. Tracking this lets the
    // comparison below leave out the scn when the initial colour is the one wanted.
    now.components = color::InitialColor(space);
    now.pattern = 0;
  }
  if (to.components == now.components && to.pattern == now.pattern) return;
  if (family == color::Family::Pattern && !to.pattern) return;  // no pattern to name: the initial colour stays
  // Components come before the pattern name. They are present for a pattern that takes its colour
  // from the underlying space, as in "0.5 /P0 scn".
  for (double v : to.components) Number(out, v, what);
  if (to.pattern) {
    AppendWrittenName(out, ResourceName("Pattern", "P", to.pattern));
    out += ' ';
  }
  Line(out + (stroke ? "SCN" : "scn"));
  now.components = to.components;
  now.pattern = to.pattern;
}

// Writes the operators that take the tracked state to an element's, attribute by attribute. An
// attribute is recorded in state_ with its operator, so the next element with the same state
// writes nothing. Body calls this before the element's own operator, which then sees the full
// state.
void ContentWriter::Sync(const GraphicsState& to, const char* what) {
  GraphicsState& s = state_;
  // A soft mask takes the CTM in force at its gs: when that is not the
  // element's, that CTM and the mask come first.
  if (GraphicsState::Differs(s, to, kSoftMask) && to.soft_mask && !Near(to.soft_mask_ctm, to.ctm)) {
    SyncCtm(to.soft_mask_ctm, what);
    SyncExtGState(to, true, what);
  }
  // If the mask was set above, the CTM moves on from the mask's to the element's here, and the gs
  // after it finds the mask equal and leaves it out. A mask under the element's own CTM shares
  // that one gs with the other entries.
  SyncCtm(to.ctm, what);
  SyncExtGState(to, false, what);
  std::string out;
  auto op = [&](double value, const char* name) {
    out.clear();
    Number(out, value, what);
    Line(out + name);
  };
  if (s.rendering_intent != to.rendering_intent) {
    out.clear();
    AppendWrittenName(out, kIntents[std::clamp(to.rendering_intent, 0, 3)]);
    Line(out + " ri");
    s.rendering_intent = to.rendering_intent;
  }
  if (s.line_width != to.line_width) op(to.line_width, "w"), s.line_width = to.line_width;
  if (s.line_cap != to.line_cap) op(to.line_cap, "J"), s.line_cap = to.line_cap;
  if (s.line_join != to.line_join) op(to.line_join, "j"), s.line_join = to.line_join;
  if (s.miter_limit != to.miter_limit) op(to.miter_limit, "M"), s.miter_limit = to.miter_limit;
  if (s.dashes != to.dashes || s.phase != to.phase) {
    out = "[";
    for (double d : to.dashes) Number(out, d, what);
    // Number leaves a space after each dash; the last is removed, so the result reads "[3 2] 0 d".
    // With no dashes the array is empty, which means a solid line.
    if (out.back() == ' ') out.pop_back();
    out += "] ";
    Number(out, to.phase, what);
    Line(out + "d");
    s.dashes = to.dashes, s.phase = to.phase;
  }
  if (s.flatness != to.flatness) op(to.flatness, "i"), s.flatness = to.flatness;
  SyncColour(to.stroke, true, what);
  SyncColour(to.fill, false, what);
  if (s.char_spacing != to.char_spacing) op(to.char_spacing, "Tc"), s.char_spacing = to.char_spacing;
  if (s.word_spacing != to.word_spacing) op(to.word_spacing, "Tw"), s.word_spacing = to.word_spacing;
  if (s.horizontal_scale != to.horizontal_scale) op(to.horizontal_scale, "Tz"), s.horizontal_scale = to.horizontal_scale;
  if (s.leading != to.leading) op(to.leading, "TL"), s.leading = to.leading;
  // Tf sets font and size together, so a change of either writes both. Without a font object there
  // is nothing to name, and the font in force stays.
  if ((s.font_object != to.font_object || s.font_size != to.font_size) && to.font_object) {
    out.clear();
    AppendWrittenName(out, ResourceName("Font", "F", to.font_object));
    out += ' ';
    Number(out, to.font_size, what);
    Line(out + "Tf");
    s.font_object = to.font_object, s.font = to.font, s.font_size = to.font_size;
  }
  if (s.render_mode != to.render_mode) op(to.render_mode, "Tr"), s.render_mode = to.render_mode;
  if (s.text_rise != to.text_rise) op(to.text_rise, "Ts"), s.text_rise = to.text_rise;
}

}  // namespace qvx::content
