// Optional content in the core: the visibility query the content reader
// calls (Visibility.h) under the default configuration and in contexts, with
// its draw modes; visibility expressions at their bounds (depth, loops,
// shared parts); contexts as checked handles; radio groups; and damaged or
// huge optional-content dictionaries, each with a stated answer or an
// error, bounded in work.
#include <gtest/gtest.h>

#include <functional>

#include "Call.h"
#include "FormsSupport.h"
#include "ObjectModel.h"
#include "QVX_test.h"
#include "Visibility.h"

using namespace formstest;

namespace {

// Objects 4, 5, 6 are the groups G1, G2, G3; /D turns G2 off and makes
// [G1 G3] a radio group; the alternate configuration starts all off but G2.
std::vector<std::string> GroupBodies(std::vector<std::string> more = {}) {
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R 6 0 R] /D << /OFF [5 0 R] "
      "/RBGroups [[4 0 R 6 0 R]] >> /Configs [<< /Name (Alt) /BaseState /OFF /ON [5 0 R] >>] >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
      "<< /Type /OCG /Name (G1) >>",
      "<< /Type /OCG /Name (G2) >>",
      "<< /Type /OCG /Name (G3) >>",
  };
  bodies.insert(bodies.end(), more.begin(), more.end());
  return bodies;
}

qvx::Node& NodeAt(QVX_PDFDoc doc, unsigned number) { return qvx::Visible(qvx::NodeOf(ObjectAt(doc, number))); }

QVX_OCGContext ContextOf(QVX_OCGConfig config) {
  QVX_OCGContext context = nullptr;
  EXPECT_OK(QVX_OCGContextCreateFromConfig(config, &context));
  return context;
}

QVX_OCGConfig DefaultConfig(QVX_PDFDoc doc) {
  QVX_OCGConfig config = nullptr;
  EXPECT_OK(QVX_PDFDocGetOCGConfig(doc, &config));
  return config;
}

QVX_OCG GroupAt(QVX_PDFDoc doc, unsigned number) {
  QVX_OCG group = nullptr;
  EXPECT_OK(QVX_OCGCreateFromObj(ObjectAt(doc, number), &group));
  return group;
}

// A nest of `depth` arrays [/Not [/Not ... 4 0 R]] (an even depth keeps G1's state).
std::string NotNest(int depth) {
  std::string ve = "4 0 R";
  for (int i = 0; i < depth; ++i) ve = "[/Not " + ve + "]";
  return ve;
}

}  // namespace

TEST(Visibility, TheDefaultConfigurationDecidesWithoutAContext) {
  // Objects 7... are membership dictionaries of the rows.
  const std::vector<std::pair<std::string, bool>> rows = {
      {"<< /Type /OCMD /OCGs [4 0 R 6 0 R] /P /AllOn >>", true},
      {"<< /Type /OCMD /OCGs [4 0 R 5 0 R] /P /AllOn >>", false},
      {"<< /Type /OCMD /OCGs [4 0 R 5 0 R] >>", true},  // AnyOn by default
      {"<< /Type /OCMD /OCGs [4 0 R 5 0 R] /P /AnyOff >>", true},
      {"<< /Type /OCMD /OCGs 5 0 R /P /AllOff >>", true},
      {"<< /Type /OCMD /OCGs [4 0 R] /P /AllOff >>", false},
      {"<< /Type /OCMD /OCGs [5 0 R] /P /AllOn /VE [/And 4 0 R 6 0 R] >>", true},   // /VE over /P
      {"<< /Type /OCMD /VE [/Or 5 0 R [/And 4 0 R [/Not 6 0 R]]] >>", false},
      {"<< /Type /OCMD /OCGs [5 0 R 99 0 R] /P /AllOff >>", true},  // a deleted group is skipped
      {"<< /Type /OCMD /OCGs [99 0 R (x) 3] /P /AllOn >>", true},    // no group at all
      {"<< /Type /OCMD /OCGs [5 0 R] /P /AllOn /VE [/Xor 4 0 R] >>", false},   // a bad /VE is ignored
      {"<< /Type /OCMD /OCGs [5 0 R] /P /AllOn /VE [/Not 4 0 R 6 0 R] >>", false},
      {"<< /Type /OCMD /OCGs [5 0 R] /P /AllOn /VE [/And 4 0 R 99 0 R] >>", false},
      {"<< /Type /OCMD /OCGs [5 0 R] /P /AllOn /VE " + NotNest(50) + " >>", true},   // 50 deep: decides
      {"<< /Type /OCMD /OCGs [5 0 R] /P /AllOn /VE " + NotNest(52) + " >>", false},  // deeper: ignored
      {"<< /Type /Foo >>", true},  // neither group nor membership dictionary
  };
  std::vector<std::string> more;
  for (const auto& row : rows) more.push_back(row.first);
  Doc doc(FromBodies(GroupBodies(more)));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].first);
    EXPECT_EQ(qvx::forms::IsVisible(nullptr, NodeAt(doc, static_cast<unsigned>(7 + i))), rows[i].second);
  }
  EXPECT_TRUE(qvx::forms::IsVisible(nullptr, NodeAt(doc, 4)));
  EXPECT_FALSE(qvx::forms::IsVisible(nullptr, NodeAt(doc, 5)));
  EXPECT_TRUE(qvx::forms::DrawsNonOptional(nullptr));

  // The same rows in a context of /D agree; in the alternate configuration
  // only G2 is on.
  QVX_OCGContext defaults = ContextOf(DefaultConfig(doc));
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(qvx::forms::IsVisible(defaults, NodeAt(doc, static_cast<unsigned>(7 + i))), rows[i].second) << i;
  EXPECT_OK(QVX_OCGContextDestroy(defaults));
}

TEST(Visibility, DrawModesComeFirstAndOtherModesActAsVisibleOnly) {
  Doc doc(FromBodies(GroupBodies({"<< /Type /OCMD /OCGs [5 0 R] >>"})));
  QVX_OCGContext context = ContextOf(DefaultConfig(doc));
  qvx::Node& hidden = NodeAt(doc, 7);
  qvx::Node& shown = NodeAt(doc, 4);
  const struct {
    int mode;
    bool hidden_one, shown_one;
  } modes[] = {{0, false, true}, {1, true, true}, {2, false, false}, {7, false, true}, {-1, false, true}};
  for (const auto& m : modes) {
    EXPECT_OK(QVX_OCGContextSetOCDrawMode(context, m.mode));
    int read = 99;
    EXPECT_OK(QVX_OCGContextGetOCMode(context, &read));
    EXPECT_EQ(read, m.mode);
    EXPECT_EQ(qvx::forms::IsVisible(context, hidden), m.hidden_one) << m.mode;
    EXPECT_EQ(qvx::forms::IsVisible(context, shown), m.shown_one) << m.mode;
  }
  EXPECT_TRUE(qvx::forms::DrawsNonOptional(context));
  EXPECT_OK(QVX_OCGContextSetNonOCDrawing(context, 0));
  EXPECT_FALSE(qvx::forms::DrawsNonOptional(context));
  EXPECT_OK(QVX_OCGContextDestroy(context));
  // A destroyed context is a failure of the query, never a guess.
  EXPECT_THROW(qvx::forms::IsVisible(context, shown), qvx::Failure);
  EXPECT_THROW(qvx::forms::DrawsNonOptional(context), qvx::Failure);
}

TEST(Visibility, ExpressionsThatLoopOrShareTheirPartsEndAtOnce) {
  // 8: [/And 4 0 R 8 0 R] holds itself. 9...: a chain of arrays each naming
  // the next twice, 48 deep (2^48 paths, 48 arrays).
  std::vector<std::string> more = {"<< /Type /OCMD /OCGs [4 0 R] /P /AllOff /VE 8 0 R >>",
                                   "[/And 4 0 R 8 0 R]"};
  const int chain = 48;
  for (int i = 0; i < chain; ++i) {
    const std::string next = i + 1 < chain ? std::to_string(10 + i) + " 0 R" : "4 0 R";
    more.push_back("[/And " + next + " " + next + "]");
  }
  more.push_back("<< /Type /OCMD /OCGs [5 0 R] /P /AllOn /VE 9 0 R >>");
  Doc doc(FromBodies(GroupBodies(more)));
  const double took = Seconds([&] {
    EXPECT_FALSE(qvx::forms::IsVisible(nullptr, NodeAt(doc, 7)));  // ignored: AllOff of [G1 on]
    EXPECT_TRUE(qvx::forms::IsVisible(nullptr, NodeAt(doc, 9 + chain)));  // decided: G1 on
  });
  std::printf("looping and shared expressions: %.4f s\n", took);
}

TEST(Contexts, RadioGroupsTurnTheOthersOffAndLockedGroupsBindNoCaller) {
  Doc doc(FromBodies(GroupBodies()));
  QVX_OCGConfig config = DefaultConfig(doc);
  QVX_OCG g1 = GroupAt(doc, 4), g2 = GroupAt(doc, 5), g3 = GroupAt(doc, 6);
  EXPECT_OK(QVX_OCGSetLocked(g1, config, 1));
  QVX_OCGContext context = ContextOf(config);
  auto state = [&](QVX_OCG g) {
    QVX_Bool on = 9;
    EXPECT_OK(QVX_OCGContextGetState(context, g, &on));
    return on != 0;
  };
  EXPECT_TRUE(state(g1));
  EXPECT_TRUE(state(g3));  // the radio group rules only what is set
  EXPECT_OK(QVX_OCGContextSetState(context, g3, 1));
  EXPECT_FALSE(state(g1));
  EXPECT_TRUE(state(g3));
  EXPECT_OK(QVX_OCGContextSetState(context, g1, 1));  // locked, and still changed
  EXPECT_TRUE(state(g1));
  EXPECT_FALSE(state(g3));
  EXPECT_OK(QVX_OCGContextSetState(context, g1, 0));  // off turns nothing on
  EXPECT_FALSE(state(g1));
  EXPECT_FALSE(state(g3));
  EXPECT_FALSE(state(g2));
  // A copy is independent; a reset reaches every group, listed or not.
  QVX_OCGContext copy = nullptr;
  EXPECT_OK(QVX_OCGContextCopy(context, &copy));
  EXPECT_OK(QVX_OCGContextResetStates(copy, 1));
  QVX_Bool on = 0;
  EXPECT_OK(QVX_OCGContextGetState(copy, g2, &on));
  EXPECT_TRUE(on);
  EXPECT_FALSE(state(g2));
  EXPECT_OK(QVX_OCGContextDestroy(copy));
  EXPECT_OK(QVX_OCGContextDestroy(context));
}

TEST(Contexts, AreCheckedHandles) {
  Doc doc(FromBodies(GroupBodies()));
  QVX_OCGContext context = ContextOf(DefaultConfig(doc));
  const long long live = QVX_TestLiveHandles("OCGContext");
  EXPECT_OK(QVX_OCGContextDestroy(nullptr));
  EXPECT_OK(QVX_OCGContextDestroy(context));
  EXPECT_EQ(QVX_TestLiveHandles("OCGContext"), live - 1);
  EXPECT_EQ(Message(QVX_OCGContextDestroy(context)),
            "QVX_OCGContextDestroy: invalid optional-content context handle: it was destroyed already, or the value "
            "is no context");
  QVX_Bool on = 0;
  EXPECT_EQ(Message(QVX_OCGContextGetState(context, GroupAt(doc, 4), &on)),
            "QVX_OCGContextGetState: invalid optional-content context handle: it was destroyed, or the value is no "
            "context");
  // Any other handle is no context.
  EXPECT_EQ(Message(QVX_OCGContextResetStates(reinterpret_cast<QVX_OCGContext>(GroupAt(doc, 4)), 1)),
            "QVX_OCGContextResetStates: invalid optional-content context handle: it was destroyed, or the value is "
            "no context");
  // A group of another document.
  Doc other(FromBodies(GroupBodies()));
  QVX_OCGContext theirs = ContextOf(DefaultConfig(other));
  EXPECT_EQ(Message(QVX_OCGContextGetState(theirs, GroupAt(doc, 4), &on)),
            "QVX_OCGContextGetState: the object is not of the optional-content context's document");
  EXPECT_OK(QVX_OCGContextDestroy(theirs));
}

TEST(BrokenOptionalContent, EachDamageHasAStatedAnswer) {
  struct Case {
    const char* name;
    std::string properties;  // the catalog's /OCProperties
    std::function<void(QVX_PDFDoc)> check;
  };
  auto create_group = [](QVX_PDFDoc doc) {
    QVX_UString name = nullptr;
    EXPECT_OK(QVX_UStringCreateFromCharString("New", 3, e_qvx_utf8, &name));
    QVX_OCG group = nullptr;
    const std::string message = Message(QVX_OCGCreate(doc, name, &group));
    QVX_UStringDestroy(name);
    return message;
  };
  auto create_config = [](QVX_PDFDoc doc, bool as_default) {
    QVX_OCGConfig config = nullptr;
    return Message(QVX_OCGConfigCreate(doc, as_default, &config));
  };
  const Case cases[] = {
      {"/OCProperties a number", "7",
       [&](QVX_PDFDoc doc) {
         EXPECT_EQ(DefaultConfig(doc), nullptr);
         EXPECT_EQ(create_group(doc),
                   "QVX_OCGCreate: the catalog's /OCProperties is no dictionary; the document's optional content "
                   "cannot be changed");
       }},
      {"/OCGs a dictionary", "<< /OCGs << >> /D << >> >>",
       [&](QVX_PDFDoc doc) {
         EXPECT_EQ(create_group(doc), "QVX_OCGCreate: the /OCGs of /OCProperties is no array; it is left as it is");
         EXPECT_EQ(create_config(doc, false), "<ok>");
       }},
      {"/D an array", "<< /OCGs [] /D [1 2] >>",
       [&](QVX_PDFDoc doc) {
         EXPECT_EQ(DefaultConfig(doc), nullptr);
         EXPECT_EQ(create_config(doc, true),
                   "QVX_OCGConfigCreate: the /D of /OCProperties is no dictionary; it is left as it is");
       }},
      {"/Configs a name", "<< /OCGs [] /D << >> /Configs /No >>",
       [&](QVX_PDFDoc doc) {
         EXPECT_EQ(create_config(doc, false),
                   "QVX_OCGConfigCreate: the /Configs of /OCProperties is no array; it is left as it is");
       }},
      {"lists of the wrong kinds", "<< /OCGs [4 0 R] /D << /BaseState 3 /ON 5 /OFF << >> /RBGroups [7 [8]] >> >>",
       [&](QVX_PDFDoc doc) {
         QVX_OCGContext context = ContextOf(DefaultConfig(doc));
         QVX_Bool on = 0;
         EXPECT_OK(QVX_OCGContextGetState(context, GroupAt(doc, 4), &on));
         EXPECT_TRUE(on);
         const char* base = "x";
         EXPECT_OK(QVX_OCGConfigGetInitBaseState(DefaultConfig(doc), &base));
         EXPECT_EQ(base, nullptr);  // there, and no name
         EXPECT_OK(QVX_OCGContextDestroy(context));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> bodies = GroupBodies();
    bodies[0] = "<< /Type /Catalog /Pages 2 0 R /OCProperties " + c.properties + " >>";
    Doc doc(FromBodies(bodies));
    const double took = Seconds([&] { c.check(doc); });
    std::printf("%s: %.4f s\n", c.name, took);
  }
}

TEST(BrokenOptionalContent, HugeOrdersAreNeverWalkedWhole) {
  // 10^6 items read from a file; 10^4 nested arrays made by calls (a file's
  // parser gives up on such nesting long before, and the catalog then reads
  // as no catalog at all).
  std::string wide = "[";
  for (int i = 0; i < 1000000; ++i) wide += "4 0 R ";
  wide += "]";
  std::vector<std::string> bodies = GroupBodies();
  bodies[0] = "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R 6 0 R] /D << /Order " + wide +
              " >> >> >>";
  Doc wide_doc(FromBodies(bodies));
  Doc deep_doc(FromBodies(GroupBodies()));
  {
    QVX_Obj order = nullptr, at = nullptr;
    QVX_Obj d = nullptr;
    ASSERT_OK(QVX_OCGConfigGetSDFObj(DefaultConfig(deep_doc), &d));
    ASSERT_OK(QVX_ObjPutArray(d, "Order", &order));
    at = order;
    for (int i = 0; i < 10000; ++i) {
      QVX_Obj inner = nullptr;
      ASSERT_OK(QVX_ObjPushBackArray(at, &inner));
      at = inner;
    }
    QVX_Obj group = nullptr;
    ASSERT_OK(QVX_ObjPushBack(at, ObjectAt(deep_doc, 4), &group));
  }
  const struct {
    const char* name;
    QVX_PDFDoc doc;
  } cases[] = {{"an /Order of 10^6 items", wide_doc}, {"an /Order 10^4 deep", deep_doc}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double took = Seconds([&] {
      QVX_OCGConfig config = DefaultConfig(c.doc);
      QVX_Obj order = nullptr;
      EXPECT_OK(QVX_OCGConfigGetOrder(config, &order));
      QVX_Size before = 0, after = 0;
      EXPECT_OK(QVX_ObjSize(order, &before));
      QVX_UString name = nullptr;
      EXPECT_OK(QVX_UStringCreateFromCharString("New", 3, e_qvx_utf8, &name));
      QVX_OCG group = nullptr;
      EXPECT_OK(QVX_OCGCreate(c.doc, name, &group));  // appended at the end of the top level
      QVX_UStringDestroy(name);
      EXPECT_OK(QVX_ObjSize(order, &after));
      EXPECT_EQ(after, before + 1);
      QVX_OCGContext context = ContextOf(config);
      QVX_Bool on = 0;
      EXPECT_OK(QVX_OCGContextGetState(context, group, &on));
      EXPECT_TRUE(on);
      EXPECT_OK(QVX_OCGContextDestroy(context));
      // Saved (the writer walks without recursion) and read again.
      EXPECT_FALSE(pagetest::Save(c.doc).empty());
    });
    std::printf("%s: %.4f s\n", c.name, took);
  }
}
