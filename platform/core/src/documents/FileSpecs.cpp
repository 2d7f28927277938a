// File specifications: files named by a path, with their data embedded or
// not, and URLs; the embedded data read back and exported (the
// QVX_FileSpec calls of QVX_navigation.h, which states the rules).
#include <fcntl.h>
#include <nettle/md5.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "Call.h"
#include "Filters.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Strings.h"
#include "Text.h"

namespace qvx {
namespace {

// Builds file specification dictionaries for paths and URLs, embeds file bytes as compressed
// streams, and reads names and embedded data back. A new specification runs from the caller's path
// through NewFileSpec, which has EmbeddedFile make the stream, to a view handle the caller keeps.
// The reading calls go the other way: FileSpecNode turns the handle into its node, EmbeddedStream
// finds the stream below /EF, and DataFilter decodes it. Specifications come in two forms, a plain
// string or a dictionary, so the calls check the node type before they use entries.
constexpr const char* kWhat = "file specification";
// The order is the order of preference, both for the name GetFilePath returns and for the stream
// EmbeddedStream picks: with /UF and /F both present, /UF wins.
constexpr std::string_view kNameKeys[] = {"UF", "F", "Unix", "Mac", "DOS"};

// A string passes as it is, and a dictionary needs just one of the seven keys. This is stricter
// than QVX_FileSpecCreateFromObj, which takes an empty dictionary that this test then refuses.
bool IsSpec(Node& node) {
  if (node.type == NodeType::String) return true;
  if (node.type != NodeType::Dict) return false;
  for (std::string_view key : {"F", "UF", "EF", "FS", "DOS", "Mac", "Unix"})
    if (nav::Entry(node, key)) return true;
  return false;
}

// The embedded file stream, or null.
Node* EmbeddedStream(Node& spec) {
  if (spec.type != NodeType::Dict) return nullptr;
  Node* files = nav::DictEntry(spec, "EF");
  if (!files) return nullptr;
  // An entry that is no stream is passed over and the search goes on, so a broken /UF does not
  // hide a good /F.
  for (std::string_view key : kNameKeys)
    if (Node* stream = nav::Entry(*files, key); stream && stream->type == NodeType::Stream) return stream;
  return nullptr;
}

// The embedded data, decoded through the stream's filters.
std::unique_ptr<filters::Filter> DataFilter(Node& stream) {
  return filters::DecoderChain(nav::Entry(stream, "Filter"), nav::Entry(stream, "DecodeParms"),
                               filters::MemorySource(stream.bytes));
}

// Writes the time in UTC, hence the closing Z: 0 seconds gives D:19700101000000Z.
std::string PdfDate(std::time_t seconds) {
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // Large enough for any field values: six ints of at most 11 characters, the "D:", the Z and the
  // final zero byte make 70.
  char text[72];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::unique_ptr<Node> StringNode(ObjectStore& store, std::string bytes) {
  return NewBytes(store, NodeType::String, std::move(bytes));
}

// The embedded-file stream of a file's bytes, with its /Params.
Node& EmbeddedFile(Document& doc, const std::string& path, std::string bytes) {
  struct statx times {};
  // A failed statx only costs the dates; the file is embedded all the same.
  const bool timed = ::statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_BTIME, &times) == 0;
  md5_ctx md5;
  md5_init(&md5);
  md5_update(&md5, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  // Checksum and size describe the bytes before compression, so both must be taken before the
  // bytes are moved into Encode below.
  std::string digest(MD5_DIGEST_SIZE, '\0');
  md5_digest(&md5, MD5_DIGEST_SIZE, reinterpret_cast<std::uint8_t*>(digest.data()));
  const double size = static_cast<double>(bytes.size());

  Node& stream = NodeOf(NewIndirectStream(
      doc, Encode(std::move(bytes), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536))));
  PutEntry(stream, "Type", nav::NameNode(doc, "EmbeddedFile"));
  auto params = NewNode(doc, NodeType::Dict);
  PutEntry(*params, "Size", NewNumber(doc, size, true));
  // The mask tells which times the file system really supplied. A creation time is often not
  // available, and its field then holds no usable value.
  if (timed && (times.stx_mask & STATX_BTIME))
    PutEntry(*params, "CreationDate", StringNode(doc, PdfDate(static_cast<std::time_t>(times.stx_btime.tv_sec))));
  if (timed && (times.stx_mask & STATX_MTIME))
    PutEntry(*params, "ModDate", StringNode(doc, PdfDate(static_cast<std::time_t>(times.stx_mtime.tv_sec))));
  PutEntry(*params, "CheckSum", StringNode(doc, std::move(digest)));
  PutEntry(stream, "Params", std::move(params));
  return stream;
}

// Keeps what follows the last slash: "/tmp/a.txt" gives "a.txt", and a path without a slash comes
// back whole.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

QVX_FileSpec View(Node& spec) { return nav::ViewHandle<QVX_FileSpec>(Kind::FileSpec, spec); }

}  // namespace

Node& FileSpecNode(QVX_FileSpec spec) { return nav::Viewed(spec, Kind::FileSpec, kWhat); }

QVX_FileSpec FileSpecView(Node& spec) { return View(spec); }

Node& NewFileSpec(Document& d, const std::string& file, bool embed) {
  // The file is read (and embedded) before anything is added, so a file
  // that cannot be read leaves the document as it was.
  Node* stream = embed ? &EmbeddedFile(d, file, ReadFile(file)) : nullptr;
  // An embedded file is stored under its bare name, so the local directory does not get into the
  // document. Without embedding, the path is the only link to the file and stays complete.
  const std::string name = stream ? FileName(file) : file;
  Node& spec = nav::NewIndirectDict(d);
  PutEntry(spec, "Type", nav::NameNode(d, "Filespec"));
  // /F takes the UTF-8 bytes unchanged, while /UF takes a PDF text string. The two are equal for
  // ASCII names and differ for a name such as "é.txt".
  PutEntry(spec, "F", StringNode(d, name));
  PutEntry(spec, "UF", StringNode(d, nav::TextBytes(nav::FromUtf8(name))));
  if (stream) {
    auto files = NewNode(d, NodeType::Dict);
    // Both keys refer to the one indirect stream, so the data is stored once whichever key a
    // reader looks up.
    PutEntry(*files, "F", nav::ReferenceTo(*stream));
    PutEntry(*files, "UF", nav::ReferenceTo(*stream));
    PutEntry(spec, "EF", std::move(files));
  }
  return spec;
}

bool ExportEmbeddedFile(Node& spec, const std::string& file) {
  Node* stream = EmbeddedStream(spec);
  if (!stream) return false;
  std::unique_ptr<filters::Filter> data = DataFilter(*stream);
  // The data is decoded completely before the write begins, so if decoding throws, the target file
  // has not been touched.
  WriteFileSafely(file, filters::DataOf(*data));
  return true;
}

}  // namespace qvx

using qvx::Failure;
using qvx::LogText;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_FileSpecCreate(QVX_SDFDoc doc, QVX_UString path, QVX_Bool embed, QVX_FileSpec* result) {
  return qvx::Call(__func__, {}, [&] {
    // The result is bound and the path converted before the document is changed, so if either step
    // throws, nothing has been added.
    QVX_FileSpec& out = Out(result);
    const std::string file = qvx::PathOf(path);
    qvx::Document& d = qvx::DocumentOf(doc);
    out = qvx::View(qvx::NewFileSpec(d, file, embed != 0));
  });
}

QVX_exception_ QVX_FileSpecCreateURL(QVX_SDFDoc doc, const char* url, QVX_FileSpec* result) {
  return qvx::Call(__func__, {LogText(url)}, [&] {
    QVX_FileSpec& out = Out(result);
    if (url == nullptr) throw Failure{"null URL"};
    qvx::Document& d = qvx::DocumentOf(doc);
    Node& spec = qvx::nav::NewIndirectDict(d);
    qvx::PutEntry(spec, "Type", qvx::nav::NameNode(d, "Filespec"));
    // /FS with the name URL marks /F as a URL. The bytes are stored as given, with no check of
    // their syntax.
    qvx::PutEntry(spec, "FS", qvx::nav::NameNode(d, "URL"));
    qvx::PutEntry(spec, "F", qvx::StringNode(d, url));
    out = qvx::View(spec);
  });
}

QVX_exception_ QVX_FileSpecCreateFromObj(QVX_Obj spec, QVX_FileSpec* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_FileSpec& out = Out(result);
    Node& node = Of(spec);
    // Only the node type is checked here. Whether a dictionary has a fitting key is left to
    // QVX_FileSpecIsValid.
    if (node.type != NodeType::Dict && node.type != NodeType::String)
      throw Failure{"the object is no file specification (a dictionary or a string)"};
    out = qvx::View(node);
  });
}

QVX_exception_ QVX_FileSpecCopy(QVX_FileSpec source, QVX_FileSpec* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::nav::Copied(source, qvx::Kind::FileSpec, qvx::kWhat); });
}

QVX_exception_ QVX_FileSpecIsValid(QVX_FileSpec spec, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // A null handle answers 0 without an error, because the left side stops the test. A handle
    // that is not null but no longer live still throws in FileSpecNode.
    out = spec != nullptr && qvx::IsSpec(qvx::FileSpecNode(spec)) ? 1 : 0;
  });
}

QVX_exception_ QVX_FileSpecExport(QVX_FileSpec spec, QVX_UString path, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = qvx::FileSpecNode(spec);
    if (path == nullptr) throw Failure{"null path"};
    const std::string file = qvx::text::ToUtf8(qvx::StringUnits(path));
    if (file.empty())
      throw Failure{"no path to export to: an empty path is refused (the file name stored in the document is never "
                    "used as one)"};
    // File functions of the system end a name at the first zero byte, so "a.txt", a zero byte and
    // more text would write to "a.txt".
    if (file.find('\0') != std::string::npos) throw Failure{"the path contains a zero byte"};
    out = qvx::ExportEmbeddedFile(node, file) ? 1 : 0;
  });
}

QVX_exception_ QVX_FileSpecGetFileData(QVX_FileSpec spec, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    Node* stream = qvx::EmbeddedStream(qvx::FileSpecNode(spec));
    // A missing embedded file is a failure here, whereas QVX_FileSpecExport reports the same case
    // as a result of 0.
    if (!stream) throw Failure{"the file specification has no embedded file"};
    out = qvx::filters::Give(qvx::DataFilter(*stream));
  });
}

QVX_exception_ QVX_FileSpecGetFilePath(QVX_FileSpec spec, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    Node& node = qvx::FileSpecNode(spec);
    // Stays empty when a dictionary has no string under the name keys, so the caller gets an empty
    // string and no error.
    std::u16string units;
    if (node.type == NodeType::String) {
      units = qvx::nav::TextOf(node);
    } else if (node.type == NodeType::Dict) {
      for (std::string_view key : qvx::kNameKeys)
        if (Node* name = qvx::nav::Entry(node, key); name && name->type == NodeType::String) {
          units = qvx::nav::TextOf(*name);
          break;
        }
    }
    // The result is read as well as written: a string already there is overwritten in place, and a
    // new one is made only for null. The caller must therefore set the variable before the call.
    if (out)
      qvx::StringUnits(out) = std::move(units);
    else
      out = qvx::NewString(std::move(units));
  });
}

QVX_exception_ QVX_FileSpecSetDesc(QVX_FileSpec spec, QVX_UString desc) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = qvx::FileSpecNode(spec);
    if (desc == nullptr) throw Failure{"null description"};
    // Only a dictionary has room for /Desc; a specification that is a bare string would have to be
    // replaced by one first.
    if (node.type != NodeType::Dict)
      throw Failure{"the file specification is a string, which holds no description"};
    qvx::PutEntry(node, "Desc",
                  qvx::StringNode(*node.store, qvx::nav::TextBytes(qvx::StringUnits(desc))));
  });
}

QVX_exception_ QVX_FileSpecGetSDFObj(QVX_FileSpec spec, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Publish(qvx::FileSpecNode(spec)); });
}

}  // extern "C"
