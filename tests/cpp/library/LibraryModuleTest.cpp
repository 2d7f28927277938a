// The library-wide functions and selections through the module as the engine
// loads it: values reaching the core unchanged, selections filled by the core
// read through the flat functions, and the find-text hook of a director.
#include <QVX_test.h>

#include "Fixture.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vlmtest {
namespace {

// Calls the module's functions by their script names and checks both ends: what the core recorded,
// read through State, and what comes back as script values. ModuleTest sets up the host before the
// library record is cleared. For selections, the script side creates the object and the test then
// fills the newest core handle directly, so no other selection may be created between those two
// steps.
class Library : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    QVX_TestLibraryReset();
  }
  void TearDown() override {
    // The record is reset last, so whatever the base teardown leaves in it is cleared as well.
    ModuleTest::TearDown();
    QVX_TestLibraryReset();
  }
  static QVX_TestLibrarySettings State() {
    QVX_TestLibrarySettings s{};
    QVX_TestLibraryState(&s);
    return s;
  }
  double coordinate(const Value& quad, const char* point, const char* axis) {
    // Reaches a coordinate in two getter calls whose names are built from the arguments: "p1" and
    // "x" give quadpoint_p1_get, then qvx_point_x_get on its result.
    Value p = ok(std::string("quadpoint_") + point + "_get", {quad});
    return ok(std::string("qvx_point_") + axis + "_get", {p}).as_double();
  }
};

TEST_F(Library, NumbersReachTheCoreUnchanged) {
  // The settings record holds fields of several widths; read each by name.
  auto read = [](const std::string& which) -> long long {
    const QVX_TestLibrarySettings s = State();
    if (which == "flate") return s.flate_level;
    if (which == "log") return s.log_level;
    if (which == "cms") return s.color_management;
    // UINT64_MAX would become -1 in this signed type, so that size is checked separately after the
    // loop.
    if (which == "cache") return static_cast<long long>(s.viewer_cache_size);
    // No row expects -999, so a misspelt field name fails instead of passing unnoticed.
    return -999;
  };
  struct Row {
    const char* function;
    std::vector<Arg> args;
    const char* field;
    long long expected;
  };
  // Rows with no arguments show the defaults, 5 for the log level and 0 for color management. The
  // others show conversion without range checks: "9 levels" gives 9, 2.9 is cut to 2, NaN gives 0,
  // and 4294967297, which is 2^32 + 1, keeps its low 32 bits and gives 1.
  const std::vector<Row> rows = {
      {"velmora_setdefaultflatecompressionlevel", {12}, "flate", 12},
      {"velmora_setdefaultflatecompressionlevel", {-1}, "flate", -1},
      {"velmora_setdefaultflatecompressionlevel", {"9 levels"}, "flate", 9},
      {"velmora_setdefaultflatecompressionlevel", {2.9}, "flate", 2},
      {"velmora_setdefaultflatecompressionlevel", {std::nan("")}, "flate", 0},
      {"velmora_setdefaultflatecompressionlevel", {4294967297L}, "flate", 1},
      {"velmora_setloglevel", {}, "log", 5},
      {"velmora_setloglevel", {-1}, "log", -1},
      {"velmora_setloglevel", {17}, "log", 17},
      {"velmora_setcolormanagement", {}, "cms", 0},
      {"velmora_setcolormanagement", {2}, "cms", 2},
      {"velmora_setcolormanagement", {40}, "cms", 40},
      {"velmora_setviewercache", {7, true}, "cache", 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.function);
    // A value left by the previous row could otherwise satisfy this one.
    QVX_TestLibraryReset();
    CallResult r = host().call(row.function, row.args);
    ASSERT_TRUE(r.returned()) << r.fatal;
    EXPECT_TRUE(r.value.is_null());
    EXPECT_EQ(read(row.field), row.expected);
  }
  // A script's -1 reaches the unsigned 64-bit size as its largest value.
  ok("velmora_setviewercache", {-1, false});
  EXPECT_EQ(State().viewer_cache_size, UINT64_MAX);
  EXPECT_EQ(State().viewer_cache_on_disk, 0);
}

TEST_F(Library, PathsAndProfilesArriveAsGiven) {
  ok("velmora_setdefaultdevicecmykprofile", {"/icc/cmyk.icc"});
  // A null profile is accepted and arrives as an empty path.
  ok("velmora_setdefaultdevicergbprofile", {nullptr});
  ok("velmora_settemppath", {"/tmp/v"});
  ok("velmora_setpersistentcachepath", {"/var/c"});
  const QVX_TestLibrarySettings s = State();
  EXPECT_STREQ(s.cmyk_profile, "/icc/cmyk.icc");
  EXPECT_STREQ(s.rgb_profile, "");
  EXPECT_STREQ(s.temp_path, "/tmp/v");
  EXPECT_STREQ(s.persistent_cache_path, "/var/c");
  // The explicit length of 6 keeps the zero byte and the x after it; built from the literal alone,
  // the string would end at "/icc" and be accepted.
  auto [message, code] = thrown("velmora_setdefaultdevicergbprofile", {std::string("/icc\0x", 6)});
  EXPECT_EQ(message, "path contains a zero byte");
  EXPECT_EQ(code, -3);
  EXPECT_STREQ(State().rgb_profile, "");
}

TEST_F(Library, AFilledSelectionReadsBackThroughTheFlatFunctions) {
  Value s = ok("new_selection");
  const double quads[16] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
  // Seven bytes: three letters, a two-byte character, a zero byte and an exclamation mark. Getting
  // all seven back shows that the text is carried by length.
  const std::string unicode("caf\xC3\xA9\0!", 7);
  ASSERT_EQ(QVX_TestSelectionFill(QVX_TestSelectionNewest(), 9, quads, 2, unicode.data(),
                                  static_cast<int>(unicode.size()), "<i>caf\xC3\xA9</i>"),
            nullptr);
  EXPECT_EQ(ok("selection_getpagenum", {s}).as_long(), 9);
  EXPECT_EQ(ok("selection_getasunicode", {s}).bytes(), unicode);
  EXPECT_EQ(ok("selection_getashtml", {s}).bytes(), "<i>caf\xC3\xA9</i>");

  Value v = ok("selection_getquads", {s});
  EXPECT_EQ(v.resource_type(), "_p_std__vectorT_korvane__PDF__QuadPoint_t");
  ASSERT_EQ(ok("vectorquadpoint_size", {v}).as_long(), 2);
  const char* points[] = {"p1", "p2", "p3", "p4"};
  for (long q = 0; q < 2; ++q) {
    Value quad = ok("vectorquadpoint_get", {v, q});
    for (int p = 0; p < 4; ++p) {
      SCOPED_TRACE(std::string(points[p]) + " of quad " + std::to_string(q));
      // Each quad takes eight doubles and each point two. For quad 1 and p3 (p = 2) the x index is
      // 8 + 4 = 12, which holds 15, and y follows with 16.
      EXPECT_EQ(coordinate(quad, points[p], "x"), quads[8 * q + 2 * p]);
      EXPECT_EQ(coordinate(quad, points[p], "y"), quads[8 * q + 2 * p + 1]);
    }
  }

  // A copy holds the content; the original can go.
  Value copy = ok("new_selection", {s});
  // Drops the test's hold on the original before the copy is read.
  s = Value();
  EXPECT_EQ(ok("selection_getpagenum", {copy}).as_long(), 9);
  EXPECT_EQ(ok("selection_getasunicode", {copy}).bytes(), unicode);
}

TEST_F(Library, TheFindTextHookSeesTheSelectionPassed) {
  std::vector<long> pages;
  std::string text;
  host().world().define("Finder").method("FindTextHandler", [&](zval*, std::span<zval* const> args) {
    EXPECT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0]->type, IS_BOOL);
    Value selection = Value::borrow(args[1]);
    // The selection is read inside the hook because the copies made for the call do not outlive
    // it.
    pages.push_back(host().call("selection_getpagenum", {selection}).value.as_long());
    text = host().call("selection_getasunicode", {selection}).value.bytes();
    return Value::null();
  });
  Value cb = ok("new_callback", {Value::object({}, "Finder")});
  Value s = ok("new_selection");
  const double quad[8] = {};
  ASSERT_EQ(QVX_TestSelectionFill(QVX_TestSelectionNewest(), 3, quad, 1, "found", -1, nullptr), nullptr);
  // Counted after s exists, so an equal count later means that the call left no selection of its
  // own behind.
  const long long live = QVX_TestLiveHandles("ViewSelection");
  ok("callback_staticfindtexthandler", {true, s, cb});
  EXPECT_EQ(pages, std::vector<long>{3});
  EXPECT_EQ(text, "found");
  EXPECT_EQ(QVX_TestLiveHandles("ViewSelection"), live) << "the copies made for the call must be gone";
  // The member function runs the empty hook: the script method is not called.
  ok("callback_findtexthandler", {cb, true, s});
  EXPECT_EQ(pages.size(), 1u);
  // The Finder method captures pages and text by reference, so it is removed before those locals
  // go out of scope.
  host().world().clear();
}

}  // namespace
}  // namespace vlmtest
