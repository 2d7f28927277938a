// The PDF/A conversion of this core (Pdfa.h): what can be changed without
// changing how the pages look (an sRGB output intent describes DeviceGray
// and DeviceRGB as viewers show them).
#include <unordered_set>

#include "Call.h"
#include "DocViews.h"
#include "Filters.h"
#include "Forms.h"
#include "Pages.h"
#include "Pdfa.h"
#include "Security.h"

namespace qvx::pdfa {
namespace {

using forms::Entry;
using forms::IsName;

// Judges one action by its own /S alone. An action chained in its /Next is not looked at here, as
// the walk in RemoveActions comes to it separately. An array or a dictionary without a name in /S
// gives false, so callers test the items of a /Next array one by one.
bool Forbidden(Node& action) {
  if (action.type != NodeType::Dict) return false;
  Node* kind = Entry(action, "S");
  if (!kind || kind->type != NodeType::Name) return false;
  for (const char* name : {"Launch", "Sound", "Movie", "ResetForm", "ImportData", "JavaScript"})
    if (kind->bytes == name) return true;
  return false;
}

// The trailer's /Encrypt goes, and the document is saved without security.
void RemoveEncryption(Document& doc) {
  // Comes before the early return, so the key goes even when the document holds no security state.
  EraseEntry(doc.Trailer(), "Encrypt");
  if (!doc.security) return;
  const std::uint64_t handler = doc.security->handler;
  doc.security->handler = 0;
  // Flagged only when there was something to drop: security read from the file or a handler set on
  // the document.
  if (doc.security->file.present || handler) doc.security->changed = true;
  if (doc.security->file.present && doc.security->file.dict) doc.FreeEntry(doc.security->file.dict);
  doc.modified = true;
  // The document's copy of the handle was zeroed above, so it no longer names the handler when
  // this reference is given up.
  if (handler) Registry::Instance().Release(handler, Kind::SecurityHandler);
}

// Keeps an /ID that is an array of exactly two strings, and replaces anything else: a missing one,
// one string, or a pair with a number in it.
void MakeID(Document& doc) {
  Node& trailer = doc.Trailer();
  Node* id = Entry(trailer, "ID");
  bool ok = id && id->type == NodeType::Array && id->items.size() == 2;
  if (ok)
    for (auto& item : id->items) ok = ok && Visible(*item).type == NodeType::String;
  if (ok) return;
  // One draw serves both strings, so a new identifier starts with two equal halves.
  const std::string bytes = RandomBytes(16);
  auto array = NewNode(doc, NodeType::Array);
  for (int i = 0; i < 2; ++i) {
    auto part = NewBytes(doc, NodeType::String, bytes);
    // The part goes straight into the items, so its parent link is set by hand.
    part->parent = array.get();
    array->items.push_back(std::move(part));
  }
  PutEntry(trailer, "ID", std::move(array));
}

// The dictionaries whose /AA goes whole: the catalog, the pages, the form
// fields and the widgets.
std::unordered_set<Node*> AdditionalActionHolders(Document& doc) {
  // These are plain pointers, good only while no node is freed. RemoveActions uses them in its
  // reading walk, before its first change.
  std::unordered_set<Node*> holders;
  Node* catalog = CatalogOf(doc);
  if (!catalog) return holders;
  holders.insert(catalog);
  // A page tree that fails part way keeps the pages found so far, and the form fields are still
  // collected below.
  try {
    PageTree& tree = PageTree::Of(doc);
    for (std::size_t i = 0; i < tree.Count(); ++i) {
      Node& page = tree.PageAt(i);
      holders.insert(&page);
      if (Node* annots = Entry(page, "Annots"); annots && annots->type == NodeType::Array)
        for (auto& item : annots->items)
          if (Node& annot = Visible(*item); IsName(Entry(annot, "Subtype"), "Widget")) holders.insert(&annot);
    }
  } catch (const Failure&) {
  }
  if (Node* form = DictEntry(*catalog, "AcroForm"))
    if (Node* fields = Entry(*form, "Fields"); fields && fields->type == NodeType::Array) {
      std::vector<Node*> stack;
      for (auto& item : fields->items) stack.push_back(&Visible(*item));
      while (!stack.empty()) {
        Node& field = *stack.back();
        stack.pop_back();
        // The insert is also the visited test: a field whose /Kids leads back to itself is not
        // opened twice, so the loop ends.
        if (field.type != NodeType::Dict || !holders.insert(&field).second) continue;
        if (Node* kids = Entry(field, "Kids"); kids && kids->type == NodeType::Array)
          for (auto& item : kids->items) stack.push_back(&Visible(*item));
      }
    }
  return holders;
}

// Takes the forbidden actions out of where actions are kept, and /AA out of
// the dictionaries that must not have one. The walk only reads; the changes
// come after it, each finding its dictionary or array again by its handle
// (so one that an earlier change freed is passed by).
void RemoveActions(Document& doc) {
  const std::unordered_set<Node*> holders = AdditionalActionHolders(doc);
  struct Erase {
    QVX_Obj dict;
    std::string key;
  };
  struct Drop {
    QVX_Obj array;
    QVX_Obj item;
  };
  std::vector<Erase> erase;
  std::vector<Drop> drop;
  // Object 0 heads the free list in a PDF and holds nothing, so the count starts at 1. Each number
  // has its own try, so an object that fails to load costs only itself.
  for (std::uint32_t n = 1; n < doc.TableSize(); ++n) {
    try {
      doc.EnsureLoaded(n);
      TableEntry* entry = doc.EntryOf(n);
      if (!entry || entry->free || !entry->object) continue;
      std::vector<Node*> stack{entry->object.get()};
      while (!stack.empty()) {
        Node& node = *stack.back();
        stack.pop_back();
        if (node.type == NodeType::Array) {
          // Children are pushed as stored, without Visible, so the walk stays inside one numbered
          // object. What a reference points to is met under its own number, and reference cycles
          // cannot trap the walk.
          for (auto& item : node.items) stack.push_back(item.get());
          continue;
        }
        if (!node.HasEntries()) continue;
        for (const char* key : {"A", "OpenAction"})
          if (Node* action = Entry(node, key); action && Forbidden(*action)) erase.push_back({Publish(node), key});
        if (Node* next = Entry(node, "Next")) {
          if (next->type == NodeType::Array) {
            // Forbidden tests what the item refers to, but the handle is of the item as stored in
            // the array, because the drop loop below compares against the stored pointers.
            for (auto& item : next->items)
              if (Forbidden(Visible(*item))) drop.push_back({Publish(*next), Publish(*item)});
          } else if (Forbidden(*next)) {
            erase.push_back({Publish(node), "Next"});
          }
        }
        if (Entry(node, "AA")) {
          // A holder loses /AA whatever is in it. Elsewhere only the triggers with forbidden
          // actions go: a link annotation with JavaScript under E and GoTo under X keeps X.
          if (holders.count(&node)) {
            erase.push_back({Publish(node), "AA"});
          } else if (Node* additional = DictEntry(node, "AA")) {
            for (auto& [trigger, value] : additional->entries)
              if (Forbidden(Visible(*value.value))) erase.push_back({Publish(*additional), trigger});
          }
        }
        for (auto& [key, value] : node.entries) stack.push_back(value.value.get());
      }
    } catch (const Failure&) {
    }
  }
  // The JavaScript name tree goes whole, without looking at its entries.
  if (Node* catalog = CatalogOf(doc))
    if (Node* names = DictEntry(*catalog, "Names"); names && Entry(*names, "JavaScript"))
      erase.push_back({Publish(*names), "JavaScript"});
  for (const Drop& d : drop) {
    try {
      Node& array = NodeOf(d.array);
      const Node& item = NodeOf(d.item);
      // The item is searched for by pointer because earlier drops shift the positions: with a, b
      // and c in the array, dropping a moves b from 1 to 0, so an index kept from the walk would
      // hit c.
      for (std::size_t i = 0; i < array.items.size(); ++i) {
        if (array.items[i].get() != &item) continue;
        Touch(array);
        // Held until the array is closed up, so the node is destroyed only after the erase.
        std::unique_ptr<Node> gone = std::move(array.items[i]);
        array.items.erase(array.items.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    } catch (const Failure&) {
    }
  }
  for (const Erase& e : erase) {
    try {
      EraseEntry(NodeOf(e.dict), e.key);
    } catch (const Failure&) {
    }
  }
}

// One LZW filter anywhere in the chain is enough: ASCII85Decode followed by LZWDecode gives true.
bool IsLZW(Node& stream) {
  Node* filter = Entry(stream, "Filter");
  auto lzw = [](Node& name) { return IsName(&name, "LZWDecode") || IsName(&name, "LZW"); };
  if (!filter) return false;
  if (filter->type == NodeType::Array) {
    for (auto& item : filter->items)
      if (lzw(Visible(*item))) return true;
    return false;
  }
  return lzw(*filter);
}

// LZW streams decoded and encoded again with Flate; one whose other filters
// this core cannot decode stays as it is.
void ReencodeLZW(Document& doc) {
  for (std::uint32_t n = 1; n < doc.TableSize(); ++n) {
    try {
      doc.EnsureLoaded(n);
      TableEntry* entry = doc.EntryOf(n);
      if (!entry || entry->free || !entry->object || entry->object->type != NodeType::Stream) continue;
      Node& stream = *entry->object;
      if (!IsLZW(stream)) continue;
      // The chain undoes every filter, not just LZW, so ASCII85Decode with LZWDecode ends up as
      // FlateDecode alone.
      auto chain = filters::DecoderChain(Entry(stream, "Filter"), Entry(stream, "DecodeParms"),
                                         filters::MemorySource(stream.bytes));
      std::string plain = filters::DataOf(*chain);
      filters::Encoded encoded =
          filters::EncodeThrough(filters::FlateEncode(nullptr, -1), filters::MemorySource(std::move(plain)));
      // Decoding and encoding are finished by now, so a failure in either leaves the stream as it
      // was. From here the bytes, /DecodeParms and /Filter must change together, since the old
      // parameters belong to the old filters.
      Touch(stream);
      stream.bytes = std::move(encoded.bytes);
      EraseEntry(stream, "DecodeParms");
      PutEntry(stream, "Filter", NewBytes(doc, NodeType::Name, "FlateDecode"));
    } catch (const Failure&) {
    }
  }
}

// New XMP from the information dictionary with the level's identification.
void WriteMetadata(Document& doc, Level level) {
  Node& catalog = RequiredCatalog(doc);
  Node& stream = doc.AddIndirect(NewNode(doc, NodeType::Stream));
  // The XMP is stored as plain bytes with no /Filter, so it can be read without decoding.
  stream.bytes = WriteXmp(level, InfoProperties(doc));
  PutEntry(stream, "Type", NewBytes(doc, NodeType::Name, "Metadata"));
  PutEntry(stream, "Subtype", NewBytes(doc, NodeType::Name, "XML"));
  PutEntry(catalog, "Metadata", forms::ReferenceTo(stream));
}

// A PDF/A output intent with lcms2's sRGB profile, where no output intent
// has a profile and content paints in DeviceGray or DeviceRGB but never in
// DeviceCMYK (which an RGB profile does not describe).
void AddOutputIntent(Document& doc, const ContentUse& content) {
  // The numbers are those ContentChecker notes: 0 gray, 1 RGB, 2 CMYK. A set of 0 and 1 goes on; 0
  // and 2 stops here, as does an empty set.
  if (content.device.empty() || content.device.count(2)) return;
  Node* catalog = CatalogOf(doc);
  if (!catalog) return;
  Node* intents = Entry(*catalog, "OutputIntents");
  if (intents && intents->type == NodeType::Array)
    for (auto& item : intents->items)
      if (Node& entry = Visible(*item); entry.type == NodeType::Dict && Entry(entry, "DestOutputProfile")) return;
  Node& profile = doc.AddIndirect(NewNode(doc, NodeType::Stream));
  filters::Encoded encoded =
      filters::EncodeThrough(filters::FlateEncode(nullptr, -1), filters::MemorySource(SrgbProfile()));
  profile.bytes = std::move(encoded.bytes);
  // Three components, to match the RGB profile.
  PutEntry(profile, "N", NewNumber(doc, 3, true));
  PutEntry(profile, "Filter", NewBytes(doc, NodeType::Name, "FlateDecode"));
  auto intent = NewNode(doc, NodeType::Dict);
  PutEntry(*intent, "Type", NewBytes(doc, NodeType::Name, "OutputIntent"));
  PutEntry(*intent, "S", NewBytes(doc, NodeType::Name, "GTS_PDFA1"));
  PutEntry(*intent, "OutputConditionIdentifier", NewBytes(doc, NodeType::String, "sRGB IEC61966-2.1"));
  PutEntry(*intent, "RegistryName", NewBytes(doc, NodeType::String, "http://www.color.org"));
  PutEntry(*intent, "Info", NewBytes(doc, NodeType::String, "sRGB IEC61966-2.1"));
  PutEntry(*intent, "DestOutputProfile", forms::ReferenceTo(profile));
  // A missing or non-array value is replaced, and the pointer moves to the array now in the
  // catalog. An existing array keeps its intents, with the new one added at the end.
  if (!intents || intents->type != NodeType::Array) intents = PutEntry(*catalog, "OutputIntents", NewNode(doc, NodeType::Array));
  InsertItem(*intents, intents->items.size(), std::move(intent));
}

}  // namespace

// Check runs once, before any change, and its results steer the later steps: the device spaces
// decide on the output intent, and the findings decide on the metadata.
void Convert(Document& doc, Level level) {
  ContentUse content;
  const Found before = Check(doc, level, content);
  RemoveEncryption(doc);
  MakeID(doc);
  RemoveActions(doc);
  ReencodeLZW(doc);
  AddOutputIntent(doc, content);
  // One rewrite answers all four findings, hence the break. With none of them found, or no
  // catalog, the metadata stays as it is.
  for (Code code : {kNoXMP, kXMPNotWellFormed, kInfoMismatch, kPDFAIdentification})
    if (before.count(code) && CatalogOf(doc)) {
      WriteMetadata(doc, level);
      break;
    }
}

}  // namespace qvx::pdfa
