/*
 * Turns content elements into plain values that can be compared after their reader is gone, and
 * writes a page back through the element writer. ReadWhole flattens each element and its graphics
 * state into a kind, a matrix, a list of numbers and a text; Difference then compares two such
 * lists, numbers with a tolerance and text exactly. Reading a page with ReadWhole before and after
 * WriteBack therefore shows whether the rewrite kept its meaning. The last two functions run
 * command line tools and look for them.
 */
#include "WriteSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace contenttest {
namespace {

void Push(std::vector<double>& out, std::initializer_list<double> values) { out.insert(out.end(), values); }

// The loop variable is unsigned because a plain char may be negative from 0x80 up, and the shift
// would then index before the digits. The byte 0xAC gives "ac".
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
  return out;
}

// A name is given in full, but any other object only by its type number. Two different
// dictionaries therefore look the same here, and object numbers, which a rewrite may change, do
// not count as a difference.
std::string ObjText(QVX_Obj obj) {
  if (!obj) return "null";
  enum QVX_ObjType type{};
  QVX_ObjGetType(obj, &type);
  if (static_cast<int>(type) == 3) {  // a name
    const char* name = nullptr;
    QVX_ObjGetName(obj, &name);
    return std::string("/") + (name ? name : "");
  }
  return "obj" + std::to_string(static_cast<int>(type));
}

// The colour space and pattern kinds go to the text, where they must match exactly, and the
// components go to the numbers, where rounding is allowed. The colour space, colour and pattern
// obtained here are owned by this function and destroyed in it.
void Colour(QVX_GState gs, bool stroke, std::vector<double>& numbers, std::string& text) {
  QVX_ColorSpace cs = nullptr;
  (stroke ? QVX_GStateGetStrokeColorSpace : QVX_GStateGetFillColorSpace)(gs, &cs);
  int family = -1, comps = 0;
  QVX_ColorSpaceGetType(cs, &family);
  QVX_ColorSpaceGetComponentNum(cs, &comps);
  QVX_ColorSpaceDestroy(cs);
  text += " cs" + std::to_string(family) + "/" + std::to_string(comps);
  QVX_ColorPt c;
  QVX_ColorPtInit(&c, 0, 0, 0, 0);
  (stroke ? QVX_GStateGetStrokeColor : QVX_GStateGetFillColor)(gs, &c);
  for (int i = 0; i < comps && i < 32; ++i) {
    double v = 0;
    if (QVX_ColorPtGet(&c, i, &v)) break;
    numbers.push_back(v);
  }
  QVX_ColorPtDestroy(&c);
  QVX_PatternColor pattern = nullptr;
  (stroke ? QVX_GStateGetStrokePattern : QVX_GStateGetFillPattern)(gs, &pattern);
  int kind = -1;
  QVX_PatternColorGetType(pattern, &kind);
  QVX_PatternColorDestroy(pattern);
  text += " pattern" + std::to_string(kind);
}

// Appends to both outputs in a fixed order, as Difference pairs values by position alone. A getter
// that fails leaves its zero or null in place, so the later values do not shift.
void State(QVX_Element e, std::vector<double>& n, std::string& t) {
  QVX_GState gs = nullptr;
  if (QVX_ElementGetGState(e, &gs)) return;
  auto num = [&](QVX_exception_ (*call)(QVX_GState, double*)) {
    double v = 0;
    call(gs, &v);
    n.push_back(v);
  };
  auto integer = [&](QVX_exception_ (*call)(QVX_GState, int*)) {
    int v = 0;
    call(gs, &v);
    n.push_back(v);
  };
  auto flag = [&](QVX_exception_ (*call)(QVX_GState, QVX_Bool*)) {
    QVX_Bool v = 0;
    call(gs, &v);
    t += v ? "1" : "0";
  };
  auto object = [&](QVX_exception_ (*call)(QVX_GState, QVX_Obj*)) {
    QVX_Obj v = nullptr;
    call(gs, &v);
    t += " " + ObjText(v);
  };
  num(QVX_GStateGetLineWidth), integer(QVX_GStateGetLineCap), integer(QVX_GStateGetLineJoin);
  num(QVX_GStateGetFlatness), num(QVX_GStateGetMiterLimit), num(QVX_GStateGetPhase);
  int count = 0;
  // Called first without a buffer to learn the count, then again with room for that many.
  QVX_GStateGetDashes(gs, nullptr, &count);
  std::vector<double> dashes(static_cast<size_t>(count));
  if (count) QVX_GStateGetDashes(gs, dashes.data(), &count);
  n.insert(n.end(), dashes.begin(), dashes.end());
  t += " dashes" + std::to_string(count) + " ";
  num(QVX_GStateGetCharSpacing), num(QVX_GStateGetWordSpacing), num(QVX_GStateGetHorizontalScale);
  num(QVX_GStateGetLeading), num(QVX_GStateGetFontSize), integer(QVX_GStateGetTextRenderMode);
  num(QVX_GStateGetTextRise), integer(QVX_GStateGetRenderingIntent), integer(QVX_GStateGetBlendMode);
  num(QVX_GStateGetFillOpacity), num(QVX_GStateGetStrokeOpacity), integer(QVX_GStateGetOverprintMode);
  num(QVX_GStateGetSmoothnessTolerance);
  flag(QVX_GStateIsTextKnockout), flag(QVX_GStateGetAISFlag), flag(QVX_GStateGetStrokeOverprint);
  flag(QVX_GStateGetFillOverprint), flag(QVX_GStateGetAutoStrokeAdjust);
  object(QVX_GStateGetSoftMask), object(QVX_GStateGetTransferFunct), object(QVX_GStateGetBlackGenFunct);
  object(QVX_GStateGetUCRFunct), object(QVX_GStateGetHalftone);
  QVX_Matrix2D sm{};
  QVX_GStateGetSoftMaskTransform(gs, &sm);
  QVX_Obj mask = nullptr;
  QVX_GStateGetSoftMask(gs, &mask);
  // The transform is recorded only when there is a soft mask, since without one it has no effect
  // on the element.
  if (mask) Push(n, {sm.m_a, sm.m_b, sm.m_c, sm.m_d, sm.m_h, sm.m_v});
  Colour(gs, true, n, t);
  Colour(gs, false, n, t);
}

}  // namespace

// The numbers of the kind itself come first and those of the graphics state after them, which
// helps when reading an index reported by Difference. Kinds without a case are described by their
// matrix, mark and state alone.
Whole DescribeWhole(QVX_Element e) {
  Whole w;
  const Read r = Describe(e);
  w.type = r.type;
  w.ctm = {r.ctm.m_a, r.ctm.m_b, r.ctm.m_c, r.ctm.m_d, r.ctm.m_h, r.ctm.m_v};
  std::ostringstream text;
  text << "kind " << r.type << " mcid " << r.mcid;
  switch (r.type) {
    case 1: {
      text << " ops";
      for (unsigned char op : r.ops) text << ' ' << int(op);
      // This assigns the whole list instead of appending, so it has to come before State adds its
      // numbers.
      w.numbers = r.pts;
      QVX_Bool s = 0, f = 0, c = 0, wf = 0, cw = 0;
      QVX_ElementIsStroked(e, &s), QVX_ElementIsFilled(e, &f), QVX_ElementIsClippingPath(e, &c);
      QVX_ElementIsWindingFill(e, &wf), QVX_ElementIsClipWindingFill(e, &cw);
      text << " flags " << int(s) << int(f) << int(c) << int(wf) << int(cw);
      break;
    }
    case 3: {
      text << " bytes " << Hex(r.text) << " unicode " << r.unicode;
      QVX_Matrix2D tm{};
      QVX_ElementGetTextMatrix(e, &tm);
      double adjustment = 0;
      QVX_ElementGetPosAdjustment(e, &adjustment);
      Push(w.numbers, {tm.m_a, tm.m_b, tm.m_c, tm.m_d, tm.m_h, tm.m_v, adjustment, r.length});
      break;
    }
    case 4: {
      double x = 0, y = 0;
      QVX_ElementGetNewTextLineOffset(e, &x, &y);
      Push(w.numbers, {x, y});
      break;
    }
    case 6:
    case 7: {
      int width = 0, height = 0, bits = 0, comps = 0, size = 0;
      QVX_ElementGetImageWidth(e, &width), QVX_ElementGetImageHeight(e, &height);
      QVX_ElementGetBitsPerComponent(e, &bits), QVX_ElementGetComponentNum(e, &comps);
      QVX_ElementGetImageDataSize(e, &size);
      QVX_Bool mask = 0;
      QVX_ElementIsImageMask(e, &mask);
      text << " image " << width << 'x' << height << ' ' << bits << ' ' << comps << ' ' << size << ' ' << int(mask);
      break;
    }
    case 12:
    case 13:
    case 14: {
      QVX_Obj tag = nullptr, props = nullptr;
      QVX_ElementGetMCTag(e, &tag);
      QVX_ElementGetMCPropertyDict(e, &props);
      text << " tag " << ObjText(tag) << " props " << (props ? "yes" : "no");
      break;
    }
    default: break;
  }
  std::string state;
  State(e, w.numbers, state);
  w.text = text.str() + " state" + state;
  return w;
}

// Reads to the end but does not close the caller's own Begin. With enter set, a form's elements
// follow the form itself in one flat list.
std::vector<Whole> ReadWhole(QVX_ElementReader reader, bool enter) {
  std::vector<Whole> out;
  int depth = 0;
  while (true) {
    QVX_Element e = nullptr;
    // An error is treated like the end of the current level: inside a form it closes the form and
    // goes on with the level above, and at depth 0 it ends the list.
    if (QVX_ElementReaderNext(reader, &e) || !e) {
      if (depth == 0) break;
      QVX_Bool closed = 0;
      QVX_ElementReaderEnd(reader, &closed);
      --depth;
      continue;
    }
    out.push_back(DescribeWhole(e));
    // A form that cannot be opened, such as one that draws itself, stays in the list as a single
    // element, and depth is raised only when an End will be owed.
    if (enter && out.back().type == 9 && depth < 32 && !QVX_ElementReaderFormBegin(reader)) ++depth;
  }
  return out;
}

// Returns the first difference found, or an empty string when the lists agree. The common part is
// compared before the lengths, so the report points at the first element that changed and not just
// at a count.
std::string Difference(const std::vector<Whole>& before, const std::vector<Whole>& after) {
  // The tolerance grows with the value: 1e-9 up to 1, but 1e-6 for 1000, as written decimals lose
  // digits in proportion.
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); };
  const size_t n = std::min(before.size(), after.size());
  for (size_t i = 0; i < n; ++i) {
    const Whole& a = before[i];
    const Whole& b = after[i];
    std::ostringstream where;
    where << "element " << i << " (kind " << a.type << "): ";
    if (a.text != b.text) return where.str() + "\n  " + a.text + "\n  " + b.text;
    for (size_t k = 0; k < 6; ++k)
      if (std::fabs(a.ctm[k] - b.ctm[k]) > 1e-9)
        return where.str() + "CTM entry " + std::to_string(k) + " " + std::to_string(a.ctm[k]) + " vs " +
               std::to_string(b.ctm[k]);
    // Must come before the loop, which indexes both lists by the length of the first.
    if (a.numbers.size() != b.numbers.size()) return where.str() + "number counts differ";
    for (size_t k = 0; k < a.numbers.size(); ++k)
      if (!near(a.numbers[k], b.numbers[k]))
        return where.str() + "number " + std::to_string(k) + " " + std::to_string(a.numbers[k]) + " vs " +
               std::to_string(b.numbers[k]);
  }
  if (before.size() != after.size())
    return std::to_string(before.size()) + " elements before, " + std::to_string(after.size()) + " after";
  return "";
}

// Returns "<ok>" or the first error message; each step runs only while the result is still "<ok>".
// The page is being read while its replacement is written, and the writer's End is reached only
// after the last element has gone through.
std::string WriteBack(QVX_Page page, int mode, bool wrap, bool compress) {
  QVX_ElementReader reader = nullptr;
  QVX_ElementWriter writer = nullptr;
  QVX_ElementReaderCreate(&reader);
  QVX_ElementWriterCreate(&writer);
  std::string result = Message(QVX_ElementReaderBeginOnPage(reader, page, nullptr));
  if (result == "<ok>") result = Message(QVX_ElementWriterBeginOnPage(writer, page, mode, wrap, compress));
  while (result == "<ok>") {
    QVX_Element e = nullptr;
    result = Message(QVX_ElementReaderNext(reader, &e));
    if (result != "<ok>" || !e) break;
    result = Message(QVX_ElementWriterWriteElement(writer, e));
  }
  if (result == "<ok>") {
    QVX_Obj written = nullptr;
    result = Message(QVX_ElementWriterEnd(writer, &written));
  }
  // Reached on success and failure alike, so an error halfway leaks neither handle.
  QVX_ElementWriterDestroy(writer);
  QVX_ElementReaderDestroy(reader);
  return result;
}

// Runs the command through the shell with its error output merged into the result. The output is
// read to its end before pclose, which waits for the command to finish.
Run RunTool(const std::string& command) {
  Run run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code: a tool that exits with 3 gives 3 here, and one
  // ended by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The shell's own "command -v" exits with 0 when it finds the name, so the tool itself is not
// started.
bool HaveTool(const char* name) { return RunTool(std::string("command -v ") + name).status == 0; }

}  // namespace contenttest
