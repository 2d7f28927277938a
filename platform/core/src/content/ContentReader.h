// The content reader: an interpreter of content streams that hands out one
// element at a time, with nested openings of forms, patterns and Type3
// glyphs. QVX_content.h states the rules callers see.
#ifndef QVX_CORE_CONTENT_READER_H
#define QVX_CORE_CONTENT_READER_H

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Content.h"
#include "Tokens.h"

namespace qvx::content {

// Bounds on what content may make the reader keep.
inline constexpr std::size_t kMaxOperands = 64;
inline constexpr std::size_t kMaxCompositeEntries = 65536;
inline constexpr int kMaxCompositeDepth = 32;
inline constexpr std::size_t kMaxDashes = 1024;
inline constexpr std::size_t kMaxSavedStates = 4096;
inline constexpr std::size_t kMaxMarkedDepth = 4096;
inline constexpr std::size_t kMaxPathCoordinates = 4194304;
inline constexpr std::size_t kMaxDecodedBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxLiveElements = 1048576;
inline constexpr std::size_t kMaxOpenings = 32;

class ContentReader;

// One content being read: Begin's, or a form's, pattern's or glyph's.
struct Opening {
  std::string data;
  std::unique_ptr<Tokenizer> tokens;
  std::uint64_t resources = 0;      // the resource dictionary names resolve in (0: none)
  std::uint64_t object = 0;         // the object opened (0 for Begin's content)
  std::uint64_t opened_element = 0; // the element whose content this is
  bool finished = false;            // gives no further element

  std::shared_ptr<GraphicsState> state;
  std::shared_ptr<const GraphicsState> initial;  // the state it started with
  std::vector<std::shared_ptr<GraphicsState>> saved;
  std::size_t ignored_saves = 0;    // q past the bound, each ignored with its Q
  std::shared_ptr<const MarkedFrame> marked;
  std::size_t ignored_marks = 0;
  int struct_parents = -1;
  std::uint64_t struct_owner = 0;   // the page or form an /MCID here is read under
  std::shared_ptr<const OCLevel> oc;  // the /OC of the forms opened around the content
  // Begin's content: where each of its streams ends in `data`, and the stream.
  std::vector<std::pair<std::size_t, std::uint64_t>> streams;

  bool in_text = false;
  Matrix tm, tlm;

  // The path being built.
  std::vector<std::uint8_t> ops;
  std::vector<double> pts;
  bool has_point = false;
  double cx = 0, cy = 0, sx = 0, sy = 0;
  bool clip = false, clip_winding = true;
  bool path_full = false;

  std::vector<Operand> operands;
  std::deque<std::unique_ptr<Element>> pending;
  std::vector<std::uint64_t> elements;   // the handles of its elements
  std::shared_ptr<ObjectStore> store;
};

class ContentReader final : public Object {
 public:
  ~ContentReader() override;

  // Begin's reading of a content (a stream, an array of streams) with its
  // resources; `page` for the page's own attributes (0 otherwise). The
  // context is borrowed: the elements ask it for their visibility when
  // asked, and a context destroyed by then makes that question an error.
  void Begin(Node* content, Node* resources, Node* page, QVX_OCGContext context);
  // Begin on a page: its /Contents with its resources, inherited ones too.
  void BeginPage(Node& page, QVX_OCGContext context);
  QVX_Element Next();
  QVX_Element Current() const;
  void FormBegin();
  void PatternBegin(bool fill, bool reset_ctm);
  void Type3FontBegin(QVX_UInt32 code, double x, double y, Node* resources);
  bool End();
  void AppendResource(Node& resources);
  // A resource of a category ("Font", "XObject", …) by name; null for none.
  Node* Lookup(const char* category, const char* name);
  // The stream the innermost opening reads: the object opened, or for
  // Begin's content the stream the reading has reached (of an array, the
  // one holding the last operator read); null for none.
  Node* ReadingStream() const;
  // How many openings are open, Begin's included (0: not reading).
  std::size_t Openings() const { return openings_.size(); }

  // Told of each operator this reader does not know (PDF's d0, d1, BX, EX,
  // ID and EI it knows), while it is read, when set.
  std::function<void(std::string_view)> on_unknown_operator;

  std::vector<int> changes;
  std::bitset<kAttributeCount> changed;
  void Change(int attribute) {
    if (!changed[static_cast<std::size_t>(attribute)]) {
      changed[static_cast<std::size_t>(attribute)] = true;
      changes.push_back(attribute);
    }
  }
  void ClearChanges() {
    changes.clear();
    changed.reset();
  }

 private:
  void DropAll();
  void Close(Opening& opening);
  Opening& Open(std::string data, std::uint64_t resources, std::uint64_t object, std::uint64_t element,
                std::shared_ptr<GraphicsState> state, int struct_parents, std::shared_ptr<const MarkedFrame> marked);
  std::string Gather(Node* content, std::size_t limit,
                     std::vector<std::pair<std::size_t, std::uint64_t>>* streams = nullptr);
  Element& CurrentElement(const char* what);
  void CheckNotOpen(std::uint64_t object);
  std::size_t DecodedHeld() const;

  // Interpreting.
  enum class Composite { Ok, Bad, Word, Eof };
  void Fill(Opening& o);
  void Operator(Opening& o, const std::string& op);
  Composite ReadComposite(Opening& o, bool dict, Operand& out, int depth);
  static void Simple(const Token& token, Operand& op);
  Operand& Push(Opening& o);
  std::shared_ptr<const fonts::FontDict> FontOf(Node& dict);
  void InlineImageOp(Opening& o);
  GraphicsState& Mutable(Opening& o);
  std::unique_ptr<Element> Make(Opening& o, ElementType type);
  void Emit(Opening& o, std::unique_ptr<Element> element);
  void PaintPath(Opening& o, bool close, bool stroke, bool fill, bool winding);
  void ClearPath(Opening& o);
  void ShowText(Opening& o, const std::string& bytes, double adjustment);
  void NewLine(Opening& o, double dx, double dy, bool set_leading);
  void SetColourSpace(Opening& o, bool stroke, const std::string& name);
  void SetColour(Opening& o, bool stroke, bool pattern_allowed);
  void SetDeviceColour(Opening& o, bool stroke, color::Device device);
  // The colour space a resource value is, read once per Begin; null when it is none.
  color::SpacePtr SpaceOf(Node& value);
  void ExtGState(Opening& o, Node& gs);
  void Restore(Opening& o, std::shared_ptr<GraphicsState> to);
  Node* LookupIn(std::uint64_t resources, const char* category, std::string_view name);

  std::vector<std::unique_ptr<Opening>> openings_;  // [0]: Begin's content
  std::uint64_t current_ = 0;
  bool reading_ = false;
  std::vector<std::uint64_t> appended_;
  QVX_OCGContext context_ = nullptr;  // the optional-content context read through (borrowed)
  std::deque<std::uint64_t> live_;    // element handles in the order made, for the bound
  std::size_t live_count_ = 0;
  Token token_;
  std::unordered_map<std::uint64_t, std::shared_ptr<const fonts::FontDict>> fonts_cache_;
  std::unordered_map<std::uint64_t, color::SpacePtr> spaces_cache_;
};

// The stream of a page's /Contents in which the marked-content sequence
// with `mcid` begins (the first such sequence; forms the page draws are not
// entered): the one stream, or one of an array; null when none begins there.
Node* MarkedContentStream(Node& page, long long mcid);

// The rendering intent a name gives: 0 to 3, relative colorimetric (1) for
// any other name.
int IntentOf(std::string_view name);

ContentReader& ReaderOf(QVX_ElementReader reader);

}  // namespace qvx::content

#endif
