// korvane::PDF::PathData: a path as a value; its two vectors are also handed
// out in place as borrowing vector resources, which keep the path data alive.
#include "Headers/PDF/PathData.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

#include <string>
#include <vector>

namespace vlm {
using korvane::PDF::PathData;

namespace {
// Goes by the string's length, not a terminator, so zero bytes inside it are kept and an empty
// string gives an empty vector.
std::vector<unsigned char> Bytes(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

PathData* make_path(bool defined, int index, const std::string& operators, const Numbers& points) {
  return new PathData(defined, index, Bytes(operators), points.values);
}
void set_operators(PathData& path, const std::string& operators) { path.SetOperators(Bytes(operators)); }
void set_points(PathData& path, const Numbers& points) { path.SetPoints(points.values); }
std::string get_operators(PathData& path) {
  // Held in a local so that begin and end come from one vector; two separate calls could return
  // two different ones.
  const std::vector<unsigned char> oprs = path.GetOperators();
  return std::string(oprs.begin(), oprs.end());
}
Numbers get_points(PathData& path) { return Numbers{path.GetPoints()}; }

// new_PathData's four-argument form: an owning resource of the new path.
struct MakePath {
  using Args = ArgsOf<std::tuple<bool, int, std::string, Numbers>>;
  // Must equal the number of types in Args and of make_path's parameters.
  static constexpr int arity = 4;
  static bool kinds(zval*** slots) { return Args::kinds(slots, 0); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    typename Args::Type args;
    // Nothing has been allocated yet, so a failed load can simply return.
    if (!load_arguments<Args>(declared, slots, args)) return false;
    return guarded([&] {
      Args::make(args);
      // The tuple is spread in order: defined flag, index, operators, points. Reordering Args
      // means reordering make_path's parameters too.
      PathData* path = std::apply([](auto&... arg) { return make_path(arg.get()...); }, args);
      // The final 1 makes the resource the owner. If no resource could be made, nothing else holds
      // the path, so it is deleted here.
      if (ret_object(rv, path, Wrapped<PathData>::slot, 1)) return true;
      delete path;
      return false;
    });
  }
};
}  // namespace

VLM_CLASS(PathData) {
  c.add(overloaded<"new_PathData", Ctor<PathData>, MakePath>());
  // These four convert through the helpers above, so a script passes operators as a string; the
  // oprs and pts members below expose the vectors themselves.
  c.add(flat<"PathData_SetOperators", SelfFunction<&set_operators>>());
  c.add(flat<"PathData_SetPoints", SelfFunction<&set_points>>());
  c.add(flat<"PathData_GetOperators", SelfFunction<&get_operators>>());
  c.add(flat<"PathData_GetPoints", SelfFunction<&get_points>>());
  c.add(method<"PathData_IsDefined", &PathData::IsDefined>());
  c.add(method<"PathData_GetGlyphIndex", &PathData::GetGlyphIndex>());
  member<"PathData_is_def_set", "PathData_is_def_get", &PathData::is_def>(c);
  member<"PathData_glyph_index_set", "PathData_glyph_index_get", &PathData::glyph_index>(c);
  // In place: borrowing vector resources that keep the path data alive.
  member<"PathData_oprs_set", "PathData_oprs_get", &PathData::oprs>(c);
  member<"PathData_pts_set", "PathData_pts_get", &PathData::pts>(c);

  // In an operator string each segment kind takes one byte, so a script writes it with chr() and
  // reads it with ord().
  c.constant("PathData_e_moveto", PathData::e_moveto);
  c.constant("PathData_e_lineto", PathData::e_lineto);
  c.constant("PathData_e_cubicto", PathData::e_cubicto);
  c.constant("PathData_e_conicto", PathData::e_conicto);
  c.constant("PathData_e_rect", PathData::e_rect);
  c.constant("PathData_e_closepath", PathData::e_closepath);
  c.deletes<PathData>();
}

}  // namespace vlm
