// The content writer: elements (read or built) turned back into content
// operators, with the state they carry brought about by the fewest operators
// from the state written before them, and the objects they use put into the
// target's resources. QVX_contentbuild.h states the rules callers see.
#ifndef QVX_CORE_CONTENT_CONTENTWRITER_H
#define QVX_CORE_CONTENT_CONTENTWRITER_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Content.h"
#include "Document.h"
#include "Import.h"

namespace qvx::content {

class ContentWriter final : public Object {
 public:
  enum Mode : int { kUnderlay = 0, kOverlay = 1, kReplacement = 2 };

  void BeginOnPage(Node& page, int mode, bool wrap_old, bool compress);
  void BeginOnDocument(Document& doc, bool compress);
  void BeginOnStream(Node& stream, bool compress);
  // Closes what is open, flushes, and gives the stream written.
  QVX_Obj End();
  void Write(Element& element, bool placed);
  void WriteRaw(const char* data, std::size_t size);
  void Flush();

 private:
  enum class Target { None, Page, Document, Stream };

  // An entry of an ExtGState the writer makes: a number, a flag, a name, or
  // an object of the content's (by its handle's value).
  struct GsValue {
    enum class Kind { Number, Flag, Name, Object } kind = Kind::Number;
    double number = 0;
    bool flag = false;
    std::string name;
    std::uint64_t object = 0;
  };
  using GsEntries = std::vector<std::pair<std::string, GsValue>>;

  // A resource to put into the target's resources at the next flush.
  struct Pending {
    std::string category, name;
    std::uint64_t target = 0;  // the object in the target document
    int extgstate = -1;        // or an ExtGState the writer made (an index of gs_sets_)
  };

  void BeginCommon(Target target, Document& doc, bool compress);
  void RequireWriting(const char* what) const;
  Document& Doc() const;
  Node& PageDict() const;
  Node* LookupResources() const;

  // Writing.
  void Line(const std::string& text);
  void Number(std::string& out, double value, const char* what) const;
  void Body(Element& e);
  void Path(Element& e);
  void Text(Element& e);
  void InlineImage(Element& e);
  void MarkedBegin(Element& e, bool point);
  void AppendOperand(std::string& out, const Operand& operand) const;

  // The state written so far brought to an element's.
  void Sync(const GraphicsState& to, const char* what);
  void SyncCtm(const Matrix& to, const char* what);
  void SyncColour(const Colour& to, bool stroke, const char* what);
  void SyncExtGState(const GraphicsState& to, bool soft_mask_only, const char* what);
  std::string SpaceName(const color::Space& space);

  // Resources.
  std::string ResourceName(const char* category, const char* prefix, std::uint64_t source);
  std::string LowestFree(const std::string& category, const char* prefix) const;
  Node& TargetNode(std::uint64_t source);
  std::unique_ptr<Node> ValueOf(Node& target);
  Node& OwnResources();
  Node& TargetStream();
  void PlaceContents(Node& stream);

  Target target_ = Target::None;
  int mode_ = kOverlay;
  bool wrap_ = true, compress_ = true;
  std::weak_ptr<Document> doc_;
  std::uint64_t page_ = 0, stream_ = 0;
  bool contents_placed_ = false;
  std::string written_;

  // What the content written so far leaves in force.
  GraphicsState state_;
  std::vector<GraphicsState> saved_;
  std::vector<char> open_;  // q: a group, m: a marked-content sequence, innermost last
  bool in_text_ = false;
  Matrix tm_, tlm_;

  std::vector<Pending> pending_;
  std::map<std::pair<std::string, std::uint64_t>, std::string> named_;
  std::vector<GsEntries> gs_sets_;
  std::map<std::string, std::string> gs_names_;  // an ExtGState's entries, as text, to its name

  // Objects of other stores imported into the target, once per writer.
  std::unique_ptr<Importer> importer_;
  std::weak_ptr<Document> importer_doc_;
  std::map<std::uint64_t, std::uint64_t> imported_;
};

ContentWriter& WriterOf(QVX_ElementWriter writer);

}  // namespace qvx::content

#endif
