// Drawing annotations through the module's flat functions against qpdf's own
// library, in the same run: on 100 pages, 2,000 each of lines with arrows,
// 20-vertex polygons, inks of two 50-point paths, three-line free texts and
// links (a URI action, two quadrilaterals), every entry set, the appearances
// refreshed, the document saved to memory; qpdf builds the same dictionaries
// with equivalent Flate-compressed appearance streams and writes them. Second
// figure: the saved document reopened and every point read back (line ends,
// vertices, ink points, quadrilaterals), against qpdf reading the same
// arrays. The two take turns for five rounds; each figure is the median of
// the rounds' ratios of our time over qpdf's.
#include <engine/host.h>
#include <testhost/testhost.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "Rounds.h"

using vlm::testhost::Host;
using vlm::testhost::Value;

namespace {

constexpr int kPages = 100;
constexpr int kEach = 20;  // of each kind on a page: 2,000 of each

// Every call into the module goes through here. A call that did not return ends the process with
// status 1, so callers use the value unchecked and a half-built document never reaches the
// figures.
Value Call(Host& host, const char* function, std::initializer_list<vlm::testhost::Arg> args) {
  auto result = host.call(function, args);
  if (!result.returned()) {
    std::fprintf(stderr, "%s failed: %s%s\n", function, result.fatal.c_str(), result.exception_message().c_str());
    std::exit(1);
  }
  return result.value;
}

// X and Y lay the twenty annotations of a kind out in five columns and four rows: i = 7 is column
// 2, row 1, so X gives 240 and Y for kind 1 gives 205. Each box is 100 by 30. A kind's rows end
// 135 above its base and the next kind starts at 150, so kinds do not overlap. The farthest
// corner, (560, 755), is still inside the 612 by 792 page.
double X(int i) { return 20.0 + (i % 5) * 110; }
double Y(int kind, int i) { return 20.0 + kind * 150 + (i / 5) * 35; }
// Point k of a 20-vertex polygon and of an ink path inside the box at (x, y).
double PolyX(double x, int k) { return x + 50 + 45 * std::cos(k * 0.3141592653589793); }
// The angle step is a tenth of pi, so k from 0 to 19 goes once round an ellipse without repeating
// the first point. Point 0 is at (x + 95, y + 15) and point 5 at the top, y + 29.
double PolyY(double y, int k) { return y + 15 + 14 * std::sin(k * 0.3141592653589793); }
// Points advance 2 units each, and the second path is shifted 1 to the right. InkY lifts that path
// by 20 and makes a sawtooth: the height climbs for seven points, then drops back at k = 7, 14 and
// so on.
double InkX(double x, int path, int k) { return x + 2 + 2 * k + path; }
double InkY(double y, int path, int k) { return y + 5 + 20 * path + (k % 7); }
const char* kText = "First line of the free text Second line of the free text Third line of the free text";

// Keeps four significant digits, so 237.553 becomes 237.6. From 10,000 upwards %g would switch to
// an exponent, which PDF numbers do not allow; the coordinates here stay below 1,000.
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

// One whole turn of our side: builds a new document, fills it and returns the saved bytes.
// Geometry comes from the same helpers that Theirs uses, so a change to X, Y or the point
// functions moves both documents alike.
std::string Ours(Host& host) {
  Value doc = Call(host, "new_pdfdoc", {});
  Value sdf = Call(host, "pdfdoc_getsdfdoc", {doc});
  Value media = Call(host, "new_rect", {0.0, 0.0, 612.0, 792.0});
  // One action serves all 2,000 links, as the single indirect action object does in Theirs.
  Value uri = Call(host, "action_createuri", {sdf, "http://example.org/"});
  for (int p = 0; p < kPages; ++p) {
    Call(host, "pdfdoc_pagepushback", {doc, Call(host, "pdfdoc_pagecreate", {doc, media})});
    // The page is fetched back by number once it is in the document, and the annotations are added
    // to that handle. Page numbers start at 1, hence p + 1.
    Value page = Call(host, "pdfdoc_getpage", {doc, static_cast<long>(p + 1)});
    for (int i = 0; i < kEach; ++i) {
      const double x = X(i);
      // The box for a kind in this grid cell. The kind must be the same number as in the Y calls
      // for its points, or the geometry would lie outside its own rectangle.
      auto rect = [&](int kind) { return Call(host, "new_rect", {x, Y(kind, i), x + 100, Y(kind, i) + 30}); };
      Value line = Call(host, "lineannot_create", {sdf, rect(0)});
      Call(host, "lineannot_setstartpoint", {line, Call(host, "new_point", {x + 5, Y(0, i) + 5})});
      Call(host, "lineannot_setendpoint", {line, Call(host, "new_point", {x + 95, Y(0, i) + 25})});
      Call(host, "lineannot_setendstyle", {line, 4L});
      Call(host, "lineannot_setstartstyle", {line, 3L});
      Value polygon = Call(host, "polygon_create", {sdf, rect(1)});
      // Each vertex costs two calls, one for the point and one to set it, so polygons and inks
      // account for the bulk of the calls in a turn: 40 per polygon and 200 per ink.
      for (int k = 0; k < 20; ++k)
        Call(host, "polyline_setvertex",
             {polygon, static_cast<long>(k), Call(host, "new_point", {PolyX(x, k), PolyY(Y(1, i), k)})});
      Value ink = Call(host, "ink_create", {sdf, rect(2)});
      for (int path = 0; path < 2; ++path)
        for (int k = 0; k < 50; ++k)
          Call(host, "ink_setpoint", {ink, static_cast<long>(path), static_cast<long>(k),
                                      Call(host, "new_point", {InkX(x, path, k), InkY(Y(2, i), path, k)})});
      Value text = Call(host, "freetext_create", {sdf, rect(3)});
      Call(host, "annot_setcontents", {text, kText});
      Call(host, "freetext_setquaddingformat", {text, 1L});
      Value link = Call(host, "link_create", {sdf, rect(4), uri});
      Value quad = Call(host, "new_quadpoint", {});
      Call(host, "link_setquadpoint", {link, 0L, quad});
      Call(host, "link_setquadpoint", {link, 1L, quad});
      // Appearances are refreshed only after all entries of the five annotations are set, since a
      // drawing made earlier could not show points or text added later.
      for (const Value* a : {&line, &polygon, &ink, &text, &link}) {
        Call(host, "annot_refreshappearance", {*a});
        Call(host, "page_annotpushback", {page, *a});
      }
    }
  }
  return Call(host, "pdfdoc_save", {doc, 0L}).bytes();
}

// The content of the appearances qpdf's document carries: what our drawing
// says, in the same operators.
std::string LineStream(double x, double y) {
  // Three pieces: the line itself, the arrowhead at its end and the one at its start. The first
  // head is closed and filled (h, B), the second is two open strokes (S), in agreement with /LE
  // [/OpenArrow /ClosedArrow], where the start style comes first.
  return "1 w\n" + Num(x + 5) + " " + Num(y + 5) + " m\n" + Num(x + 95) + " " + Num(y + 25) + " l\nS\n" +
         Num(x + 90) + " " + Num(y + 28) + " m\n" + Num(x + 95) + " " + Num(y + 25) + " l\n" + Num(x + 89) + " " +
         Num(y + 22) + " l\nh\nB\n" + Num(x + 10) + " " + Num(y + 2) + " m\n" + Num(x + 5) + " " + Num(y + 5) +
         " l\n" + Num(x + 11) + " " + Num(y + 8) + " l\nS\n";
}
std::string PolygonStream(double x, double y) {
  std::string s;
  // Point 0 begins the path with m and the other nineteen continue it with l. The h that follows
  // draws the last side back to point 0.
  for (int k = 0; k < 20; ++k) s += Num(PolyX(x, k)) + " " + Num(PolyY(y, k)) + (k ? " l\n" : " m\n");
  return s + "h\nS\n";
}
std::string InkStream(double x, double y) {
  // Round caps and joins, set once for both paths. Each path then has its own m and its own S, so
  // no stroke connects them.
  std::string s = "1 J\n1 j\n";
  for (int path = 0; path < 2; ++path) {
    for (int k = 0; k < 50; ++k) s += Num(InkX(x, path, k)) + " " + Num(InkY(y, path, k)) + (k ? " l\n" : " m\n");
    s += "S\n";
  }
  return s;
}
std::string TextStream(double x, double y) {
  // The border is inset by 0.5 so that its stroke, 1 unit wide by default, stays within the 100 by
  // 30 box. The text is clipped to the full box between q and Q. Each Tm is absolute, so the
  // second baseline is set at y + 6, 12 below the first, whatever the first line's width. The name
  // /F0 has to match the font resource that Theirs gives the form.
  return Num(x + 0.5) + " " + Num(y + 0.5) + " 99 29 re\nS\nq\n" + Num(x) + " " + Num(y) +
         " 100 30 re\nW n\nBT\n/F0 12 Tf\n1 0 0 1 " + Num(x + 6) + " " + Num(y + 18) +
         " Tm\n(First line of the free text) Tj\n1 0 0 1 " + Num(x + 3) + " " + Num(y + 6) +
         " Tm\n(Second line of the free text) Tj\nET\nQ\n";
}

// The counterpart of Ours: the same boxes and points, written as dictionary text that qpdf parses,
// plus a hand-made appearance stream for each kind except links.
std::string Theirs() {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle uri = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /S /URI /URI (http://example.org/) >>"));
  // Left direct, unlike the action above, so the font dictionary is written out again in each free
  // text's form.
  QPDFObjectHandle font = QPDFObjectHandle::parse(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (int p = 0; p < kPages; ++p) {
    QPDFObjectHandle page =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /Resources << >> >>"));
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    for (int i = 0; i < kEach; ++i) {
      const double x = X(i);
      // The kind numbers are those Ours passes to rect: 0 line, 1 polygon, 2 ink, 3 free text, 4
      // link. They choose the row through Y and the entries through the switch.
      for (int kind = 0; kind < 5; ++kind) {
        const double y = Y(kind, i);
        const std::string rect = "[" + Num(x) + " " + Num(y) + " " + Num(x + 100) + " " + Num(y + 30) + "]";
        // The dictionary stays open here. Each case appends its entries and the closing brackets
        // are added only at the parse.
        std::string dict = "<< /Type /Annot /F 4 /Rect " + rect;
        std::string content;
        switch (kind) {
          case 0:
            dict += " /Subtype /Line /L [" + Num(x + 5) + " " + Num(y + 5) + " " + Num(x + 95) + " " + Num(y + 25) +
                    "] /LE [/OpenArrow /ClosedArrow]";
            content = LineStream(x, y);
            break;
          case 1: {
            dict += " /Subtype /Polygon /Vertices [";
            for (int k = 0; k < 20; ++k) dict += Num(PolyX(x, k)) + " " + Num(PolyY(y, k)) + " ";
            dict += "]";
            content = PolygonStream(x, y);
            break;
          }
          case 2: {
            dict += " /Subtype /Ink /InkList [";
            for (int path = 0; path < 2; ++path) {
              dict += "[";
              for (int k = 0; k < 50; ++k) dict += Num(InkX(x, path, k)) + " " + Num(InkY(y, path, k)) + " ";
              dict += "]";
            }
            dict += "]";
            content = InkStream(x, y);
            break;
          }
          case 3:
            dict += " /Subtype /FreeText /DA (/Helv 12 Tf 0 g) /Q 1 /Contents (" + std::string(kText) + ")";
            content = TextStream(x, y);
            break;
          default:
            // Sixteen zeros are two quadrilaterals of four points each. Content stays empty, which
            // is what keeps links from getting an /AP below.
            dict += " /Subtype /Link /Border [0 0 0] /QuadPoints [0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0]";
            break;
        }
        QPDFObjectHandle annot = pdf.makeIndirectObject(QPDFObjectHandle::parse(dict + " >>"));
        // Page and action are indirect, so these two entries are written as references. Written
        // inline, /P would lead from the page to its annotations and back without end.
        annot.replaceKey("/P", page);
        if (kind == 4) annot.replaceKey("/A", uri);
        if (!content.empty()) {
          QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, content);
          QPDFObjectHandle fd = form.getDict();
          fd.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
          fd.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
          // The form's box equals the annotation's rectangle and the matrix is the identity, so
          // the streams can use page coordinates with no shift or scaling.
          fd.replaceKey("/BBox", QPDFObjectHandle::parse(rect));
          fd.replaceKey("/Matrix", QPDFObjectHandle::parse("[1 0 0 1 0 0]"));
          if (kind == 3) {
            QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
            fonts.replaceKey("/F0", font);
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/Font", fonts);
            fd.replaceKey("/Resources", resources);
          }
          QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
          ap.replaceKey("/N", form);
          annot.replaceKey("/AP", ap);
        }
        annots.appendItem(annot);
      }
    }
    // The array is attached once it holds all 100 annotations of the page.
    page.replaceKey("/Annots", annots);
    pdf.addPage(page, false);
  }
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.write();
  std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

}  // namespace

int main(int argc, char** argv) {
  const bool ours_only = bench::OursOnly(argc, argv);
  Host host;
  host.load(VLM_MODULE_PATH);
  host.begin();
  std::string ours_bytes, theirs_bytes;
  // This must run before the reading rounds: each turn overwrites ours_bytes, and the last
  // document saved is the one read back below. With --ours, theirs_bytes stays empty.
  const bench::Turns made = bench::TakeTurns(
      5, [&] { ours_bytes = Ours(host); }, [&] { theirs_bytes = Theirs(); }, ours_only);

  // Shared by the reading turns and the report. Each turn clears its own pair first, so what is
  // printed belongs to a single pass and not to the sum of the warm-up and five rounds.
  double sum = 0, theirs_sum = 0;
  std::size_t points = 0, theirs_points = 0;
  const long size = static_cast<long>(ours_bytes.size());
  const bench::Turns read = bench::TakeTurns(
      5,
      [&] {
        sum = 0;
        points = 0;
        Value doc = Call(host, "new_pdfdoc", {ours_bytes, size});
        const long pages = Call(host, "pdfdoc_getpagecount", {doc}).as_long();
        for (long p = 1; p <= pages; ++p) {
          Value page = Call(host, "pdfdoc_getpage", {doc, p});
          const long count = Call(host, "page_getnumannots", {page}).as_long();
          for (long i = 0; i < count; ++i) {
            Value annot = Call(host, "page_getannot", {page, i});
            const long type = Call(host, "annot_gettype", {annot}).as_long();
            // Reads both coordinates, a call for each, and counts the point. The sample asks for
            // 4,000 line ends, 40,000 vertices, 200,000 ink points and 16,000 quadrilateral
            // corners: 260,000 points a pass.
            auto take = [&](const Value& point) {
              sum += Call(host, "qvx_point_x_get", {point}).as_double() + Call(host, "qvx_point_y_get", {point}).as_double();
              ++points;
            };
            // The type number decides which class the annotation is wrapped in before its points
            // can be asked for. Types without a branch add nothing, and the qpdf side likewise
            // passes over /FreeText.
            if (type == 3) {
              Value line = Call(host, "new_lineannot", {annot});
              take(Call(host, "lineannot_getstartpoint", {line}));
              take(Call(host, "lineannot_getendpoint", {line}));
            } else if (type == 6) {
              Value polygon = Call(host, "new_polygon", {annot});
              const long n = Call(host, "polyline_getvertexcount", {polygon}).as_long();
              for (long k = 0; k < n; ++k) take(Call(host, "polyline_getvertex", {polygon, k}));
            } else if (type == 14) {
              Value ink = Call(host, "new_ink", {annot});
              const long paths = Call(host, "ink_getpathcount", {ink}).as_long();
              for (long path = 0; path < paths; ++path) {
                const long n = Call(host, "ink_getpointcount", {ink, path}).as_long();
                for (long k = 0; k < n; ++k) take(Call(host, "ink_getpoint", {ink, path, k}));
              }
            } else if (type == 1) {
              Value link = Call(host, "new_link", {annot});
              const long n = Call(host, "link_getquadpointcount", {link}).as_long();
              for (long k = 0; k < n; ++k) {
                Value q = Call(host, "link_getquadpoint", {link, k});
                for (const char* corner : {"quadpoint_p1_get", "quadpoint_p2_get", "quadpoint_p3_get", "quadpoint_p4_get"})
                  take(Call(host, corner, {q}));
              }
            }
          }
        }
      },
      [&] {
        theirs_sum = 0;
        theirs_points = 0;
        QPDF pdf;
        // qpdf reads the file our side saved, not its own, so both parse identical bytes. The
        // buffer is not copied and has to outlive pdf.
        pdf.processMemoryFile("bench", ours_bytes.data(), ours_bytes.size());
        // Takes a flat array as x, y pairs: the 4 numbers of /L make 2 points, the 16 of
        // /QuadPoints make 8. An odd number left at the end is not read.
        auto numbers = [&](QPDFObjectHandle array) {
          const int n = array.getArrayNItems();
          for (int k = 0; k + 1 < n; k += 2) {
            theirs_sum += array.getArrayItem(k).getNumericValue() + array.getArrayItem(k + 1).getNumericValue();
            ++theirs_points;
          }
        };
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
          QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
          for (int i = 0; i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle a = annots.getArrayItem(i);
            const std::string subtype = a.getKey("/Subtype").getName();
            if (subtype == "/Line") numbers(a.getKey("/L"));
            else if (subtype == "/Polygon") numbers(a.getKey("/Vertices"));
            else if (subtype == "/Link") numbers(a.getKey("/QuadPoints"));
            else if (subtype == "/Ink") {
              // /InkList is an array of arrays, one for each path, so it needs one level more than
              // the others.
              QPDFObjectHandle list = a.getKey("/InkList");
              for (int p = 0; p < list.getArrayNItems(); ++p) numbers(list.getArrayItem(p));
            }
          }
        }
      },
      ours_only);
  // The handles of both timed parts are local to Ours and the reading lambda, so they are gone by
  // now. The report needs only strings and numbers.
  host.end();

  // The two point counts and checksums show whether both sides read the same data. %g keeps six
  // digits, so a difference further down does not show.
  std::printf("documents: ours %zu bytes, qpdf %zu bytes; %zu points read (qpdf %zu; checksums %g %g)\n",
              ours_bytes.size(), theirs_bytes.size(), points, theirs_points, sum, theirs_sum);
  made.Print("10,000 annotations on 100 pages set, refreshed and saved to memory", "3");
  read.Print("reopened, every point read back", "3");
  return 0;
}
