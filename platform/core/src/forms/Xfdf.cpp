// XFDF: form data read into FDF documents with expat (a DOCTYPE, and with it
// every entity declaration, refused) and written from them by the core
// (QVX_forms.h states the rules).
#include <expat.h>

#include <cstdio>
#include <cstring>

#include "DocViews.h"
#include "FdfModel.h"
#include "FieldModel.h"
#include "Navigation.h"
#include "Strings.h"

namespace qvx::fields {
namespace {

// Turns XFDF text into an FDF document and back. ReadXfdf makes the document and XfdfReader fills
// it from expat's callbacks; WriteXfdf walks the field tree in order and escapes each text.
// MergeXfdfAnnotations reads a temporary document the same way and copies its annotations into a
// given one. While parsing, the reader keeps its place in the stacks path_ and open_ and its first
// refusal in error_, which becomes a Failure once the parser has been freed.
template <class T>
T& Out(T* result) {
  return Required(result, "null result pointer");
}

// ---- Reading ----

std::string LocalName(const XML_Char* name) {
  // The parser joins namespace and name with a bar, so "uri|field" gives "field"; a name in no
  // namespace has no bar. The namespace itself is not compared.
  const char* bar = std::strrchr(name, '|');
  return bar ? std::string(bar + 1) : std::string(name);
}

const XML_Char* Attribute(const XML_Char** attributes, const char* wanted) {
  // expat passes names and values in turn, ended by a null name, hence the step of 2.
  for (int i = 0; attributes[i]; i += 2)
    if (LocalName(attributes[i]) == wanted) return attributes[i + 1];
  return nullptr;
}

bool HexBytes(const char* hex, std::string& out) {
  out.clear();
  // The first digit of a pair while its second is awaited, or -1. White space is skipped even
  // between the two.
  int high = -1;
  for (const char* at = hex; *at; ++at) {
    const char c = *at;
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    else return false;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  // An odd last digit is completed with 0, as in a PDF hexadecimal string: "A1B" gives the bytes
  // A1 and B0.
  if (high >= 0) out.push_back(static_cast<char>(high * 16));
  return true;
}

// Reads one text into one document; the state is not reset for a second Read. path_ names every
// open element, while open_ has a record for each of them but the root. End pops both, so each way
// through Start that does not refuse must push a record.
class XfdfReader {
 public:
  explicit XfdfReader(Document& doc) : doc_(doc) {}

  // Reads the bytes (in `encoding`, or as the XML declares for null).
  void Read(const std::string& bytes, const char* encoding) {
    XML_Parser parser = XML_ParserCreateNS(encoding, '|');
    if (!parser) throw std::bad_alloc();
    // Kept so that Refuse can stop the parser from within a callback.
    parser_ = parser;
    // The handlers are plain C function pointers and capture nothing, so the reader reaches them
    // as user data.
    XML_SetUserData(parser, this);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // expat reports the start of a DOCTYPE ahead of the declarations in it, so the entity handler
    // below is a second line behind this one.
    XML_SetStartDoctypeDeclHandler(parser, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
      static_cast<XfdfReader*>(self)->Refuse("it holds a DOCTYPE, which XFDF read here may not");
    });
    XML_SetEntityDeclHandler(parser, [](void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                        const XML_Char*, const XML_Char*, const XML_Char*) {
      static_cast<XfdfReader*>(self)->Refuse("it declares an entity, which XFDF read here may not");
    });
    XML_SetElementHandler(
        parser, [](void* self, const XML_Char* name, const XML_Char** attributes) {
          static_cast<XfdfReader*>(self)->Start(LocalName(name), attributes);
        },
        [](void* self, const XML_Char* name) { static_cast<XfdfReader*>(self)->End(LocalName(name)); });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* data, int length) {
      auto* reader = static_cast<XfdfReader*>(self);
      // expat may deliver one run of text in several pieces, so they are joined here and used at
      // the end tag.
      if (reader->collecting_ && length > 0) reader->text_.append(data, static_cast<std::size_t>(length));
    });
    const XML_Status status =
        XML_Parse(parser, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF)), 1);
    std::string problem;
    if (status != XML_STATUS_OK) {
      // After XML_StopParser expat's own error says no more than that parsing was aborted, so the
      // recorded reason goes first.
      problem = !error_.empty() ? error_
                                : std::string("it is no well-formed XML: ") + XML_ErrorString(XML_GetErrorCode(parser)) +
                                      " at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                                      std::to_string(XML_GetCurrentColumnNumber(parser));
    } else if (bytes.size() > 0x7FFFFFFF) {
      problem = "it is larger than 2 GiB";
    } else if (!seen_root_) {
      problem = "its root element is no <xfdf>";
    }
    // The message is complete by now because its error code and position come from the parser; the
    // throw waits until after the free so that the parser is not leaked.
    XML_ParserFree(parser);
    parser_ = nullptr;
    if (!problem.empty()) throw Failure{"the XFDF cannot be read: " + problem};
  }

 private:
  struct Open {
    Node* field;  // null for an element that is no <field>
    // The texts of the <value> children, gathered until the field's end tag, where their number
    // decides the form of /V.
    std::vector<std::u16string> values;
  };

  void Refuse(std::string why) {
    // The first reason is kept. Even after a final stop expat may deliver a few more callbacks,
    // such as the end of an empty element, so Start and End return at once when error_ is set.
    if (error_.empty()) error_ = std::move(why);
    XML_StopParser(parser_, XML_FALSE);
  }

  // The kid of that partial name under a field (or at the top), made when
  // there is none.
  Node& FieldNamed(Node* parent, const std::u16string& name) {
    Node& list = parent ? ArrayPut(*parent, "Kids") : ArrayPut(RequiredFdfDict(doc_), "Fields");
    // An existing field is looked for first, so a name repeated under the same parent leads to one
    // dictionary and not to twins. The search goes through all the siblings.
    for (auto& item : list.items)
      if (Node& kid = Visible(*item); kid.type == NodeType::Dict && PartialName(kid) == name) return kid;
    auto made = NewNode(doc_, NodeType::Dict);
    PutEntry(*made, "T", TextString(doc_, name));
    return InsertItem(list, list.items.size(), std::move(made));
  }

  Node* CurrentField() {
    // Searched from the innermost element outwards, passing over elements that are no field.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
      if (it->field) return it->field;
    return nullptr;
  }

  void Start(const std::string& name, const XML_Char** attributes) {
    if (!error_.empty()) return;
    const std::string parent = path_.empty() ? std::string() : path_.back();
    path_.push_back(name);
    if (path_.size() == 1) {
      if (name != "xfdf") return Refuse("its root element is <" + name + ">, not <xfdf>");
      seen_root_ = true;
      return;
    }
    // This comes before the tests for fields and values, so an element inside an annotation cannot
    // change the form data, whatever its name.
    if (in_annot_) {
      // Inside an annotation: the text of the children that carry entries.
      open_.push_back({nullptr, {}});
      if (annot_ && (name == "contents" || name == "vertices" || name == "gesture" || name == "defaultappearance")) {
        collecting_ = true;
        text_.clear();
      }
      return;
    }
    if (parent == "annots") {
      XfdfAttributes pairs;
      for (int i = 0; attributes[i]; i += 2) pairs.emplace_back(LocalName(attributes[i]), attributes[i + 1]);
      annot_ = XfdfAnnotation(doc_, name, pairs);
      // Set even when XfdfAnnotation gave null, so that the children of such an element are passed
      // over as well.
      in_annot_ = true;
      // The depth with the annotation's own element included: 3 for xfdf, annots, text. End pops
      // first, so a child's end tag leaves 3 and the annotation's own leaves 2, which is below the
      // level and closes it.
      annot_level_ = path_.size();
      open_.push_back({nullptr, {}});
      return;
    }
    if (name == "field" && (parent == "fields" || parent == "field")) {
      const XML_Char* field_name = Attribute(attributes, "name");
      if (!field_name) return Refuse("a <field> has no name");
      // CurrentField is evaluated before the new record is pushed, so it gives the enclosing
      // field, or null at the top, where the field goes into /Fields. Nesting alone makes the
      // hierarchy; the name is taken whole.
      open_.push_back({&FieldNamed(CurrentField(), FromUtf8(field_name)), {}});
      return;
    }
    open_.push_back({nullptr, {}});
    if (name == "value" && parent == "field") {
      // Text is gathered only between such tags, so the indentation around other elements is
      // dropped.
      collecting_ = true;
      text_.clear();
    } else if (name == "f" && parent == "xfdf") {
      if (const XML_Char* href = Attribute(attributes, "href"))
        PutEntry(RequiredFdfDict(doc_), "F", TextString(doc_, FromUtf8(href)));
    } else if (name == "ids" && parent == "xfdf") {
      std::string original, modified;
      const XML_Char* a = Attribute(attributes, "original");
      const XML_Char* b = Attribute(attributes, "modified");
      // A missing attribute counts as an empty string, so /ID gets two strings either way.
      if (!HexBytes(a ? a : "", original) || !HexBytes(b ? b : "", modified))
        return Refuse("the <ids> are no hexadecimal");
      auto id = NewNode(doc_, NodeType::Array);
      InsertItem(*id, 0, NewBytes(doc_, NodeType::String, original));
      InsertItem(*id, 1, NewBytes(doc_, NodeType::String, modified));
      PutEntry(RequiredFdfDict(doc_), "ID", std::move(id));
    }
  }

  void End(const std::string& name) {
    if (!error_.empty()) return;
    path_.pop_back();
    // That was the root, which has no record in open_ to pop.
    if (path_.empty()) return;
    Open open = std::move(open_.back());
    open_.pop_back();
    if (in_annot_) {
      if (collecting_ && annot_) XfdfAnnotationText(doc_, *annot_, name, text_);
      collecting_ = false;
      if (path_.size() < annot_level_) in_annot_ = false, annot_ = nullptr;
      return;
    }
    if (name == "value" && collecting_) {
      collecting_ = false;
      // The record of <value> itself has just been popped, so the nearest field outwards is the
      // one that holds it.
      for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (it->field) {
          it->values.push_back(FromUtf8(text_));
          break;
        }
      return;
    }
    // A field without a <value>, such as one that merely groups others, leaves /V alone. An empty
    // <value> still counts as one value and stores an empty string.
    if (!open.field || open.values.empty()) return;
    if (open.values.size() == 1) {
      PutEntry(*open.field, "V", TextString(doc_, open.values.front()));
      return;
    }
    // Two or more values, as for a list with several choices, become an array in the order of the
    // text.
    auto array = NewNode(doc_, NodeType::Array);
    for (const std::u16string& value : open.values) InsertItem(*array, array->items.size(), TextString(doc_, value));
    PutEntry(*open.field, "V", std::move(array));
  }

  Document& doc_;
  XML_Parser parser_ = nullptr;
  std::vector<std::string> path_;
  std::vector<Open> open_;
  std::string text_;
  bool collecting_ = false;
  bool seen_root_ = false;
  // The annotation being read (null for an element naming none) and the
  // depth of its element.
  bool in_annot_ = false;
  Node* annot_ = nullptr;
  std::size_t annot_level_ = 0;
  std::string error_;
};

// ---- Writing ----

// Whether XML 1.0 can carry the character (Char production).
bool XmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Text escaped for element content (attribute: for a quoted attribute);
// Failure naming what(part) for a character XML cannot carry.
template <class What>
std::string Escaped(const std::u16string& units, bool attribute, const What& what, const char* part) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 10000 + (3D << 10) + 200, which is 1F600 (all
      // hexadecimal).
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // U+FFFE is outside XmlChar's ranges, so a lone surrogate takes the same way to the Failure
      // below as any other refused character.
      c = 0xFFFE;  // an unpaired surrogate: no character
    }
    if (!XmlChar(c)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      throw Failure{what(part) + " holds a character XML 1.0 cannot carry (" + code + "), so it cannot be written as XFDF"};
    }
    // Inside the switch, continue goes on to the next character, as the escape is already written,
    // while break goes on to the UTF-8 step below.
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': if (attribute) { out += "&quot;"; continue; } break;
      // An XML parser turns a raw carriage return into a line feed, so it is written as a
      // reference everywhere. Tabs and line feeds survive in content but would become spaces in an
      // attribute, so they are escaped only there.
      case '\r': out += "&#13;"; continue;
      case '\t': if (attribute) { out += "&#9;"; continue; } break;
      case '\n': if (attribute) { out += "&#10;"; continue; } break;
      default: break;
    }
    char16_t pair[2];
    std::size_t n = 1;
    if (c >= 0x10000) {
      pair[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      pair[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      n = 2;
    } else {
      pair[0] = static_cast<char16_t>(c);
    }
    out += ToUtf8(std::u16string_view(pair, n));
  }
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: as a negative char, A1 would index before the start of the digits.
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The texts of a value, one per <value>.
std::vector<std::u16string> ValueTexts(Node* value) {
  std::vector<std::u16string> texts;
  if (!value) return texts;
  if (value->type == NodeType::Array) {
    for (auto& item : value->items) {
      Node& element = Visible(*item);
      // Containers inside the array have no text and are left out, so there may be fewer texts
      // than items.
      if (element.type != NodeType::Array && element.type != NodeType::Dict && element.type != NodeType::Stream)
        texts.push_back(ValueText(&element));
    }
    return texts;
  }
  if (value->type == NodeType::Dict || value->type == NodeType::Stream) return texts;
  texts.push_back(ValueText(value));
  return texts;
}

std::string WriteXfdf(Document& doc) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" "
                    "xml:space=\"preserve\">\n";
  if (Node* fdf = FdfDict(doc)) {
    Node* file = Entry(*fdf, "F");
    // A file specification dictionary gives its /UF when that is a string, otherwise its /F; the
    // result may still be no string, so the type is tested again before writing.
    if (file && file->type == NodeType::Dict) {
      Node* unicode = Entry(*file, "UF");
      file = unicode && unicode->type == NodeType::String ? unicode : Entry(*file, "F");
    }
    if (file && file->type == NodeType::String)
      out += "<f href=\"" + Escaped(TextOfString(*file), true, [](const char* part) { return std::string(part); },
                                    "the file name") + "\"/>\n";
    Node* id = ArrayEntry(*fdf, "ID");
    // The identifiers are written only as a pair of strings; an array of any other shape is left
    // out.
    if (id && id->items.size() == 2) {
      Node& a = Visible(*id->items[0]);
      Node& b = Visible(*id->items[1]);
      if (a.type == NodeType::String && b.type == NodeType::String)
        out += "<ids original=\"" + Hex(a.bytes) + "\" modified=\"" + Hex(b.bytes) + "\"/>\n";
    }
  }
  Tree& tree = FdfTree(doc);
  out += "<fields>\n";
  // The entries whose end tag is still to be written, innermost last. A field's descendants follow
  // it in tree.entries, and `end` is the index just past them. With a (end 3), b (end 2) and c
  // (end 3), reaching index 2 closes b and keeps a open, so c is nested in a.
  std::vector<std::uint32_t> open;
  auto close_until = [&](std::uint32_t next) {
    while (!open.empty() && tree.entries[open.back()].end <= next) {
      out += "</field>\n";
      open.pop_back();
    }
  };
  for (std::uint32_t i = 0; i < tree.entries.size(); ++i) {
    close_until(i);
    const TreeEntry& entry = tree.entries[i];
    // The field's name only for a message: it costs its depth.
    auto what = [&](const char* part) { return std::string(part) + " of the FDF field \"" + ToUtf8(tree.FullName(i)) + "\""; };
    // Only the partial name is written; the enclosing <field> tags supply the rest of the full
    // name.
    out += "<field name=\"" + Escaped(PartialName(*entry.dict), true, what, "the name") + "\">\n";
    for (const std::u16string& text : ValueTexts(Entry(*entry.dict, "V")))
      out += "<value>" + Escaped(text, false, what, "the value") + "</value>\n";
    open.push_back(i);
  }
  // Passing the size as the next index closes whatever is still open; in the example above, c and
  // then a.
  close_until(static_cast<std::uint32_t>(tree.entries.size()));
  out += "</fields>\n";
  // XfdfAnnotations supplies its message text ready made, so the inner lambda ignores the part it
  // is given.
  out += XfdfAnnotations(doc, [](const std::u16string& text, bool attribute, const std::string& what) {
    return Escaped(text, attribute, [&](const char*) { return what; }, "");
  });
  return out + "</xfdf>\n";
}

// A new FDF document read from XFDF: the text is data when it starts with
// "<" after an optional byte-order mark and white space, a path otherwise.
QVX_FDFDoc ReadXfdf(const std::u16string& text, QVX_UString handle) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == 0xFEFF) ++at;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n')) ++at;
  const bool data = at < text.size() && text[at] == u'<';
  std::string bytes;
  const char* encoding = nullptr;
  if (data) {
    // The leading white space is cut off because an XML declaration has to stand at the very
    // start. The encoding is forced because the text is now UTF-8, whatever its declaration says;
    // a file is read by its own declaration instead.
    bytes = ToUtf8(std::u16string_view(text).substr(at));
    encoding = "UTF-8";
  } else {
    bytes = ReadFile(PathOf(handle));
  }
  QVX_FDFDoc made = NewFdfDocument();
  try {
    XfdfReader(FdfDocument(made)).Read(bytes, encoding);
  } catch (...) {
    // The new document is held by the registry and not by this function's scope, so a failed read
    // has to release it before the Failure goes on.
    Registry::Instance().Release(token::From(made), Kind::FDFDoc);
    throw;
  }
  // The fields were filled in through ordinary edits; a document just read starts out as
  // unmodified.
  FdfDocument(made).modified = false;
  return made;
}

}  // namespace

void MergeXfdfAnnotations(Document& fdf, const std::u16string& command, QVX_UString command_handle,
                          const std::u16string& user) {
  QVX_FDFDoc read = ReadXfdf(command, command_handle);
  // Releases the temporary document on every way out, including a Failure in the middle of the
  // loop. What is kept from it has to be copied before then.
  struct Release {
    QVX_FDFDoc doc;
    ~Release() { Registry::Instance().Release(token::From(doc), Kind::FDFDoc); }
  } release{read};
  Document& source = FdfDocument(read);
  Node* source_dict = FdfDict(source);
  Node* incoming = source_dict ? ArrayEntry(*source_dict, "Annots") : nullptr;
  // Without an /Annots array the target stays untouched, its modified flag included.
  if (!incoming) return;
  Node& list = ArrayPut(RequiredFdfDict(fdf), "Annots");
  for (auto& item : incoming->items) {
    Node& annot = Visible(*item);
    Node& copy = fdf.AddIndirect(NewNode(fdf, NodeType::Dict));
    // Nodes belong to the store of their own document, so the values are copied into fdf one by
    // one and not moved.
    for (auto& [key, entry] : annot.entries) PutEntry(copy, key, CopyInto(fdf, *entry.value));
    Node* nm = Entry(copy, "NM");
    bool placed = false;
    // Annotations are matched by /NM; one without a string there replaces nothing and is appended.
    if (nm && nm->type == NodeType::String)
      for (auto& old_item : list.items) {
        Node& old = Visible(*old_item);
        Node* old_nm = old.type == NodeType::Dict ? Entry(old, "NM") : nullptr;
        if (!old_nm || old_nm->type != NodeType::String || old_nm->bytes != nm->bytes) continue;
        Node* author = Entry(old, "T");
        // With an empty user any match is replaced. Otherwise its /T must equal the user: for user
        // A, an annotation whose /T is B stays and the incoming one is not listed.
        if (user.empty() || (author && author->type == NodeType::String && TextOfString(*author) == user)) {
          Touch(list);
          // The reference is exchanged in its slot, so the annotation keeps its place in the
          // order; Touch and the parent pointer are seen to by hand.
          old_item = nav::ReferenceTo(copy);
          old_item->parent = &list;
        }
        placed = true;  // replaced, or kept as another's
        break;
      }
    // Appended after the search loop, since growing the list inside it would invalidate its
    // iterators. A later incoming annotation with the same /NM then finds this one.
    if (!placed) Append(list, copy);
  }
  fdf.modified = true;
}

}  // namespace qvx::fields

using namespace qvx;
using namespace qvx::fields;

extern "C" {

QVX_exception_ QVX_FDFDocCreateFromXFDF(QVX_UString file_name_or_xfdf, QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    // The one argument is passed both as text and as a handle, because ReadXfdf decides from the
    // text whether it is data and needs the handle to get a path.
    out = ReadXfdf(StringUnits(file_name_or_xfdf), file_name_or_xfdf);
  });
}

QVX_exception_ QVX_FDFDocSaveAsXFDF(QVX_FDFDoc doc, QVX_UString path) {
  return Call(__func__, {}, [&] {
    Document& d = FdfDocument(doc);
    const std::string name = PathOf(path);
    // The whole text is built before the write begins, so a character that XFDF cannot carry fails
    // the call before the file is touched.
    WriteFileSafely(name, WriteXfdf(d));
  });
}

QVX_exception_ QVX_FDFDocSaveAsXFDFAsString(QVX_FDFDoc doc, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    // The string still declares UTF-8 although it no longer holds UTF-8 bytes; ReadXfdf copes with
    // that by converting such text back and forcing the encoding.
    out = NewString(FromUtf8(WriteXfdf(FdfDocument(doc))));
  });
}

}  // extern "C"
