// Helpers of the content writing tests: an element read whole (kind, CTM,
// what its kind carries and its graphics state) as numbers and text to
// compare, pages written back through the content writer, and the outside
// tools the real-file tests compare with.
#ifndef VLM_TESTS_CONTENT_WRITESUPPORT_H
#define VLM_TESTS_CONTENT_WRITESUPPORT_H

#include <string>
#include <vector>

#include "ContentSupport.h"

namespace contenttest {

struct Whole {
  int type = 0;
  std::vector<double> ctm;      // compared within 1e-9
  std::vector<double> numbers;  // what the kind and the state carry, compared within 1e-9
  std::string text;             // the rest, compared exactly
};

Whole DescribeWhole(QVX_Element element);
// Every element of a reading (forms entered when `enter`), depth-first.
std::vector<Whole> ReadWhole(QVX_ElementReader reader, bool enter);
// Where two readings differ first ("" when they do not).
std::string Difference(const std::vector<Whole>& before, const std::vector<Whole>& after);

// The page's elements (its top level: forms as forms) written onto it with
// a writer in `mode`; "<ok>" or the first error.
std::string WriteBack(QVX_Page page, int mode, bool wrap, bool compress);

// An outside tool's output and exit status.
struct Run {
  int status = -1;
  std::string output;
};
Run RunTool(const std::string& command);
bool HaveTool(const char* name);

}  // namespace contenttest

#endif
