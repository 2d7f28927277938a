// The annotation classes through the module, with the runtime linked in so
// that a resource of every annotation class can be made (several classes
// have no functions of their own yet): annot_ functions take all 25 classes,
// markup_ functions the 18 markup classes (and Markup) and refuse Popup,
// Link, Widget, the other non-markup classes and the base; the class layer's border style copies, assignments and
// destructions.
#include <QVX_test.h>
#include <engine/host.h>
#include <gtest/gtest.h>
#include <testhost/testhost.h>

#include <string>
#include <vector>

#include "Headers/PDF/Annot.h"
#include "binding/runtime/Registry.h"
#include "binding/runtime/Runtime.h"

// Checks which resource types the module's functions accept, by presenting one native annotation
// under many type names. A shared Host loads the module entry once for the suite, and each fixture
// test runs inside a request that SetUp opens and TearDown closes. The class table drives the main
// loop: a row's slot makes the resource, its name is compared with what the host reports, and its
// flag decides whether a value or a fatal error is expected. The border style test needs no host
// and watches the number of live core handles instead.
extern "C" zend_module_entry* get_module(void);

namespace {

using vlm::testhost::Host;
using vlm::testhost::Value;

class Module : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host_ = new Host();
    host_->load_entry(get_module());
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  void SetUp() override { host_->begin(); }
  // A fatal error may already have ended the request, so the report is taken only when one is
  // still open. The test body's locals are gone by now, so Values held there do not count as
  // leaks.
  void TearDown() override {
    if (host_->in_request()) {
      auto report = host_->end();
      EXPECT_EQ(report.leaked_blocks, 0u);
    }
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result; after a failure the
  // caller goes on with whatever value came back.
  Value ok(std::string_view name, std::initializer_list<vlm::testhost::Arg> args) {
    auto result = host_->call(name, args);
    EXPECT_TRUE(result.returned()) << name << ": " << result.fatal << result.exception_message();
    return result.value;
  }
  static Host* host_;
};
Host* Module::host_ = nullptr;

// A borrowing resource of the slot's type over an address.
Value resource_of(void* address, vlm::Ty slot) {
  zval* z = vlm::new_value();
  EXPECT_TRUE(vlm::ret_object(z, address, slot, 0));
  return Value::adopt(z);
}

// Gives null when the conversion to the slot's type is refused, so callers must check before using
// the address.
void* address_of(zval* value, vlm::Ty slot) {
  void* p = nullptr;
  if (vlm::SWIG_ZTS_ConvertPtr(value, &p, vlm::swig_types[slot], 0) < 0) return nullptr;
  return p;
}

struct Class {
  vlm::Ty slot;
  const char* type;
  bool markup;
};
// 19 rows are marked true and 6 false; a new row also means changing the three totals at the end
// of the loop test.
const Class kClasses[] = {
    {vlm::T_p_korvane__PDF__Annots__Caret, "_p_korvane__PDF__Annots__Caret", true},
    {vlm::T_p_korvane__PDF__Annots__Circle, "_p_korvane__PDF__Annots__Circle", true},
    {vlm::T_p_korvane__PDF__Annots__FileAttachment, "_p_korvane__PDF__Annots__FileAttachment", true},
    {vlm::T_p_korvane__PDF__Annots__FreeText, "_p_korvane__PDF__Annots__FreeText", true},
    {vlm::T_p_korvane__PDF__Annots__HighlightAnnot, "_p_korvane__PDF__Annots__HighlightAnnot", true},
    {vlm::T_p_korvane__PDF__Annots__Ink, "_p_korvane__PDF__Annots__Ink", true},
    {vlm::T_p_korvane__PDF__Annots__LineAnnot, "_p_korvane__PDF__Annots__LineAnnot", true},
    {vlm::T_p_korvane__PDF__Annots__Link, "_p_korvane__PDF__Annots__Link", false},
    {vlm::T_p_korvane__PDF__Annots__Markup, "_p_korvane__PDF__Annots__Markup", true},
    {vlm::T_p_korvane__PDF__Annots__Movie, "_p_korvane__PDF__Annots__Movie", false},
    {vlm::T_p_korvane__PDF__Annots__PolyLine, "_p_korvane__PDF__Annots__PolyLine", true},
    {vlm::T_p_korvane__PDF__Annots__Polygon, "_p_korvane__PDF__Annots__Polygon", true},
    {vlm::T_p_korvane__PDF__Annots__Popup, "_p_korvane__PDF__Annots__Popup", false},
    {vlm::T_p_korvane__PDF__Annots__RedactionAnnot, "_p_korvane__PDF__Annots__RedactionAnnot", true},
    {vlm::T_p_korvane__PDF__Annots__RubberStamp, "_p_korvane__PDF__Annots__RubberStamp", true},
    {vlm::T_p_korvane__PDF__Annots__Screen, "_p_korvane__PDF__Annots__Screen", false},
    {vlm::T_p_korvane__PDF__Annots__Sound, "_p_korvane__PDF__Annots__Sound", true},
    {vlm::T_p_korvane__PDF__Annots__Square, "_p_korvane__PDF__Annots__Square", true},
    {vlm::T_p_korvane__PDF__Annots__Squiggly, "_p_korvane__PDF__Annots__Squiggly", true},
    {vlm::T_p_korvane__PDF__Annots__StrikeOut, "_p_korvane__PDF__Annots__StrikeOut", true},
    {vlm::T_p_korvane__PDF__Annots__Text, "_p_korvane__PDF__Annots__Text", true},
    {vlm::T_p_korvane__PDF__Annots__TextMarkup, "_p_korvane__PDF__Annots__TextMarkup", true},
    {vlm::T_p_korvane__PDF__Annots__Underline, "_p_korvane__PDF__Annots__Underline", true},
    {vlm::T_p_korvane__PDF__Annots__Watermark, "_p_korvane__PDF__Annots__Watermark", false},
    {vlm::T_p_korvane__PDF__Annots__Widget, "_p_korvane__PDF__Annots__Widget", false},
};

TEST_F(Module, EveryAnnotationClassIsAnAnnotationAndTheMarkupClassesAreMarkup) {
  Value doc = ok("new_pdfdoc", {});
  Value sdf = ok("pdfdoc_getsdfdoc", {doc});
  Value rect = ok("new_rect", {1.0, 2.0, 3.0, 4.0});
  Value note = ok("annot_create", {sdf, 0L, rect});
  // Taken through the base slot, then lent to each row's resource. The object stays a Text
  // annotation (type 0) throughout, so only the resource's type can make a call fail.
  void* address = address_of(note.get(), vlm::T_p_korvane__PDF__Annot);
  ASSERT_NE(address, nullptr);
  int annots = 0, markups = 0, refused = 0;
  for (const Class& c : kClasses) {
    Value as = resource_of(address, c.slot);
    ASSERT_EQ(as.resource_type(), c.type);
    auto type = host_->call("annot_gettype", {as});
    ASSERT_TRUE(type.returned()) << c.type << ": " << type.fatal;
    EXPECT_EQ(type.value.as_long(), 0) << c.type;
    ++annots;
    // 1.0 is what a note reads when no opacity has been set on it.
    auto opacity = host_->call("markup_getopacity", {as});
    if (c.markup) {
      ASSERT_TRUE(opacity.returned()) << c.type << ": " << opacity.fatal;
      EXPECT_EQ(opacity.value.as_double(), 1.0);
      ++markups;
    } else {
      EXPECT_EQ(opacity.fatal,
                "Type error in argument 1 of Markup_GetOpacity. Expected SWIGTYPE_p_korvane__PDF__Annots__Markup")
          << c.type;
      ++refused;
      // The fatal error ended the request: a new one, with a new note.
      if (host_->in_request()) host_->end();
      // The old address belonged to the request that ended, so the document, note and address are
      // all made again before the next row borrows them.
      host_->begin();
      doc = ok("new_pdfdoc", {});
      sdf = ok("pdfdoc_getsdfdoc", {doc});
      rect = ok("new_rect", {1.0, 2.0, 3.0, 4.0});
      note = ok("annot_create", {sdf, 0L, rect});
      address = address_of(note.get(), vlm::T_p_korvane__PDF__Annot);
    }
  }
  EXPECT_EQ(annots, 25);
  EXPECT_EQ(markups, 19);  // Markup itself and the 18 classes derived from it
  EXPECT_EQ(refused, 6);   // Link, Movie, Popup, Screen, Watermark, Widget
  // The last row, Widget, is refused, so this note comes from a fresh request. It carries the base
  // type, which is not enough for a markup function.
  auto base = host_->call("markup_getopacity", {note});
  EXPECT_EQ(base.fatal,
            "Type error in argument 1 of Markup_GetOpacity. Expected SWIGTYPE_p_korvane__PDF__Annots__Markup");
}

TEST(BorderStyleClass, CopiedAssignedAndDestroyedTwice) {
  using BorderStyle = korvane::PDF::Annot::BorderStyle;
  // Counts below are relative to this, so handles left by other tests do not matter.
  const long long live = QVX_TestLiveHandles("AnnotBorderStyle");
  {
    BorderStyle a(BorderStyle::e_dashed, 2, 1, 0.5, std::vector<double>{3, 2});
    BorderStyle b(a);
    EXPECT_NE(a.mp_bs, b.mp_bs);
    // Shows that the copy has its own core object: 7 in b leaves 2 in a.
    b.SetWidth(7);
    EXPECT_EQ(a.GetWidth(), 2);
    BorderStyle empty;
    empty = a;  // a new core object for the empty one
    EXPECT_NE(empty.mp_bs, nullptr);
    EXPECT_NE(empty.mp_bs, a.mp_bs);
    QVX_AnnotBorderStyle kept = b.mp_bs;
    b = a;  // values into the object already held
    EXPECT_EQ(b.mp_bs, kept);
    EXPECT_EQ(b.GetWidth(), 2);
    EXPECT_EQ(b.GetDash(), (std::vector<double>{3, 2}));
    // Self-assignment must neither release nor duplicate the handle. a, b and empty hold one each,
    // hence live + 3.
    b = b;
    EXPECT_EQ(QVX_TestLiveHandles("AnnotBorderStyle"), live + 3);
    a.Destroy();
    EXPECT_EQ(a.mp_bs, nullptr);
    a.Destroy();  // the null handle: nothing to release
    EXPECT_THROW(a.GetWidth(), korvane::Common::Exception);
    BorderStyle none;
    BorderStyle copy_of_none(none);
    EXPECT_EQ(copy_of_none.mp_bs, nullptr);
    // a has released its handle and neither none nor its copy ever had one, which leaves b and
    // empty.
    EXPECT_EQ(QVX_TestLiveHandles("AnnotBorderStyle"), live + 2);
  }
  EXPECT_EQ(QVX_TestLiveHandles("AnnotBorderStyle"), live);
}

}  // namespace
