// Helpers of the optional-content, structure and PDF/A tests: documents made
// from object bodies, objects by number, and outside tools run on files.
#ifndef VLM_TESTS_FORMS_FORMSSUPPORT_H
#define VLM_TESTS_FORMS_FORMSSUPPORT_H

#include <chrono>
#include <string>
#include <vector>

#include "PageSupport.h"
#include "QVX.h"

namespace formstest {

using pagetest::Doc;
using pagetest::MakePdf;
using pagetest::Message;

// A document opened from the bytes of a file made of these object bodies
// (object 1 the catalog).
QVX_PDFDoc FromBodies(const std::vector<std::string>& bodies);
QVX_Obj ObjectAt(QVX_PDFDoc doc, unsigned number);
unsigned NumberOf(QVX_Obj obj);

// An outside program: whether it is installed, and its output and exit
// status for a shell command line.
bool Have(const std::string& program);
int Run(const std::string& command, std::string* output = nullptr);
// A file in a scratch folder of the test binary.
std::string ScratchFile(const std::string& name, const std::string& bytes);

// Seconds a piece of work took, to print beside its case.
template <class Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace formstest

#endif
