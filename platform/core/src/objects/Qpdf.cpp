// The files read through qpdf: the cross-reference table and trailer at
// opening, each object when it is first reached, and linearization.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include "Call.h"
#include "Reader.h"
#include "Security.h"

namespace qvx {
namespace {

// A qpdf name or key without its leading slash, as the bytes the file's name
// stands for. qpdf decodes each #xx and holds a '#' that two hex digits do
// not follow (which it warns of) as a zero byte: that is the '#' itself.
// (A #00 never gets here: qpdf reads that token as null.)
std::string NameBytes(const std::string& name) {
  std::string bytes = name.empty() || name[0] != '/' ? name : name.substr(1);
  std::replace(bytes.begin(), bytes.end(), '\0', '#');
  return bytes;
}

// Whether qpdf's writer writes a '#' inside a name as it is, which any reader
// then takes for the start of a #xx (qpdf 11.3 does).
bool WritesHashBare() {
  static const bool bare = QPDFObjectHandle::newName("/#").unparse() == "/#";
  return bare;
}

bool HoldsHash(const std::string& name) { return name.find('#') != std::string::npos; }

// A name that qpdf's writer writes as it should although it writes '#' bare:
// its written form itself, which holds nothing but regular characters and the
// '#' of each #xx, all of which that writer copies.
QPDFObjectHandle PreWritten(const std::string& name) {
  std::string written;
  AppendWrittenName(written, NameBytes(name));
  return QPDFObjectHandle::newName(written);
}

// Every name and key holding '#' in the objects and the trailer of `qpdf`
// replaced by its pre-written form, for a writer that writes '#' bare. The
// direct objects are walked without recursion.
void PreWriteHashNames(QPDF& qpdf) {
  std::vector<QPDFObjectHandle> pending = qpdf.getAllObjects();
  pending.push_back(qpdf.getTrailer());
  auto replaced = [&](QPDFObjectHandle value) -> std::optional<QPDFObjectHandle> {
    if (value.isName() && HoldsHash(value.getName())) return PreWritten(value.getName());
    if (!value.isIndirect() && (value.isArray() || value.isDictionary())) pending.push_back(value);
    return std::nullopt;
  };
  while (!pending.empty()) {
    QPDFObjectHandle node = pending.back();
    pending.pop_back();
    if (node.isStream()) node = node.getDict();
    if (node.isArray()) {
      const int count = node.getArrayNItems();
      for (int i = 0; i < count; ++i)
        if (std::optional<QPDFObjectHandle> name = replaced(node.getArrayItem(i))) node.setArrayItem(i, *name);
    } else if (node.isDictionary()) {
      // Keys holding '#' all leave before their new forms come in, so that
      // no new form replaces a key still to be seen.
      std::vector<std::pair<std::string, QPDFObjectHandle>> moved;
      for (const std::string& key : node.getKeys()) {
        QPDFObjectHandle value = node.getKey(key);
        std::optional<QPDFObjectHandle> name = replaced(value);
        if (HoldsHash(key)) {
          moved.emplace_back(PreWritten(key).getName(), name ? *name : value);
          node.removeKey(key);
        } else if (name) {
          node.replaceKey(key, *name);
        }
      }
      for (const auto& [key, value] : moved) node.replaceKey(key, value);
    }
  }
}

// qpdf's messages start with the file's description; ours name the call.
std::string Reason(const std::exception& e) {
  if (auto* exc = dynamic_cast<const QPDFExc*>(&e)) return exc->getMessageDetail();
  return e.what();
}

// What a file's cross-reference table lists, and what it can tell without
// qpdf reading an object: whether the object is surely not null.
class FileTable {
 public:
  explicit FileTable(const std::string& file) : file_(file) {}

  void Add(QPDFObjGen og, const QPDFXRefEntry& entry) {
    places_.push_back({og, entry.getType() == 1 ? entry.getOffset() : -1});
  }
  // Add() in qpdf's order (by number and generation) makes the list sorted.
  void Reserve(std::size_t count) { places_.reserve(count); }

  // True when the table lists the object at an offset where the file holds
  // "number generation obj" and a value that cannot be null starts. False asks
  // qpdf, which then reads the object (cheap for a null it has already: one
  // the table lacks; shared for objects of one object stream).
  bool SurelyNotNull(QPDFObjGen og) const {
    auto found = std::lower_bound(places_.begin(), places_.end(), og,
                                  [](const Place& place, const QPDFObjGen& key) { return place.og < key; });
    if (found == places_.end() || found->og != og || found->offset < 0) return false;
    std::size_t at = static_cast<std::size_t>(found->offset);
    if (!Integer(at, og.getObj()) || !Space(at) || !Integer(at, og.getGen()) || !Space(at)) return false;
    if (file_.compare(at, 3, "obj") != 0) return false;
    at += 3;
    Space(at);
    if (at >= file_.size()) return false;
    // A dictionary or stream, array, string or name (a number could be the
    // start of a reference).
    const char c = file_[at];
    return c == '<' || c == '[' || c == '(' || c == '/';
  }

 private:
  struct Place {
    QPDFObjGen og;
    qpdf_offset_t offset;  // -1: in an object stream
  };
  bool Integer(std::size_t& at, int value) const {
    const std::size_t start = at;
    long long read = 0;
    while (at < file_.size() && at - start < 10 && file_[at] >= '0' && file_[at] <= '9')
      read = read * 10 + (file_[at++] - '0');
    return at > start && read == value;
  }
  // Skips white space; true when there was some.
  bool Space(std::size_t& at) const {
    const std::size_t start = at;
    while (at < file_.size() && std::strchr(" \t\r\n\f", file_[at]) != nullptr && file_[at] != 0) ++at;
    return at > start;
  }

  const std::string& file_;
  std::vector<Place> places_;
};

class Converter {
 public:
  Converter(ObjectStore& store, const FileTable& table) : store_(store), table_(table) {}

  // A direct copy of `handle`; indirect objects inside become references.
  // qpdf bounds the nesting of what it parses, which bounds the recursion.
  std::unique_ptr<Node> Direct(QPDFObjectHandle handle) {
    switch (handle.getTypeCode()) {
      case ::ot_boolean: {
        auto node = NewNode(store_, NodeType::Bool);
        node->boolean = handle.getBoolValue();
        return node;
      }
      case ::ot_integer:
        return NewNumber(store_, static_cast<double>(handle.getIntValue()), true);
      case ::ot_real:
        return NewNumber(store_, std::strtod(handle.getRealValue().c_str(), nullptr));
      case ::ot_name:
        return NewBytes(store_, NodeType::Name, NameBytes(handle.getName()));
      case ::ot_string:
        return NewBytes(store_, NodeType::String, handle.getStringValue());
      case ::ot_array: {
        auto node = NewNode(store_, NodeType::Array);
        node->items.reserve(static_cast<std::size_t>(handle.getArrayNItems()));
        for (QPDFObjectHandle item : handle.aitems()) {
          std::unique_ptr<Node> child = Child(item);
          child->parent = node.get();
          node->items.push_back(std::move(child));
        }
        return node;
      }
      case ::ot_dictionary: {
        auto node = NewNode(store_, NodeType::Dict);
        Entries(handle, *node);
        return node;
      }
      case ::ot_stream: {
        auto node = NewNode(store_, NodeType::Stream);
        Entries(handle.getDict(), *node);
        std::shared_ptr<Buffer> data = handle.getRawStreamData();
        if (data && data->getSize() > 0)
          node->bytes.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        // /Length says how many bytes the stream holds as read (decrypted,
        // and wherever qpdf found the end of a stream with a wrong length).
        SetEntry(*node, "Length", NewNumber(store_, static_cast<double>(node->bytes.size()), true));
        return node;
      }
      default:  // null, and what qpdf could not read
        return NewNode(store_, NodeType::Null);
    }
  }

 private:
  std::unique_ptr<Node> Child(QPDFObjectHandle item) {
    if (item.isIndirect()) {
      const QPDFObjGen og = item.getObjGen();
      if (og.getObj() > 0 && og.getGen() >= 0 && og.getGen() <= 0xFFFF)
        return NewReference(store_, static_cast<std::uint32_t>(og.getObj()), static_cast<std::uint16_t>(og.getGen()));
      return NewNode(store_, NodeType::Null);
    }
    return Direct(item);
  }

  void SetEntry(Node& dict, const std::string& key, std::unique_ptr<Node> value) {
    value->parent = &dict;
    auto found = dict.entries.find(key);
    if (found != dict.entries.end()) {
      found->second.value = std::move(value);
      return;
    }
    dict.entries.emplace(key, Node::Entry{nullptr, std::move(value)});
  }

  void Entries(QPDFObjectHandle dict, Node& node) {
    // One copy of qpdf's map: its ditems() builds a set of the keys and
    // looks each one up again.
    for (auto& [key, item] : dict.getDictAsMap()) {
      // A null value is an absent key, a reference to an object that reads
      // as null included; a reference that is surely not null is kept
      // without reading what it names.
      if (item.isIndirect() && !table_.SurelyNotNull(item.getObjGen()) && item.isNull()) continue;
      std::unique_ptr<Node> value = Child(item);
      if (value->type == NodeType::Null) continue;  // a null value is an absent key
      SetEntry(node, NameBytes(key), std::move(value));
    }
  }

  ObjectStore& store_;
  const FileTable& table_;
};

bool SaysRepaired(const std::vector<QPDFExc>& warnings) {
  for (const QPDFExc& w : warnings)
    if (w.getMessageDetail().find("reconstruct") != std::string::npos ||
        w.getMessageDetail().find("file is damaged") != std::string::npos)
      return true;
  return false;
}

class QpdfReader final : public Reader {
 public:
  explicit QpdfReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)), table_(*bytes_) {
    qpdf_.setSuppressWarnings(true);
    qpdf_.setAttemptRecovery(true);
  }

  QPDF& qpdf() { return qpdf_; }
  const std::string& bytes() const { return *bytes_; }
  FileTable& table() { return table_; }

  std::unique_ptr<Node> Read(ObjectStore& store, std::uint32_t number, std::uint16_t generation) override {
    try {
      QPDFObjectHandle handle = qpdf_.getObjectByID(static_cast<int>(number), generation);
      std::unique_ptr<Node> node = Converter(store, table_).Direct(handle);
      Note();
      return node;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      Note();
      throw Failure{"object " + std::to_string(number) + " " + std::to_string(generation) +
                    " cannot be read: " + Reason(e)};
    }
  }

  bool Repaired() override {
    Note();
    return repaired_;
  }

  void Note() {
    if (qpdf_.anyWarnings() && SaysRepaired(qpdf_.getWarnings())) repaired_ = true;
  }

 private:
  std::shared_ptr<const std::string> bytes_;
  QPDF qpdf_;
  FileTable table_;
  bool repaired_ = false;
};

int MethodCode(QPDF::encryption_method_e method) {
  switch (method) {
    case QPDF::e_none:
      return 0;
    case QPDF::e_rc4:
      return 1;
    case QPDF::e_aes:
      return 2;
    case QPDF::e_aesv3:
      return 3;
    default:
      throw Failure{"the file's crypt filter is of a kind this library does not know"};
  }
}

// What the /Encrypt dictionary of a file qpdf opened says.
void ReadEncryption(QPDF& qpdf, FileEncryption& found) {
  int R = 0, P = 0, V = 0;
  QPDF::encryption_method_e streams = QPDF::e_none, strings = QPDF::e_none, files = QPDF::e_none;
  if (!qpdf.isEncrypted(R, P, V, streams, strings, files)) return;
  found.present = true;
  found.V = V;
  found.R = R;
  found.P = P;
  // qpdf names crypt filters only where the file has them (V 4 and 5);
  // before that everything is RC4.
  found.streams = V < 4 ? 1 : MethodCode(streams);
  found.strings = V < 4 ? 1 : MethodCode(strings);
  QPDFObjectHandle dict = qpdf.getTrailer().getKey("/Encrypt");
  if (dict.isIndirect() && dict.getObjectID() > 0) found.dict_number = static_cast<std::uint32_t>(dict.getObjectID());
  QPDFObjectHandle length = dict.getKey("/Length");
  found.length_bytes = V >= 5 ? 32 : length.isInteger() ? static_cast<int>(length.getIntValue() / 8) : 5;
  QPDFObjectHandle metadata = dict.getKey("/EncryptMetadata");
  found.encrypt_metadata = !metadata.isBool() || metadata.getBoolValue();
}

// The /Encrypt dictionary of a file that the empty password does not open:
// qpdf reads it when given a key instead of a password (the dictionary and
// the trailer are never encrypted). What cannot be read is left unknown.
FileEncryption ProbeEncryption(const std::shared_ptr<const std::string>& bytes, const std::string& description) {
  FileEncryption found;
  found.present = true;
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.setPasswordIsHexKey(true);
    qpdf.processMemoryFile(description.c_str(), bytes->data(), bytes->size(), "");
    ReadEncryption(qpdf, found);
  } catch (...) {
  }
  found.present = true;
  found.user_matched = found.owner_matched = false;
  found.key.clear();
  return found;
}

// What the /Encrypt dictionary of a file of revisions 2 to 4 says of its
// passwords, read as ProbeEncryption reads it; false when the file is not
// encrypted. Throws Failure for AES-256, or when it cannot be read.
bool ReadStandardFile(const std::shared_ptr<const std::string>& bytes, const std::string& description,
                      StandardFile& file) {
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.setPasswordIsHexKey(true);
    qpdf.processMemoryFile(description.c_str(), bytes->data(), bytes->size(), "");
    int R = 0, P = 0, V = 0;
    QPDF::encryption_method_e streams = QPDF::e_none, strings = QPDF::e_none, files = QPDF::e_none;
    if (!qpdf.isEncrypted(R, P, V, streams, strings, files)) return false;
    if (V >= 5) throw Failure{"the file is encrypted with AES-256, whose passwords are text and hold no zero byte"};
    QPDFObjectHandle dict = qpdf.getTrailer().getKey("/Encrypt");
    file.V = V;
    file.R = R;
    file.P = P;
    // The key length as qpdf takes it: 40 bits before V 2, 128 with crypt
    // filters (V 4), else /Length.
    QPDFObjectHandle length = dict.getKey("/Length");
    file.key_bytes = V < 2 ? 5 : V == 4 ? 16 : length.isInteger() ? static_cast<int>(length.getIntValue() / 8) : 5;
    file.O = dict.getKey("/O").isString() ? dict.getKey("/O").getStringValue() : std::string();
    file.U = dict.getKey("/U").isString() ? dict.getKey("/U").getStringValue() : std::string();
    QPDFObjectHandle metadata = dict.getKey("/EncryptMetadata");
    file.encrypt_metadata = !metadata.isBool() || metadata.getBoolValue();
    QPDFObjectHandle id = qpdf.getTrailer().getKey("/ID");
    if (id.isArray() && id.getArrayNItems() > 0 && id.getArrayItem(0).isString())
      file.id1 = id.getArrayItem(0).getStringValue();
    return true;
  } catch (const Failure&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw Failure{"the file's encryption dictionary cannot be read: " + Reason(e)};
  }
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The highest object number that a table of `count` objects may reach: the
// table is a vector indexed by number, so a few absurdly high numbers in a
// small file must not make it huge.
bool PlausibleNumber(std::uint64_t number, std::size_t count) {
  return number <= 8'000'000 || number <= 64 * static_cast<std::uint64_t>(count);
}

}  // namespace

OpenedFile OpenFile(std::shared_ptr<const std::string> bytes, const std::string& description, ObjectStore& store,
                    const std::string* password) {
  OpenedFile opened;
  auto locked = [&] {
    opened.encrypted = true;
    opened.needs_password = true;
    opened.encryption = ProbeEncryption(bytes, description);
    return std::move(opened);
  };
  auto reader = std::make_unique<QpdfReader>(bytes);
  QPDF& qpdf = reader->qpdf();
  // A password holding a zero byte is matched here; qpdf gets the key.
  std::optional<PasswordMatch> matched;
  std::string given = password ? *password : std::string();
  if (given.find('\0') != std::string::npos) {
    StandardFile file;
    if (!ReadStandardFile(bytes, description, file)) {
      given.clear();  // no encryption: no password to match
    } else {
      matched = MatchPassword(file, given);
      if (!matched->user && !matched->owner) return locked();
      qpdf.setPasswordIsHexKey(true);
      given = Hex(matched->key);
    }
  }
  try {
    qpdf.processMemoryFile(description.c_str(), bytes->data(), bytes->size(), given.c_str());
  } catch (const QPDFExc& e) {
    if (e.getErrorCode() == qpdf_e_password) return locked();
    throw Failure{"the file cannot be read as a PDF file: " + e.getMessageDetail()};
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw Failure{std::string("the file cannot be read as a PDF file: ") + e.what()};
  }
  try {
    opened.encrypted = qpdf.isEncrypted();
    if (opened.encrypted) {
      ReadEncryption(qpdf, opened.encryption);
      opened.encryption.key = qpdf.getEncryptionKey();
      if (matched) {
        opened.encryption.user_matched = matched->user;
        opened.encryption.owner_matched = matched->owner;
        if (matched->owner) opened.encryption.recovered_user = matched->user_password;
      } else {
        opened.encryption.user_matched = qpdf.userPasswordMatched();
        opened.encryption.owner_matched = qpdf.ownerPasswordMatched();
        // qpdf's trimmed form stops at a zero byte: the padding goes here.
        if (opened.encryption.owner_matched && opened.encryption.V < 5)
          opened.encryption.recovered_user = WithoutPadding(qpdf.getPaddedUserPassword());
      }
    }
    const std::map<QPDFObjGen, QPDFXRefEntry> table = qpdf.getXRefTable();
    opened.entries.reserve(table.size());
    reader->table().Reserve(table.size());
    for (const auto& [og, entry] : table) reader->table().Add(og, entry);
    for (const auto& [og, entry] : table) {
      if (og.getObj() <= 0 || og.getGen() < 0 || og.getGen() > 0xFFFF) continue;
      XrefEntry e;
      e.number = static_cast<std::uint32_t>(og.getObj());
      e.generation = static_cast<std::uint16_t>(og.getGen());
      if (entry.getType() == 1) {
        e.offset = static_cast<std::uint64_t>(entry.getOffset());
      } else if (entry.getType() == 2) {
        e.container = static_cast<std::uint32_t>(entry.getObjStreamNumber());
      } else {
        continue;
      }
      if (!PlausibleNumber(e.number, table.size()))
        throw Failure{"the file's cross-reference table names object " + std::to_string(e.number) +
                      ", out of all proportion to its " + std::to_string(table.size()) + " objects"};
      // Of two generations under one number the later one counts.
      if (!opened.entries.empty() && opened.entries.back().number == e.number)
        opened.entries.back() = e;
      else
        opened.entries.push_back(e);
    }
    opened.trailer = Converter(store, reader->table()).Direct(qpdf.getTrailer());
    if (opened.trailer->type != NodeType::Dict) opened.trailer = NewNode(store, NodeType::Dict);
    opened.linearized = qpdf.isLinearized();
  } catch (const Failure&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw Failure{"the file cannot be read as a PDF file: " + Reason(e)};
  }
  reader->Note();
  opened.repaired = reader->Repaired();
  opened.reader = std::move(reader);
  return opened;
}

std::string Linearize(const std::string& bytes, const Unlocking* unlocking) {
  if (unlocking && !unlocking->unavailable.empty()) throw Failure{unlocking->unavailable};
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    // An encrypted file is opened so that the writer keeps its encryption
    // (qpdf copies it from the file it reads).
    const bool key = unlocking && unlocking->is_key;
    if (key) qpdf.setPasswordIsHexKey(true);
    const std::string password = !unlocking ? std::string() : key ? Hex(unlocking->secret) : unlocking->secret;
    qpdf.processMemoryFile("document", bytes.data(), bytes.size(), password.c_str());
    if (WritesHashBare()) PreWriteHashNames(qpdf);
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.setLinearization(true);
    // Streams stay as they are stored.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setPreserveUnreferencedObjects(true);
    writer.write();
    std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw Failure{"the document cannot be linearized: " + Reason(e)};
  }
}

}  // namespace qvx
